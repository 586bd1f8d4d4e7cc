#include "ui/look.h"

#include <QtGlobal>

#include <cstring>

namespace vantrel::look {

const FontSpec &fontSpec(FontRole role)
{
    // clang-format off
    static const FontSpec specs[] = {
        // design family    height  bold   colour
        {"MS Sans Serif",   11,     false, clWindowText}, // Window
        {"MS Sans Serif",   11,     false, clWhite},      // Control
        {"Arial",           13,     true,  clWhite},      // Credit
        {"Arial",            9,     false, clWhite},      // Field
        {"Arial",            9,     true,  clLime},       // HitPoints
        {"Arial",            9,     true,  clSkyBlue},    // Mana
        {"Arial",            9,     false, clLime},       // Bonus
    };
    // clang-format on
    return specs[static_cast<int>(role)];
}

QString substituteFamily(const char *designFamily)
{
    // Liberation Sans is metric-compatible with Arial and, at 11 pixels, close
    // to the classic 8-point dialog font; it covers Cyrillic.
    Q_UNUSED(designFamily);
    return QStringLiteral("Liberation Sans");
}

QFont font(FontRole role)
{
    const FontSpec &spec = fontSpec(role);
    QFont f(substituteFamily(spec.designFamily));
    f.setPixelSize(spec.pixelHeight);
    f.setBold(spec.bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return f;
}

} // namespace vantrel::look
