/*
 * Checks that Qt's own dialogs follow the locale's language while the program's window keeps its
 * left-to-right layout and its own texts. Within the test process, each data row loads
 * translations, opens modal dialogs through QtPrompts and reads them from a timer that runs inside
 * the dialog's event loop; cleanup then takes the translators out before the next row. A last test
 * starts the real program on an X server and can judge it only from outside, by window titles,
 * clicks and keys.
 */
#include "app/toolkit_translations.h"
#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/test_main.h"
#include "support/x_session.h"
#include "ui/dialogs/qt_prompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>

using namespace vantrel;

// The platform's dialogs speak the user's language through Qt's own
// translations; the program's window and texts stay as they are.
class ToolkitLanguageTest : public QObject
{
    Q_OBJECT

    struct DialogTexts
    {
        QString title;
        QStringList buttons;
    };

    // Reads the title and button texts of the next modal dialog, then closes it.
    static DialogTexts readNextDialog(const std::function<void()> &open)
    {
        DialogTexts texts;
        // A modal dialog holds up open() until it closes, so the reading has to come from a timer
        // that fires in the dialog's own event loop.
        auto *poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, qApp, [poll, &texts] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // The dialog may not be up at the first tick; the next one, 10 ms later, looks again.
            if (!dialog)
                return;
            // Stopped before the texts are read, so that a further tick cannot append the same
            // buttons twice.
            poll->stop();
            texts.title = dialog->windowTitle();
            for (const QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>())
                for (const QAbstractButton *button : box->buttons())
                    texts.buttons << button->text();
            // Ends the dialog's loop; without it open() would not return.
            dialog->reject();
        });
        poll->start(10);
        open();
        // The timer's lambda refers to the local texts, so the timer must go before this function
        // returns. If no modal dialog came up, the texts are returned empty.
        delete poll;
        return texts;
    }

    static DialogTexts fileDialog(FileDialogRequest::Mode mode)
    {
        QtPrompts prompts;
        return readNextDialog([&] {
            prompts.askFileName({mode, QStringLiteral("Vantrel Project|*.Vantrel"), {}, false});
        });
    }

private Q_SLOTS:
    void cleanup()
    {
        // Finds only translators that are children of the application. The loop runs over a
        // separate list, so deleting them does not disturb it.
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    void dialogsSpeakTheLocalesLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("saveTitle");
        QTest::addColumn<QString>("openTitle");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("ok");
        QTest::newRow("English") << "en_GB"
                                 << "Save As"
                                 << "Open"
                                 << "Cancel"
                                 << "OK";
        // Qt's Russian catalogue spells the OK button "OK" as well.
        QTest::newRow("Russian") << "ru_RU"
                                 << "Сохранить как"
                                 << "Открыть"
                                 << "Отмена"
                                 << "OK";
        // Written as escapes, which keeps the invisible zero-width joiner U+200D that ends the
        // save title in view.
        QTest::newRow("Arabic, written right to left")
            << "ar_EG" << QString::fromUtf16(u"\u0627\u062d\u0641\u0638 \u0643\u064e\u200d")
            << QString::fromUtf16(u"\u0627\u0641\u062a\u062d")
            << QString::fromUtf16(u"\u0623\u0644\u063a\u0650")
            << QString::fromUtf16(u"\u062d\u0633\u0646\u064b\u0627");
    }

    void dialogsSpeakTheLocalesLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, saveTitle);
        QFETCH(QString, openTitle);
        QFETCH(QString, cancel);
        QFETCH(QString, ok);
        loadToolkitTranslations(*qApp, QLocale(locale));

        const DialogTexts save = fileDialog(FileDialogRequest::Mode::Save);
        QCOMPARE(save.title, saveTitle);
        // The file dialog has further buttons, so only the presence of this one is checked; the
        // message box below must have exactly one.
        QVERIFY2(save.buttons.contains(cancel), qPrintable(save.buttons.join(u'|')));
        QCOMPARE(fileDialog(FileDialogRequest::Mode::Open).title, openTitle);

        QtPrompts prompts;
        const DialogTexts error =
            readNextDialog([&] { prompts.showError(QStringLiteral("Cannot open file x.")); });
        QCOMPARE(error.buttons, QStringList{ok});

        // The window keeps its layout and its own texts.
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        // Built after the translations are loaded, so the Arabic row would show a window turned
        // right to left.
        FormFixture f;
        QCOMPARE(f.form.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Vantrel 0.5 Beta"));
        QCOMPARE(f.el<QPushButton>("Button1")->text(), QStringLiteral("Сохранить jpg"));
    }

    // The real program takes the language from the system's locale.
    void realProgramUnderARussianLocale()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QCOMPARE(x.startProgram(binary, QStringLiteral("Vantrel 0.5 Beta"), {},
                                {QStringLiteral("LC_ALL=ru_RU.UTF-8"), QStringLiteral("LANGUAGE=ru")}),
                 QString());
        // The program's widgets belong to another process, so the point to click is worked out on
        // the same form shown here, in the form's coordinates.
        FormFixture reference;
        reference.form.showCentred();
        QWidget *button = reference.el("Button1");
        x.clickAt(button->mapTo(&reference.form, button->rect().center()));
        QVERIFY2(x.waitForWindowCount(2), "the save dialog did not open");
        QStringList windows = x.visibleWindows();
        // With the main window taken out of the two, the dialog is what remains.
        windows.removeAll(x.windowId());
        QCOMPARE(x.windowTitle(windows.value(0)), QStringLiteral("Сохранить как"));
        // The key goes to whichever window has the focus, so Escape must wait for the dialog to
        // have it.
        QVERIFY2(x.waitForDialogFocus(), "the save dialog did not take the focus");
        x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY2(x.waitForWindowCount(1), "the save dialog did not close");
        QCOMPARE(x.closeProgram(), QString());
    }
};

VANTREL_TEST_MAIN(ToolkitLanguageTest)
#include "tst_toolkit_language.moc"
