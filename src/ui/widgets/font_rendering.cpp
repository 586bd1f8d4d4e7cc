/*
 * Adds to fontconfig's current configuration one rule set per font family, which turns on
 * antialiasing and hinting and turns off autohinting, embedded bitmaps and emboldening.
 */
#include "ui/widgets/font_rendering.h"

#include <fontconfig/fontconfig.h>

namespace vantrel::look {

namespace {

QByteArray renderingRules(const QString &family)
{
    // The name is escaped because it goes into XML, where the ampersand of a family such as "A &
    // B" would make the document malformed.
    return QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="family"><string>%1</string></test>
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
    <edit name="embolden" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)")
        .arg(family.toHtmlEscaped())
        .toUtf8();
}

} // namespace

void fixFontRendering(const QStringList &families)
{
    // Kept between calls, so a family named again, in the same list or a later one, does not load
    // its rules twice.
    static QStringList fixed;
    for (const QString &family : families) {
        if (fixed.contains(family))
            continue;
        const QByteArray rules = renderingRules(family);
        FcConfig *config = FcConfigGetCurrent();
        if (!config || !FcConfigParseAndLoadFromMemory(
                           config, reinterpret_cast<const FcChar8 *>(rules.constData()), FcTrue))
            qFatal("fontconfig refused the rendering rules for %s", qPrintable(family));
        fixed << family;
    }
}

} // namespace vantrel::look
