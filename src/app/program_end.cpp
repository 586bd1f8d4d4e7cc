#include "app/program_end.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QStringList>

#include <array>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace vantrel {

namespace {

constexpr std::array kEndingSignals{SIGTERM, SIGHUP, SIGINT};

// The handler's end of a socket pair; the event loop reads the other.
int signalWriteEnd = -1;

void noteSignal(int)
{
    const char byte = 1;
    // Async-signal-safe; a full socket already holds a note.
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd, &byte, 1);
}

struct sigaction previousActions[kEndingSignals.size()];

// The folders that exit() must remove, in the order made.
QStringList &liveFolders()
{
    static QStringList folders;
    return folders;
}

void removeLiveFolders()
{
    for (const QString &folder : std::as_const(liveFolders()))
        QDir(folder).removeRecursively();
}

QtMessageHandler previousMessageHandler = nullptr;

// The toolkit's Wayland platform ends the process with _exit(), which runs
// no exit handler, right after saying that the connection broke; a fatal
// message ends it too.
void removeFoldersBeforeTheEnd(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg || message.startsWith(QLatin1String("The Wayland connection")))
        removeLiveFolders();
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

} // namespace

EndOnSignals::EndOnSignals(QCoreApplication &app)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return; // the signals then end the program as before
    signalWriteEnd = ends[0];
    m_notifier = new QSocketNotifier(ends[1], QSocketNotifier::Read, &app);
    QObject::connect(m_notifier, &QSocketNotifier::activated, &app, [](QSocketDescriptor descriptor) {
        char bytes[16];
        while (::read(descriptor, bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::exit(0);
    });
    struct sigaction action
    {
    };
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        ::sigaction(kEndingSignals[i], &action, &previousActions[i]);
}

EndOnSignals::~EndOnSignals()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
    const int readEnd = int(m_notifier->socket());
    delete m_notifier;
    ::close(readEnd);
    ::close(std::exchange(signalWriteEnd, -1));
}

TemporaryFolder::TemporaryFolder()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Made first, the list outlives the exit handler that reads it.
        liveFolders();
        std::atexit(removeLiveFolders);
        previousMessageHandler = qInstallMessageHandler(removeFoldersBeforeTheEnd);
    });
    if (m_dir.isValid())
        liveFolders().append(m_dir.path());
}

TemporaryFolder::~TemporaryFolder()
{
    if (m_dir.isValid())
        liveFolders().removeOne(m_dir.path());
}

} // namespace vantrel
