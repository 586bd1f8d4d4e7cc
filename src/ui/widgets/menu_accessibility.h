#pragma once

class QMenu;

namespace vantrel {

// What assistive technology sees of a context menu of the main window (the
// panel menu), which the toolkit leaves out of the tree as a popup: the
// window lists each such menu among its children while it is open, with its
// items (names, enabled and shown states, submenus), and an item pressed
// through it is chosen as a click chooses it, once the press has returned:
// the menus close, then the item's command runs, so a command that opens a
// modal dialog does not keep the caller waiting. Installed once; later calls
// do nothing.
void installMenuAccessibility();

// Tells assistive technology when the window's context menu joins its
// children on opening and leaves them on closing, so that a client that
// keeps a copy of the tree sees it.
void announceOpening(QMenu &contextMenu);

} // namespace vantrel
