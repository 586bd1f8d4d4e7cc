#include "ui/preview_pane.h"

#include "files/picture_file.h"

namespace vantrel {

PreviewPane::PreviewPane(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("picturePreview"));
    setFixedSize(160, 160);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
}

void PreviewPane::showPictureOf(const QString &fileName)
{
    QPixmap shown;
    try {
        const Picture picture = loadPictureFile(fileName).picture;
        const QImage &image = picture.image();
        const QSize room = contentsRect().size();
        if (image.width() > room.width() || image.height() > room.height())
            shown = QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            shown = QPixmap::fromImage(image);
    } catch (...) {
    }
    setPixmap(shown);
    Q_EMIT this->shown();
}

} // namespace vantrel
