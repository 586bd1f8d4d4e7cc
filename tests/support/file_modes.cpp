/*
 * Reads and changes a file's permission bits through POSIX stat and chmod, which follow symbolic
 * links, so the target's mode is the one read or set.
 */
#include "support/file_modes.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

int modeBits(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask drops the file type, which shares st_mode with the permissions.
    return int(info.st_mode & 07777);
}

bool setModeBits(const QString &path, int mode)
{
    if (::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0)
        return true;
    qWarning("cannot set the mode of %s: %s", qPrintable(path), std::strerror(errno));
    return false;
}
