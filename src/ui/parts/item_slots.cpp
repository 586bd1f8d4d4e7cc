#include "ui/parts/item_slots.h"

#include "assets/picture_manifest.h"
#include "base/error.h"
#include "ui/parts/picker_search.h"
#include "ui/widgets/image_box.h"
#include "ui/widgets/keyboard_frame.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace vantrel {

// The picker's keyboard: a highlight on one cell of the grid, moved by the
// arrow keys over the cells that hold an icon, or by typing to the first
// item whose name holds what was typed. The ringed icon is the accessible
// focus, so a screen reader reads each icon the ring comes to.
class ItemSlots::PickerKeys : public QObject
{
public:
    PickerKeys(ItemSlots &slots, QWidget &picker) : m_slots(slots), m_picker(picker)
    {
        // The highlight lies beside the picker on the window, never in the panel picture.
        QWidget *host = picker.window() != &picker ? picker.window() : &picker;
        m_highlight = new KeyboardFrame(host);
        m_highlight->setObjectName(QStringLiteral("PickerHighlight"));
        m_search = std::make_unique<PickerSearch>(picker, host);
        picker.installEventFilter(this);
        if (host != &picker)
            host->installEventFilter(this);
    }

    ~PickerKeys() override
    {
        if (m_highlight)
            delete m_highlight.data();
    }

    void takeKeyboard()
    {
        QWidget *focused = QApplication::focusWidget();
        if (focused != &m_picker)
            m_returnFocus = focused;
        m_row = m_column = 0;
        m_picker.setFocus(Qt::ShortcutFocusReason);
        showHighlight();
    }

    void giveKeyboardBack()
    {
        if (!m_picker.hasFocus())
            return;
        if (m_returnFocus)
            m_returnFocus->setFocus(Qt::ShortcutFocusReason);
        else
            m_picker.clearFocus();
    }

    ImageBox *highlighted() const
    {
        return m_highlight && m_highlight->isVisible() ? qobject_cast<ImageBox *>(m_highlight->target())
                                                       : nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_picker)
            return event->type() == QEvent::KeyPress && untakenKey(*static_cast<QKeyEvent *>(event));
        switch (event->type()) {
        case QEvent::FocusIn:
            // The toolkit announces the picker's own focus after this event;
            // the icon's follows it.
            frameHighlight();
            QMetaObject::invokeMethod(this, &PickerKeys::showHighlight, Qt::QueuedConnection);
            return false;
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (m_highlight)
                m_highlight->frame(nullptr);
            giveAccessibleFocus(nullptr);
            m_search->clear();
            return false;
        case QEvent::KeyPress:
            return keyPress(*static_cast<QKeyEvent *>(event));
        default:
            return false;
        }
    }

private:
    // A letter that no control of the window took (the focus is on none
    // that takes text) finds an item too while the picker is open from a
    // click: the picker takes the keyboard for it.
    bool untakenKey(const QKeyEvent &key)
    {
        if (!m_picker.isVisible() || m_picker.hasFocus() || !isSearchText(key))
            return false;
        takeKeyboard();
        return keyPress(key);
    }

    bool keyPress(const QKeyEvent &key)
    {
        if (isSearchText(key)) {
            ringItem(m_search->type(key.text()));
            return true;
        }
        if (key.modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key.key()) {
        case Qt::Key_Left:
            move(0, -1);
            return true;
        case Qt::Key_Right:
            move(0, 1);
            return true;
        case Qt::Key_Up:
            move(-1, 0);
            return true;
        case Qt::Key_Down:
            move(1, 0);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (ImageBox *icon = highlighted())
                icon->press();
            return true;
        case Qt::Key_Backspace:
            if (m_search->isEmpty())
                return false;
            ringItem(m_search->erase());
            return true;
        case Qt::Key_Escape:
            if (!m_search->isEmpty()) {
                m_search->clear();
                return true;
            }
            giveKeyboardBack();
            m_slots.closePicker();
            return true;
        default:
            return false;
        }
    }

    // Printable text typed without a command modifier; a space only within a search.
    bool isSearchText(const QKeyEvent &key) const
    {
        if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key.text();
        if (text.isEmpty() || (m_search->isEmpty() && text.trimmed().isEmpty()))
            return false;
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    }

    // Where nothing was found the ring stays.
    void ringItem(const Item *item)
    {
        if (!item)
            return;
        for (int row = 0; row < kItemGridRows; ++row) {
            for (int column = 0; column < kItemGridColumns; ++column) {
                if (kItemGrid[row][column] && qstrcmp(kItemGrid[row][column], item->element) == 0) {
                    m_row = row;
                    m_column = column;
                    showHighlight();
                    return;
                }
            }
        }
    }

    // Steps over empty cells; at the grid's edge the highlight stays.
    void move(int rowStep, int columnStep)
    {
        for (int row = m_row + rowStep, column = m_column + columnStep;
             row >= 0 && row < kItemGridRows && column >= 0 && column < kItemGridColumns;
             row += rowStep, column += columnStep) {
            if (kItemGrid[row][column]) {
                m_row = row;
                m_column = column;
                break;
            }
        }
        showHighlight();
    }

    // Rings the icon and makes it the accessible focus.
    void showHighlight()
    {
        if (frameHighlight())
            giveAccessibleFocus(icon(m_row, m_column));
    }

    bool frameHighlight()
    {
        if (!m_highlight || !m_picker.hasFocus())
            return false;
        m_highlight->frame(icon(m_row, m_column));
        m_search->keepOff(m_highlight->isVisible() ? m_highlight->geometry() : QRect());
        return true;
    }

    void giveAccessibleFocus(ImageBox *icon)
    {
        if (m_accessibleFocus)
            m_accessibleFocus->setAccessibleFocus(false);
        m_accessibleFocus = icon;
        if (icon)
            icon->setAccessibleFocus(true);
    }

    // The icons are looked up when needed: the picker makes them when it first shows.
    ImageBox *icon(int row, int column) const
    {
        const char *name = kItemGrid[row][column];
        return name ? m_picker.findChild<ImageBox *>(QLatin1String(name), Qt::FindDirectChildrenOnly)
                    : nullptr;
    }

    ItemSlots &m_slots;
    QWidget &m_picker;
    QPointer<KeyboardFrame> m_highlight; // the window may delete it first
    std::unique_ptr<PickerSearch> m_search;
    QPointer<QWidget> m_returnFocus;
    QPointer<ImageBox> m_accessibleFocus;
    int m_row = 0;
    int m_column = 0;
};

ItemSlots::ItemSlots(const Slots &slots, QWidget &picker)
    : m_cells(CellKind::ItemSlot, {slots.begin(), slots.end()}), m_picker(picker),
      m_keys(std::make_unique<PickerKeys>(*this, picker))
{
}

ItemSlots::~ItemSlots() = default;

int ItemSlots::slotOf(const QWidget *slotOrRemoveButton) const
{
    return m_cells.numberOf(slotOrRemoveButton);
}

void ItemSlots::chooseSlot(int number)
{
    m_activeSlot = number;
    m_picker.show();
}

void ItemSlots::chooseSlotFromKeyboard(int number)
{
    chooseSlot(number);
    m_keys->takeKeyboard();
}

void ItemSlots::closePicker()
{
    m_keys->giveKeyboardBack();
    m_picker.hide();
}

ImageBox *ItemSlots::highlightedIcon() const
{
    return m_keys->highlighted();
}

} // namespace vantrel
