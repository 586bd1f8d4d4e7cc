/*
 * Makes and names special files through plain system calls, and holds two resources for as long as
 * their objects live: a FIFO drained by a thread, and a tmpfs mount. Failures are told by a return
 * value, mostly with a warning, or by isOpen() and isMounted(), never by an exception, so a test
 * must ask before it goes on.
 */
#include "support/device_files.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Gives false every time, so that "made || warned(...)" warns only on failure and still yields the
// result.
bool warned(const QString &path, const char *what)
{
    qWarning("cannot %s %s: %s", what, qPrintable(path), std::strerror(errno));
    return false;
}

bool bindSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must leave room for a closing zero, which the zeroed address supplies: with 108
    // bytes of sun_path, 107 fit and 108 are refused.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = descriptor >= 0 &&
                       ::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    // Closing the descriptor leaves the socket's node in its folder.
    if (descriptor >= 0)
        ::close(descriptor);
    return bound;
}

} // namespace

bool makeNode(const QString &path, const QString &kind)
{
    const QByteArray name = QFile::encodeName(path);
    bool made = false;
    // The umask still cuts the mode: under 022, 0666 becomes 0644.
    if (kind == QLatin1String("null"))
        made = ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    else if (kind == QLatin1String("full"))
        made = ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    else if (kind == QLatin1String("disk"))
        made = ::mknod(name.constData(), S_IFBLK | 0666, makedev(7, 250)) == 0;
    else if (kind == QLatin1String("fifo"))
        made = ::mkfifo(name.constData(), 0666) == 0;
    else if (kind == QLatin1String("socket"))
        made = bindSocket(path);
    return made || warned(path, "make the node");
}

QString kindOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    // Used only for the device kinds: a node made as "null" gives "character 1:3".
    const QString device = QStringLiteral("%1:%2").arg(major(status.st_rdev)).arg(minor(status.st_rdev));
    switch (status.st_mode & S_IFMT) {
    case S_IFREG:
        return QStringLiteral("file");
    case S_IFDIR:
        return QStringLiteral("folder");
    case S_IFIFO:
        return QStringLiteral("fifo");
    case S_IFSOCK:
        return QStringLiteral("socket");
    case S_IFCHR:
        return QStringLiteral("character ") + device;
    case S_IFBLK:
        return QStringLiteral("block ") + device;
    default:
        return QStringLiteral("other");
    }
}

// Without O_NONBLOCK the open would wait for a writer, and the constructor with it.
FifoReader::FifoReader(const QString &path)
    : m_descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
    if (m_descriptor < 0) {
        warned(path, "open the FIFO");
        return;
    }
    // A reader that no writer has yet come to sees no end until one has.
    m_thread = std::thread([this] {
        QElapsedTimer waited;
        waited.start();
        char chunk[4096];
        while (waited.elapsed() < 30000) {
            pollfd ready{m_descriptor, POLLIN, 0};
            // Waiting in steps of 100 ms lets the loop see the time limit even when no writer
            // comes.
            if (::poll(&ready, 1, 100) <= 0)
                continue;
            const ssize_t got = ::read(m_descriptor, chunk, sizeof chunk);
            if (got > 0)
                m_bytes.append(chunk, got);
            else if (got == 0 || errno != EAGAIN)
                break;
        }
    });
}

FifoReader::~FifoReader()
{
    // The thread must have ended before its descriptor is closed.
    bytes();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QByteArray FifoReader::bytes()
{
    // The thread fills m_bytes without a lock, so the join must come before the read. A second
    // call, or one after a failed open, finds nothing to join and returns at once.
    if (m_thread.joinable())
        m_thread.join();
    return m_bytes;
}

SmallDisk::SmallDisk(const QString &folder, qint64 bytes) : m_folder(QFile::encodeName(folder))
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    m_mounted = ::mount("vantrel-test", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH takes the mount out of the tree even while files on it are still open.
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

bool SmallDisk::fill(const QString &path) const
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0)
        return warned(path, "create the filler");
    const QByteArray block(4096, 'f');
    // A short write counts as progress; the next one then fails and ends the loop.
    while (::write(descriptor, block.constData(), size_t(block.size())) > 0) {
    }
    // Taken before another call can change errno: an end for any other reason does not count as
    // full.
    const bool full = errno == ENOSPC;
    // Past the last whole block, the last bytes of the last page.
    while (full && ::write(descriptor, block.constData(), 1) > 0) {
    }
    ::close(descriptor);
    return full || warned(path, "fill the disk with");
}
