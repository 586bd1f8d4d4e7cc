/*
 * Turns the window description into live widgets and wires them to the handlers. The constructor
 * sets up the client area and the menu, makes the elements row by row, then builds the parts on
 * them and runs the description's onCreate handler last, because it uses a part. Rows inside a
 * hidden container are put aside in m_deferredElements, and makeDeferredElements() makes them all
 * at once on the first need. m_elements maps names to finished widgets, and elementNamed() falls
 * back on the deferred rows when a name is not there yet.
 */
#include "ui/window/form1.h"

#include "assets/builtin_pictures.h"
#include "assets/picture_manifest.h"
#include "base/error_box.h"
#include "ui/parts/item_slots.h"
#include "ui/parts/own_picture_commands.h"
#include "ui/parts/panel_commands.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/panel_state.h"
#include "ui/parts/panel_switches.h"
#include "ui/parts/picture_cells.h"
#include "ui/parts/picture_commands.h"
#include "ui/parts/portrait_commands.h"
#include "ui/parts/project_commands.h"
#include "ui/parts/text_centring.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/check_box.h"
#include "ui/widgets/drop_down_box.h"
#include "ui/widgets/edit_field.h"
#include "ui/widgets/image_box.h"
#include "ui/widgets/label_box.h"
#include "ui/widgets/memo_box.h"
#include "ui/widgets/menu_accessibility.h"
#include "ui/window/window_frame.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <utility>

