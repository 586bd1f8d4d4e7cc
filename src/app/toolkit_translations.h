#pragma once

class QCoreApplication;
class QLocale;

namespace vantrel {

// Installs Qt's own translations for the locale, so that the platform's file
// dialogs and the error box's button speak the user's language; the
// program's own texts are not translated. The window stays laid out left to
// right whatever the language.
void loadToolkitTranslations(QCoreApplication &app, const QLocale &locale);

} // namespace vantrel
