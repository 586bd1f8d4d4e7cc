#pragma once

#include "ui/widgets/look.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN with the program's look applied first, as the program does.
#define VANTREL_TEST_MAIN(TestObject)                                                                        \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        vantrel::look::applyLook();                                                                          \
        TestObject test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
