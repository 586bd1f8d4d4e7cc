#pragma once

#include <QLineEdit>

#include <optional>

namespace vantrel {

class OverflowMark;

// A flat one-line text field: black, a one-pixel border in the window-frame
// colour and no 3-D edge. The selection is not shown while the field has no
// focus; entering it with Tab selects the whole text. The text stays on one
// line, of any length, whatever puts it there (typing, pasting, a drop, an
// input method or setText): a line break becomes a space, breaks at the end
// are dropped, and so is a NUL.
//
// Without the keyboard focus the field shows its text from the first
// character (the cursor at the start), in the window and in the panel's
// picture; with it, the text scrolls as the user types. A text wider than
// the field then shows a mark at the field's right end (in the window only)
// and says so in the field's description for assistive technology. The
// field's own context menu, or the window losing the keyboard, leaves the
// user's cursor and selection as they were once the field has it back.
class EditField : public QLineEdit
{
    Q_OBJECT

public:
    EditField(const QFont &font, const QColor &textColour, QWidget *parent);

    // The field's description, to which the field adds that the text does
    // not fit while it does not.
    void setDescription(const QString &description);
    // True while the text is wider than the field can show at once.
    bool textOverflows() const { return m_overflows; }
    // The width of the line the text is laid on, between the margins.
    int textRoom() const;
    // An item of the field's text menu after its standard ones and a
    // separator; the field owns it.
    void addTextMenuItem(QAction *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Where the cursor is and what is selected.
    struct Place
    {
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    // A text laid out in a font on a line of some room, and whether it ran
    // past it.
    struct Measure
    {
        QString text;
        QFont font;
        int room = 0;
        bool overflows = false;
    };

    void showFromStart();
    void showFit();
    bool measureOverflow();

    QString m_description;
    bool m_overflows = false;
    // The text is laid out again only when it, the font or the room change
    // (or the style or font is changed): a field is measured several times
    // as it is made and shown.
    std::optional<Measure> m_lastMeasure;
    OverflowMark *m_mark = nullptr; // made when a text first runs past the field
    std::optional<Place> m_placeWhileAway;
    QList<QAction *> m_menuItems;
};

} // namespace vantrel
