/*
 * Moves texts between ten line edits and the project buffer, and between that buffer and files.
 * Loading goes from the file to m_buffer and on to the fields through showBuffer(); saving goes
 * back through a copy of the buffer. m_shownLines links the two: it records what each field showed
 * for its line, so a save can pass over the fields that still show it.
 */
#include "ui/parts/project_commands.h"

#include "base/error.h"
#include "files/code_page.h"
#include "files/file_write.h"
#include "files/project_buffer.h"
#include "files/project_file.h"
#include "ui/dialogs/file_dialog.h"

#include <QLineEdit>

namespace vantrel {

namespace {

// What each field shows, for messages.
// clang-format off
const char *const kFieldRoles[ProjectCommands::kFields] = {
    "damage", "armour", "first attribute", "second attribute", "third attribute",
    "movement speed", "level", "hit points", "mana", "hero name"};
// clang-format on

} // namespace

ProjectCommands::ProjectCommands(const Fields &fields, ProjectBuffer &buffer, FileDialog &saveDialog,
                                 FileDialog &openDialog, Prompts &prompts)
    : m_fields(fields), m_buffer(buffer), m_saveDialog(saveDialog), m_openDialog(openDialog),
      m_prompts(prompts)
{
}

QByteArray ProjectCommands::fieldBytes(int n) const
{
    return textBytes(n, field(n)->text());
}

QByteArray ProjectCommands::textBytes(int n, const QString &text)
{
    std::optional<QByteArray> bytes = encodeCodePage(text);
    if (!bytes) {
        throw Error(QStringLiteral("Cannot save the project: the %1 has characters that a project file "
                                   "cannot hold (%2); it keeps Windows-1251 text")
                        .arg(QLatin1String(kFieldRoles[n - 1]), charactersOutsideCodePage(text)));
    }
    return *bytes;
}

void ProjectCommands::appendFieldsToBuffer()
{
    // The texts are taken now and captured by value; only the encoding waits, so later typing does
    // not reach these lines.
    std::array<QString, kFields> texts;
    for (int n = 1; n <= kFields; ++n)
        texts[n - 1] = field(n)->text();
    m_buffer.appendLinesWhenRead([texts] {
        QList<QByteArray> lines;
        for (int n = 1; n <= kFields; ++n)
            lines.append(textBytes(n, texts[n - 1]));
        return lines;
    });
}

void ProjectCommands::clearFields()
{
    for (QLineEdit *f : m_fields)
        f->setText(QString());
    // nullopt differs from every text, even an empty one, so each field now counts as changed.
    m_shownLines.fill(std::nullopt);
}

bool ProjectCommands::fieldChanged(int n) const
{
    return m_shownLines[n - 1] != field(n)->text();
}

void ProjectCommands::saveProject()
{
    // The edits go into a copy, so a character that cannot be encoded, a cancelled dialog or a
    // failed write leaves m_buffer and m_shownLines as they were.
    ProjectBuffer saved = m_buffer;
    for (int n = 1; n <= kFields; ++n) {
        if (!fieldChanged(n))
            continue;
        const QByteArray bytes = fieldBytes(n);
        if (bytes != saved.line(n))
            saved.setLine(n, bytes);
    }
    if (!m_saveDialog.Execute(m_prompts))
        return;
    writeFileReplacing(m_saveDialog.FileName, saved.text());
    m_buffer = saved;
    for (int n = 1; n <= kFields; ++n)
        m_shownLines[n - 1] = field(n)->text();
}

void ProjectCommands::loadProject()
{
    if (m_openDialog.Execute(m_prompts))
        loadProject(m_openDialog.FileName);
    else
        showBuffer();
}

void ProjectCommands::loadProject(const QString &fileName)
{
    m_openDialog.FileName = fileName;
    m_buffer.setText(readProjectFile(fileName));
    showBuffer();
}

void ProjectCommands::showBuffer()
{
    const QList<QByteArray> lines = m_buffer.lines(kFields);
    for (int n = 1; n <= kFields; ++n) {
        field(n)->setText(decodeCodePage(lines[n - 1]));
        // Read back from the field, not taken from the decoded line: if the field alters what it
        // is given, the line would otherwise count as changed.
        m_shownLines[n - 1] = field(n)->text();
    }
}

} // namespace vantrel
