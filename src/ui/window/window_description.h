#pragma once

#include "base/prompts.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/widgets/drawing_rule.h"
#include "ui/widgets/look.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <span>
#include <vector>

class QWidget;

namespace vantrel {

class TForm1;

// An event handler of the window; it gets the element that raised the event.
using Handler = void (TForm1::*)(QWidget *sender);

enum class ElementKind { Image, Label, Edit, CheckBox, ComboBox, Button, Panel, Memo };

struct ElementSpec
{
    const char *name;
    ElementKind kind;
    const char *parent; // nullptr: the window's client area
    QRect rect;         // in the parent's client area; labels size themselves
    look::FontRole font;
    const char *text; // caption or text; a combo box's items, one a line
    QString picture;  // built-in picture, or empty
    ImageMode mode;
    bool visible;
    bool checked;
    bool handCursor;
    int tabOrder; // -1: not a tab stop
    Handler onClick;
    Handler onMouseMove;
    Handler onChange;
};

struct MenuItemSpec
{
    const char *name;
    const char *menu; // the drop-down holding it; nullptr: the menu bar
    const char *caption;
    Handler onClick; // nullptr for a drop-down or an item without command
};

struct WindowSpec
{
    const char *name;
    const char *caption;
    QSize clientSize;
    QColor colour;
    const char *menuName;
    void (TForm1::*onCreate)();
    Handler onMouseMove;
};

// What assistive technology and tooltips tell of an element beyond its
// caption, in the window's language. The item slots, their remove buttons and
// the item icons are told of by the item slots themselves.
struct ElementTexts
{
    const char *name;
    const char *accessibleName;
    const char *description; // nullptr: the name says it all
    const char *toolTip;     // nullptr: none
};

const WindowSpec &windowSpec();
// Every element of the window in creation order: graphic elements first, so
// that every windowed element lies above them.
const std::vector<ElementSpec> &windowElements();
std::span<const MenuItemSpec> menuItems();
std::span<const FileDialogSpec> fileDialogs();
// The texts of the element of that name; nullptr for one without any.
const ElementTexts *elementTexts(const char *name);
// The file dialog of that name; throws Error when there is none.
const FileDialogSpec &fileDialogSpec(const char *name);

} // namespace vantrel
