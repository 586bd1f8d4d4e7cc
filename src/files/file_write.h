#pragma once

#include <QByteArray>
#include <QString>

namespace vantrel {

// Writes the bytes to a file, creating or replacing it. The bytes go to a
// temporary file in the same folder that then replaces the file at once, so
// a failed write leaves an existing file as it was. Where that cannot be
// done (a folder the user may not write to, another user's file in a sticky
// folder), or would make the file another one (a file with several hard
// links, another user's file, whose owner would change), a file that the
// user may write is cut and written in place. A file whose permission bits
// grant no write permission is refused, even to a superuser.
// Throws Error("Cannot create file <path>") when the file cannot be opened
// for writing and Error("Stream write error") when writing stops short.
void writeFileReplacing(const QString &path, const QByteArray &bytes);

} // namespace vantrel
