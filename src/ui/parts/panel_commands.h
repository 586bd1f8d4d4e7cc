#pragma once

#include <QString>

namespace vantrel {

class FileDialog;
class PanelState;
class Prompts;

// "Сохранить панель…" and "Открыть панель…": the whole panel saved to a
// panel file and opened from one.
class PanelCommands
{
public:
    PanelCommands(PanelState &panel, FileDialog &saveDialog, FileDialog &openDialog, Prompts &prompts);

    // Takes the panel as it is, then asks for a file name and writes the
    // panel file there, ".VantrelPanel" added to a name typed without an
    // extension; when that names something that is there, only once the
    // user says to replace it. A cancelled dialog, or a no, writes nothing.
    void savePanel();
    // Asks for a panel file and opens it; a cancelled dialog changes nothing.
    void openPanel();
    // Opens a panel file: every part of the panel takes what the file holds.
    // Throws Error when it cannot be read, leaving the panel as it was.
    void loadPanel(const QString &fileName);

private:
    PanelState &m_panel;
    FileDialog &m_saveDialog;
    FileDialog &m_openDialog;
    Prompts &m_prompts;
};

} // namespace vantrel
