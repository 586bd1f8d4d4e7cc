#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

namespace vantrel {

// A graphic text element: its box, sized to the caption from a fixed
// top-left corner, is filled with black and the caption drawn on one line.
// It is a label to assistive technology, and can name the element it is for
// (its buddy).
class LabelBox : public QLabel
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
