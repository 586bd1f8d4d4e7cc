// Writes the 32-bit images of an ICO file as PNGs in the layout of an icon
// theme: OUTDIR/<width>x<height>/apps/NAME.png. The colour depth of each
// image is read from the file's directory, since Qt's reader gives every
// image as 32-bit ARGB.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cstdio>

namespace {

// The bits per pixel of each image, from the ICO directory: a 6-byte header,
// then one 16-byte entry per image with the bit count at offset 6.
QList<int> imageDepths(const QByteArray &ico)
{
    QList<int> depths;
    if (ico.size() < 6 || qFromLittleEndian<quint16>(ico.constData() + 2) != 1)
        return depths;
    const int count = qFromLittleEndian<quint16>(ico.constData() + 4);
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= ico.size(); ++i)
        depths.append(qFromLittleEndian<quint16>(ico.constData() + 6 + 16 * i + 6));
    return depths;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "icon_pngs: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return fail(QStringLiteral("usage: icon_pngs ICO OUTDIR NAME"));
    const QString &icoPath = args[1];
    const QString &outDir = args[2];
    const QString &name = args[3];

    QFile file(icoPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QList<int> depths = imageDepths(file.readAll());
    QImageReader reader(icoPath, "ico");
    if (depths.isEmpty() || reader.imageCount() != depths.size())
        return fail(QStringLiteral("%1 is not an icon file").arg(icoPath));

    int written = 0;
    for (int i = 0; i < depths.size(); ++i) {
        if (depths[i] != 32)
            continue;
        reader.jumpToImage(i);
        const QImage image = reader.read();
        if (image.isNull())
            return fail(reader.errorString());
        const QString folder =
            QStringLiteral("%1/%2x%3/apps").arg(outDir).arg(image.width()).arg(image.height());
        const QString png = folder + QLatin1Char('/') + name + QLatin1String(".png");
        if (!QDir().mkpath(folder) || !image.save(png, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(png));
        ++written;
    }
    return written ? 0 : fail(QStringLiteral("%1 has no 32-bit image").arg(icoPath));
}
