/*
 * Tells whether the clipboard offers something the portrait can take. When another program owns an
 * X11 clipboard, a short-lived connection asks it for its list of targets, turns these into type
 * names and fetches content for the file list alone. The answers are gathered in a QMimeData, so
 * holdsPortraitPicture() judges them just as it judges the toolkit's own data in the other cases.
 * One deadline is shared by the requests put to the owner.
 */
#include "ui/transfer/clipboard_offer.h"

#include "ui/transfer/transfer_data.h"

#include <QByteArray>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

namespace {

// xcb hands out replies and events allocated with malloc, which the caller must release with free,
// not delete.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The clipboard's owner asked over an X connection of its own, so that no
// wait holds up the toolkit's connection and the toolkit never sees the
// answers.
class ClipboardQuestions
{
public:
    ClipboardQuestions() : m_connection(xcb_connect(nullptr, nullptr))
    {
        // xcb_connect() returns an object even when it fails, so the error has to be asked for.
        // Leaving here keeps both atoms at none, which makes works() false; the destructor still
        // has to disconnect.
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        if (!screen)
            return;
        // An input-only window that is never mapped, so nothing appears on screen. It exists to be
        // the requestor: the owner stores its answer as a property on it.
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = atom("CLIPBOARD");
        m_property = atom("VANTREL_CLIPBOARD");
    }
    ~ClipboardQuestions() { xcb_disconnect(m_connection); }
    ClipboardQuestions(const ClipboardQuestions &) = delete;
    ClipboardQuestions &operator=(const ClipboardQuestions &) = delete;

    bool works() const { return m_clipboard != XCB_ATOM_NONE && m_property != XCB_ATOM_NONE; }

    bool hasOwner()
    {
        const ReplyPtr<xcb_get_selection_owner_reply_t> reply(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboard),
                                          nullptr),
            &std::free);
        return reply && reply->owner != XCB_NONE;
    }

    xcb_atom_t atom(const char *name)
    {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection,
                                  xcb_intern_atom(m_connection, false, uint16_t(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The names of the atoms, asked all at once.
    QStringList atomNames(const std::vector<xcb_atom_t> &atoms)
    {
        // All requests go out before the first reply is awaited, so the whole list costs about one
        // round trip instead of one for each atom. An atom whose name cannot be had is left out.
        std::vector<xcb_get_atom_name_cookie_t> cookies;
        for (const xcb_atom_t atom : atoms)
            cookies.push_back(xcb_get_atom_name(m_connection, atom));
        QStringList names;
        for (const xcb_get_atom_name_cookie_t cookie : cookies) {
            const ReplyPtr<xcb_get_atom_name_reply_t> reply(
                xcb_get_atom_name_reply(m_connection, cookie, nullptr), &std::free);
            if (reply)
                names << QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                             xcb_get_atom_name_name_length(reply.get()));
        }
        return names;
    }

    // The clipboard's content as that target, when the owner gives it before
    // the deadline in one piece; nothing when it refuses, sends it in parts
    // (what no list of types or files needs) or does not answer in time.
    std::optional<QByteArray> ask(xcb_atom_t target, const QDeadlineTimer &deadline)
    {
        xcb_convert_selection(m_connection, m_window, m_clipboard, target, m_property, XCB_CURRENT_TIME);
        // xcb buffers requests, and the loop below only reads; without the flush the owner might
        // never be asked.
        xcb_flush(m_connection);
        while (!xcb_connection_has_error(m_connection)) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const ReplyPtr<xcb_generic_event_t> owned(event, &std::free);
                // The top bit marks an event sent by another client, as a selection answer is.
                // Masking it turns 159 into 31, the code of a selection notification.
                if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
                    continue;
                const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
                // An answer meant for another window or target is freed and passed over, and the
                // wait goes on.
                if (notify->requestor != m_window || notify->target != target)
                    continue;
                // No property in the notification is the owner's way of refusing the target.
                if (notify->property == XCB_ATOM_NONE)
                    return std::nullopt;
                return takeProperty();
            }
            // Worked out afresh on each pass, since poll() can wake for an unrelated event. If the
            // list of targets took 300 of 500 ms, the file list has 200 ms left.
            const qint64 remaining = deadline.remainingTime();
            if (remaining <= 0)
                return std::nullopt;
            pollfd connection{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&connection, 1, int(remaining));
        }
        return std::nullopt;
    }

private:
    std::optional<QByteArray> takeProperty()
    {
        constexpr uint32_t kLongestAnswer = 1 << 18; // in 4-byte units: 1 MiB
        const ReplyPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, true, m_window, m_property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, kLongestAnswer),
                                   nullptr),
            &std::free);
        // Bytes left over mean that the answer is longer than the limit, and the INCR type
        // announces one sent in parts. Both count as no answer, so a cut-off list is never used.
        if (!reply || reply->bytes_after > 0 || reply->type == atom("INCR"))
            return std::nullopt;
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    xcb_connection_t *const m_connection;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
};

// What another program's clipboard offers, as types without their bytes
// and the file list it names; nothing when it does not answer in time.
std::unique_ptr<QMimeData> askX11Clipboard(std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    ClipboardQuestions questions;
    if (!questions.works())
        return nullptr;
    auto offer = std::make_unique<QMimeData>();
    // An empty clipboard gives an empty offer, while null stands for an owner that could not be
    // asked or gave no list.
    if (!questions.hasOwner())
        return offer;
    const std::optional<QByteArray> targets = questions.ask(questions.atom("TARGETS"), deadline);
    if (!targets)
        return nullptr;
    // Targets arrive as packed 4-byte atoms: 20 bytes give 5 of them, and an incomplete one at the
    // end is dropped.
    std::vector<xcb_atom_t> atoms(size_t(targets->size()) / sizeof(xcb_atom_t));
    std::memcpy(atoms.data(), targets->constData(), atoms.size() * sizeof(xcb_atom_t));
    const QString fileList = QStringLiteral("text/uri-list");
    for (const QString &type : questions.atomNames(atoms)) {
        // Other types are recorded with empty data, so the offer can be judged by their names but
        // not read for content. A file list that cannot be fetched is left out altogether.
        if (type != fileList)
            offer->setData(type, QByteArray());
        else if (const std::optional<QByteArray> files =
                     questions.ask(questions.atom("text/uri-list"), deadline))
            offer->setData(type, *files);
    }
    return offer;
}

} // namespace

bool clipboardHoldsPortraitPicture(std::chrono::milliseconds wait)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // While this program owns the clipboard, its own event loop has to answer requests; waiting
    // here for that answer would block the very thread that gives it.
    if (QGuiApplication::platformName() != QLatin1StringView("xcb") || clipboard->ownsClipboard())
        return holdsPortraitPicture(clipboard->mimeData());
    const std::unique_ptr<QMimeData> offer = askX11Clipboard(wait);
    return offer && holdsPortraitPicture(offer.get());
}

} // namespace vantrel
