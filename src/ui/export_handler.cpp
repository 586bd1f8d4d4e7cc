#include "ui/form1.h"

#include "files/file_write.h"
#include "ui/panel_capture.h"
#include "ui/program_values.h"

#include <QCheckBox>

namespace vantrel {

QRect TForm1::panelPictureRect() const
{
    return captureRect(CheckBox1->isChecked(), CheckBox2->isChecked());
}

void TForm1::makePanelPicture()
{
    capturePanel(*m_clientArea, panelPictureRect(), m_values.CaptureBitmap);
    m_values.ExportJpeg.assign(m_values.CaptureBitmap);
    m_values.ExportJpeg.compress();
}

// Panel picture export: the picture is made before the dialog opens, so a
// cancelled dialog still leaves it in CaptureBitmap and ExportJpeg.
void TForm1::Button1Click(QWidget *)
{
    makePanelPicture();
    if (!SavePictureDialog1.Execute(m_prompts))
        return;
    writeFileReplacing(SavePictureDialog1.FileName, m_values.ExportJpeg.stream());
}

} // namespace vantrel
