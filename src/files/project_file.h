#pragma once

#include <QByteArray>
#include <QString>

namespace vantrel {

// The project text held in a file's bytes: everything before the first NUL
// byte, with every line break (CR LF, a lone CR or a lone LF) made CR LF.
// A byte-order mark is kept as ordinary characters.
QByteArray projectTextFromFileBytes(const QByteArray &bytes);

// Reads the project text of a file; throws Error when it cannot be read.
QByteArray readProjectFile(const QString &path);

// Whether the name is a project file's: it ends in ".Vantrel", in any letter case.
bool isProjectFileName(const QString &fileName);

} // namespace vantrel
