#include "app/application.h"
#include "base/error.h"
#include "base/error_box.h"
#include "support/scripted_prompts.h"
#include "support/test_main.h"
#include "ui/form1.h"
#include "ui/program_values.h"
#include "ui/qt_prompts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace vantrel;

class ErrorBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "abc" << "abc.";
        QTest::newRow("digit") << "x 9" << "x 9.";
        QTest::newRow("full stop") << "a." << "a.";
        QTest::newRow("exclamation mark") << "a!" << "a!";
        QTest::newRow("closing parenthesis") << "a)" << "a)";
        QTest::newRow("slash, code 47") << "a/" << "a/.";
        QTest::newRow("Cyrillic letter") << "Ошибка" << "Ошибка.";
        QTest::newRow("empty") << "" << "";
    }

    void boxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxText(message), shown);
    }

    // Shown by the real box: a file name that looks like markup appears as typed.
    void realBoxShowsPlainText()
    {
        const QString text = QStringLiteral("Cannot open file /tmp/<b>bold</b> & <i>it</i><h1>x</h1>.Vantrel.");
        QString format, shown, caption;
        bool critical = false;
        QTimer::singleShot(0, qApp, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                format = box->textFormat() == Qt::PlainText ? "plain" : "other";
                caption = box->windowTitle();
                critical = box->icon() == QMessageBox::Critical;
                for (const QLabel *label : box->findChildren<QLabel *>())
                    if (label->text() == text)
                        shown = label->textFormat() == Qt::PlainText ? label->text() : QString();
                box->accept();
            }
        });
        QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
        QtPrompts().showError(text);
        QCOMPARE(format, QStringLiteral("plain"));
        QCOMPARE(shown, text);
        QCOMPARE(caption, QStringLiteral("Vantrel"));
        QVERIFY(critical);
    }

    void guardedHandlerStopsAtTheErrorAndKeepsItsChanges()
    {
        ScriptedPrompts prompts;
        int steps = 0;
        runGuarded(prompts, [&] {
            ++steps;
            throw Error(QStringLiteral("Cannot open file /tmp/x"));
            ++steps;
        });
        QCOMPARE(steps, 1);
        QCOMPARE(prompts.errors, QStringList{"Cannot open file /tmp/x."});

        // The program goes on: the next handler runs normally.
        runGuarded(prompts, [&] { ++steps; });
        QCOMPARE(steps, 2);
        QCOMPARE(prompts.errors.size(), 1);
    }

    void guardedHandlerShowsOtherFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("out of memory") << 0 << "Out of memory.";
        QTest::newRow("not the error class") << 1 << "";
    }

    void guardedHandlerShowsOtherFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        ScriptedPrompts prompts;
        runGuarded(prompts, [kind] {
            if (kind == 0)
                throw std::bad_alloc();
            throw 42;
        });
        QCOMPARE(prompts.errors, QStringList{shown});
    }

    void startUpErrorIsShownAndTheExitCodeIsZero_data()
    {
        QTest::addColumn<bool>("errorClass");
        QTest::addColumn<QString>("shown");
        QTest::newRow("error class") << true << "Cannot open file :/pictures/x.jpg.";
        QTest::newRow("anything else") << false << "";
    }

    void startUpErrorIsShownAndTheExitCodeIsZero()
    {
        QFETCH(bool, errorClass);
        QFETCH(QString, shown);
        ProgramValues values;
        ScriptedPrompts prompts;
        const int exitCode = runProgram(*qApp, values, prompts, [errorClass](ProgramValues &, Prompts &)
                                            -> std::unique_ptr<TForm1> {
            if (errorClass)
                throw Error(QStringLiteral("Cannot open file :/pictures/x.jpg"));
            throw std::runtime_error("not shown");
        });
        QCOMPARE(exitCode, 0);
        QCOMPARE(prompts.errors, QStringList{shown});
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Vantrel"));
    }

    void normalRunShowsTheWindowAndEndsWithExitCodeZeroOnExit()
    {
        ProgramValues values;
        ScriptedPrompts prompts;
        TForm1 *shown = nullptr;
        bool wasVisible = false;
        QTimer::singleShot(0, qApp, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<TForm1 *>(w))
                    shown = form;
            QVERIFY(shown);
            wasVisible = shown->isVisible();
            shown->findChild<QAction *>(QStringLiteral("N6"))->trigger(); // "Выход"
        });
        const int exitCode = runProgram(*qApp, values, prompts);
        QCOMPARE(exitCode, 0);
        QVERIFY(wasVisible);
        QVERIFY(prompts.errors.isEmpty());
        QCOMPARE(values.ActiveSlot, 0);
    }
};

VANTREL_TEST_MAIN(ErrorBoxTest)
#include "tst_error_box.moc"
