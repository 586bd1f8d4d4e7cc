/*
 * Converts text to and from windows-1251 with a new Qt converter for each call, so no error state
 * carries over.
 */
#include "files/code_page.h"

#include "base/error.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vantrel {

namespace {

constexpr const char *kCodePage = "windows-1251";

template <typename Converter> Converter checkedConverter()
{
    Converter converter(kCodePage, QStringConverter::Flag::Stateless);
    if (!converter.isValid())
        throw Error(QStringLiteral("The windows-1251 code page is not available"));
    return converter;
}

} // namespace

std::optional<QByteArray> encodeCodePage(const QString &text)
{
    auto encoder = checkedConverter<QStringEncoder>();
    // The named type matters: encode returns a lazy object, and hasError tells something only once
    // that became bytes.
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString charactersOutsideCodePage(const QString &text)
{
    QString outside;
    for (const QChar c : text) {
        // Encoded one by one, as a whole text's failure names no character: "a中b中" gives "中".
        if (!encodeCodePage(QString(c)) && !outside.contains(c))
            outside += c;
    }
    return outside;
}

QString decodeCodePage(const QByteArray &bytes)
{
    auto decoder = checkedConverter<QStringDecoder>();
    return decoder.decode(bytes);
}

} // namespace vantrel
