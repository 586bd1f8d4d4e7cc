#include "files/file_read.h"

#include "base/error.h"
#include "files/file_name.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

Error cannotOpen(const QString &path)
{
    return Error(QStringLiteral("Cannot open file %1").arg(displayedFileName(path)));
}

} // namespace

bool namesNonRegularFile(const QString &path)
{
    struct stat status;
    return !path.contains(QChar(0)) && ::stat(encodeFileName(path).constData(), &status) == 0 &&
           !S_ISREG(status.st_mode);
}

std::optional<FileIdentity> fileIdentity(const QString &path)
{
    struct stat status;
    if (path.contains(QChar(0)) || ::stat(encodeFileName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

bool namesAnything(const QString &path)
{
    struct stat status;
    return !path.contains(QChar(0)) && ::lstat(encodeFileName(path).constData(), &status) == 0;
}

void openRegularFile(QFile &file)
{
    const QString path = file.fileName();
    // The system would cut the name at a NUL character and open another file.
    if (path.isEmpty() || path.contains(QChar(0)))
        throw cannotOpen(path);
    const QByteArray name = encodeFileName(path);

    // The kind is checked before opening, so that no device is opened at all,
    // and again on what was opened, in case the name changed in between;
    // opening without blocking makes a FIFO put there meanwhile harmless.
    struct stat status;
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        throw cannotOpen(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        throw cannotOpen(path);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw cannotOpen(path);
    }
}

QByteArray readRegularFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    openRegularFile(file);
    // One byte past the size read finds the end, also of a file that grew.
    const QByteArray bytes = file.read(qMin(maxBytes, file.size() + 1));
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen(path);
    return bytes;
}

} // namespace vantrel
