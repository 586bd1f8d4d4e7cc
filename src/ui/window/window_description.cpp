/*
 * Describes the main window as data: its size and handlers, its elements, menu items, accessible
 * texts and file dialogs. Fixed tables hold most of the rows, and buildElements() joins them with
 * rows computed for the ability cells and the item picker. The functions at the end hand out
 * references, spans or pointers into static storage, so callers may keep them while the program
 * runs. Rows refer to one another by name, so a renamed element has to be renamed in every table
 * that mentions it. In the element list a parent stands before its children.
 */
#include "ui/window/window_description.h"

#include "assets/picture_manifest.h"
#include "base/error.h"
#include "base/version.h"
#include "ui/parts/panel_elements.h"
#include "ui/window/form1.h"

#include <algorithm>

namespace vantrel {

namespace {

using K = ElementKind;
using F = look::FontRole;
using T = TForm1;

// Rows without a picture, such as labels and edit fields, also use this one to fill the mode
// column.
constexpr ImageMode kPlain{};
// Members not named here keep their defaults; those named must follow the order in which ImageMode
// declares them.
constexpr ImageMode kCentre{.center = true};
// Used for Image5 to Image10, the ability cells and the picker's icons.
constexpr ImageMode kFit{.center = true, .proportional = true};

// clang-format off
const ElementSpec kGraphicElements[] = {
//   name        kind      parent   left top  w    h          font        text                                   picture                                     mode     vis    chk    hand   tab  click              move                  change
    {"Image112", K::Image, nullptr, {616, 189, 183, 157}, F::Window,  nullptr,                               sectionPicture(PanelSection::Abilities, 1), kPlain,  false, false, false, -1, nullptr,            &T::FormMouseMove,     nullptr},
    {"Image111", K::Image, nullptr, {213, 187, 404, 159}, F::Window,  nullptr,                               sectionPicture(PanelSection::Centre, 1),    kPlain,  false, false, false, -1, nullptr,            &T::FormMouseMove,     nullptr},
    {"Image110", K::Image, nullptr, {  0, 176, 213, 170}, F::Window,  nullptr,                               sectionPicture(PanelSection::Minimap, 1),   kPlain,  false, false, false, -1, nullptr,            &T::FormMouseMove,     nullptr},
    {"Image1",   K::Image, nullptr, {213, 187, 404, 159}, F::Window,  nullptr,                               sectionPicture(PanelSection::Centre, 0),    kPlain,  true,  false, false, -1, nullptr,            &T::FormMouseMove,     nullptr},
    {"Image2",   K::Image, nullptr, {  0, 176, 213, 170}, F::Window,  nullptr,                               sectionPicture(PanelSection::Minimap, 0),   kPlain,  true,  false, false, -1, nullptr,            &T::FormMouseMove,     nullptr},
    {"Image3",   K::Image, nullptr, {616, 189, 183, 157}, F::Window,  nullptr,                               sectionPicture(PanelSection::Abilities, 0), kPlain,  true,  false, false, -1, nullptr,            &T::FormMouseMove,     nullptr},
    {"Image5",   K::Image, nullptr, {518, 236,  32,  32}, F::Window,  nullptr,                               nullptr,                                    kFit,    true,  false, true,  -1, &T::Image5Click,    &T::Image5MouseMove,  nullptr},
    {"Image6",   K::Image, nullptr, {518, 275,  32,  32}, F::Window,  nullptr,                               nullptr,                                    kFit,    true,  false, true,  -1, &T::Image5Click,    &T::Image5MouseMove,  nullptr},
    {"Image7",   K::Image, nullptr, {518, 313,  32,  32}, F::Window,  nullptr,                               nullptr,                                    kFit,    true,  false, true,  -1, &T::Image5Click,    &T::Image5MouseMove,  nullptr},
    {"Image8",   K::Image, nullptr, {558, 236,  32,  32}, F::Window,  nullptr,                               nullptr,                                    kFit,    true,  false, true,  -1, &T::Image5Click,    &T::Image5MouseMove,  nullptr},
    {"Image9",   K::Image, nullptr, {557, 275,  32,  32}, F::Window,  nullptr,                               nullptr,                                    kFit,    true,  false, true,  -1, &T::Image5Click,    &T::Image5MouseMove,  nullptr},
    {"Image10",  K::Image, nullptr, {558, 313,  32,  32}, F::Window,  nullptr,                               nullptr,                                    kFit,    true,  false, true,  -1, &T::Image5Click,    &T::Image5MouseMove,  nullptr},
    {"Image11",  K::Image, nullptr, {538, 238,  10,  10}, F::Window,  nullptr,                               kRemovePicture,                             kPlain,  false, false, false, -1, &T::Image11Click,   nullptr,              nullptr},
    {"Image12",  K::Image, nullptr, {538, 277,  10,  10}, F::Window,  nullptr,                               kRemovePicture,                             kPlain,  false, false, false, -1, &T::Image11Click,   nullptr,              nullptr},
    {"Image13",  K::Image, nullptr, {578, 277,  10,  10}, F::Window,  nullptr,                               kRemovePicture,                             kPlain,  false, false, false, -1, &T::Image11Click,   nullptr,              nullptr},
    {"Image14",  K::Image, nullptr, {578, 238,  10,  10}, F::Window,  nullptr,                               kRemovePicture,                             kPlain,  false, false, false, -1, &T::Image11Click,   nullptr,              nullptr},
    {"Image15",  K::Image, nullptr, {578, 315,  10,  10}, F::Window,  nullptr,                               kRemovePicture,                             kPlain,  false, false, false, -1, &T::Image11Click,   nullptr,              nullptr},
    {"Image16",  K::Image, nullptr, {538, 315,  10,  10}, F::Window,  nullptr,                               kRemovePicture,                             kPlain,  false, false, false, -1, &T::Image11Click,   nullptr,              nullptr},
    {"Label1",   K::Label, nullptr, {  8, 152,  63,  16}, F::Credit,  "By Quellin",                          nullptr,                                    kPlain,  true,  false, false, -1, nullptr,            nullptr,              nullptr},
    {"Image108", K::Image, nullptr, {223, 248,  64,  64}, F::Window,  nullptr,                               kPortraitPicture,                           kCentre, true,  false, true,  -1, &T::Image108Click,  nullptr,              nullptr},
    {"Label2",   K::Label, nullptr, {326, 185, 138,  16}, F::Credit,  "By Vantrel " VANTREL_VERSION " Beta", nullptr,                                    kPlain,  true,  false, false, -1, nullptr,            nullptr,              nullptr},
    {"Image39",  K::Image, nullptr, {408, 280,  32,  32}, F::Window,  nullptr,                               kAttributePicture,                          kCentre, true,  false, true,  -1, nullptr,            nullptr,              nullptr},
    {"Label3",   K::Label, nullptr, {  8,  56,  60,  13}, F::Control, "Интерфейс:",                          nullptr,                                    kPlain,  true,  false, false, -1, nullptr,            nullptr,              nullptr},
};

// A rectangle is relative to the row's parent: Image28 lies in Panel1, which is 617 wide, and 606
// + 10 = 616 leaves one pixel to the right edge. Panel1 starts hidden and is also the parent of
// the icons that buildElements() adds right after this table, so its row has to stay here, ahead
// of them. Tab values run from 0 to 11 and go on from 13 in the table after the picker.
const ElementSpec kWindowedElementsBeforePicker[] = {
//   name         kind         parent   left top  w    h          font          text                                 pic      mode    vis    chk    hand   tab  click                 move     change
    {"CheckBox1", K::CheckBox, nullptr, {  8,   8,  81,  17}, F::Control,   "Мини карта",                        nullptr, kPlain, true,  true,  false,  0, &T::CheckBox1Click,   nullptr, nullptr},
    {"CheckBox2", K::CheckBox, nullptr, {  8,  32,  89,  17}, F::Control,   "Способности",                       nullptr, kPlain, true,  true,  false,  1, &T::CheckBox1Click,   nullptr, nullptr},
    {"Edit1",     K::Edit,     nullptr, {347, 279,  38,  13}, F::Field,     "45-50",                             nullptr, kPlain, true,  false, false,  2, nullptr,              nullptr, nullptr},
    {"Edit2",     K::Edit,     nullptr, {347, 310,  24,  13}, F::Field,     "3",                                 nullptr, kPlain, true,  false, false,  3, nullptr,              nullptr, nullptr},
    {"Edit3",     K::Edit,     nullptr, {440, 276,  25,  12}, F::Field,     "25",                                nullptr, kPlain, true,  false, false,  4, nullptr,              nullptr, nullptr},
    {"Edit4",     K::Edit,     nullptr, {440, 297,  25,  12}, F::Field,     "30",                                nullptr, kPlain, true,  false, false,  5, nullptr,              nullptr, nullptr},
    {"Edit5",     K::Edit,     nullptr, {440, 319,  25,  11}, F::Field,     "25",                                nullptr, kPlain, true,  false, false,  6, nullptr,              nullptr, nullptr},
    {"Edit6",     K::Edit,     nullptr, {368, 328,  73,  13}, F::Field,     "MS 310",                            nullptr, kPlain, true,  false, false,  7, nullptr,              nullptr, nullptr},
    {"Edit7",     K::Edit,     nullptr, {320, 247, 170,  13}, F::Field,     "                    Уровень 1",     nullptr, kPlain, true,  false, false,  8, nullptr,              nullptr, nullptr},
    {"Edit8",     K::Edit,     nullptr, {219, 319,  70,  13}, F::HitPoints, "650/650",                           nullptr, kPlain, true,  false, false,  9, nullptr,              nullptr, nullptr},
    {"Edit9",     K::Edit,     nullptr, {219, 333,  70,  13}, F::Mana,      "390/390",                           nullptr, kPlain, true,  false, false, 10, nullptr,              nullptr, nullptr},
    {"Edit10",    K::Edit,     nullptr, {320, 232, 170,  13}, F::Field,     "                     Tavoriel",     nullptr, kPlain, true,  false, false, 11, nullptr,              nullptr, nullptr},
    {"Panel1",    K::Panel,    nullptr, {176,   8, 617, 169}, F::Window,    nullptr,                             nullptr, kPlain, false, false, false, -1, nullptr,              nullptr, nullptr},
    {"Image28",   K::Image,    "Panel1", {606,  1,  10,  10}, F::Window,    nullptr,                        kRemovePicture, kPlain, true,  false, false, -1, &T::Image28Click,    nullptr, nullptr},
};

// The bonus fields are not numbered from top to bottom: Edit13 is at 276, Edit15 at 297 and Edit14
// at 319. ComboBox1 is the one row of the whole element list with a change handler.
const ElementSpec kWindowedElementsAfterPicker[] = {
//   name         kind         parent   left top  w    h          font          text                                 pic      mode    vis    chk    hand   tab  click                 move     change
    {"Button1",   K::Button,   nullptr, {  8, 120,  75,  25}, F::Window,    "Сохранить jpg",                     nullptr, kPlain, true,  false, false, 13, &T::Button1Click,     nullptr, nullptr},
    {"Memo1",     K::Memo,     nullptr, { 16, 208,  33,  33}, F::Window,    nullptr,                             nullptr, kPlain, false, false, false, 14, nullptr,              nullptr, nullptr},
    {"Edit11",    K::Edit,     nullptr, {382, 279,  28,  13}, F::Bonus,     "+10",                               nullptr, kPlain, true,  false, false, 15, nullptr,              nullptr, nullptr},
    {"Edit12",    K::Edit,     nullptr, {364, 310,  28,  13}, F::Bonus,     "+1.2",                              nullptr, kPlain, true,  false, false, 16, nullptr,              nullptr, nullptr},
    {"Edit13",    K::Edit,     nullptr, {460, 276,  28,  13}, F::Bonus,     "+6",                                nullptr, kPlain, true,  false, false, 17, nullptr,              nullptr, nullptr},
    {"Edit14",    K::Edit,     nullptr, {460, 319,  28,  13}, F::Bonus,     "+3",                                nullptr, kPlain, true,  false, false, 18, nullptr,              nullptr, nullptr},
    {"Edit15",    K::Edit,     nullptr, {460, 297,  28,  13}, F::Bonus,     "+3",                                nullptr, kPlain, true,  false, false, 19, nullptr,              nullptr, nullptr},
    {"ComboBox1", K::ComboBox, nullptr, {  8,  72, 145,  21}, F::Window,    nullptr,                             nullptr, kPlain, true,  false, false, 20, nullptr,              nullptr, &T::ComboBox1Change},
};

// The second column names the item whose drop-down holds the row; nullptr puts it on the bar
// itself. N1 has no click handler because it opens the drop-down with N2 to N4. N6 sits on the bar
// with a handler and no drop-down, a case MenuBarKeyboard treats apart: Return leaves the bar and
// then triggers the item. The F10 shortcut finds the menu by the name N1 and uses the result at
// once, so that name must stay.
const MenuItemSpec kMenuItems[] = {
//   name  drop-down caption          click
    {"N1", nullptr, "Проект",         nullptr},
    {"N2", "N1",    "Новый",          &T::N2Click},
    {"N3", "N1",    "Сохранить",      &T::N3Click},
    {"N4", "N1",    "Загрузить",      &T::N4Click},
    {"N5", nullptr, "О программе",    nullptr},
    {"N6", nullptr, "Выход",          &T::N6Click},
};

// What a click, a right click and a drop do on the portrait.
constexpr char kPortraitActions[] = "Щелчок: загрузить портрет из файла.\nПравый щелчок: меню с командами портрета.\nПеретащите сюда файл картинки, чтобы загрузить его.";
// Searched by name through elementTexts(), so the order of rows is free, but a second row for the
// same name would never be reached. Edit15 comes before Edit14 because the names follow the place
// on the panel: Edit15 is beside the second attribute and Edit14 beside the third. Both pictures
// of a section, such as Image2 and Image110, carry the same name, since they share one rectangle
// and stand for the same part.
const ElementTexts kElementTexts[] = {
//   name         accessible name            description                                                   tooltip
    {"Edit1",     "Урон",                    nullptr,                                                      nullptr},
    {"Edit2",     "Броня",                   nullptr,                                                      nullptr},
    {"Edit3",     "Атрибут 1",               "Первый атрибут героя, верхняя строка",                       nullptr},
    {"Edit4",     "Атрибут 2",               "Второй атрибут героя, средняя строка",                       nullptr},
    {"Edit5",     "Атрибут 3",               "Третий атрибут героя, нижняя строка",                        nullptr},
    {"Edit6",     "Скорость передвижения",   nullptr,                                                      nullptr},
    {"Edit7",     "Уровень",                 nullptr,                                                      nullptr},
    {"Edit8",     "Здоровье",                "Очки здоровья героя: текущие и наибольшие",                  nullptr},
    {"Edit9",     "Мана",                    "Мана героя: текущая и наибольшая",                           nullptr},
    {"Edit10",    "Имя героя",               nullptr,                                                      nullptr},
    {"Edit11",    "Бонус к урону",           "Зелёная прибавка справа от урона",                           nullptr},
    {"Edit12",    "Бонус к броне",           "Зелёная прибавка справа от брони",                           nullptr},
    {"Edit13",    "Бонус к атрибуту 1",      "Зелёная прибавка справа от первого атрибута",                nullptr},
    {"Edit15",    "Бонус к атрибуту 2",      "Зелёная прибавка справа от второго атрибута",                nullptr},
    {"Edit14",    "Бонус к атрибуту 3",      "Зелёная прибавка справа от третьего атрибута",               nullptr},
    {"ComboBox1", "Интерфейс:",              "Облик панели: фракция",                                      nullptr},
    {"Image108",  "Портрет",                 kPortraitActions,                                             kPortraitActions},
    {"Image39",   "Значок атрибутов",        nullptr,                                                      nullptr},
    {"Image2",    "Мини карта",              nullptr,                                                      nullptr},
    {"Image110",  "Мини карта",              nullptr,                                                      nullptr},
    {"Image1",    "Центр панели",            nullptr,                                                      nullptr},
    {"Image111",  "Центр панели",            nullptr,                                                      nullptr},
    {"Image3",    "Способности",             nullptr,                                                      nullptr},
    {"Image112",  "Способности",             nullptr,                                                      nullptr},
    {"Panel1",    "Выбор предмета",          "Стрелки или буквы названия выбирают предмет, Enter кладёт его в слот, Esc закрывает выбор", nullptr},
    {"Image28",   "Закрыть выбор предмета",  nullptr,                                                      "Закрыть выбор предмета"},
};

using Mode = FileDialogRequest::Mode;
// A filter is a caption and its patterns with a bar between them; several patterns are separated
// by semicolons, as in the last row with its five. The save and open rows for one kind of file
// have the same filter, so a file saved under the pattern is also listed for opening; change both
// together. Code asks for a row by its name through fileDialogSpec(), which throws for a name not
// listed here.
const FileDialogSpec kFileDialogs[] = {
//   name                  mode        filter                                  initial name  preview
    {"SaveDialog1",        Mode::Save, "Vantrel Project|*.Vantrel",            "*.Vantrel",  false},
    {"OpenDialog1",        Mode::Open, "Vantrel Project|*.Vantrel",            "*.Vantrel",  false},
    {"SavePictureDialog1", Mode::Save, "JPEG Image File (*.jpg)|*.jpg",        "",           true},
    {"OpenPictureDialog1", Mode::Open, "JPEG Image File (*.jpg)|*.jpg",        "",           true},
    {"SavePngDialog1",     Mode::Save, "PNG Image File (*.png)|*.png",         "",           true},
    {"SavePanelDialog1",   Mode::Save, "Vantrel Panel (*.VantrelPanel)|*.VantrelPanel", "",     false},
    {"OpenPanelDialog1",   Mode::Open, "Vantrel Panel (*.VantrelPanel)|*.VantrelPanel", "",     false},
    {"OpenItemPictureDialog1", Mode::Open, "Picture File (*.jpg;*.jpeg;*.bmp;*.ico;*.png)|*.jpg;*.jpeg;*.bmp;*.ico;*.png", "", true},
};
// clang-format on

// Item icons: 24 x 24 cells 32 pixels apart; one box is a pixel wider and
// one a pixel higher than the rest.
QRect itemCellRect(int row, int column, const char *name)
{
    // Wrapped so that == compares the characters; two plain char pointers would compare their
    // addresses.
    const QString n = QLatin1String(name);
    const int width = n == QLatin1String("Image18") ? 25 : 24;
    const int height = n == QLatin1String("Image109") ? 25 : 24;
    // Relative to Panel1, the icons' parent. Row 2, column 3 gives x = 8 + 96 = 104 and y = 16 +
    // 64 = 80. The extra pixel of the two odd boxes goes to the right or downwards and leaves a
    // gap of 7 instead of 8. Panel1 is 617 by 169: row 4 ends at 16 + 128 + 24 = 168 and column 18
    // at 8 + 576 + 24 = 608, so a sixth row or a twentieth column would be cut off by the panel.
    return {8 + 32 * column, 16 + 32 * row, width, height};
}

// The ability cells over the abilities section where the catalogue places
// them (every faction's section lies at one place), each with its remove
// button at its top right corner as a slot has it. Empty, a cell shows nothing.
void addAbilityCells(std::vector<ElementSpec> &elements)
{
    // Both pictures of the abilities section have the same rectangle in the table, so the cells
    // fit over either of them.
    const char *section = sectionElement(PanelSection::Abilities, 0);
    // The position is read from the table, so the cells follow if the section is moved there. The
    // name must be one of kGraphicElements, for the row found is used as it is.
    const auto sectionRow =
        std::find_if(std::begin(kGraphicElements), std::end(kGraphicElements),
                     [section](const ElementSpec &row) { return qstrcmp(row.name, section) == 0; });
    // Cells are numbered from 1, as abilityFaceRect() takes them, while the array of names starts
    // at 0.
    for (int cell = 1; cell <= kAbilityCells; ++cell) {
        const AbilityCellElementNames &names = kAbilityCellElements[cell - 1];
        // From the section's coordinates to those of the window: with the section at (616, 189), a
        // face at (10, 20) would land on (626, 209).
        const QRect face = abilityFaceRect(cell).translated(sectionRow->rect.topLeft());
        // The cell is visible from the start but has no picture yet. It has no click handler in
        // this row, only one for mouse moves, and its parent is the same as that of the section
        // pictures, hence the translated rectangle.
        elements.push_back({names.cell,
                            K::Image,
                            nullptr,
                            face,
                            F::Window,
                            nullptr,
                            {},
                            kFit,
                            true,
                            false,
                            false,
                            -1,
                            nullptr,
                            &T::AbilityCellMouseMove,
                            nullptr});
        // The button is a child of its cell, so it is placed in the cell's coordinates and moves
        // and hides with it. It is 10 wide, so width - 12 leaves 2 pixels at the right, as many as
        // at the top: in a cell 32 wide it starts at 20. Image11 lies the same way over Image5, at
        // (538, 238) against (518, 236). It starts hidden. The cell's row has to be added first,
        // since this one names it as parent.
        elements.push_back({names.removeButton,
                            K::Image,
                            names.cell,
                            {face.width() - 12, 2, 10, 10},
                            F::Window,
                            nullptr,
                            kRemovePicture,
                            kPlain,
                            false,
                            false,
                            false,
                            -1,
                            &T::AbilityCellRemoveClick,
                            nullptr,
                            nullptr});
    }
}

// Puts the whole list together in one fixed order: graphics, ability cells, the first windowed
// table, the picker's icons, the second windowed table. A new group of rows belongs after its
// parent and after whatever it should cover, since Qt draws a sibling made later on top.
std::vector<ElementSpec> buildElements()
{
    std::vector<ElementSpec> elements(std::begin(kGraphicElements), std::end(kGraphicElements));
    // After the section pictures, because the cells lie over one of them.
    addAbilityCells(elements);
    elements.insert(elements.end(), std::begin(kWindowedElementsBeforePicker),
                    std::end(kWindowedElementsBeforePicker));
    for (int row = 0; row < kItemGridRows; ++row) {
        for (int column = 0; column < kItemGridColumns; ++column) {
            const char *name = kItemGrid[row][column];
            // An empty place in the grid gets no element, yet the icons after it keep their
            // columns, because the rectangle comes from row and column and not from a running
            // count.
            if (!name)
                continue;
            // The name decides both the picture and the odd sizes in itemCellRect(). All icons
            // share one click handler and have no place in the tab order.
            elements.push_back({name, K::Image, "Panel1", itemCellRect(row, column, name), F::Window, nullptr,
                                itemIconPicture(name), kFit, true, false, true, -1, &T::Image4Click, nullptr,
                                nullptr});
        }
    }
    elements.insert(elements.end(), std::begin(kWindowedElementsAfterPicker),
                    std::end(kWindowedElementsAfterPicker));
    return elements;
}

} // namespace

// The size follows from the section pictures: the abilities section ends at 616 + 183 = 799, and
// all three sections end at 346, for example 189 + 157. FormMouseMove is named here and again on
// the section pictures, so that moves over them reach the same handler as moves over the bare
// window.
const WindowSpec &windowSpec()
{
    static const WindowSpec window{"Form1",          "Vantrel " VANTREL_VERSION " Beta",
                                   {799, 346},       look::clBlack,
                                   "MainMenu1",      &T::FormCreate,
                                   &T::FormMouseMove};
    return window;
}

// The list is built on the first call and kept; later calls return the same vector. It is const
// and never grows afterwards, so references to its rows stay good.
const std::vector<ElementSpec> &windowElements()
{
    static const std::vector<ElementSpec> elements = buildElements();
    return elements;
}

// The span takes its length from the table, so a row added there needs no count changed here.
std::span<const MenuItemSpec> menuItems()
{
    return kMenuItems;
}

// The whole table, in its order; fileDialogSpec() below picks a single row by name.
std::span<const FileDialogSpec> fileDialogs()
{
    return kFileDialogs;
}

// Returns nullptr for an element with no row, such as Button1 or Label1, so a caller has to test
// the result. The columns of a row that is found may be nullptr as well, as the description of
// Edit1 is.
const ElementTexts *elementTexts(const char *name)
{
    for (const ElementTexts &texts : kElementTexts) {
        // qstrcmp compares the characters and minds their case, so the caller's string need not be
        // the table's own pointer.
        if (qstrcmp(texts.name, name) == 0)
            return &texts;
    }
    return nullptr;
}

// Unlike elementTexts(), a missing name is an error here and not an ordinary case: the function
// returns a reference and has no way to say "none". SaveDialog1 gives the first row, while
// savedialog1 in small letters would throw.
const FileDialogSpec &fileDialogSpec(const char *name)
{
    for (const FileDialogSpec &dialog : kFileDialogs) {
        if (qstrcmp(dialog.name, name) == 0)
            return dialog;
    }
    // Reached only when no row matched; the message carries the name asked for, so that a misspelt
    // one can be found.
    throw Error(QStringLiteral("The window has no file dialog %1").arg(QLatin1String(name)));
}

} // namespace vantrel
