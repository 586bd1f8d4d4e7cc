#include "files/file_write.h"

#include "base/error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

[[noreturn]] void throwCannotCreate(const QString &path)
{
    throw Error(QStringLiteral("Cannot create file %1").arg(path));
}

// The mode bits, not access(): a superuser may write anything, but a
// read-only file must still be refused.
bool isReadOnlyFile(const QString &path)
{
    constexpr QFileDevice::Permissions anyWrite =
            QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const QFileInfo info(path);
    return info.isFile() && !(info.permissions() & anyWrite);
}

// A new file in its place would lose what the existing one is besides its
// bytes: the other names of a file with several links would keep the old
// content, and another user's file would change owner.
bool mustKeepIdentity(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return status.st_nlink > 1 || status.st_uid != ::geteuid();
}

// For a file that may be written but not replaced by another file.
void writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throwCannotCreate(path);
    if (file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Stream write error"));
}

} // namespace

void writeFileReplacing(const QString &path, const QByteArray &bytes)
{
    // Qt cuts a name at a NUL character and would write to the shorter name.
    if (path.isEmpty() || path.contains(QChar(0)) || isReadOnlyFile(path))
        throwCannotCreate(path);
    if (mustKeepIdentity(path)) {
        writeInPlace(path, bytes);
        return;
    }

    // Unbuffered, so that write() reports a short write: a buffered QSaveFile
    // loses a short flush and commits a cut-off file. An existing file keeps
    // its permissions; a new one gets 0666 less the umask. An uncommitted
    // QSaveFile removes its temporary file. In a folder where no temporary
    // file may be made, the file is written in place.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throwCannotCreate(path);
    if (file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Stream write error"));
    if (file.commit())
        return;
    if (file.error() != QFileDevice::RenameError)
        throw Error(QStringLiteral("Stream write error"));
    // On Linux the temporary file has no name until the commit gives it the
    // final one, so a name the folder cannot hold fails only here. So does a
    // file that the user may write but not replace: another user's file in a
    // sticky folder such as /tmp.
    if (!QFileInfo(path).isFile())
        throwCannotCreate(path);
    writeInPlace(path, bytes);
}

} // namespace vantrel
