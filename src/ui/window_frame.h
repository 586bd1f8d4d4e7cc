#pragma once

#include <QMargins>

class QWidget;

namespace vantrel {

// The frame that the window manager will put around a top-level window that
// has not been shown yet, asked for before the window is mapped. No margins
// where there is no window manager, or one that does not answer.
QMargins expectedWindowFrame(QWidget &window);

} // namespace vantrel
