#include "files/file_write.h"

#include "base/error.h"

#include <QFileInfo>
#include <QSaveFile>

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

} // namespace

void writeFileReplacing(const QString &path, const QByteArray &bytes)
{
    // Qt cuts a name at a NUL character and would write to the shorter name.
    if (path.isEmpty() || path.contains(QChar(0)) || isReadOnlyFile(path))
        throwCannotCreate(path);

    // Unbuffered, so that write() reports a short write: a buffered QSaveFile
    // loses a short flush and commits a cut-off file. An existing file keeps
    // its permissions; a new one gets 0666 less the umask. An uncommitted
    // QSaveFile removes its temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throwCannotCreate(path);
    if (file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Stream write error"));
    if (!file.commit()) {
        // On Linux the temporary file has no name until the commit gives it
        // the final one, so a name the folder cannot hold fails only here.
        if (file.error() == QFileDevice::RenameError)
            throwCannotCreate(path);
        throw Error(QStringLiteral("Stream write error"));
    }
}

} // namespace vantrel
