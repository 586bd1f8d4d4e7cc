#include "files/jpeg_codec.h"
#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/real_panel_menu.h"
#include "support/test_main.h"
#include "support/x_session.h"
#include "ui/parts/panel_menu.h"
#include "ui/widgets/look.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

// The program in a real window on its own X server, driven by real input.
class RealWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<XSession> x;
    // The window built here, offscreen, for the places of things inside it.
    std::unique_ptr<FormFixture> reference;
    QRect window;
    QString startFolder;
    std::unique_ptr<QTemporaryDir> workFolder;

    // The rectangle of an element of the window, on the screen.
    QRect onScreen(const char *name)
    {
        QWidget *element = reference->el(name);
        return QRect(window.topLeft() + element->mapTo(&reference->form, QPoint()), element->size());
    }

    void key(const QString &keys) { x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}); }
    // Gives the window the keyboard, as a window manager does on start;
    // without one nothing does.
    void focusWindow()
    {
        x->run(QStringLiteral("xdotool"),
               {QStringLiteral("windowfocus"), QStringLiteral("--sync"), x->windowId()});
    }

    void openPanelMenuAndPick(QAction *item)
    {
        QCOMPARE(pickInRealPanelMenu(*x, *reference, item), QString());
    }

    bool isAllBlack(const QImage &image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int column = 0; column < image.width(); ++column)
                if ((image.pixel(column, y) & 0xFFFFFF) != 0)
                    return false;
        return !image.isNull();
    }

