#include "ui/window/window_frame.h"

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vantrel {

namespace {

// How long a running window manager that lists the request may take to
// answer it before the window is shown without its frame known (and centred
// again once it is): a busy machine can take a while, but a manager that
// never answers must not hold up every start for long.
constexpr int kAnswerTimeoutMs = 2000;

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, uint16_t(strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The first 32-bit item of a property; nothing when it is unset.
std::optional<uint32_t> firstItem(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, false, window, property, type, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
}

// A manager runs while the window it names on the root names itself; the
// list of what it supports stays on the root after it has gone.
bool managerRuns(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    const std::optional<uint32_t> named = firstItem(connection, root, check, XCB_ATOM_WINDOW);
    return named && firstItem(connection, *named, check, XCB_ATOM_WINDOW) == named;
}

bool managerSupports(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t feature)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, root, atom(connection, "_NET_SUPPORTED"),
                                                XCB_ATOM_ATOM, 0, 4096),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

// _NET_FRAME_EXTENTS: left, right, top, bottom; nothing until the manager sets it.
std::optional<QMargins> frameExtents(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, window, extents, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// Calls back when the window's frame extents change.
class FrameExtentsWatch : public QAbstractNativeEventFilter
{
public:
    FrameExtentsWatch(xcb_window_t window, xcb_atom_t extents, std::function<void()> changed)
        : m_window(window), m_extents(extents), m_changed(std::move(changed))
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~FrameExtentsWatch() override { qGuiApp->removeNativeEventFilter(this); }
    FrameExtentsWatch(const FrameExtentsWatch &) = delete;
    FrameExtentsWatch &operator=(const FrameExtentsWatch &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
            if (change->window == m_window && change->atom == m_extents)
                m_changed();
        }
        return false;
    }

private:
    xcb_window_t m_window;
    xcb_atom_t m_extents;
    std::function<void()> m_changed;
};

QRect centredClientRect(const QRect &area, QSize size, const QMargins &frame)
{
    const QSize outer = size.grownBy(frame);
    const QPoint outerTopLeft(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                              area.top() + std::max(0, (area.height() - outer.height()) / 2));
    return {outerTopLeft + QPoint(frame.left(), frame.top()), size};
}

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform has the interface without a connection.
    return x11 ? x11->connection() : nullptr;
}

// Centres a shown window again, once, when the manager tells its frame.
class LateFrameRecentring : public QObject
{
public:
    LateFrameRecentring(QWidget &window, const QRect &area, xcb_connection_t *connection, xcb_atom_t extents)
        : QObject(&window),
          m_watch(xcb_window_t(window.winId()), extents, [this, &window, area, connection, extents] {
              const std::optional<QMargins> frame =
                  frameExtents(connection, xcb_window_t(window.winId()), extents);
              if (!frame || std::exchange(m_done, true))
                  return;
              window.setGeometry(centredClientRect(area, window.size(), *frame));
              deleteLater();
          })
    {
    }

private:
    bool m_done = false;
    FrameExtentsWatch m_watch;
};

} // namespace

std::optional<QMargins> expectedWindowFrame(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return QMargins();
    const auto id = xcb_window_t(window.winId());
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr), &std::free);
    if (!tree)
        return QMargins();
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !managerRuns(connection, tree->root) ||
        !managerSupports(connection, tree->root, request))
        return QMargins();

    // The answer comes as a change of the window's property, an event that
    // the toolkit's event loop delivers; the loop runs meanwhile, without
    // the user's input, which has no window to go to yet.
    QEventLoop loop;
    const FrameExtentsWatch watch(id, extents, [&loop] { loop.quit(); });
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, false, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    if (const std::optional<QMargins> frame = frameExtents(connection, id, extents))
        return frame;
    QTimer::singleShot(kAnswerTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return frameExtents(connection, id, extents);
}

void showCentredInFrame(QWidget &window, const QRect &area)
{
    const std::optional<QMargins> frame = expectedWindowFrame(window);
    window.setGeometry(centredClientRect(area, window.size(), frame.value_or(QMargins())));
    window.show();
    if (frame)
        return;
    // The manager tells the frame when it puts it on at the latest.
    xcb_connection_t *connection = x11Connection();
    new LateFrameRecentring(window, area, connection, atom(connection, "_NET_FRAME_EXTENTS"));
}

} // namespace vantrel
