#pragma once

#include <QString>

class QAction;
class XSession;
struct FormFixture;

// Opens the real program's panel menu from the keyboard (Shift+F10) and
// moves to the item with Down keys: the first picks the first enabled item,
// and each next one the next, past separators and greyed items, counted on
// the window built in the test, opened the same way. That window must show
// what the real one does (the same filled slots and cells, the same empty
// clipboard). Returns what went wrong; empty once the item is picked.
[[nodiscard]] QString pickInRealPanelMenu(XSession &x, FormFixture &reference, QAction *item);
