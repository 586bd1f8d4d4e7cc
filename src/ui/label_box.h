#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vantrel {

// A graphic text element: its box, sized to the caption from a fixed
// top-left corner, is filled with black and the caption drawn on one line.
class LabelBox : public QWidget
{
    Q_OBJECT

public:
    LabelBox(const QString &caption, const QFont &font, const QColor &colour, QWidget *parent);

    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QColor m_colour;
};

} // namespace vantrel
