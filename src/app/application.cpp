#include "app/application.h"

#include "base/error_box.h"
#include "assets/builtin_pictures.h"
#include "ui/form1.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace vantrel {

namespace {

// One style and palette everywhere, whatever the desktop's theme.
void setUpLook(QApplication &app)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(QApplication::style()->standardPalette());
    QApplication::setWindowIcon(programIcon());
}

} // namespace

int runProgram(QApplication &app, ProgramValues &values, Prompts &prompts, const FormFactory &createForm)
{
    try {
        setUpLook(app);
        // The name on the task bar and the caption of every error box. No
        // display name is set: Qt would append it to the window's title.
        QApplication::setApplicationName(QStringLiteral("Vantrel"));
        std::unique_ptr<TForm1> form = createForm(values, prompts);
        form->showCentred();
        QApplication::exec();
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
