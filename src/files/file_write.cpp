#include "files/file_write.h"

#include "base/error.h"
#include "files/file_name.h"

#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vantrel {

namespace {

Error cannotCreate(const QString &path, const char *reason = nullptr)
{
    QString message = QStringLiteral("Cannot create file %1").arg(displayedFileName(path));
    if (reason)
        message += QLatin1String(": ") + QLatin1String(reason);
    return Error(message);
}

Error streamWriteError()
{
    return Error(QStringLiteral("Stream write error"));
}

// A file descriptor, closed when it goes.
class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }
    // Closes it; false when the system reports that not all was written.
    bool close() { return ::close(std::exchange(m_descriptor, -1)) == 0; }

private:
    int m_descriptor;
};

// A name in a folder that is removed when it goes, unless kept.
class TemporaryName
{
public:
    TemporaryName() = default;
    ~TemporaryName()
    {
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }
    TemporaryName(const TemporaryName &) = delete;
    TemporaryName &operator=(const TemporaryName &) = delete;

    void take(const QByteArray &name) { m_name = name; }
    const QByteArray &name() const { return m_name; }
    void keep() { m_name.clear(); }

private:
    QByteArray m_name;
};

// While it lives, a reader of a FIFO that goes away makes a write fail with
// EPIPE instead of its signal ending the program; a signal so raised is
// taken before the thread's mask is restored.
class BrokenPipeHeld
{
public:
    BrokenPipeHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &m_pipe, &m_saved);
    }
    ~BrokenPipeHeld()
    {
        sigset_t pending;
        if (::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            ::sigtimedwait(&m_pipe, nullptr, &now);
        }
        ::pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
    }
    BrokenPipeHeld(const BrokenPipeHeld &) = delete;
    BrokenPipeHeld &operator=(const BrokenPipeHeld &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_saved;
};

// Writes all the bytes, at the descriptor's position or from offset.
bool writeAll(int descriptor, QByteArrayView bytes, off_t offset = -1)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = offset < 0 ? ::write(descriptor, bytes.data(), size_t(bytes.size()))
                                           : ::pwrite(descriptor, bytes.data(), size_t(bytes.size()), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
        if (offset >= 0)
            offset += written;
    }
    return true;
}

// The folder part of a name ("." for a bare name), with its final '/'.
QByteArray folderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArray("./") : name.first(slash + 1);
}

// The name that a new file must take to replace what the name shows: the
// file that a symbolic link leads to, through every link, not the link. A
// link that leads nowhere gives the name it leads to.
QByteArray linkTarget(QByteArray name)
{
    // The system follows at most 40 links; a longer chain failed stat().
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status;
        if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        QByteArray target(qMax<qsizetype>(status.st_size, 255) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size())
            break;
        target.truncate(length);
        name = target.startsWith('/') ? target : folderOf(name) + target;
    }
    return name;
}

// Whether a file of that size crosses the process's file-size limit, where
// a write would stop at the limit.
bool crossesFileSizeLimit(qsizetype size)
{
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           rlim_t(size) > limit.rlim_cur;
}

// Makes the file system hold the blocks of the file's first newSize bytes
// before any old byte is overwritten, so that a full disk or quota fails
// here, with the file as it was. Where the file system cannot reserve, its
// free space is asked instead.
bool reserve(int descriptor, off_t oldSize, off_t newSize)
{
    if (newSize == 0)
        return true;
    int reserved;
    while ((reserved = ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, newSize)) != 0 && errno == EINTR) {
    }
    if (reserved == 0)
        return true;
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) {
        // What a reservation cut short took past the end goes back.
        if (newSize > oldSize)
            ::fallocate(descriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, oldSize, newSize - oldSize);
        return false;
    }
    struct statvfs space;
    if (newSize <= oldSize || ::fstatvfs(descriptor, &space) != 0)
        return true;
    const fsblkcnt_t blocks = ::geteuid() == 0 ? space.f_bfree : space.f_bavail;
    return blocks * space.f_frsize >= fsblkcnt_t(newSize - oldSize);
}

// For a file that may be written but not replaced by another file. The new
// bytes go over the old ones, and the file is cut to them only then; the
// room they need is reserved first.
void writeInPlace(const QString &path, const QByteArray &name, const struct stat &expected,
                  const QByteArray &bytes)
{
    Descriptor file(::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_dev != expected.st_dev || status.st_ino != expected.st_ino)
        throw cannotCreate(path);
    const off_t newSize = off_t(bytes.size());
    if (crossesFileSizeLimit(bytes.size()) || !reserve(file.get(), status.st_size, newSize))
        throw streamWriteError();
    if (!writeAll(file.get(), bytes, 0) ||
        (newSize < status.st_size && ::ftruncate(file.get(), newSize) != 0) || ::fdatasync(file.get()) != 0 ||
        !file.close())
        throw streamWriteError();
}

