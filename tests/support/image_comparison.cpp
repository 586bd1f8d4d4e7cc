#include "support/image_comparison.h"

#include <QMetaEnum>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

QString formatName(QImage::Format format)
{
    const char *name = QMetaEnum::fromType<QImage::Format>().valueToKey(format);
    return name ? QLatin1String(name) : QString::number(int(format));
}

QString sizeName(const QImage &image)
{
    return QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
}

QString describe(const QImage &image)
{
    return image.isNull() ? QStringLiteral("null image")
                          : sizeName(image) + u' ' + formatName(image.format());
}

} // namespace

QString imageDifference(const QImage &actual, const QImage &expected)
{
    if (actual.isNull() || expected.isNull()) {
        if (actual.isNull() == expected.isNull())
            return {};
        return actual.isNull() ? QStringLiteral("the actual image is null")
                               : QStringLiteral("the expected image is null");
    }
    if (!qFuzzyCompare(actual.devicePixelRatio(), expected.devicePixelRatio()))
        return QStringLiteral("device pixel ratios %1 against %2")
            .arg(actual.devicePixelRatio())
            .arg(expected.devicePixelRatio());
    if (actual.size() != expected.size())
        return QStringLiteral("sizes %1 against %2").arg(sizeName(actual), sizeName(expected));
    const bool sameFormat = actual.format() == expected.format();
    if (sameFormat && actual == expected)
        return {};
    qsizetype differing = 0;
    std::optional<QPoint> first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixelColor(x, y) != expected.pixelColor(x, y) && differing++ == 0)
                first = QPoint(x, y);
    QString difference = sameFormat ? QString()
                                    : QStringLiteral("formats %1 against %2; ")
                                          .arg(formatName(actual.format()), formatName(expected.format()));
    if (!first)
        return difference.isEmpty() ? QStringLiteral("no pixel differs in colour: the bytes differ where "
                                                     "colours do not show (the colour table, unused bits)")
                                    : difference + QStringLiteral("no pixel differs in colour");
    return difference + QStringLiteral("%1 of %2 pixels differ, the first at (%3, %4): %5 against %6")
                            .arg(differing)
                            .arg(qsizetype(actual.width()) * actual.height())
                            .arg(first->x())
                            .arg(first->y())
                            .arg(actual.pixelColor(*first).name(QColor::HexArgb),
                                 expected.pixelColor(*first).name(QColor::HexArgb));
}

bool compareImages(const QImage &actual, const QImage &expected, const char *actualText,
                   const char *expectedText, const char *file, int line)
{
    const QString difference = imageDifference(actual, expected);
    if (difference.isEmpty())
        return QTest::compare_helper(true, nullptr, actualText, expectedText, file, line);
    const QByteArray message = ("Compared images differ: " + difference).toUtf8();
    return QTest::compare_helper(
        false, message.constData(), [&] { return qstrdup(describe(actual).toUtf8().constData()); },
        [&] { return qstrdup(describe(expected).toUtf8().constData()); }, actualText, expectedText, file,
        line);
}

int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}
