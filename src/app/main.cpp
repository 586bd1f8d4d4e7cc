#include "app/application.h"
#include "ui/program_values.h"
#include "ui/qt_prompts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    vantrel::ProgramValues values;
    vantrel::QtPrompts prompts;
    return vantrel::runProgram(app, values, prompts);
}
