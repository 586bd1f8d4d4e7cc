// "Вставить портрет" of picture bytes offered on the clipboard against the
// load of the same bytes as a dropped file: the first byte of the input
// chooses the kind (the clipboard type, one of its names, and the file's
// extension), the rest is the picture's bytes. Both must give the same portrait (its
// kind, size, decoded part and pixels) and the same error boxes, or leave the
// portrait as it was with the same refusal; anything else is a finding.

#include "support/scripted_prompts.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/parts/portrait_commands.h"
#include "ui/widgets/image_box.h"
#include "ui/window/window_description.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The file's extension, and the clipboard's names for the same kind.
struct Kind
{
    const char *extension;
    QList<const char *> types;
};

// clang-format off
const Kind kKinds[] = {
    {"jpg", {"image/jpeg", "image/jpg", "image/pjpeg"}},
    {"bmp", {"image/bmp", "image/x-bmp", "image/x-MS-bmp"}},
    {"ico", {"image/ico", "image/x-icon", "image/vnd.microsoft.icon"}},
    {"png", {"image/png"}},
};
// clang-format on

struct Portrait
{
    vantrel::ImageBox box{vantrel::ImageMode{.center = true}, nullptr};
    vantrel::FileDialog openDialog{vantrel::fileDialogSpec("OpenPictureDialog1")};
    ScriptedPrompts prompts;
    vantrel::PanelDocument document;
    vantrel::PortraitCommands commands{box, openDialog, prompts, document};
    const vantrel::Picture start{vantrel::PictureKind::Bitmap, [] {
                                     QImage image(64, 64, QImage::Format_RGB32);
                                     image.fill(Qt::blue);
                                     return image;
                                 }()};

    Portrait() { box.resize(64, 64); }

    // The document's portrait is the start picture, with no history.
    void reset()
    {
        vantrel::PanelContent content = document.content();
        content.portrait = vantrel::PortraitContent{start, {}, {}, {}, {}, {}, {}};
        document.reset(content);
        box.setPicture(start);
        prompts.errors.clear();
    }

    void settle()
    {
        if (!commands.isBusy())
            return;
        QEventLoop loop;
        QObject::connect(&commands, &vantrel::PortraitCommands::settled, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

struct Outcome
{
    QStringList errors;
    bool replaced = false;
    vantrel::PictureKind kind{};
    QSize size;
    QRect decoded;
    QImage image;
};

Outcome outcomeOf(const Portrait &portrait)
{
    const vantrel::Picture &picture = portrait.box.picture();
    const bool replaced = picture.image().constBits() != portrait.start.image().constBits();
    return {portrait.prompts.errors, replaced,       picture.kind(), picture.size(),
            picture.decodedRect(),   picture.image()};
}

// The same format, colours and pixel bytes. QImage's own comparison looks
// colour indexes up in the table, which a bitmap's pixels may exceed.
bool sameBytes(const QImage &a, const QImage &b)
{
    if (a.format() != b.format() || a.size() != b.size() || a.colorTable() != b.colorTable())
        return false;
    const size_t rowBytes = size_t(a.width()) * size_t(a.depth()) / 8;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0)
            return false;
    }
    return true;
}

[[noreturn]] void differ(const char *what, const Outcome &pasted, const Outcome &loaded)
{
    qFatal("%s differs: pasted [%s] %dx%d, loaded as a file [%s] %dx%d", what,
           qPrintable(pasted.errors.join(u'|')), pasted.size.width(), pasted.size.height(),
           qPrintable(loaded.errors.join(u'|')), loaded.size.width(), loaded.size.height());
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
    if (size == 0)
        return 0;
    static QTemporaryDir dir;
    static Portrait portrait;
    const Kind &kind = kKinds[data[0] % std::size(kKinds)];
    const QString type = QString::fromLatin1(kind.types[data[0] / std::size(kKinds) % kind.types.size()]);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    portrait.reset();
    QMimeData offered;
    offered.setData(type, bytes);
    portrait.commands.pastePortrait(&offered);
    portrait.settle();
    const Outcome pasted = outcomeOf(portrait);

    const QString file = dir.filePath(QStringLiteral("dropped.") + QLatin1StringView(kind.extension));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            std::abort();
    }
    portrait.reset();
    portrait.commands.loadPortrait(file, vantrel::PictureNames::DropOrPaste);
    portrait.settle();
    const Outcome loaded = outcomeOf(portrait);

    if (pasted.errors != loaded.errors)
        differ("the error", pasted, loaded);
    if (pasted.replaced != loaded.replaced)
        differ("whether the portrait changed", pasted, loaded);
    if (!pasted.replaced)
        return 0;
    if (pasted.kind != loaded.kind)
        differ("the kind", pasted, loaded);
    if (pasted.size != loaded.size || pasted.decoded != loaded.decoded)
        differ("the size or the part decoded", pasted, loaded);
    if (!sameBytes(pasted.image, loaded.image))
        differ("the picture", pasted, loaded);
    return 0;
}
