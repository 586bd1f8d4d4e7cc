#pragma once

#include "support/scripted_prompts.h"
#include "ui/form1.h"
#include "ui/image_box.h"
#include "ui/program_values.h"

#include <QLineEdit>
#include <QTest>

// A window built from its description, with scripted prompts.
struct FormFixture
{
    vantrel::ProgramValues values;
    ScriptedPrompts prompts;
    vantrel::TForm1 form{values, prompts};

    // Shows the window as the program does and waits until it is on screen.
    bool show()
    {
        form.showCentred();
        return QTest::qWaitForWindowExposed(&form);
    }

    template <typename T = QWidget>
    T *el(const char *name) const
    {
        return form.element<T>(QLatin1String(name));
    }
    vantrel::ImageBox *image(const char *name) const { return el<vantrel::ImageBox>(name); }
    QLineEdit *edit(int n) const { return form.element<QLineEdit>(QStringLiteral("Edit%1").arg(n)); }
};
