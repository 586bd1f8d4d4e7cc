#include "ui/form1.h"

#include "base/error.h"
#include "files/code_page.h"
#include "files/file_write.h"
#include "files/project_file.h"
#include "ui/image_box.h"
#include "ui/memo_box.h"
#include "ui/panel_capture.h"
#include "ui/program_values.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vantrel {

namespace {

// What each project field shows, for messages.
const char *const kProjectFieldRoles[TForm1::kProjectFields] = {
    "damage", "armour", "first attribute", "second attribute", "third attribute",
    "movement speed", "level", "hit points", "mana", "hero name"};

} // namespace

// Project buffer and project file

QLineEdit *TForm1::projectField(int n) const
{
    return element<QLineEdit>(QStringLiteral("Edit%1").arg(n));
}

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
    auto *memo = element<MemoBox>(QStringLiteral("Memo1"));
    for (int n = 1; n <= kProjectFields; ++n)
        memo->Lines.appendLine(projectFieldBytes(n));
}

void TForm1::N2Click(QWidget *)
{
    for (int n = 1; n <= kProjectFields; ++n)
        projectField(n)->setText(QString());
    for (const char *slot : {"Image5", "Image6", "Image7", "Image8", "Image9", "Image10"})
        clearSlot(element<ImageBox>(QLatin1String(slot)));
}

void TForm1::N3Click(QWidget *)
{
    // What the user sees is saved: each line of the first ten that differs
    // from its field takes the field's text; lines after the tenth and any
    // line that still matches its field stay byte for byte.
    auto *memo = element<MemoBox>(QStringLiteral("Memo1"));
    ProjectBuffer saved = memo->Lines;
    for (int n = 1; n <= kProjectFields; ++n) {
        const QByteArray bytes = projectFieldBytes(n);
        if (bytes != saved.line(n))
            saved.setLine(n, bytes);
    }
    if (!SaveDialog1.Execute(m_prompts))
        return;
    writeFileReplacing(SaveDialog1.FileName, saved.text());
    memo->Lines = saved;
}

void TForm1::N4Click(QWidget *)
{
    auto *memo = element<MemoBox>(QStringLiteral("Memo1"));
    if (OpenDialog1.Execute(m_prompts))
        memo->Lines.setText(readProjectFile(OpenDialog1.FileName));
    for (int n = 1; n <= kProjectFields; ++n)
        projectField(n)->setText(decodeCodePage(memo->Lines.line(n)));
}

// Panel picture export

void TForm1::Button1Click(QWidget *)
{
    const CaptureArea area = captureArea(element<QCheckBox>(QStringLiteral("CheckBox1"))->isChecked(),
                                         element<QCheckBox>(QStringLiteral("CheckBox2"))->isChecked());
    capturePanel(*m_clientArea, area, m_values.CaptureBitmap);
    m_values.ExportJpeg.assign(m_values.CaptureBitmap);
    m_values.ExportJpeg.compress();
    if (!SavePictureDialog1.Execute(m_prompts))
        return;
    writeFileReplacing(SavePictureDialog1.FileName, m_values.ExportJpeg.stream());
}

} // namespace vantrel
