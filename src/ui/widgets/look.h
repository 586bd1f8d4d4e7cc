#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace vantrel::look {

// System colours of the classic desktop scheme, fixed so the panel and its
// export look the same on every machine.
inline const QColor clBlack(0, 0, 0);
inline const QColor clWhite(255, 255, 255);
inline const QColor clLime(0, 255, 0);
inline const QColor clSkyBlue(166, 202, 240);
inline const QColor clScrollBar(200, 200, 200);
inline const QColor clWindowText(0, 0, 0);
inline const QColor clWindowFrame(100, 100, 100);
inline const QColor clBtnHighlight(255, 255, 255);
inline const QColor clBtnShadow(160, 160, 160);
// The ring that shows the keyboard's place on the panel and in the picker.
inline const QColor clKeyboardFrame(255, 220, 0);

// Bonus stays last: the font table has one row a role, in this order.
enum class FontRole { Window, Control, Credit, Field, HitPoints, Mana, Bonus };

struct FontSpec
{
    const char *designFamily; // the family the layout was designed with
    int pixelHeight;          // character height without internal leading
    bool bold;
    QColor colour;
};

const FontSpec &fontSpec(FontRole role);

// The font of a role: an installed family stands in for the design family,
// and the rendering is fixed so that text looks the same on every machine.
QFont font(FontRole role);

// Sets the application's look, whatever the desktop's theme: the Fusion
// style with its standard palette, the panel's fonts rendered alike whatever
// the user's font settings, and the program icon on every window.
// The program, the tests and the benchmarks all call this before building
// the window.
void applyLook();

} // namespace vantrel::look
