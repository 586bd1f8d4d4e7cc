#include "ui/widgets/look.h"

#include "assets/builtin_pictures.h"
#include "ui/widgets/font_rendering.h"

#include <QApplication>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>

#include <iterator>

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
    static_assert(std::size(specs) == static_cast<std::size_t>(FontRole::Bonus) + 1, "one font a role");
    return specs[static_cast<int>(role)];
}

namespace {

struct Substitute
{
    const char *designFamily;
    const char *family;
    int pixelAdjustment;
};

// Liberation Sans is metric-compatible with Arial and covers Cyrillic. For
// the classic 8-point dialog font it runs wider, so one pixel smaller keeps
// every caption inside its box ("Сохранить jpg" in its 75-pixel button).
// clang-format off
const Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans", -1},
    {"Arial",         "Liberation Sans",  0},
};
// clang-format on

const Substitute &substitute(const char *designFamily)
{
    for (const Substitute &s : kSubstitutes) {
        if (qstrcmp(s.designFamily, designFamily) == 0)
            return s;
    }
    qFatal("no substitute for the font %s", designFamily);
}

} // namespace

QFont font(FontRole role)
{
    const FontSpec &style = fontSpec(role);
    const Substitute &sub = substitute(style.designFamily);
    QFont f(QLatin1String(sub.family));
    f.setPixelSize(style.pixelHeight + sub.pixelAdjustment);
    f.setBold(style.bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return f;
}

void applyLook()
{
    QStringList families;
    for (const Substitute &s : kSubstitutes)
        families << QLatin1String(s.family);
    fixFontRendering(families);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setWindowIcon(programIcon());
}

} // namespace vantrel::look