namespace vantrel {

namespace {

// Makes the window's deferred elements as their container shows, before it
// is first drawn.
class DeferredElementsTrigger : public QObject
{
public:
    // The container is the parent, so a trigger whose container never shows is destroyed along
    // with it.
    DeferredElementsTrigger(TForm1 &window, QWidget &container) : QObject(&container), m_window(window) {}

protected:
    bool eventFilter(QObject *container, QEvent *event) override
    {
        // The filter sees the event before the container does, so the elements exist by the time
        // the container handles its own showing.
        if (event->type() == QEvent::Show) {
            container->removeEventFilter(this);
            m_window.makeDeferredElements();
            // Not a plain delete: this object's own eventFilter() is still running.
            deleteLater();
        }
        // The event is only watched; returning true would keep it from the container.
        return false;
    }

private:
    TForm1 &m_window;
};

// A container's accessible interface makes the window's deferred elements
// before it counts or gives its children, so that assistive technology finds
// them whether or not the container has shown yet.
class AccessibleContainer : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    // The call names QAccessibleWidget because made() returns this same object: an unqualified
    // childCount() would be dispatched back here and never end.
    int childCount() const override { return made().QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override { return made().QAccessibleWidget::child(index); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return made().QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        return made().QAccessibleWidget::childAt(x, y);
    }

private:
    const AccessibleContainer &made() const
    {
        // A container outside a TForm1 gives null here and keeps the plain behaviour. Once the
        // deferred list is empty, further calls cost almost nothing, so each query can go through
        // here.
        if (auto *window = qobject_cast<TForm1 *>(widget()->window()))
            window->makeDeferredElements();
        return *this;
    }
};

// Qt asks its factories with a class name; null means "not mine" and lets it go on to other
// factories or the base class. The static_cast relies on that name: an object reported as a
// BevelPanel is a widget.
QAccessibleInterface *accessibleContainer(const QString &className, QObject *object)
{
    if (className == QLatin1String(BevelPanel::staticMetaObject.className()))
        return new AccessibleContainer(static_cast<QWidget *>(object));
    return nullptr;
}

// Works on a copy, so the other colours of the base palette stay as they were.
QPalette textPalette(const QPalette &base, const QColor &text)
{
    QPalette palette = base;
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

} // namespace

// The order of the steps matters. Elements come before the tab order and the parts, which look
// them up by name, and the parts come before onCreate, which calls one of them. m_handlerContext
// is a member, so it already exists when the first handler is connected in this body.
TForm1::TForm1(Prompts &prompts)
    : SaveDialog1(fileDialogSpec("SaveDialog1")), OpenDialog1(fileDialogSpec("OpenDialog1")),
      SavePictureDialog1(fileDialogSpec("SavePictureDialog1")),
      OpenPictureDialog1(fileDialogSpec("OpenPictureDialog1")),
      SavePngDialog1(fileDialogSpec("SavePngDialog1")), SavePanelDialog1(fileDialogSpec("SavePanelDialog1")),
      OpenPanelDialog1(fileDialogSpec("OpenPanelDialog1")),
      OpenItemPictureDialog1(fileDialogSpec("OpenItemPictureDialog1")), m_prompts(prompts),
      m_clientArea(new ClientArea(this))
{
    installMenuAccessibility();
    const WindowSpec &window = windowSpec();
    setObjectName(QLatin1String(window.name));
    setWindowTitle(QString::fromUtf8(window.caption));
    setFont(look::font(look::FontRole::Window));

    m_clientArea->setObjectName(QStringLiteral("ClientArea"));
    // Its designed size, and more only while the window is maximised.
    m_clientArea->setMinimumSize(window.clientSize);
    // A child widget fills its background from its palette only with this flag on; the colour set
    // below is drawn through it.
    m_clientArea->setAutoFillBackground(true);
    QPalette background = m_clientArea->palette();
    background.setColor(QPalette::Window, window.colour);
    m_clientArea->setPalette(background);
    setCentralWidget(m_clientArea);
    connectHandler(m_clientArea, &ClientArea::mouseMoved, window.onMouseMove);

    buildMenu();
    // The static makes this run once in the process, however many windows are constructed. It
    // stands before the elements are made, so no panel can get an ordinary accessible interface
    // first.
    static const bool accessible = (QAccessible::installFactory(accessibleContainer), true);
    Q_UNUSED(accessible);
    // Rows are taken in the description's order, so a container must come before the elements
    // inside it.
    for (const ElementSpec &row : windowElements()) {
        QWidget *parent = row.parent ? m_elements.value(QLatin1String(row.parent)) : nullptr;
        // isHidden() tells whether the widget itself was hidden, which createElement() settles
        // from row.visible. isVisible() would be no use here: it is false for all of them until
        // the window shows.
        if (parent && parent->isHidden()) {
            // The first deferred row puts the trigger on its own container; one firing makes all
            // the deferred rows.
            if (m_deferredElements.empty())
                parent->installEventFilter(new DeferredElementsTrigger(*this, *parent));
            // Kept by address, so the rows of windowElements() must stay where they are until they
            // are made.
            m_deferredElements.push_back(&row);
        } else {
            addElement(row);
        }
    }
    // A screen reader names the faction box by its caption.
    element<LabelBox>(QStringLiteral("Label3"))->setBuddy(element(QStringLiteral("ComboBox1")));
    // These steps look elements up by name, and looking up a deferred one would make all the
    // deferred rows right away.
    applyTabOrder();
    createParts();
    bindTransfers();
    bindKeyboard();
    // Run under the guard like an event handler, so an error in it is handled there instead of
    // failing the construction.
    runGuarded(m_prompts, [this, &window] { (this->*window.onCreate)(); });
}

void TForm1::makeDeferredElements()
{
    // The exchange empties the list before the loop starts. addElement() looks up the row's
    // parent, and a failed lookup comes back to this method; it then finds an empty list, so no
    // row is made twice.
    for (const ElementSpec *row : std::exchange(m_deferredElements, {}))
        addElement(*row);
}

QWidget *TForm1::elementNamed(const QString &name) const
{
    // Finished elements are found first, so an ordinary lookup does not bring the deferred ones
    // into being.
    if (QWidget *found = m_elements.value(name))
        return found;
    // With nothing deferred the name is unknown, and element() turns the null into an Error.
    if (m_deferredElements.empty())
        return nullptr;
    // Making them changes nothing that the window shows.
    const_cast<TForm1 *>(this)->makeDeferredElements();
    // Still null if the deferred rows did not have the name either.
    return m_elements.value(name);
}

void TForm1::addElement(const ElementSpec &row)
{
    // Entered in the map as soon as it is made, so that later rows can name it as their parent.
    QWidget *widget = createElement(row);
    m_elements.insert(QLatin1String(row.name), widget);
    bindEvents(widget, row);
    // A built-in picture is decoded when its box is first drawn: hidden
    // sections and the item picker cost nothing until they are shown.
    if (!row.picture.isEmpty()) {
        // The cast is unchecked: only a row of kind Image may name a picture.
        auto *box = static_cast<ImageBox *>(widget);
        // The name is captured by value, because the function runs later, long after this call has
        // returned.
        box->setDeferredPicture([name = row.picture] { return builtInPicture(name); });
        box->setDeferredTwiceSizePicture([name = row.picture] { return builtInPicture(name, 2); });
    }
}

// Makes the widget its kind calls for, then applies what all kinds share: name, texts, place,
// focus, mouse and visibility. The parent owns the widget through Qt.
QWidget *TForm1::createElement(const ElementSpec &row)
{
    // A row without a parent lies directly on the client area. A named parent that does not exist
    // throws.
    QWidget *parent = row.parent ? element(QLatin1String(row.parent)) : m_clientArea;
    const look::FontSpec &fontSpec = look::fontSpec(row.font);
    const QFont font = look::font(row.font);
    const QString text = QString::fromUtf8(row.text);

    QWidget *widget = nullptr;
    // There is no default, so a new ElementKind needs its own case: widget is used without a null
    // check after the switch.
    switch (row.kind) {
    case ElementKind::Image:
        widget = new ImageBox(row.mode, parent);
        break;
    case ElementKind::Label:
        widget = new LabelBox(text, font, fontSpec.colour, parent);
        break;
    case ElementKind::Edit: {
        auto *edit = new EditField(font, fontSpec.colour, parent);
        // In its place first: the field measures its text against its room.
        edit->setGeometry(row.rect);
        edit->setText(text);
        widget = edit;
        break;
    }
    case ElementKind::CheckBox: {
        auto *box = new CheckBox(text, parent);
        box->setFont(font);
        // A QFont carries no colour, so the colour of the font's spec goes in through the palette.
        box->setPalette(textPalette(box->palette(), fontSpec.colour));
        box->setChecked(row.checked);
        widget = box;
        break;
    }
    case ElementKind::ComboBox: {
        // The one combo box lists the catalogue's factions.
        QStringList factions;
        // Added in number order, so row 0 of the list is faction 0, row 1 is faction 1, and so on.
        for (int faction = 0; faction < kFactions; ++faction)
            factions << factionName(faction);
        widget = new DropDownBox(factions, parent);
        widget->setFont(font);
        break;
    }
    case ElementKind::Button: {
        auto *button = new QPushButton(text, parent);
        button->setFont(font);
        widget = button;
        break;
    }
    case ElementKind::Panel:
        widget = new BevelPanel(parent);
        widget->setFont(font);
        break;
    case ElementKind::Memo:
        widget = new MemoBox(parent);
        widget->setFont(font);
        break;
    }

    // The name must be set before the item branch below reads it, and Image4Click later finds the
    // item's id from it.
    widget->setObjectName(QLatin1String(row.name));
    // An item icon is recognised by its click handler, and only when it has no entry here; texts
    // from an entry win.
    if (const ElementTexts *texts = elementTexts(row.name)) {
        widget->setAccessibleName(QString::fromUtf8(texts->accessibleName));
        if (auto *field = qobject_cast<EditField *>(widget))
            field->setDescription(QString::fromUtf8(texts->description));
        else if (texts->description)
            widget->setAccessibleDescription(QString::fromUtf8(texts->description));
        if (texts->toolTip)
            widget->setToolTip(QString::fromUtf8(texts->toolTip));
        // The keyboard focus goes to the line edit inside an editable combo box, so it needs the
        // name as well. The box must be editable, since lineEdit() is null otherwise.
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            combo->lineEdit()->setAccessibleName(widget->accessibleName());
    } else if (row.onClick == &TForm1::Image4Click) {
        // An item icon is named by what it shows.
        const QString item = itemName(widget->objectName());
        widget->setAccessibleName(item);
        widget->setToolTip(item);
    }
    // A label is only moved: the width and height of its rect are not applied.
    if (row.kind == ElementKind::Label)
        widget->move(row.rect.topLeft());
    else
        widget->setGeometry(row.rect);
    // Graphic elements never take the focus; windowed ones do when they are tab stops.
    if (row.kind != ElementKind::Image && row.kind != ElementKind::Label && row.tabOrder < 0)
        widget->setFocusPolicy(Qt::NoFocus);
    // Without this, a mouse event that an inner widget, such as the combo box's line edit, does
    // not handle would pass up to its parent. A container's elements are not among these children
    // yet; they get the flag as they are made.
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_NoMousePropagation);
    widget->setAttribute(Qt::WA_NoMousePropagation);
    if (row.handCursor)
        widget->setCursor(Qt::PointingHandCursor);
    // Called even for true: Qt does not show a child added to a parent that is already visible, as
    // happens to deferred elements. Before the first show it just settles the flag that isHidden()
    // reads.
    widget->setVisible(row.visible);
    return widget;
}

// Defined here and not in the header, where the parts are only forward declared: unique_ptr needs
// their complete types to delete them.
TForm1::~TForm1() = default;

// Calls the handler with the sender and drops the signal's own arguments. The call goes through
// the guard so that an exception does not escape into Qt's event delivery.
template <typename Sender, typename Signal>
void TForm1::connectHandler(Sender *sender, Signal signal, Handler handler)
{
    // A row without a handler for this event gets no connection.
    if (!handler)
        return;
    connect(sender, signal, &m_handlerContext, [this, sender, handler] {
        runGuarded(m_prompts, [this, sender, handler] { (this->*handler)(sender); });
    });
}

// Picks the signals by the widget's type. An element of another type gets no connection, even if
// its row names a handler.
void TForm1::bindEvents(QWidget *widget, const ElementSpec &row)
{
    if (auto *box = qobject_cast<ImageBox *>(widget)) {
        box->setPressable(row.onClick != nullptr);
        connectHandler(box, &ImageBox::clicked, row.onClick);
        connectHandler(box, &ImageBox::mouseMoved, row.onMouseMove);
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        // clicked is not sent by setChecked(), so setting the box from code does not run the
        // handler.
        connectHandler(check, &QCheckBox::clicked, row.onClick);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        connectHandler(button, &QPushButton::clicked, row.onClick);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // A change of the typed text, and a choice from the list even of the
        // item already shown.
        connectHandler(combo, &QComboBox::editTextChanged, row.onChange);
        // Choosing a different item changes the text too, so one choice can run the handler twice,
        // and it must bear the repeat.
        connectHandler(combo, &QComboBox::activated, row.onChange);
    }
}

// Builds the menu in one pass, so a menu must be listed before its items: dropDowns.value() gives
// null for one not met yet.
void TForm1::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QLatin1String(windowSpec().menuName));
    QHash<QString, QMenu *> dropDowns;
    for (const MenuItemSpec &item : menuItems()) {
        const QString name = QLatin1String(item.name);
        const QString caption = QString::fromUtf8(item.caption);
        // An item is a menu if some item names it as its own. If B names A, A becomes a menu; B,
        // named by none, becomes an action.
        const bool isDropDown =
            std::any_of(menuItems().begin(), menuItems().end(),
                        [&](const MenuItemSpec &i) { return i.menu && name == QLatin1String(i.menu); });
        // A handler in a menu's own row is not connected; only actions get one.
        if (isDropDown) {
            QMenu *menu = item.menu ? dropDowns.value(QLatin1String(item.menu))->addMenu(caption)
                                    : bar->addMenu(caption);
            menu->setObjectName(name);
            dropDowns.insert(name, menu);
            continue;
        }
        QAction *action = item.menu ? dropDowns.value(QLatin1String(item.menu))->addAction(caption)
                                    : bar->addAction(caption);
        action->setObjectName(name);
        if (item.onClick) {
            // A QAction is no widget, so the menu bar stands in as the handler's sender.
            connect(action, &QAction::triggered, &m_handlerContext, [this, handler = item.onClick] {
                runGuarded(m_prompts, [this, handler] { (this->*handler)(menuBar()); });
            });
        }
    }
}

