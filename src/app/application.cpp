#include "app/application.h"

#include "app/program_end.h"
#include "app/toolkit_translations.h"
#include "assets/builtin_pictures.h"
#include "base/error_box.h"
#include "files/panel_file.h"
#include "ui/parts/panel_commands.h"
#include "ui/parts/project_commands.h"
#include "ui/widgets/look.h"
#include "ui/widgets/menu_accessibility.h"
#include "ui/window/form1.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>

#include <csignal>
#include <utility>

namespace vantrel {

namespace {

// A built-in picture that fails to decode is a fault of the program: the
// first one is shown in the error box, as a fault while the window is built
// is, once the drawing that met it is over, and the program ends.
class BuiltInPictureFaults
{
public:
    BuiltInPictureFaults(QApplication &app, Prompts &prompts)
        : m_previous(setBuiltInPictureFaultHandler([this, &app, &prompts](const Error &fault) {
              if (std::exchange(m_reported, true))
                  return;
              QMetaObject::invokeMethod(
                  &app,
                  [&app, &prompts, fault] {
                      try {
                          throw fault;
                      } catch (...) {
                          showCurrentException(prompts);
                      }
                      app.exit();
                  },
                  Qt::QueuedConnection);
          }))
    {
    }
    ~BuiltInPictureFaults() { setBuiltInPictureFaultHandler(std::move(m_previous)); }
    BuiltInPictureFaults(const BuiltInPictureFaults &) = delete;
    BuiltInPictureFaults &operator=(const BuiltInPictureFaults &) = delete;

private:
    bool m_reported = false;
    BuiltInPictureFaultHandler m_previous;
};

} // namespace

int runProgram(QApplication &app, Prompts &prompts, const FormFactory &createForm,
               const std::optional<QString> &projectFile)
{
    // A write past the process's file-size limit (a quota, ulimit -f) then
    // fails, and the save reports it, instead of the signal ending the
    // program with every unsaved text.
    std::signal(SIGXFSZ, SIG_IGN);
    const BuiltInPictureFaults faults(app, prompts);
    const EndOnSignals endOnSignals(app);
    try {
        // The toolkit's file dialogs keep their history in the user's
        // settings; the program keeps nothing between runs, so they get a
        // folder of its own that goes when it ends.
        const TemporaryFolder toolkitSettings;
        const QString settingsFolder =
            toolkitSettings.isValid() ? toolkitSettings.path() : QStringLiteral("/dev/null");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder);
        look::applyLook();
        // Before the window is built: the toolkit may make its accessible
        // interface while it is.
        installMenuAccessibility();
        loadToolkitTranslations(app, QLocale::system());
        // The name on the task bar and the caption of every error box. No
        // display name is set: Qt would append it to the window's title.
        QApplication::setApplicationName(QStringLiteral("Vantrel"));
        // The id of the desktop entry, so docks group the window under it.
        QGuiApplication::setDesktopFileName(QStringLiteral("org.vantrel.Vantrel"));
        std::unique_ptr<TForm1> form = createForm(prompts);
        form->showCentred();
        if (projectFile && isPanelFileName(*projectFile))
            runGuarded(prompts, [&] { form->panelCommands().loadPanel(*projectFile); });
        else if (projectFile)
            runGuarded(prompts, [&] { form->projectCommands().loadProject(*projectFile); });
        app.exec();
    } catch (...) {
        showCurrentException(prompts);
    }
    return 0;
}

int runProgram(QApplication &app, Prompts &prompts, const std::optional<QString> &projectFile)
{
    return runProgram(
        app, prompts, [](Prompts &p) { return std::make_unique<TForm1>(p); }, projectFile);
}

} // namespace vantrel
