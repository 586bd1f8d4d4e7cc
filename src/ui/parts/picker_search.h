#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QLabel;
class QTimer;
class QWidget;

namespace vantrel {

struct Item;

// What has been typed to find an item in the picker by its name, shown in a
// small box at the picker's lower right while there is any. The box lies on
// the window beside the picker, never in the panel picture. After a pause
// of a second the text is gone and the next letter starts a new search.
class PickerSearch : public QObject
{
    Q_OBJECT

public:
    // The box lies on the host, which holds the picker.
    PickerSearch(QWidget &picker, QWidget *host);
    ~PickerSearch() override;

    // Adds the typed text; the item is the first whose name contains all of
    // it, nullptr when none does.
    const Item *type(const QString &typed);
    // Drops the last character typed; the item is the one for the rest.
    const Item *erase();
    void clear();
    bool isEmpty() const { return m_text.isEmpty(); }
    // Keeps the box off that rectangle of the host (the keyboard ring).
    void keepOff(const QRect &ring);

private:
    void showText();
    void place();

    QWidget &m_picker;
    QPointer<QLabel> m_box; // the window may delete it first
    QTimer *m_pause;        // the box's
    QString m_text;
    QRect m_ring;
};

} // namespace vantrel
