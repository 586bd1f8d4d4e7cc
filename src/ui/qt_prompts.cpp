#include "ui/qt_prompts.h"

#include "ui/preview_pane.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>

namespace vantrel {

namespace {

// "description|pattern;pattern" becomes Qt's "description (pattern pattern)";
// the dialog hides the part in brackets, so the filter box shows the
// description alone.
QString qtNameFilter(const QString &filter)
{
    const QString patterns = filter.section(u'|', 1, 1).replace(u';', u' ');
    return filter.section(u'|', 0, 0) + QLatin1String(" (") + patterns + QLatin1Char(')');
}

bool hasWildcard(const QString &name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// Qt's file dialog, except that a confirmed name with a wildcard is no file
// name: its folder is opened and its pattern filters the list, as the
// filter box's entry does, until another entry is chosen. The dialog stays
// open, so no file with a wildcard in its name is ever chosen.
class PatternFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty() || !hasWildcard(chosen.constFirst())) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo typed(chosen.constFirst());
        if (hasWildcard(typed.path()))
            return;
        setDirectory(typed.path());
        if (auto *list = findChild<QFileSystemModel *>())
            list->setNameFilters(typed.fileName().split(u';', Qt::SkipEmptyParts));
        if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            name->setText(typed.fileName());
            name->selectAll();
        }
    }
};

// A picture pane to the right of the file list of Qt's own dialog.
void addPreviewPane(QFileDialog &dialog)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (!grid)
        return;
    auto *pane = new PreviewPane(&dialog);
    grid->addWidget(pane, 1, grid->columnCount(), Qt::AlignTop);
    QObject::connect(&dialog, &QFileDialog::currentChanged, pane, &PreviewPane::showPictureOf);
}

} // namespace

std::optional<QString> QtPrompts::askFileName(const FileDialogRequest &request)
{
    PatternFileDialog dialog(QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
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
    // A file name in the message is never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace vantrel
