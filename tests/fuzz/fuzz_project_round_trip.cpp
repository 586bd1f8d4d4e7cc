// Load then Save through the window's own handlers, nothing typed in
// between: the saved file must hold exactly the loaded text (the ten fields,
// every line after them, and whether the text ends with a line break).

#include "files/project_file.h"
#include "support/scripted_prompts.h"
#include "ui/window/form1.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Window
{
    ScriptedPrompts prompts;
    vantrel::TForm1 form{prompts};
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static Window window;
    const QString loaded = dir.filePath(QStringLiteral("loaded.Vantrel"));
    const QString saved = dir.filePath(QStringLiteral("saved.Vantrel"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    writeAll(loaded, bytes);

    window.prompts.errors.clear();
    window.prompts.answers = {loaded, saved};
    window.form.findChild<QAction *>(QStringLiteral("N4"))->trigger();
    window.form.findChild<QAction *>(QStringLiteral("N3"))->trigger();
    if (!window.prompts.errors.isEmpty()) {
        qWarning("error box: %s", qPrintable(window.prompts.errors.join(u'|')));
        std::abort();
    }
    if (readAll(saved) != vantrel::projectTextFromFileBytes(bytes))
        std::abort();
    return 0;
}
