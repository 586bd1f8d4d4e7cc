#pragma once

#include <QStringList>

namespace vantrel::look {

// Gives font families the same rendering on every machine: anti-aliased
// and hinted by the font's own instructions, whatever the user's fontconfig
// files (a desktop's "no anti-aliasing" switch, autohint) say. The rules go
// last into the process's fontconfig configuration, after the user's, and
// apply to those families alone; a family already fixed is left as it is.
void fixFontRendering(const QStringList &families);

} // namespace vantrel::look