// Parts are built in the order they need each other: the switches take the ability cells' boxes,
// the picture commands the switches and the remove buttons, and the panel state the switches,
// slots and cells. A missing element throws from here.
void TForm1::createParts()
{
    ProjectCommands::Fields fields;
    // Element names count from 1 and the array from 0: Edit1 goes to fields[0].
    for (int n = 1; n <= ProjectCommands::kFields; ++n)
        fields[n - 1] = element<QLineEdit>(QStringLiteral("Edit%1").arg(n));
    m_project = std::make_unique<ProjectCommands>(fields, element<MemoBox>(QStringLiteral("Memo1"))->Lines,
                                                  SaveDialog1, OpenDialog1, m_prompts);

    ItemSlots::Slots slots;
    QList<QWidget *> removeButtons;
    for (int i = 0; i < kItemSlotCount; ++i) {
        slots[i] = {element<ImageBox>(QLatin1String(kItemSlots[i].slot)),
                    element<ImageBox>(QLatin1String(kItemSlots[i].removeButton))};
        removeButtons.append(slots[i].removeButton);
    }
    m_itemSlots = std::make_unique<ItemSlots>(slots, *element<BevelPanel>(QStringLiteral("Panel1")));
    std::vector<PictureCells::Cell> cells;
    for (const AbilityCellElementNames &names : kAbilityCellElements)
        cells.push_back({element<ImageBox>(QLatin1String(names.cell)),
                         element<ImageBox>(QLatin1String(names.removeButton))});
    m_abilityCells = std::make_unique<PictureCells>(CellKind::AbilityCell, cells);
    removeButtons.append(m_abilityCells->removeButtons());

    PanelSwitches::Sections sections;
    // The index serves both as a place in kPanelSections and as a PanelSection value, so that
    // table must keep the enum's order.
    for (size_t i = 0; i < sections.size(); ++i) {
        const SectionElementNames &names = kPanelSections[i];
        // A section may have no switch; its pictures, one for each faction, are required.
        sections[i].checkBox = names.checkBox ? element<QCheckBox>(QLatin1String(names.checkBox)) : nullptr;
        for (int faction = 0; faction < kFactions; ++faction)
            sections[i].pictures[faction] =
                element<ImageBox>(QLatin1String(sectionElement(static_cast<PanelSection>(i), faction)));
    }
    sections[std::size_t(PanelSection::Abilities)].over = m_abilityCells->boxes();
    m_panelSwitches =
        std::make_unique<PanelSwitches>(*element<QComboBox>(QStringLiteral("ComboBox1")), sections);

    // The rectangle is asked for at each call, not fixed now, because it can change with the
    // switches.
    m_picture = std::make_unique<PictureCommands>(
        *m_clientArea, [switches = m_panelSwitches.get()] { return switches->pictureRect(); },
        SavePictureDialog1, SavePngDialog1, m_prompts, removeButtons);
    Image108 = element<ImageBox>(QStringLiteral("Image108"));
    m_portrait = std::make_unique<PortraitCommands>(*Image108, OpenPictureDialog1, m_prompts, m_document);
    // Text still being typed becomes a change of its own before the portrait changes. m_panelState
    // is made further down; the lambda reads it only when the signal comes.
    connect(m_portrait.get(), &PortraitCommands::aboutToChange, &m_handlerContext,
            [this] { m_panelState->recordTyping(); });
    m_ownPictures = std::make_unique<OwnPictureCommands>(OpenItemPictureDialog1, m_prompts);
    connect(m_ownPictures.get(), &OwnPictureCommands::pictureTaken, &m_handlerContext,
            [this](CellPlace place, const QImage &picture, const QImage &twiceSize) {
                putOwnPicture(place, picture, twiceSize);
            });

    PanelState::Widgets panel;
    // The same Edit widgets that the project commands were given above.
    for (int n = 1; n <= PanelRecord::kFields; ++n)
        panel.fields[n - 1] = element<QLineEdit>(QStringLiteral("Edit%1").arg(n));
    panel.factionBox = element<QComboBox>(QStringLiteral("ComboBox1"));
    panel.minimapSwitch = element<QCheckBox>(QLatin1String(sectionElements(PanelSection::Minimap).checkBox));
    panel.abilitiesSwitch =
        element<QCheckBox>(QLatin1String(sectionElements(PanelSection::Abilities).checkBox));
    // Looked up on demand, because finding an icon makes the deferred elements. An id without an
    // icon gives null.
    panel.itemIcon = [this](const QString &id) -> ImageBox * {
        const char *icon = itemIconOfId(id);
        return icon ? element<ImageBox>(QLatin1String(icon)) : nullptr;
    };
    m_panelState =
        std::make_unique<PanelState>(panel, *m_panelSwitches, *m_itemSlots, *m_abilityCells, m_document);
    // What was typed into a field becomes a change once the field is left.
    for (QLineEdit *field : panel.fields) {
        connect(field, &QLineEdit::editingFinished, &m_handlerContext, [this] {
            // While the document's content is being put into the widgets, a field's signal is not
            // the user's typing.
            if (!m_panelState->isShowing())
                m_panelState->recordTyping();
        });
    }
    m_panelCommands =
        std::make_unique<PanelCommands>(*m_panelState, SavePanelDialog1, OpenPanelDialog1, m_prompts);
    // The name and the level, which the panel's look centres.
    const QList<EditField *> centred{element<EditField>(QStringLiteral("Edit10")),
                                     element<EditField>(QStringLiteral("Edit7"))};
    m_textCentring = std::make_unique<TextCentring>(centred, *m_panelState);
    m_menuOpener = std::make_unique<PanelMenuOpener>(
        PanelMenuOpener::Panel{*m_clientArea, *Image108, *m_picture, *m_itemSlots, *m_abilityCells,
                               *m_portrait, *m_panelState, m_document},
        [this](PanelMenu &menu) { bindPanelMenu(menu); });
}

