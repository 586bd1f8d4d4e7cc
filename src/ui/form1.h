#pragma once

#include "ui/client_area.h"
#include "ui/file_dialog.h"
#include "ui/window_description.h"

#include <QHash>
#include <QMainWindow>

class QLineEdit;

namespace vantrel {

class ImageBox;
class Prompts;
struct ElementSpec;
struct ProgramValues;

// The one window. Its elements come from the window description; its
// handlers read and set them by name. Every event reaches a handler through
// the error box guard.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    TForm1(ProgramValues &values, Prompts &prompts);

    // The element of that name in the window description.
    template <typename T = QWidget>
    T *element(const QString &name) const
    {
        T *found = qobject_cast<T *>(m_elements.value(name));
        Q_ASSERT_X(found, "TForm1::element", qPrintable(name));
        return found;
    }
    QWidget *clientArea() const { return m_clientArea; }

    // Shows the window centred on the primary screen.
    void showCentred();

    FileDialog SaveDialog1;
    FileDialog OpenDialog1;
    FileDialog SavePictureDialog1;
    FileDialog OpenPictureDialog1;

    // Handlers. One handler serves each family of identical ones.
    void FormCreate();
    void FormMouseMove(QWidget *sender); // also the six section pictures
    void CheckBox1Click(QWidget *sender);
    void CheckBox2Click(QWidget *sender);
    void ComboBox1Change(QWidget *sender);
    void Image5Click(QWidget *sender);     // the six item slots
    void Image5MouseMove(QWidget *sender); // the six item slots
    void Image11Click(QWidget *sender);    // the six remove buttons
    void Image4Click(QWidget *sender);     // the 91 item icons
    void Image28Click(QWidget *sender);
    void Image108Click(QWidget *sender);
    void N2Click(QWidget *sender);
    void N3Click(QWidget *sender);
    void N4Click(QWidget *sender);
    void N6Click(QWidget *sender);
    void Button1Click(QWidget *sender);

    // Loads a picture file into the portrait, as a name confirmed in the
    // portrait's dialog does; throws Error when it cannot.
    void loadPortrait(const QString &fileName);

    // Empties an item slot, as its remove button does.
    void clearSlot(ImageBox *slot);

    // Edit1 to Edit10 hold the texts of the project file.
    static constexpr int kProjectFields = 10;
    QLineEdit *projectField(int n) const;
    // The bytes of EditN's text in the project file's code page; throws when
    // a character has none.
    QByteArray projectFieldBytes(int n) const;

    // The faction box's selected item: the item whose text is the box's text,
    // or -1 when the typed text names none.
    int factionIndex() const;

private:
    QWidget *createElement(const ElementSpec &row);
    void bindEvents(QWidget *widget, const ElementSpec &row);
    template <typename Sender, typename Signal>
    void connectHandler(Sender *sender, Signal signal, Handler handler);
    void buildMenu();
    void setTabOrder();
    void switchSection(const char *checkBox, const char *firstFactionPicture,
                       const char *secondFactionPicture);

    ProgramValues &m_values;
    Prompts &m_prompts;
    ClientArea *m_clientArea;
    QHash<QString, QWidget *> m_elements;
};

} // namespace vantrel
