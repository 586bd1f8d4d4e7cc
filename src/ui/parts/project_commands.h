#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

class QLineEdit;

namespace vantrel {

class FileDialog;
class ProjectBuffer;
class Prompts;

// The project: ten fields whose texts a project file holds, one a line in
// the Windows-1251 code page, and the project buffer, the text of the last
// file saved or loaded (lines beyond the tenth are kept as they were).
class ProjectCommands
{
public:
    static constexpr int kFields = 10;
    // The fields in line order, from the damage to the hero's name.
    using Fields = std::array<QLineEdit *, kFields>;

    ProjectCommands(const Fields &fields, ProjectBuffer &buffer, FileDialog &saveDialog,
                    FileDialog &openDialog, Prompts &prompts);

    // The fields' texts are appended to the buffer as lines, as the window
    // does when it is created. They are put into the code page when the
    // buffer is first read, which throws Error then if one has a character
    // the code page lacks: the code page's converter costs the start-up
    // otherwise.
    void appendFieldsToBuffer();
    // "Новый": the fields are emptied, and what they showed is forgotten.
    void clearFields();
    // "Сохранить": asks for a file name and writes the buffer with every line
    // of the first ten that the user changed taking its field's text; every
    // other line stays byte for byte, whatever characters it holds. A field
    // whose text is again what it showed when its line was loaded or last
    // saved counts as unchanged; so does one whose bytes match its line.
    // The buffer becomes what was written. Throws Error when a changed field
    // has a character the code page lacks (before the dialog) or the file
    // cannot be written.
    void saveProject();
    // "Загрузить": asks for a file name and loads it; a cancelled dialog
    // shows the buffer in the fields again.
    void loadProject();
    // Loads a project file as "Загрузить" does once its dialog has given the
    // name, which the dialog then offers next time: the file's text becomes
    // the buffer and the fields show its lines. Throws when the file cannot
    // be read, leaving the buffer and the fields as they were.
    void loadProject(const QString &fileName);

    // The bytes of field n's (1 to kFields) text in the code page; throws
    // Error when a character has none.
    QByteArray fieldBytes(int n) const;

private:
    // Field n's text in the code page, as fieldBytes() gives it.
    static QByteArray textBytes(int n, const QString &text);
    void showBuffer();
    bool fieldChanged(int n) const;
    QLineEdit *field(int n) const { return m_fields[n - 1]; }

    Fields m_fields;
    ProjectBuffer &m_buffer;
    FileDialog &m_saveDialog;
    FileDialog &m_openDialog;
    Prompts &m_prompts;
    // Each field's text when it last showed its line of the buffer: a field
    // may show a line otherwise than its bytes say (a control character as a
    // space), and such a line is written back only once the text changes.
    std::array<std::optional<QString>, kFields> m_shownLines;
};

} // namespace vantrel
