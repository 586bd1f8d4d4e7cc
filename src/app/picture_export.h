#pragma once

namespace vantrel {

struct ExportRequest;

// Starts the toolkit on the offscreen platform, with no display, and makes
// the panel picture of each file of the request as the window's "Сохранить
// jpg" (or "Сохранить png…") would write it, byte for byte, at the request's
// scale (as with "Крупнее вдвое" on for 2), on a window that is never shown: a
// panel file sets the whole panel, a project file its ten fields and the
// rest as at start. A file that fails is told on standard error in one line
// and the others are still made. Returns the exit code: 0 when every
// picture was written, 1 otherwise. Prints nothing on success.
int exportPictures(int &toolkitArgc, char **argv, const ExportRequest &request);

} // namespace vantrel
