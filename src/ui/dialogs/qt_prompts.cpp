#include "ui/dialogs/qt_prompts.h"

#include "files/picture_view.h"
#include "ui/dialogs/framing_dialog.h"
#include "ui/dialogs/preview_pane.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <exception>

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

// The word in lines no wider than width, broken anywhere.
QString brokenAnywhere(const QString &word, const QFont &font, int width)
{
    QTextLayout layout(word, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(word.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines.join(u'\n');
}

// The box wraps its text at spaces only, and a word wider than the box (a
// long file name) would run off its right edge. Such a word is broken into
// lines no wider than width; the rest of the text is left as it is.
QString withLongWordsBroken(const QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    QString result;
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        const QString word = text.mid(wordStart, i - wordStart);
        result += metrics.horizontalAdvance(word) > width ? brokenAnywhere(word, font, width) : word;
        if (i < text.size())
            result += text.at(i);
        wordStart = i + 1;
    }
    return result;
}

// A file name in the text is never markup.
void setPlainText(QMessageBox &box, const QString &text)
{
    box.setTextFormat(Qt::PlainText);
    // A long message makes the box as wide as the smaller of half the screen
    // and 500 pixels; its text gets that less the icon and the margins, of
    // which three quarters is a safe guess.
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const int boxWidth = std::min(box.screen()->availableGeometry().width() / 2, 500);
    box.setText(withLongWordsBroken(text, label ? label->font() : box.font(), boxWidth * 3 / 4));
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
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), QString(), QMessageBox::Ok,
                    QApplication::activeWindow());
    setPlainText(box, text);
    box.exec();
}

bool QtPrompts::askYesNo(const QString &question)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), QString(),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Enter alone does not say yes.
    box.setDefaultButton(QMessageBox::No);
    setPlainText(box, question);
    return box.exec() == QMessageBox::Yes;
}

std::optional<PortraitFrame> QtPrompts::askFraming(const FramingRequest &request)
{
    FramingDialog dialog(request.view.copy, request.frame, QApplication::activeWindow());
    const int answer = dialog.exec();
    if (dialog.fault())
        std::rethrow_exception(dialog.fault());
    if (answer != QDialog::Accepted)
        return std::nullopt;
    return dialog.frame();
}

} // namespace vantrel
