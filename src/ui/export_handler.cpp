#include "ui/form1.h"

#include "files/file_write.h"
#include "ui/panel_capture.h"
#include "ui/program_values.h"

#include <QCheckBox>

namespace vantrel {

// Panel picture export: the picture is made before the dialog opens, so a
// cancelled dialog still leaves it in CaptureBitmap and ExportJpeg.
void TForm1::Button1Click(QWidget *)
{
    const QRect captured = captureRect(CheckBox1->isChecked(), CheckBox2->isChecked());
    capturePanel(*m_clientArea, captured, m_values.CaptureBitmap);
    m_values.ExportJpeg.assign(m_values.CaptureBitmap);
    m_values.ExportJpeg.compress();
    if (!SavePictureDialog1.Execute(m_prompts))
        return;
    writeFileReplacing(SavePictureDialog1.FileName, m_values.ExportJpeg.stream());
}

} // namespace vantrel
