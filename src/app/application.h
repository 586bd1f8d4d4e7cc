#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QApplication;

namespace vantrel {

class Prompts;
class TForm1;

using FormFactory = std::function<std::unique_ptr<TForm1>(Prompts &)>;

// The entry routine: sets the process and the application up, creates the
// window, shows it centred, loads the project file when one is named, even
// an empty name (as
// "Загрузить" does, a failure shown in the error box), or opens it as
// "Открыть панель…" does when it is a panel file, and runs the event loop
// until the window closes. An error that escapes is shown in the error box.
// Returns the exit code, always 0.
int runProgram(QApplication &app, Prompts &prompts, const std::optional<QString> &projectFile = std::nullopt);
// The same with another way to create the window.
int runProgram(QApplication &app, Prompts &prompts, const FormFactory &createForm,
               const std::optional<QString> &projectFile = std::nullopt);

} // namespace vantrel
