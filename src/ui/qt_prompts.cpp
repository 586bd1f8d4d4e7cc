#include "ui/qt_prompts.h"

#include "files/picture_file.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

namespace vantrel {

namespace {

// "description|pattern" becomes Qt's "description (pattern)"; a description
// that already shows its pattern is kept as it is.
QString qtNameFilter(const QString &filter)
{
    const QString description = filter.section(u'|', 0, 0);
    const QString pattern = filter.section(u'|', 1, 1);
    if (description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')))
        return description;
    return description + QLatin1String(" (") + pattern + QLatin1Char(')');
}

// Shows the picture in the file, shrunk to fit the pane; nothing when it
// cannot be loaded.
void showPreview(QLabel *pane, const QString &fileName)
{
    QPixmap shown;
    try {
        const Picture picture = loadPictureFile(fileName).picture;
        const QImage &image = picture.image();
        const QSize room = pane->contentsRect().size();
        if (image.width() > room.width() || image.height() > room.height())
            shown = QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            shown = QPixmap::fromImage(image);
    } catch (...) {
    }
    pane->setPixmap(shown);
}

// A picture pane to the right of the file list of Qt's own dialog.
void addPreviewPane(QFileDialog &dialog)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (!grid)
        return;
    auto *pane = new QLabel(&dialog);
    pane->setObjectName(QStringLiteral("picturePreview"));
    pane->setFixedSize(160, 160);
    pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    grid->addWidget(pane, 1, grid->columnCount(), Qt::AlignTop);
    QObject::connect(&dialog, &QFileDialog::currentChanged, pane,
                     [pane](const QString &fileName) { showPreview(pane, fileName); });
}

} // namespace

std::optional<QString> QtPrompts::askFileName(const FileDialogRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(request.mode == FileDialogRequest::Mode::Save ? QFileDialog::AcceptSave
                                                                       : QFileDialog::AcceptOpen);
    // The chosen file need not exist, and no extension is added.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtNameFilter(request.filter));
    if (request.preview)
        addPreviewPane(dialog);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void QtPrompts::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace vantrel
