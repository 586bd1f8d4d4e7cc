#include "ui/form1.h"

#include "base/error.h"
#include "files/code_page.h"
#include "files/file_write.h"
#include "files/project_file.h"
#include "ui/image_box.h"
#include "ui/memo_box.h"

#include <QLineEdit>

namespace vantrel {

namespace {

// What each project field shows, for messages.
const char *const kProjectFieldRoles[TForm1::kProjectFields] = {
    "damage", "armour", "first attribute", "second attribute", "third attribute",
    "movement speed", "level", "hit points", "mana", "hero name"};

} // namespace

// Project buffer and project file

QByteArray TForm1::projectFieldBytes(int n) const
{
    const QString text = projectField(n)->text();
    std::optional<QByteArray> bytes = encodeCodePage(text);
    if (!bytes) {
        throw Error(QStringLiteral("Cannot save the project: the %1 has characters that a project file "
                                   "cannot hold (%2); it keeps Windows-1251 text")
                        .arg(QLatin1String(kProjectFieldRoles[n - 1]), charactersOutsideCodePage(text)));
    }
    return *bytes;
}

void TForm1::FormCreate()
{
    for (int n = 1; n <= kProjectFields; ++n)
        Memo1->Lines.appendLine(projectFieldBytes(n));
}

void TForm1::N2Click(QWidget *)
{
    for (int n = 1; n <= kProjectFields; ++n)
        projectField(n)->setText(QString());
    for (const ItemSlotElements &s : m_itemSlots)
        clearSlot(s.slot);
}

void TForm1::N3Click(QWidget *)
{
    // What the user sees is saved: each line of the first ten that differs
    // from its field takes the field's text; lines after the tenth and any
    // line that still matches its field stay byte for byte.
    ProjectBuffer saved = Memo1->Lines;
    for (int n = 1; n <= kProjectFields; ++n) {
        const QByteArray bytes = projectFieldBytes(n);
        if (bytes != saved.line(n))
            saved.setLine(n, bytes);
    }
    if (!SaveDialog1.Execute(m_prompts))
        return;
    writeFileReplacing(SaveDialog1.FileName, saved.text());
    Memo1->Lines = saved;
}

void TForm1::N4Click(QWidget *)
{
    if (OpenDialog1.Execute(m_prompts))
        loadProject(OpenDialog1.FileName);
    else
        showProjectBuffer();
}

void TForm1::loadProject(const QString &fileName)
{
    OpenDialog1.FileName = fileName;
    Memo1->Lines.setText(readProjectFile(fileName));
    showProjectBuffer();
}

void TForm1::showProjectBuffer()
{
    const QList<QByteArray> lines = Memo1->Lines.lines(kProjectFields);
    for (int n = 1; n <= kProjectFields; ++n)
        projectField(n)->setText(decodeCodePage(lines[n - 1]));
}

} // namespace vantrel
