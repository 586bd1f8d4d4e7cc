#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

class QFile;

namespace vantrel {

// Whether the name, its bytes as encodeFileName gives them, is of something
// that is there and is no regular file nor a link to one: a folder, a FIFO,
// a device, a socket. A check only, nothing is opened.
bool namesNonRegularFile(const QString &path);

// What makes a file the one it is, whatever name it is reached by.
struct FileIdentity
{
    dev_t device;
    ino_t inode;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The identity of what the name (its bytes as encodeFileName gives them)
// shows, through links; none when nothing is there.
std::optional<FileIdentity> fileIdentity(const QString &path);

// Whether anything is there under the name (its bytes as encodeFileName
// gives them), of any kind; a symbolic link counts, wherever it points.
bool namesAnything(const QString &path);

// Opens the file of the QFile's name (its bytes as encodeFileName gives
// them) for reading if it is a regular file. Anything else (a folder, a
// FIFO, a device, a socket, a link to one) is refused without waiting on it
// and without reading from it. Throws Error("Cannot open file <name>"), the
// name as displayedFileName shows it, when the file is missing, cannot be
// read, or is not a regular file.
void openRegularFile(QFile &file);

// The first maxBytes bytes of a regular file (all of a shorter one), opened
// as openRegularFile does. Throws as it does, and when reading fails.
QByteArray readRegularFile(const QString &path, qint64 maxBytes);

} // namespace vantrel
