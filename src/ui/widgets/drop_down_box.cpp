#include "ui/widgets/drop_down_box.h"

#include <QCompleter>
#include <QLineEdit>

namespace vantrel {

DropDownBox::DropDownBox(const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(items);
    setCurrentIndex(0);

    // Qt's inline completion keeps the typed letters as they were typed and
    // adds the rest of the item; this runs after it.
    connect(completer(), qOverload<const QString &>(&QCompleter::highlighted), this,
            [this](const QString &item) {
                QLineEdit *edit = lineEdit();
                if (edit->text() == item)
                    return;
                const int typed = edit->cursorPosition();
                edit->setText(item);
                edit->setSelection(int(item.size()), typed - int(item.size()));
            });
}

} // namespace vantrel
