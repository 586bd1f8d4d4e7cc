#include "app/application.h"

#include "base/error_box.h"
#include "ui/form1.h"
#include "ui/look.h"

#include <QApplication>

namespace vantrel {

int runProgram(QApplication &app, ProgramValues &values, Prompts &prompts, const FormFactory &createForm)
{
    try {
        look::applyLook();
        // The name on the task bar and the caption of every error box. No
        // display name is set: Qt would append it to the window's title.
        QApplication::setApplicationName(QStringLiteral("Vantrel"));
        std::unique_ptr<TForm1> form = createForm(values, prompts);
        form->showCentred();
        app.exec();
    } catch (...) {
        showCurrentException(prompts);
    }
    return 0;
}

int runProgram(QApplication &app, ProgramValues &values, Prompts &prompts)
{
    return runProgram(app, values, prompts, [](ProgramValues &v, Prompts &p) {
        return std::make_unique<TForm1>(v, p);
    });
}

} // namespace vantrel
