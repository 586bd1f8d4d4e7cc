#pragma once

#include <QWidget>

namespace vantrel {

// The window's client area below the menu bar: black, and the receiver of
// mouse moves over its bare parts.
class ClientArea : public QWidget
{
    Q_OBJECT

public:
    explicit ClientArea(QWidget *parent) : QWidget(parent) { setMouseTracking(true); }

Q_SIGNALS:
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent *) override { Q_EMIT mouseMoved(); }
};

} // namespace vantrel
