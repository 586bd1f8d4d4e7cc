#include "ui/parts/picture_cells.h"

#include "base/error.h"
#include "files/picture_reduction.h"
#include "ui/widgets/image_box.h"

namespace vantrel {

namespace {

struct CellTexts
{
    const char *place;          // %1 stands for the number
    const char *emptyTip;       // the tooltip of an empty box; nullptr: none
    const char *removeName;     // the remove button's name; %1 stands for the number
    const char *removeTip;      // its tooltip
    const char *ownPictureName; // what a picture of the player's own is called there
    const char *what;           // what a message calls a box of the kind
    bool crossWhenEmpty;        // an empty box shows its remove button too
};

// In CellKind order.
// clang-format off
const CellTexts kCellTexts[] = {
//   place             empty box's tooltip                                         remove button                     its tooltip                    own picture      in messages     cross when empty
    {"Слот %1",        "Щёлкните, чтобы выбрать предмет для этого слота",          "Убрать предмет из слота %1",     "Убрать предмет из слота",     "Свой предмет",  "item slot",    true},
    {"Способность %1", nullptr,                                                     "Убрать картинку способности %1", "Убрать картинку способности", "Своя картинка", "ability cell", false},
};
// clang-format on

const CellTexts &textsOf(CellKind kind)
{
    return kCellTexts[std::size_t(kind)];
}

// The picture as large as fits the box, its aspect kept: reduced by area
// means, or enlarged smoothly.
QImage filling(const QImage &picture, QSize box)
{
    if (picture.width() > box.width() || picture.height() > box.height())
        return reducePicture(picture, box, Reduction::Fit);
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// What the picture at twice its size is made from: the picture where it is at
// least as large as it shows in the box, or else the one kept larger.
QImage twiceSizeSource(const QImage &picture, const QImage &larger, QSize box)
{
    const QSize shown = picture.size().scaled(box, Qt::KeepAspectRatio);
    if (larger.isNull() || (picture.width() >= shown.width() && picture.height() >= shown.height()))
        return picture;
    return larger;
}

} // namespace

QString cellPlaceName(CellKind kind, int number)
{
    return QString::fromUtf8(textsOf(kind).place).arg(number);
}

QString cellMessageName(CellKind kind, int number)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(textsOf(kind).what)).arg(number);
}

PictureCells::PictureCells(CellKind kind, const std::vector<Cell> &cells)
    : m_kind(kind), m_cells(cells), m_names(cells.size())
{
    const CellTexts &texts = textsOf(kind);
    for (int number = 1; number <= count(); ++number) {
        ImageBox *removeButton = cell(number).removeButton;
        removeButton->setAccessibleName(QString::fromUtf8(texts.removeName).arg(number));
        removeButton->setToolTip(QString::fromUtf8(texts.removeTip));
        describe(number);
    }
}

int PictureCells::numberOf(const QWidget *boxOrRemoveButton) const
{
    for (int number = 1; number <= count(); ++number) {
        if (cell(number).box == boxOrRemoveButton || cell(number).removeButton == boxOrRemoveButton)
            return number;
    }
    throw Error(QStringLiteral("%1 is no %2")
                    .arg(boxOrRemoveButton->objectName(), QLatin1String(textsOf(m_kind).what)));
}

void PictureCells::set(int number, const Picture &picture, const QString &name,
                       std::function<Picture()> twiceSize)
{
    cell(number).box->setPicture(picture);
    if (twiceSize)
        cell(number).box->setDeferredTwiceSizePicture(std::move(twiceSize));
    m_names[std::size_t(number - 1)] = name;
    describe(number);
}

void PictureCells::setOwnPicture(int number, const QImage &picture, const QImage &twiceSize)
{
    const QSize box = cell(number).box->size();
    const QImage source = twiceSizeSource(picture, twiceSize, box * 2);
    set(number, Picture(PictureKind::Png, filling(picture, box)),
        QString::fromUtf8(textsOf(m_kind).ownPictureName),
        [source, box] { return Picture(PictureKind::Png, filling(source, box * 2)); });
}

void PictureCells::clear(int number)
{
    cell(number).box->clearPicture();
    if (!textsOf(m_kind).crossWhenEmpty)
        cell(number).removeButton->hide();
    m_names[std::size_t(number - 1)].clear();
    describe(number);
}

void PictureCells::showRemoveButton(int number)
{
    if (isFilled(number) || textsOf(m_kind).crossWhenEmpty)
        cell(number).removeButton->show();
}

void PictureCells::hideRemoveButtons()
{
    for (const Cell &c : m_cells)
        c.removeButton->hide();
}

bool PictureCells::isFilled(int number) const
{
    return !cell(number).box->picture().isNull();
}

QString PictureCells::place(int number) const
{
    return cellPlaceName(m_kind, number);
}

QString PictureCells::caption(int number) const
{
    const QString &name = m_names[std::size_t(number - 1)];
    return name.isEmpty() ? place(number) : place(number) + QStringLiteral(": ") + name;
}

QList<QWidget *> PictureCells::boxes() const
{
    QList<QWidget *> boxes;
    for (const Cell &c : m_cells)
        boxes.append(c.box);
    return boxes;
}

QList<QWidget *> PictureCells::removeButtons() const
{
    QList<QWidget *> buttons;
    for (const Cell &c : m_cells)
        buttons.append(c.removeButton);
    return buttons;
}

// An empty box tells what it takes (an empty ability cell, unseen over its
// section, tells nothing); a filled one, what it holds.
void PictureCells::describe(int number)
{
    ImageBox *box = cell(number).box;
    box->setAccessibleName(caption(number));
    const QString &name = m_names[std::size_t(number - 1)];
    box->setToolTip(!isFilled(number) ? QString::fromUtf8(textsOf(m_kind).emptyTip)
                    : name.isEmpty()  ? caption(number)
                                      : name);
}

} // namespace vantrel
