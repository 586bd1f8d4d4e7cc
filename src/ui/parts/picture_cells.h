#pragma once

#include "ui/parts/panel_elements.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QImage;
class QWidget;

namespace vantrel {

class ImageBox;
class Picture;

// "Слот N" or "Способность N": the box of that kind and number.
QString cellPlaceName(CellKind kind, int number);
// "item slot N" or "ability cell N", as messages name the box.
QString cellMessageName(CellKind kind, int number);

// Boxes of one kind that each hold a picture with a name, numbered from 1:
// the item slots or the ability cells. Each has a remove button over it,
// shown while the pointer is over the box (over an ability cell only while
// it holds a picture: an empty cell shows nothing). A box and its remove button
// carry their names for assistive technology and as tooltips; a box's
// follow what it holds.
class PictureCells
{
public:
    struct Cell
    {
        ImageBox *box;
        ImageBox *removeButton;
    };

    // The boxes in number order, cellCount(kind) of them.
    PictureCells(CellKind kind, const std::vector<Cell> &cells);

    CellKind kind() const { return m_kind; }
    int count() const { return int(m_cells.size()); }
    // The number of the box that the widget is, or whose remove button it
    // is; throws Error for any other widget.
    int numberOf(const QWidget *boxOrRemoveButton) const;

    // The box shows the picture; the name says what it is. twiceSize, if
    // given, makes its twice-size picture when the box is first drawn at
    // that density.
    void set(int number, const Picture &picture, const QString &name,
             std::function<Picture()> twiceSize = {});
    // The box shows a picture of the player's own, as large as fits it
    // with its aspect kept, named as one. At twice its size it shows as large
    // as fits the box at twice its size: made from the picture where that
    // needs no enlarging, or else from the same picture kept larger, if
    // given (a null image: none).
    void setOwnPicture(int number, const QImage &picture, const QImage &twiceSize = QImage());
    void clear(int number);
    void showRemoveButton(int number);
    void hideRemoveButtons();

    bool isFilled(int number) const;
    // "Слот N" or "Способность N", with the name of what the box holds.
    QString caption(int number) const;
    // "Слот N" or "Способность N" alone.
    QString place(int number) const;
    QList<QWidget *> boxes() const;
    QList<QWidget *> removeButtons() const;

private:
    const Cell &cell(int number) const { return m_cells.at(std::size_t(number - 1)); }
    void describe(int number);

    CellKind m_kind;
    std::vector<Cell> m_cells;
    std::vector<QString> m_names;
};

} // namespace vantrel
