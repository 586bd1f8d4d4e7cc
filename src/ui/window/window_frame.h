#pragma once

#include <QMargins>

#include <optional>

class QRect;
class QWidget;

namespace vantrel {

// The frame that the window manager will put around a top-level window that
// has not been shown yet, asked for before the window is mapped; the event
// loop runs while the manager answers. No margins where no window manager
// runs, or it does not frame on request; nothing when it has not answered
// in time.
std::optional<QMargins> expectedWindowFrame(QWidget &window);

// Shows a top-level window with its outer rectangle, the window manager's
// frame included, centred in the area. A frame the manager tells too late
// is taken as none, and the window is centred again once it is told.
void showCentredInFrame(QWidget &window, const QRect &area);

} // namespace vantrel
