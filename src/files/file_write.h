#pragma once

#include <QByteArray>
#include <QString>

namespace vantrel {

// Writes the bytes to a file under the name's very bytes (as encodeFileName
// gives them), creating or replacing it, and never replaces what is no
// regular file.
//
// A regular file, or a new one, gets the bytes through a new file in the
// same folder that then takes the name at once (through a symbolic link,
// the name the link leads to), so a failed write leaves an existing file as
// it was. Where that cannot be done (a folder the user may not write to,
// another user's file in a sticky folder), or would make the file another
// one (a file with several hard links, another user's file, whose owner
// would change), the file is written in place: the room for the new bytes
// is reserved and the file-size limit checked first, the old bytes are
// overwritten and the file cut only then, so a full disk or a limit leaves
// the old file as it was; a failure of the disk itself, or the program's
// end while it writes, can still leave it part new. A file whose permission
// bits grant no write permission is refused, even to a superuser.
//
// A FIFO or a character device is written as it is, never replaced (a
// FIFO that no program reads is refused at once); a folder, a block device
// or a socket is refused.
//
// Throws Error("Cannot create file <name>"), the name as displayedFileName
// shows it and for a refused node why, when the file cannot be opened or
// made, and Error("Stream write error") when writing stops short.
void writeFileReplacing(const QString &path, const QByteArray &bytes);

} // namespace vantrel