private Q_SLOTS:
    void init()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        // The program's working folder, where its file dialogs open.
        startFolder = QDir::currentPath();
        workFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(workFolder->path()));
        x = std::make_unique<XSession>();
        QVERIFY2(x->isRunning(), "Xvfb did not start");
        QCOMPARE(x->startProgram(binary, QStringLiteral("Vantrel 0.5 Beta")), QString());
        window = x->windowGeometry();
        reference = std::make_unique<FormFixture>();
        reference->form.showCentred();
    }

    void cleanup()
    {
        x.reset();
        reference.reset();
        QDir::setCurrent(startFolder);
    }

    void windowTitleSizePlaceAndCloseRequest()
    {
        QCOMPARE(x->windowTitle(x->windowId()), QStringLiteral("Vantrel 0.5 Beta"));
        const QStringList windowClass = x->windowStrings(x->windowId(), "WM_CLASS");
        QVERIFY2(windowClass.contains(QLatin1String("Vantrel")), qPrintable(windowClass.join(u'|')));

        // The real window has the size of the one built here, whose client
        // area below the menu bar is 799 x 346.
        QCOMPARE(reference->form.clientArea()->size(), QSize(799, 346));
        QCOMPARE(window.size(), reference->form.size());
        QCOMPARE(window.width(), 799);
        QCOMPARE(window.height(), 346 + reference->form.menuBar()->height());
        // Centred on the 1280 x 1024 screen (no window manager, so no frame).
        QCOMPARE(window.topLeft(), QPoint((1280 - 799) / 2, (1024 - window.height()) / 2));
        QCOMPARE(x->visibleWindows(), QStringList{x->windowId()});

        QCOMPARE(x->closeProgram(), QString());
    }

    void exitMenuEndsTheProgram()
    {
        QAction *exit = reference->form.findChild<QAction *>(QStringLiteral("N6"));
        x->clickAt(reference->form.menuBar()->actionGeometry(exit).center());
        QCOMPARE(x->waitForCleanExit(), QString());
    }

    // Shift+F10, the slot submenu, the picker's keys: a slot filled and
    // emptied again with the keyboard alone.
    void slotFilledAndEmptiedWithTheKeyboard()
    {
        vantrel::PanelMenu *menu = &reference->form.panelMenu();
        const QRect slot = onScreen("Image5"); // slot 1
        // Once the window has drawn it: pictures are decoded as first drawn.
        QVERIFY2(x->waitFor([&] { return !isAllBlack(x->grabScreen(slot)); }), "the slot was never drawn");
        const QImage empty = x->grabScreen(slot);

        focusWindow();
        openPanelMenuAndPick(menu->chooseItem);
        key(QStringLiteral("Right"));
        QVERIFY2(x->waitForWindowCount(3), "the slot submenu did not open");
        key(QStringLiteral("Return")); // "Слот 1"
        QVERIFY(x->waitForWindowCount(1));
        key(QStringLiteral("Right"));
        key(QStringLiteral("Return"));
        QVERIFY2(x->waitFor([&] { return x->grabScreen(slot) != empty; }), "no item came into the slot");
        key(QStringLiteral("Escape"));
        const QRect picker = onScreen("Panel1");
        QVERIFY2(x->waitFor([&] { return isAllBlack(x->grabScreen(picker)); }), "the picker did not close");

        // The window built here holds an item too, for its menu to match.
        reference->form.itemSlots().chooseSlot(1);
        reference->image("Image23")->press();
        reference->form.itemSlots().closePicker();
        openPanelMenuAndPick(menu->removeItem);
        key(QStringLiteral("Right"));
        QVERIFY2(x->waitForWindowCount(3), "the remove submenu did not open");
        key(QStringLiteral("Return"));
        QVERIFY(x->waitForWindowCount(1));
        QVERIFY2(x->waitFor([&] { return x->grabScreen(slot) == empty; }), "the slot was not emptied");
    }

    // Real keys of the Russian alphabet, typed in the picker opened by a
    // click, ring the item they name; Return puts it into the slot.
    void itemFoundByRealTypedLetters()
    {
        const QRect slot = onScreen("Image6"); // slot 3
        QVERIFY2(x->waitFor([&] { return !isAllBlack(x->grabScreen(slot)); }), "the slot was never drawn");
        const QImage empty = x->grabScreen(slot);
        focusWindow();
        x->clickAt(slot.center() - window.topLeft());
        const QRect book = onScreen("Image107");
        QVERIFY2(x->waitFor([&] { return !isAllBlack(x->grabScreen(book)); }), "the picker did not open");

        // xdotool reads its text in the locale's encoding, and a bare
        // environment's is not UTF-8.
        x->run(QStringLiteral("env"),
               {QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("xdotool"), QStringLiteral("type"),
                QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Книга")});
        const auto ringed = [&] {
            const QImage around = x->grabScreen(book.adjusted(-2, -2, 2, 2));
            return around.pixel(1, around.height() / 2) == vantrel::look::clKeyboardFrame.rgb();
        };
        QVERIFY2(x->waitFor(ringed), "the typed name rang no book");
        key(QStringLiteral("Return"));
        reference->form.itemSlots().chooseSlot(3);
        reference->image("Image107")->press();
        reference->form.itemSlots().cells().showRemoveButton(3); // the pointer stays over the slot
        const QImage expected =
            reference->form.grab(QRect(slot.topLeft() - window.topLeft(), slot.size())).toImage();
        const auto shown = [&] { return x->grabScreen(slot).convertToFormat(QImage::Format_RGB32); };
        x->waitFor([&] { return shown() == expected.convertToFormat(QImage::Format_RGB32); });
        QVERIFY2(shown() != empty, "no item came into the slot");
        COMPARE_IMAGES(x->grabScreen(slot).convertToFormat(QImage::Format_RGB32),
                       expected.convertToFormat(QImage::Format_RGB32));
    }

    // The portrait's "Загрузить портрет…" and its file dialog, from the keyboard.
    void portraitLoadedWithTheKeyboard()
    {
        QImage red(64, 64, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        QVERIFY(red.save(workFolder->filePath(QStringLiteral("red.bmp"))));

        focusWindow();
        openPanelMenuAndPick(reference->form.panelMenu().loadPortrait);
        key(QStringLiteral("Return"));
        QVERIFY2(x->waitForDialogFocus(), "the portrait's file dialog did not open");
        x->run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("red.bmp")});
        key(QStringLiteral("Return"));
        QVERIFY(x->waitForWindowCount(1));
        const QRect portrait = onScreen("Image108");
        QVERIFY2(x->waitFor([&] { return x->grabScreen(portrait).pixel(32, 32) == qRgb(255, 0, 0); }),
                 "the portrait did not load");
    }

    void f10OpensTheProjectMenu()
    {
        focusWindow();
        key(QStringLiteral("F10"));
        QVERIFY2(x->waitForWindowCount(2), "no menu opened");
        key(QStringLiteral("Escape"));
        QVERIFY(x->waitForWindowCount(1));
    }

    // With the faction box focused, the bar keeps the real keys once F10
    // has opened it: Down on "О программе" leaves the faction alone, and
    // Return on "Выход" ends the program as a click does.
    void menuBarKeepsTheRealKeys()
    {
        const QRect faction = onScreen("ComboBox1");
        x->clickAt(faction.topLeft() - window.topLeft() + QPoint(10, faction.height() / 2));
        QTest::qWait(200); // the click gives the box the focus, its text no menu
        const int bar = reference->form.menuBar()->height();
        const QRect panelRight(window.x() + 400, window.y() + bar + 100, 390, 200);
        QVERIFY2(x->waitFor([&] { return !isAllBlack(x->grabScreen(panelRight)); }),
                 "the panel was never drawn");
        const QImage before = x->grabScreen(panelRight);

        key(QStringLiteral("F10"));
        QVERIFY2(x->waitForWindowCount(2), "F10 opened no menu");
        key(QStringLiteral("Right")); // onto "О программе", which has no drop-down
        QVERIFY(x->waitForWindowCount(1));
        key(QStringLiteral("Down"));
        key(QStringLiteral("Down"));
        key(QStringLiteral("Left")); // back onto "Проект": its drop-down shows the keys were read
        QVERIFY2(x->waitForWindowCount(2), "Left did not go back to the project menu");
        QVERIFY2(x->grabScreen(panelRight) == before, "a key reached the faction box");
        key(QStringLiteral("Right"));
        key(QStringLiteral("Right")); // onto "Выход"
        key(QStringLiteral("Return"));
        QCOMPARE(x->waitForCleanExit(), QString());
    }

    void exportThroughTheRealSaveDialog()
    {
        QWidget *button = reference->el("Button1");
        x->clickAt(button->mapTo(&reference->form, button->rect().center()));
        QVERIFY2(x->waitForWindowCount(2), "the save dialog did not open");
        // Typing before the dialog has the focus would lose the first keys.
        QVERIFY2(x->waitForDialogFocus(), "the save dialog did not take the focus");

        // The dialog opens in the program's working folder, this test's own.
        const QString file = workFolder->filePath(QStringLiteral("hero panel"));
        x->run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("hero panel")});
        x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 0, 10000);
        QVERIFY(x->waitForWindowCount(1));

        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const vantrel::JpegDecoding picture = vantrel::decodeJpeg(written.readAll());
        QCOMPARE(picture.faultCode, 0);
        QCOMPARE(picture.image.size(), QSize(800, 170));
        QVERIFY(!QFileInfo::exists(file + QLatin1String(".jpg")));
    }

    // A click anywhere in a section check box toggles it, which shows in
    // its section picture: shown before, black background after.
    void wholeCheckBoxTakesTheClick_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("section");

        QTest::newRow("CheckBox1, rightmost column") << "CheckBox1" << QPoint(80, 8) << "Image2";
        QTest::newRow("CheckBox1, bottom right corner") << "CheckBox1" << QPoint(80, 16) << "Image2";
        QTest::newRow("CheckBox1, top left corner") << "CheckBox1" << QPoint(0, 0) << "Image2";
        QTest::newRow("CheckBox2, rightmost column") << "CheckBox2" << QPoint(88, 8) << "Image3";
        QTest::newRow("CheckBox2, fourth column from the right") << "CheckBox2" << QPoint(85, 12) << "Image3";
    }

    void wholeCheckBoxTakesTheClick()
    {
        QFETCH(QString, box);
        QFETCH(QPoint, point);
        QFETCH(QString, section);

        QCOMPARE(reference->el(qPrintable(box))->rect().contains(point), true);
        // Column 616 of the abilities section is shared with the centre section.
        const QRect picture = onScreen(qPrintable(section)).adjusted(section == "Image3" ? 1 : 0, 0, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!isAllBlack(x->grabScreen(picture)), 10000);
        QWidget *checkBox = reference->el(qPrintable(box));
        x->clickAt(checkBox->mapTo(&reference->form, point));
        QTRY_VERIFY_WITH_TIMEOUT(isAllBlack(x->grabScreen(picture)), 5000);
    }

    // A confirmed name with a wildcard filters the list and keeps the dialog
    // open; it never names a file. A name typed then is saved under.
    void wildcardNameInTheSaveDialogIsAFilter()
    {
        auto *project = reference->form.findChild<QMenu *>(QStringLiteral("N1"));
        x->clickAt(reference->form.menuBar()->actionGeometry(project->menuAction()).center());
        QVERIFY2(x->waitForWindowCount(2), "the menu did not open");
        QStringList popup = x->visibleWindows();
        popup.removeAll(x->windowId());
        const QRect save =
            project->actionGeometry(reference->form.findChild<QAction *>(QStringLiteral("N3")));
        x->clickAt(x->screenPlace(popup.value(0)) - window.topLeft() + save.center());
        QVERIFY2(x->waitForWindows([&](const QStringList &shown) {
            return shown.size() == 2 && !shown.contains(popup.value(0));
        }),
                 "the save dialog did not open");
        QVERIFY2(x->waitForDialogFocus(), "the save dialog did not take the focus");

        // The name box holds "*.Vantrel". Had the dialog closed on it, the
        // name typed next would name no file.
        x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        const QString file = workFolder->filePath(QStringLiteral("hero"));
        x->run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("hero")});
        x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(x->waitForWindowCount(1));
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(file).size(), 110, 10000);
        QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"hero"});
    }
};

VANTREL_TEST_MAIN(RealWindowTest)
#include "tst_real_window.moc"
