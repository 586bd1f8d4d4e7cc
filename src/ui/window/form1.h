#pragma once

#include "base/error.h"
#include "document/panel_document.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/parts/panel_elements.h"
#include "ui/widgets/client_area.h"
#include "ui/window/window_description.h"

#include <QHash>
#include <QMainWindow>

#include <memory>
#include <vector>

namespace vantrel {

class ImageBox;
class ItemSlots;
class PanelCommands;
class PanelMenu;
class PanelMenuOpener;
class PanelState;
class PanelSwitches;
class PictureCommands;
class OwnPictureCommands;
class PictureCells;
class PortraitCommands;
class ProjectCommands;
class TextCentring;
class Prompts;
struct ElementSpec;

// The one window. Its elements come from the window description; the
// window's parts (the project, the panel picture, the portrait, the item
// slots, the panel switches) are built on the elements they act on, looked
// up once, so a name the description lacks fails the construction. Every
// event reaches its handler through the error box guard, and each handler
// hands over to a part. Beyond the description, the panel has a context menu
// and takes dropped files.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(Prompts &prompts);
    ~TForm1() override;

    // The element of that name in the window description, checked: throws
    // Error when there is none of that name and kind.
    template <typename T = QWidget> T *element(const QString &name) const
    {
        if (T *found = qobject_cast<T *>(elementNamed(name)))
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
    FileDialog SavePngDialog1;
    FileDialog SavePanelDialog1;
    FileDialog OpenPanelDialog1;
    FileDialog OpenItemPictureDialog1;

    // Handlers, each handing over to the part of the window that does the
    // work. One handler serves each family of identical ones; the line above
    // it names every handler of the family it stands for.
    void FormCreate();
    // FormMouseMove Image1MouseMove Image2MouseMove Image3MouseMove
    void FormMouseMove(QWidget *sender);
    // CheckBox1Click CheckBox2Click
    void CheckBox1Click(QWidget *sender);
    void ComboBox1Change(QWidget *sender);
    // Image5Click Image8Click Image6Click Image9Click Image7Click Image10Click
    void Image5Click(QWidget *sender);
    // Image5MouseMove Image8MouseMove Image6MouseMove Image9MouseMove Image7MouseMove Image10MouseMove
    void Image5MouseMove(QWidget *sender);
    // Image11Click Image14Click Image12Click Image13Click Image16Click Image15Click
    void Image11Click(QWidget *sender);
    // The ability cells': the pointer over a filled cell shows its remove button.
    void AbilityCellMouseMove(QWidget *sender);
    void AbilityCellRemoveClick(QWidget *sender);
    // Image4Click Image17Click Image18Click Image19Click Image20Click Image21Click Image22Click Image23Click
    // Image24Click Image25Click Image26Click Image27Click Image29Click Image30Click Image31Click Image32Click
    // Image33Click Image34Click Image35Click Image36Click Image37Click Image38Click Image40Click Image41Click
    // Image42Click Image43Click Image44Click Image45Click Image46Click Image47Click Image48Click Image49Click
    // Image50Click Image51Click Image52Click Image53Click Image54Click Image55Click Image56Click Image57Click
    // Image58Click Image59Click Image60Click Image61Click Image62Click Image63Click Image64Click Image65Click
    // Image66Click Image67Click Image68Click Image69Click Image70Click Image71Click Image72Click Image73Click
    // Image74Click Image75Click Image76Click Image77Click Image78Click Image79Click Image80Click Image81Click
    // Image82Click Image83Click Image84Click Image85Click Image86Click Image87Click Image88Click Image89Click
    // Image90Click Image91Click Image92Click Image93Click Image94Click Image95Click Image96Click Image97Click
    // Image98Click Image99Click Image100Click Image101Click Image102Click Image103Click Image104Click
    // Image105Click Image106Click Image107Click Image109Click
    void Image4Click(QWidget *sender);
    void Image28Click(QWidget *sender);
    void Image108Click(QWidget *sender);
    void N2Click(QWidget *sender);
    void N3Click(QWidget *sender);
    void N4Click(QWidget *sender);
    void N6Click(QWidget *sender);
    void Button1Click(QWidget *sender);

    // What the window does, by part.
    ProjectCommands &projectCommands() const { return *m_project; }
    PictureCommands &pictureCommands() const { return *m_picture; }
    PortraitCommands &portraitCommands() const { return *m_portrait; }
    OwnPictureCommands &ownPictureCommands() const { return *m_ownPictures; }
    ItemSlots &itemSlots() const { return *m_itemSlots; }
    PictureCells &abilityCells() const { return *m_abilityCells; }
    PanelSwitches &panelSwitches() const { return *m_panelSwitches; }
    PanelState &panelState() const { return *m_panelState; }
    PanelCommands &panelCommands() const { return *m_panelCommands; }
    // The panel's context menu, made when first asked for.
    PanelMenu &panelMenu();
    // The scale the menu's picture commands draw the panel at: 2 while
    // "Крупнее вдвое" is on, 1 otherwise (and for the button).
    int menuPictureScale() const;
    // The panel's content and its history of changes.
    PanelDocument &document() { return m_document; }

    // Undoes the last change of the panel, or redoes the last one undone;
    // what was typed since the last change is a change first.
    void undo();
    void redo();

    // Makes what lies in a container hidden at start (the item picker's
    // icons and close button); it is made when its container first shows,
    // when assistive technology asks for its container's children, or when
    // one of its elements is looked up.
    void makeDeferredElements();

private:
    QWidget *elementNamed(const QString &name) const;
    void addElement(const ElementSpec &row);
    QWidget *createElement(const ElementSpec &row);
    void bindTransfers();
    void bindPanelMenu(PanelMenu &menu);
    void bindKeyboard();
    void bindEvents(QWidget *widget, const ElementSpec &row);
    template <typename Sender, typename Signal>
    void connectHandler(Sender *sender, Signal signal, Handler handler);
    void buildMenu();
    void applyTabOrder();
    void createParts();
    void emptySlot(int number);
    void emptyCell(int number);
    void empty(CellPlace place);
    void putOwnPicture(CellPlace place, const QImage &picture, const QImage &twiceSize);
    void loadProjectFile(const QString &fileName);

    Prompts &m_prompts;
    PanelDocument m_document;
    ClientArea *m_clientArea;
    QHash<QString, QWidget *> m_elements;
    std::vector<const ElementSpec *> m_deferredElements;
    ImageBox *Image108 = nullptr;

    std::unique_ptr<ProjectCommands> m_project;
    std::unique_ptr<PictureCommands> m_picture;
    std::unique_ptr<PortraitCommands> m_portrait;
    std::unique_ptr<OwnPictureCommands> m_ownPictures;
    std::unique_ptr<ItemSlots> m_itemSlots;
    std::unique_ptr<PictureCells> m_abilityCells;
    std::unique_ptr<PanelSwitches> m_panelSwitches;
    std::unique_ptr<PanelState> m_panelState;
    std::unique_ptr<PanelCommands> m_panelCommands;
    std::unique_ptr<TextCentring> m_textCentring;
    std::unique_ptr<PanelMenuOpener> m_menuOpener;
    // The receiver of every connection to the window's handlers. The
    // elements outlive this part of the window while Qt destroys them, and
    // some still send signals then (the faction box's line edit loses the
    // focus): declared last, it is destroyed first, and its end cuts all
    // those connections at once, so none reaches a window that is gone.
    QObject m_handlerContext;
};

} // namespace vantrel
