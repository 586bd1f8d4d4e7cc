#include "ui/edit_field.h"

#include "ui/look.h"

#include <QPainter>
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
}

void EditField::paintEvent(QPaintEvent *event)
{
    {
        QPainter background(this);
        background.fillRect(rect(), look::clBlack);
    }
    QLineEdit::paintEvent(event);
    QPainter border(this);
    border.setPen(look::clWindowFrame);
    border.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace vantrel