// Links the tab stops in the order of their numbers; a negative number means the element is no
// stop.
void TForm1::applyTabOrder()
{
    std::vector<const ElementSpec *> stops;
    for (const ElementSpec &row : windowElements()) {
        if (row.tabOrder >= 0)
            stops.push_back(&row);
    }
    // std::sort does not keep the order of equal elements, so two stops should not share a number.
    std::sort(stops.begin(), stops.end(),
              [](const ElementSpec *a, const ElementSpec *b) { return a->tabOrder < b->tabOrder; });
    // Links neighbours from the front: for stops a, b, c it calls (a, b), then (b, c). Each call
    // places the second after the first, so the pairs must go in this order.
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(element(QLatin1String(stops[i - 1]->name)),
                             element(QLatin1String(stops[i]->name)));
    // The description must have at least one tab stop, as front() needs one. Set before the show,
    // the focus takes effect once the window becomes active.
    element(QLatin1String(stops.front()->name))->setFocus();
}

void TForm1::showCentred()
{
    layout()->activate(); // the smallest size is set here, not before the first show
    resize(minimumSize());
    // Fixed single border that still maximises: a window manager maximises
    // only a window it may resize, so the window may grow, but only in steps
    // larger than any X window (whose sides are 16-bit), which dragging the
    // border never reaches. Given to the native window before it is shown,
    // so the window manager reads them when it maps it.
    constexpr int kNoResizeStep = 65535;
    // Called for its effect: it creates the native window, without which windowHandle() would be
    // null.
    winId();
    // Allowed sizes are the base plus whole steps: with a base width of 800, the next one is 800 +
    // 65535 = 66335, beyond the 16-bit limit.
    windowHandle()->setBaseSize(size());
    windowHandle()->setSizeIncrement(QSize(kNoResizeStep, kNoResizeStep));
    // The outer rectangle, the window manager's frame included, is centred.
    showCentredInFrame(*this, QGuiApplication::primaryScreen()->geometry());
}

} // namespace vantrel
