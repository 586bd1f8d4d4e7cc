#pragma once

#include <QByteArray>
#include <QString>

namespace vantrel {

// The project text held in a file's bytes: everything before the first NUL
// byte, with every line break (CR LF, a lone CR or a lone LF) made CR LF.
// A byte-order mark is kept as ordinary characters.
QByteArray projectTextFromFileBytes(const QByteArray &bytes);

// The largest project text a load takes. A project is ten short lines; this
// holds some sixty long novels, so no real file comes near, yet a file
// that is far larger (a disk image, a log) is refused at once instead of
// being held in memory several times over while the window waits.
inline constexpr qsizetype kMaxProjectText = 64 * 1024 * 1024;

// Reads the project text of a regular file. Throws Error("Cannot open file
// <path>") when it cannot be read and Error("Text exceeds memo capacity")
// when its text is longer than kMaxProjectText.
QByteArray readProjectFile(const QString &path);

// Whether the name is a project file's: it ends in ".Vantrel", in any letter case.
bool isProjectFileName(const QString &fileName);

} // namespace vantrel
