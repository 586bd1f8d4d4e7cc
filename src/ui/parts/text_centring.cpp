#include "ui/parts/text_centring.h"

#include "ui/parts/panel_state.h"
#include "ui/widgets/edit_field.h"

#include <QAction>
#include <QTextLayout>

#include <cstdlib>

namespace vantrel {

namespace {

// How wide the line edit lays the text out.
qreal naturalWidth(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.naturalTextWidth();
}

} // namespace

QString centredText(const QString &text, const QFont &font, int lineWidth)
{
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ')
        ++first;
    const QString rest = text.mid(first);
    // What shows of it: trailing spaces show nothing.
    qsizetype end = rest.size();
    while (end > 0 && rest[end - 1] == u' ')
        --end;
    const QString shown = rest.left(end);
    if (shown.isEmpty())
        return text;
    const qreal width = naturalWidth(shown, font);
    // The left gap less the right gap, with n spaces before the text: it
    // grows with n, so the best n is where it comes nearest to nothing.
    QString best = rest;
    qreal bestImbalance = width - lineWidth;
    for (QString spaced = u' ' + shown;; spaced.prepend(u' ')) {
        const qreal total = naturalWidth(spaced, font);
        const qreal imbalance = 2 * total - width - lineWidth;
        if (std::abs(imbalance) >= std::abs(bestImbalance))
            break;
        best = spaced + rest.mid(end);
        bestImbalance = imbalance;
        if (imbalance >= 0)
            break;
    }
    return best;
}

TextCentring::TextCentring(const QList<EditField *> &fields, PanelState &panel) : m_panel(panel)
{
    for (EditField *field : fields) {
        auto *item = new QAction(QStringLiteral("Выровнять по центру"), field);
        item->setObjectName(QStringLiteral("CentreText"));
        QObject::connect(item, &QAction::triggered, field, [this, field] { centre(*field); });
        field->addTextMenuItem(item);
    }
}

void TextCentring::centre(EditField &field)
{
    m_panel.recordTyping();
    const QString centred = centredText(field.text(), field.font(), field.textRoom());
    if (centred == field.text())
        return;
    field.setText(centred);
    m_panel.recordChange(PanelChange::TextCentred, field.accessibleName());
}

} // namespace vantrel
