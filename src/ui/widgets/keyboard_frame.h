#pragma once

#include <QPointer>
#include <QWidget>

namespace vantrel {

// A ring around another widget that shows where the keyboard is, in colours
// that stand out on the black panel, its pictures and the grey picker alike.
// It lies on a widget that holds the target without being part of the
// exported picture (the window, not its client area), above everything
// there, and takes no mouse events.
class KeyboardFrame : public QWidget
{
    Q_OBJECT

public:
    explicit KeyboardFrame(QWidget *host);

    // Rings the target, following it as it moves; nullptr hides the ring.
    void frame(QWidget *target);
    QWidget *target() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<QWidget> m_target;
};

// Rings the keyboard focus inside the area once the keyboard has moved it
// (the window's keyboard-focus-change state, as the style shows its own
// focus), except on the widgets left out, which show the focus their own way.
class FocusFrame : public QObject
{
    Q_OBJECT

public:
    FocusFrame(QWidget &area, QWidget *host, QList<QWidget *> leftOut);

    const KeyboardFrame &ring() const { return *m_ring; }

private:
    void followFocus(QWidget *focused);

    QWidget &m_area;
    KeyboardFrame *m_ring;
    QList<QWidget *> m_leftOut;
};

} // namespace vantrel
