/*
 * Checks how failures reach the user, both through the real Qt message boxes and through the
 * guarded runners around handlers and the whole program. A modal call blocks, so these tests queue
 * a zero-delay timer first; it fires inside the box's own event loop, copies what it sees into
 * locals and closes the box, and the checks run once the call has returned. The runner tests pass
 * a ScriptedPrompts instead and read the messages collected in its errors list. The runProgram
 * tests start and end event loops on the one shared qApp, so each has to leave its loop for the
 * next to run.
 */
#include "app/application.h"
#include "assets/builtin_pictures.h"
#include "base/error.h"
#include "base/error_box.h"
#include "support/scripted_prompts.h"
#include "support/test_main.h"
#include "ui/dialogs/qt_prompts.h"
#include "ui/parts/item_slots.h"
#include "ui/widgets/image_box.h"
#include "ui/window/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace vantrel;

// Qt Test runs the private slots in declaration order. A slot named with the suffix _data fills
// the table for its namesake, which then runs once per row and reads the columns with QFETCH.
class ErrorBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "abc"
                                << "abc.";
        QTest::newRow("digit") << "x 9"
                               << "x 9.";
        QTest::newRow("full stop") << "a."
                                   << "a.";
        QTest::newRow("exclamation mark") << "a!"
                                          << "a!";
        QTest::newRow("closing parenthesis") << "a)"
                                             << "a)";
        // Sits just past the full stop: '!' is 33, ')' is 41 and '.' is 46, and those endings stay
        // as they are, while '/' at 47 gets a full stop added.
        QTest::newRow("slash, code 47") << "a/"
                                        << "a/.";
        // The last letter is U+0430, far outside ASCII, so a rule that knew only Latin letters and
        // digits would fail this row.
        QTest::newRow("Cyrillic letter") << "Ошибка"
                                         << "Ошибка.";
        // There is no last character to look at, and the result must stay empty rather than become
        // a lone full stop.
        QTest::newRow("empty") << ""
                               << "";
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
        // Ends in a full stop already, so the text found in the box can be compared with this
        // string unchanged.
        const QString text =
            QStringLiteral("Cannot open file /tmp/<b>bold</b> & <i>it</i><h1>x</h1>.Vantrel.");
        QString format, shown, caption;
        bool critical = false;
        // Must be queued before showError, which does not return until the box closes. If no
        // message box is active, the locals keep their initial values and the comparisons below
        // fail.
        QTimer::singleShot(0, qApp, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                format = box->textFormat() == Qt::PlainText ? "plain" : "other";
                caption = box->windowTitle();
                critical = box->icon() == QMessageBox::Critical;
                // The box holds other labels too, such as the one for its icon, so the message
                // label is found by its text. A match in another text format yields an empty
                // string, which fails the later comparison.
                for (const QLabel *label : box->findChildren<QLabel *>())
                    if (label->text() == text)
                        shown = label->textFormat() == Qt::PlainText ? label->text() : QString();
                // Ends the box's event loop; without it showError would wait for a user.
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

    // The real question box: the text as asked, plain; "yes" only for its
    // button, Enter alone answers no.
    void realQuestionBoxAnswers_data()
    {
        QTest::addColumn<QString>("how"); // "yes", "no" or "Enter"
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("no") << "no" << false;
        QTest::newRow("Enter") << "Enter" << false;
    }

    void realQuestionBoxAnswers()
    {
        QFETCH(QString, how);
        QFETCH(bool, yes);
        const QString question =
            QStringLiteral("Файл «<b>hero</b>.VantrelPanel» уже существует. Заменить его?");
        QString shown, caption;
        bool asked = false;
        QTimer::singleShot(0, qApp, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // One flag joins three conditions. The buttons are compared as an exact set, so an
            // additional Cancel button would fail as surely as a missing No.
            asked = box->icon() == QMessageBox::Question && box->textFormat() == Qt::PlainText &&
                    box->standardButtons() == (QMessageBox::Yes | QMessageBox::No);
            caption = box->windowTitle();
            shown = box->text();
            // Return presses the default button, so the "Enter" row, which expects false, holds
            // only while No is the default.
            if (how == "Enter")
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(how == "yes" ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
        QCOMPARE(QtPrompts().askYesNo(question), yes);
        QVERIFY(asked);
        QCOMPARE(caption, QStringLiteral("Vantrel"));
        QCOMPARE(shown, question);
    }

    // A word wider than the box is broken into lines that fit it; the box
    // stays on the screen, and the text is the message with line breaks only.
    void realBoxWrapsALongName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("broken");
        // Has no space in it, so ordinary word wrapping finds no place to break it.
        const QString name = QString(300, QLatin1Char('n'));
        QTest::newRow("300-character name") << "Cannot open file /tmp/" + name + ".Vantrel." << true;
        // Same length but a different glyph width from 'n', so breaks placed by a fixed character
        // count could fit one row and overflow the other.
        QTest::newRow("300-character Cyrillic name")
            << "Cannot open file /tmp/" + QString(300, QChar(0x0416)) + ".Vantrel." << true;
        QTest::newRow("two long names") << "Cannot open file /tmp/" + name + " or /tmp/" + name + "." << true;
        // Longer than a line may be, but it can wrap at its spaces, so no line break may be added
        // to the text itself.
        QTest::newRow("long sentence of short words")
            << QStringLiteral(
                   "Cannot open file /tmp/a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f "
                   "g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k.Vantrel.")
            << false;
        QTest::newRow("short name") << "Cannot open file /tmp/hero.Vantrel." << false;
    }

    void realBoxWrapsALongName()
    {
        QFETCH(QString, text);
        QFETCH(bool, broken);

        QString shownText;
        QRect boxRect, labelRect, screenRect;
        int widestWord = 0, clientWidth = 0;
        QTimer::singleShot(0, qApp, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // qt_msgbox_label is the object name Qt gives the label that holds a message box's
            // text.
            const auto *label = box ? box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")) : nullptr;
            if (label) {
                shownText = label->text();
                // The frame geometry includes the window border and is what has to fit the screen;
                // width() leaves the border out and is what the label has to fit.
                boxRect = box->frameGeometry();
                clientWidth = box->width();
                labelRect = QRect(label->mapTo(box, QPoint()), label->size());
                screenRect = box->screen()->availableGeometry();
                // Splitting at white space also splits at inserted line breaks, so each piece of a
                // broken name is measured by itself, in the label's own font.
                for (const QString &word : shownText.split(QRegularExpression(QStringLiteral("\\s+"))))
                    widestWord = std::max(widestWord, label->fontMetrics().horizontalAdvance(word));
            }
            // Kept apart from the label check so that the box closes even when its label was not
            // found.
            if (box)
                box->accept();
        });
        QtPrompts().showError(text);

        // Comes first because the geometry checks would pass on untouched values: a default QRect
        // has width 0 and right() -1, and -1 < 0 and 0 <= 0 both hold.
        QVERIFY(!shownText.isEmpty());
        QVERIFY2(boxRect.width() <= screenRect.width(), qPrintable(QString::number(boxRect.width())));
        // QRect::right() is left + width - 1, so a label filling a 100-pixel box from 0 ends at 99
        // and the strict comparison is exact.
        QVERIFY(labelRect.right() < clientWidth);
        QVERIFY2(widestWord <= labelRect.width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(widestWord).arg(labelRect.width())));
        // Taking out the line breaks must give back the message, so a break may not replace a
        // space or bring a hyphen with it.
        QCOMPARE(QString(shownText).remove(u'\n'), text);
        QCOMPARE(shownText.contains(u'\n'), broken);
    }

    void guardedHandlerStopsAtTheErrorAndKeepsItsChanges()
    {
        ScriptedPrompts prompts;
        int steps = 0;
        // The throw leaves the lambda before the second increment, so steps stays at 1: the work
        // done before the error is kept and the rest is skipped. The message gains its full stop
        // on the way to the prompts.
        runGuarded(prompts, [&] {
            ++steps;
            throw Error(QStringLiteral("Cannot open file /tmp/x"));
            ++steps;
        });
        QCOMPARE(steps, 1);
        QCOMPARE(prompts.errors, QStringList{"Cannot open file /tmp/x."});

        // The program goes on: the next handler runs normally.
        runGuarded(prompts, [&] { ++steps; });
        // The second handler raises steps from 1 to 2 and adds no message, so the earlier error
        // leaves nothing behind that blocks or repeats.
        QCOMPARE(steps, 2);
        QCOMPARE(prompts.errors.size(), 1);
    }

    // The rows carry a number because the exceptions differ in type: 0 throws std::bad_alloc and 1
    // throws a plain int, which no handler for std::exception would catch.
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
        // An unknown failure still has to produce one message with empty text; a list holding one
        // empty string is not equal to an empty list.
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
        ScriptedPrompts prompts;
        // The return type is spelled out because both paths throw, and without a return statement
        // it would be deduced as void.
        const int exitCode = runProgram(*qApp, prompts, [errorClass](Prompts &) -> std::unique_ptr<TForm1> {
            if (errorClass)
                throw Error(QStringLiteral("Cannot open file :/pictures/x.jpg"));
            throw std::runtime_error("not shown");
        });
        QCOMPARE(exitCode, 0);
        QCOMPARE(prompts.errors, QStringList{shown});
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Vantrel"));
    }

    // A built-in picture is decoded when first drawn, after the window is
    // built: its fault is still shown as a start-up error is, and ends the
    // program.
    void builtInPictureFaultWhenDrawnIsShownAndEndsTheProgram()
    {
        ScriptedPrompts prompts;
        bool drawn = false;
        const int exitCode = runProgram(*qApp, prompts, [&drawn](Prompts &p) {
            auto form = std::make_unique<TForm1>(p);
            // Only stores the callback, so building the form succeeds and the fault comes later,
            // from painting inside the event loop.
            form->element<ImageBox>(QStringLiteral("Image108"))->setDeferredPicture([&drawn] {
                drawn = true;
                return builtInPicture(QStringLiteral("x.jpg"));
            });
            return form;
        });
        // Shows that the message came from drawing the picture and not from an earlier failure
        // while the window was built.
        QVERIFY(drawn);
        QCOMPARE(exitCode, 0);
        QCOMPARE(prompts.errors, QStringList{QStringLiteral("Cannot open file :/pictures/x.jpg.")});
        // Once runProgram has returned, no form may remain among the top-level windows, so the
        // window must be destroyed on this path too.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                             [](QWidget *w) { return qobject_cast<TForm1 *>(w) != nullptr; }));
    }

    void normalRunShowsTheWindowAndEndsWithExitCodeZeroOnExit()
    {
        ScriptedPrompts prompts;
        TForm1 *shown = nullptr;
        bool wasVisible = false;
        int activeSlot = -1;
        // Queued before runProgram so that it fires once the event loop runs, when the window
        // should already exist.
        QTimer::singleShot(0, qApp, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<TForm1 *>(w))
                    shown = form;
            // Without the window nothing would end the event loop.
            if (!shown) {
                QApplication::exit(1);
                return;
            }
            // The form's state is copied while it is alive; after runProgram returns, the pointer
            // is only tested for null.
            wasVisible = shown->isVisible();
            activeSlot = shown->itemSlots().activeSlot();
            shown->findChild<QAction *>(QStringLiteral("N6"))->trigger(); // "Выход"
        });
        const int exitCode = runProgram(*qApp, prompts);
        QVERIFY2(shown, "no window");
        QCOMPARE(exitCode, 0);
        QVERIFY(wasVisible);
        QVERIFY(prompts.errors.isEmpty());
        QCOMPARE(activeSlot, 0);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its generated moc code included after the class
// definition, so the include below has to stay at the end.
VANTREL_TEST_MAIN(ErrorBoxTest)
#include "tst_error_box.moc"
