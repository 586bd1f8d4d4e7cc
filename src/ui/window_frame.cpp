/*
 * Finds out, before a window is mapped, how wide a frame the X11 window manager will put around
 * it. expectedWindowFrame sends the manager a request through the root window, then reads the
 * answer from a property on the window itself. While it waits, a native event filter watches for
 * that property to change and ends a local event loop, which a timer also ends after two seconds.
 * Each way of getting no answer gives zero margins, so a caller cannot tell it from a window
 * without a frame.
 */
#include "ui/window_frame.h"

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace vantrel {

namespace {

// How long a window manager that lists the request may take to answer it;
// a busy machine can take a while.
constexpr int kAnswerTimeoutMs = 2000;

// xcb hands over replies allocated with malloc, so they are released with free, on early returns
// too.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The true argument asks only for an existing atom: a name that no client has registered gives
// XCB_ATOM_NONE instead of being created. Each call waits for the server's answer.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, uint16_t(strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Reads at most 4096 entries of the root's list; a feature listed beyond them counts as
// unsupported.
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
    // The length is in bytes: 240 bytes hold 60 atoms.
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
    // QMargins takes left, top, right, bottom, so the middle values change places: a property of
    // 4, 5, 30, 6 becomes QMargins(4, 30, 5, 6).
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// Ends the loop when the window's frame extents change.
class FrameExtentsWatch : public QAbstractNativeEventFilter
{
public:
    // The loop is held by reference and must outlive the watch.
    FrameExtentsWatch(QEventLoop &loop, xcb_window_t window, xcb_atom_t extents)
        : m_loop(loop), m_window(window), m_extents(extents)
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~FrameExtentsWatch() override { qGuiApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit only marks an event sent by another client, so it is masked off before the
        // type is compared.
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
            if (change->window == m_window && change->atom == m_extents)
                m_loop.quit();
        }
        // False lets Qt go on to handle the event itself, even the one waited for.
        return false;
    }

private:
    QEventLoop &m_loop;
    xcb_window_t m_window;
    xcb_atom_t m_extents;
};

} // namespace

QMargins expectedWindowFrame(QWidget &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection) // not on X11; the offscreen platform has the interface without a connection
        return {};
    // winId creates the native window if there is none yet; the request needs its id.
    const auto id = xcb_window_t(window.winId());
    // The tree is queried only for the root of the window's screen.
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr), &std::free);
    if (!tree)
        return {};
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
        !managerSupports(connection, tree->root, request))
        return {};

    // The answer comes as a change of the window's property, an event that
    // the toolkit's event loop delivers; the loop runs meanwhile, without
    // the user's input, which has no window to go to yet.
    QEventLoop loop;
    // Installed before the request goes out, so that no answer can slip by; declared after the
    // loop, so that it is destroyed first.
    const FrameExtentsWatch watch(loop, id, extents);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, false, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    // The property may be set already, and then no further change might come to end the loop.
    if (const std::optional<QMargins> frame = frameExtents(connection, id, extents))
        return *frame;
    QTimer::singleShot(kAnswerTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return frameExtents(connection, id, extents).value_or(QMargins());
}

} // namespace vantrel
