#pragma once

#include "base/prompts.h"

namespace vantrel {

struct FileDialogSpec
{
    const char *name;
    FileDialogRequest::Mode mode;
    const char *filter;
    const char *initialFileName;
    bool preview;
};

// A file dialog component of the window: its settings and the name it
// remembers from one use to the next.
class FileDialog
{
public:
    explicit FileDialog(const FileDialogSpec &settings);

    // Shows the dialog. True when the user confirmed a name, which FileName
    // then holds as a full path; a cancelled dialog keeps the name it had.
    bool Execute(Prompts &prompts);

    QString FileName;

private:
    FileDialogRequest m_request;
};

// Adds the extension (".png") to the confirmed name when it has none. The
// dialog showed the name typed, not this one, so when the new name is there
// it is kept only once the user says to replace it; false for a no.
bool addMissingExtension(FileDialog &dialog, Prompts &prompts, QLatin1String extension);

} // namespace vantrel