// A FIFO or a character device takes the bytes as it is, as cp and a
// shell's redirection give them to it: /dev/null drops them, /dev/full
// reports a full disk, a FIFO passes them to the program that reads it.
void writeToNode(const QString &path, const QByteArray &name, const struct stat &expected,
                 const QByteArray &bytes)
{
    if (S_ISDIR(expected.st_mode))
        throw cannotCreate(path);
    if (S_ISBLK(expected.st_mode))
        throw cannotCreate(path, "it is a block device (a disk), not a file");
    if (S_ISSOCK(expected.st_mode))
        throw cannotCreate(path, "it is a socket, not a file");
    // Without blocking, a FIFO that no program reads is refused at once.
    Descriptor node(::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!node.isOpen() && errno == ENXIO && S_ISFIFO(expected.st_mode))
        throw cannotCreate(path, "it is a FIFO that no program reads");
    struct stat status;
    if (!node.isOpen() || ::fstat(node.get(), &status) != 0 ||
        (status.st_mode & S_IFMT) != (expected.st_mode & S_IFMT))
        throw cannotCreate(path);
    const int flags = ::fcntl(node.get(), F_GETFL);
    if (flags < 0 || ::fcntl(node.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw cannotCreate(path);
    const BrokenPipeHeld brokenPipe;
    if (!writeAll(node.get(), bytes) || !node.close())
        throw streamWriteError();
}

// A new name in the folder for a file that replaces another.
QByteArray temporaryName(const QByteArray &folder)
{
    return folder + ".vantrel-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// Opens a new file in the folder, with no name where the system can give
// it one later (it then vanishes if the program ends before), else with a
// temporary one. -1 when the folder takes no new file.
int openNewFile(const QByteArray &folder, TemporaryName &named)
{
    if (::access("/proc/self/fd", F_OK) == 0) {
        const int unnamed = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return unnamed;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(folder);
        const int descriptor = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (descriptor >= 0)
            named.take(name);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// Gives the unnamed file a temporary name in the folder.
bool nameFile(int descriptor, const QByteArray &folder, TemporaryName &named)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(folder);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            named.take(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Writes the bytes to a new file in the target's folder that then takes the
// target's name, in one step. An existing file's permissions stay. False, with nothing changed, where the
// folder takes no new file or the old file may not be replaced: a file that is there is then written in
// place.
bool replaceWithNewFile(const QString &path, const QByteArray &target, const struct stat *old,
                        const QByteArray &bytes)
{
    const QByteArray folder = folderOf(target);
    TemporaryName named;
    Descriptor file(openNewFile(folder, named));
    if (!file.isOpen())
        return false;
    if (old && ::fchmod(file.get(), old->st_mode & 07777) != 0)
        throw cannotCreate(path);
    if (!writeAll(file.get(), bytes) || ::fdatasync(file.get()) != 0)
        throw streamWriteError();
    if (named.name().isEmpty() && !nameFile(file.get(), folder, named))
        return false;
    if (!file.close())
        throw streamWriteError();
    // Only a regular file is replaced, or no file: what the name shows may
    // have changed since it was looked at.
    struct stat now;
    const bool there = ::lstat(target.constData(), &now) == 0;
    if (there && !S_ISREG(now.st_mode))
        throw cannotCreate(path);
    if (::rename(named.name().constData(), target.constData()) != 0) {
        if (errno == EACCES || errno == EPERM)
            return false;
        throw cannotCreate(path);
    }
    named.keep();
    return true;
}

} // namespace

void writeFileReplacing(const QString &path, const QByteArray &bytes)
{
    // The system would cut the name at a NUL character and write another file.
    if (path.isEmpty() || path.contains(QChar(0)))
        throw cannotCreate(path);
    const QByteArray name = encodeFileName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0) {
        if (errno != ENOENT || !replaceWithNewFile(path, linkTarget(name), nullptr, bytes))
            throw cannotCreate(path);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        writeToNode(path, name, status, bytes);
        return;
    }
    // The mode bits, not access(): a superuser may write anything, but a
    // read-only file must still be refused.
    if (!(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        throw cannotCreate(path);
    // A new file in its place would lose what the existing one is besides
    // its bytes: the other names of a file with several links would keep the
    // old content, and another user's file would change owner.
    const bool keepsIdentity = status.st_nlink > 1 || status.st_uid != ::geteuid();
    if (keepsIdentity || !replaceWithNewFile(path, linkTarget(name), &status, bytes))
        writeInPlace(path, name, status, bytes);
}

} // namespace vantrel
