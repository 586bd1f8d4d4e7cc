// Runs the program's start-up with the window's save commands scripted, for
// tests that run it as a process of its own (under a file-size limit, say).
//   save_under_limit project|picture FILE
// Saves the project or exports the panel picture to FILE through the real
// handlers, prints each error box's text on a line of its own, and ends as
// the program does.

#include "app/application.h"
#include "support/scripted_prompts.h"
#include "ui/window/form1.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    const QString command = arguments[1];
    const QString file = arguments[2];

    ScriptedPrompts prompts;
    const int exitCode = vantrel::runProgram(app, prompts, [&](vantrel::Prompts &p) {
        auto form = std::make_unique<vantrel::TForm1>(p);
        QTimer::singleShot(0, form.get(), [&prompts, file, command, window = form.get()] {
            prompts.answers = {file};
            if (command == QLatin1String("project"))
                window->findChild<QAction *>(QStringLiteral("N3"))->trigger();
            else
                window->element<QAbstractButton>(QStringLiteral("Button1"))->click();
            window->findChild<QAction *>(QStringLiteral("N6"))->trigger();
        });
        return form;
    });
    for (const QString &error : prompts.errors)
        std::printf("%s\n", qPrintable(error));
    return exitCode;
}
