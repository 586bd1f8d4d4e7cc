#include "ui/widgets/edit_field.h"

#include "ui/widgets/look.h"
#include "ui/widgets/overflow_mark.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace vantrel {

namespace {

// Line feed, vertical tab, form feed, carriage return, next line, line
// separator and paragraph separator: every character that ends a line.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isBreakOrNul(QChar c)
{
    return c.isNull() || isLineBreak(c);
}

// A project file keeps one text a line and ends a text at a NUL, so the
// field holds neither; CR LF counts as one break.
void makeOneLine(QString &text, int &cursor)
{
    qsizetype end = text.size();
    while (end > 0 && isBreakOrNul(text[end - 1]))
        --end;
    QString line;
    line.reserve(end);
    int lineCursor = -1;
    for (qsizetype i = 0; i < end; ++i) {
        if (i == cursor)
            lineCursor = int(line.size());
        const QChar c = text[i];
        if (c.isNull() || (c == u'\r' && i + 1 < end && text[i + 1] == u'\n'))
            continue;
        line += isLineBreak(c) ? QChar(u' ') : c;
    }
    cursor = lineCursor < 0 ? int(line.size()) : lineCursor;
    text = line;
}

// Rewrites every new text of the field before the field takes it.
class FieldTextRule : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &text, int &cursor) const override
    {
        if (std::any_of(text.cbegin(), text.cend(), isBreakOrNul))
            makeOneLine(text, cursor);
        return Acceptable;
    }
};

// The room the toolkit's line edit leaves on each side of its text.
constexpr int kTextSideRoom = 2;

// Said after the field's description while its text does not fit.
const char *const kDoesNotFit = "Текст длиннее поля и виден не целиком";

} // namespace

EditField::EditField(const QFont &font, const QColor &textColour, QWidget *parent) : QLineEdit(parent)
{
    setFont(font);
    setFrame(false);
    setContentsMargins(1, 1, 1, 1);
    setAttribute(Qt::WA_NoMousePropagation);
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new FieldTextRule(this));

    QPalette colours = palette();
    colours.setColor(QPalette::Base, look::clBlack);
    colours.setColor(QPalette::Text, textColour);
    // Without focus the window is inactive or another field has it; either way
    // the selection must not show.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, look::clBlack);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, textColour);
    setPalette(colours);

    // Whatever sets the text (a load, an undo, a paste from the panel menu),
    // a field that the keyboard is not in shows it from the start.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (window()->focusWidget() != this)
            showFromStart();
        showFit();
    });
}

void EditField::setDescription(const QString &description)
{
    m_description = description;
    showFit();
}

void EditField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (m_placeWhileAway && event->reason() == Qt::ActiveWindowFocusReason) {
        const Place place = *m_placeWhileAway;
        if (place.selectionLength <= 0)
            setCursorPosition(place.cursor);
        else if (place.cursor == place.selectionStart)
            setSelection(place.selectionStart + place.selectionLength, -place.selectionLength);
        else
            setSelection(place.selectionStart, place.selectionLength);
    }
    m_placeWhileAway.reset();
    showFit();
}

void EditField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The field's own menu works at the cursor, and the window that lost
    // the keyboard gives it back where it was.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (event->reason() == Qt::ActiveWindowFocusReason)
        m_placeWhileAway = Place{cursorPosition(), selectionStart(), selectionLength()};
    showFromStart();
    showFit();
}

void EditField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    showFit();
}

void EditField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_lastMeasure.reset();
        showFit();
    }
}

int EditField::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    return contents.width() - 2 * kTextSideRoom;
}

void EditField::addTextMenuItem(QAction *item)
{
    m_menuItems.append(item);
}

void EditField::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_menuItems.isEmpty()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addActions(m_menuItems);
    menu->popup(event->globalPos());
}

void EditField::showFromStart()
{
    if (cursorPosition() != 0 || hasSelectedText())
        setCursorPosition(0);
}

void EditField::showFit()
{
    m_overflows = measureOverflow();
    QString description = m_description;
    if (m_overflows)
        description +=
            (description.isEmpty() ? QString() : QStringLiteral(". ")) + QString::fromUtf8(kDoesNotFit);
    if (description != accessibleDescription())
        setAccessibleDescription(description);
    const bool marked = m_overflows && !hasFocus();
    if (marked && !m_mark)
        m_mark = new OverflowMark(*this);
    if (m_mark)
        m_mark->setShown(marked);
}

// As the toolkit's line edit scrolls a text: once the cursor after it would
// lie past the room between its margins. A text that ends a pixel short of
// that is shown whole.
bool EditField::measureOverflow()
{
    const QString shown = displayText();
    if (shown.isEmpty())
        return false;
    const int room = textRoom();
    if (m_lastMeasure && m_lastMeasure->room == room && m_lastMeasure->text == shown &&
        m_lastMeasure->font == font())
        return m_lastMeasure->overflows;
    QTextLayout layout(shown, font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    m_lastMeasure = Measure{shown, font(), room, qRound(line.naturalTextWidth()) >= room};
    return m_lastMeasure->overflows;
}

void EditField::paintEvent(QPaintEvent *event)
{
    {
        QPainter background(this);
        background.fillRect(rect(), look::clBlack);
    }
    QLineEdit::paintEvent(event);
    // One pixel of the field on each side, filled rather than stroked: a
    // line drawn at two device pixels a pixel would lie half outside.
    QPainter border(this);
    const QRect r = rect();
    for (const QRect &side :
         {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
          QRect(r.left(), r.top(), 1, r.height()), QRect(r.right(), r.top(), 1, r.height())})
        border.fillRect(side, look::clWindowFrame);
}

} // namespace vantrel
