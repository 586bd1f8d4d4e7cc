#pragma once

#include "base/error.h"
#include "ui/client_area.h"
#include "ui/file_dialog.h"
#include "ui/panel_sections.h"
#include "ui/window_description.h"

#include <QHash>
#include <QMainWindow>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vantrel {

class BevelPanel;
class ImageBox;
class MemoBox;
class PanelMenu;
class Prompts;
struct ElementSpec;
struct ProgramValues;

// The one window. Its elements come from the window description and are
// looked up once, when the window is built, into typed handles that the
// handlers use; a name the description lacks fails the construction. Every
// event reaches its handler through the error box guard. Beyond the
// description, the panel has a context menu and takes dropped files.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    TForm1(ProgramValues &values, Prompts &prompts);
    ~TForm1() override;

    // The element of that name in the window description, checked: throws
    // Error when there is none of that name and kind.
    template <typename T = QWidget>
    T *element(const QString &name) const
    {
        if (T *found = qobject_cast<T *>(m_elements.value(name)))
            return found;
        throw Error(QStringLiteral("The window has no element %1 of that kind").arg(name));
    }
    QWidget *clientArea() const { return m_clientArea; }

    // Shows the window centred on the primary screen.
    void showCentred();

    FileDialog SaveDialog1;
    FileDialog OpenDialog1;
    FileDialog SavePictureDialog1;
    FileDialog OpenPictureDialog1;

    // Handlers. One handler serves each family of identical ones; the line
    // above it names every handler of the family it stands for.
    void FormCreate();
    void FormMouseMove(QWidget *sender);
    void Image1MouseMove(QWidget *sender); // Image1, Image111
    void Image2MouseMove(QWidget *sender); // Image2, Image110
    void Image3MouseMove(QWidget *sender); // Image3, Image112
    void CheckBox1Click(QWidget *sender);
    void CheckBox2Click(QWidget *sender);
    void ComboBox1Change(QWidget *sender);
    // Image5Click Image8Click Image6Click Image9Click Image7Click Image10Click
    void Image5Click(QWidget *sender);
    // Image5MouseMove Image8MouseMove Image6MouseMove Image9MouseMove Image7MouseMove Image10MouseMove
    void Image5MouseMove(QWidget *sender);
    // Image11Click Image14Click Image12Click Image13Click Image16Click Image15Click
    void Image11Click(QWidget *sender);
    // clang-format off
    // Image4Click Image17Click Image18Click Image19Click Image20Click Image21Click Image22Click Image23Click Image24Click Image25Click Image26Click Image27Click Image29Click Image30Click Image31Click Image32Click Image33Click Image34Click Image35Click Image36Click Image37Click Image38Click Image40Click Image41Click Image42Click Image43Click Image44Click Image45Click Image46Click Image47Click Image48Click Image49Click Image50Click Image51Click Image52Click Image53Click Image54Click Image55Click Image56Click Image57Click Image58Click Image59Click Image60Click Image61Click Image62Click Image63Click Image64Click Image65Click Image66Click Image67Click Image68Click Image69Click Image70Click Image71Click Image72Click Image73Click Image74Click Image75Click Image76Click Image77Click Image78Click Image79Click Image80Click Image81Click Image82Click Image83Click Image84Click Image85Click Image86Click Image87Click Image88Click Image89Click Image90Click Image91Click Image92Click Image93Click Image94Click Image95Click Image96Click Image97Click Image98Click Image99Click Image100Click Image101Click Image102Click Image103Click Image104Click Image105Click Image106Click Image107Click Image109Click
    // clang-format on
    void Image4Click(QWidget *sender);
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

    // Loads a project file as "Загрузить" does once its dialog has given the
    // name, which the dialog then offers next time: the file's text becomes
    // the project buffer and Edit1 to Edit10 show its lines. Throws when the
    // file cannot be read, leaving the buffer and the fields as they were.
    void loadProject(const QString &fileName);

    // Makes the panel picture as the export does before its dialog: the
    // capture into CaptureBitmap, encoded into ExportJpeg.
    void makePanelPicture();
    // Makes the panel picture and puts it on the clipboard: the image, and
    // the stream the export would write as image/jpeg.
    void copyPanelPicture();
    // The clipboard's picture file, or else its image, becomes the portrait.
    void pastePortrait();

    // Empties an item slot, as its remove button does.
    void clearSlot(ImageBox *slot);

    // Edit1 to Edit10 hold the texts of the project file.
    static constexpr int kProjectFields = 10;
    // The bytes of EditN's text in the project file's code page; throws when
    // a character has none.
    QByteArray projectFieldBytes(int n) const;

    // The faction box's selected item: the item whose text is the box's text,
    // or -1 when the typed text names none.
    int factionIndex() const;

private:
    // An item slot and its remove button, by slot number (kItemSlots).
    struct ItemSlotElements
    {
        int number;
        ImageBox *slot;
        ImageBox *removeButton;
    };
    // A section's check box (nullptr for the centre) and its picture for
    // each faction (kPanelSections).
    struct SectionElements
    {
        QCheckBox *checkBox;
        std::array<ImageBox *, kFactions> pictures;
    };

    QWidget *createElement(const ElementSpec &row);
    void bindTransfers();
    void openPanelMenu(QWidget *part, QPoint pos);
    // The part of the client area that the panel picture shows.
    QRect panelPictureRect() const;
    void bindEvents(QWidget *widget, const ElementSpec &row);
    template <typename Sender, typename Signal>
    void connectHandler(Sender *sender, Signal signal, Handler handler);
    // Edit1 to Edit10 take the first ten lines of the project buffer.
    void showProjectBuffer();
    void buildMenu();
    void applyTabOrder();
    void takeHandles();
    const ItemSlotElements &itemSlotOf(const QWidget *slotOrRemoveButton) const;
    void hideRemoveButtons();
    void showFaction(int faction);
    const SectionElements &sectionSwitchedBy(const QWidget *checkBox) const;
    void switchSection(const SectionElements &section);
    QLineEdit *projectField(int n) const { return m_projectFields[n - 1]; }

    ProgramValues &m_values;
    Prompts &m_prompts;
    ClientArea *m_clientArea;
    QHash<QString, QWidget *> m_elements;

    // Typed handles of the elements the handlers use.
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    BevelPanel *Panel1 = nullptr;
    MemoBox *Memo1 = nullptr;
    ImageBox *Image108 = nullptr;
    std::array<QLineEdit *, kProjectFields> m_projectFields{};
    std::array<ItemSlotElements, 6> m_itemSlots{};
    std::array<SectionElements, std::size(kPanelSections)> m_sections{};
    PanelMenu *m_panelMenu = nullptr;
};

} // namespace vantrel
