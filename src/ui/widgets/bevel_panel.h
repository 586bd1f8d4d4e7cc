#pragma once

#include <QWidget>

namespace vantrel {

// A flat panel filled with the scroll-bar colour and edged by a raised bevel
// one pixel wide. Mouse events over its bare area stop here.
class BevelPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BevelPanel(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vantrel
