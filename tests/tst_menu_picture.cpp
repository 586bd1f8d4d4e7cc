#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/panel_menu_choice.h"
#include "support/test_files.h"
#include "support/test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

// The panel picture that the context menu makes, while the user is typing
// in a field or pointing at a slot, is the one the export button makes: the
// panel at rest. The user's caret, selection and the slot's cross stay.
class MenuPictureTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> f;
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }
    QWindow *window() const { return f->form.windowHandle(); }
    QPoint windowPoint(const char *element, QPoint inside) const
    {
        return f->el(element)->mapTo(&f->form, inside);
    }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QGuiApplication::clipboard()->clear();
        f = std::make_unique<FormFixture>();
        QVERIFY(f->show());
        QApplication::setActiveWindow(&f->form);
        QVERIFY(QTest::qWaitForWindowActive(&f->form));
        // An item in slot 1, so that its cross has something to hide.
        QTest::mouseClick(f->el("Image5"), Qt::LeftButton);
        QTest::mouseClick(f->el("Image23"), Qt::LeftButton);
        QTest::mouseClick(f->el("Image28"), Qt::LeftButton);
    }
    void cleanup()
    {
        closePopups();
        f.reset();
    }

    void menuPictureIsThePanelAtRest_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("inName");   // the text cursor in the hero's name
        QTest::addColumn<int>("selected");  // characters selected before the cursor
        QTest::addColumn<bool>("overSlot"); // the pointer on slot 1, its cross shown
        for (const QString &item : {kCopy, kSave, kSavePng}) {
            const QByteArray name = item == kCopy ? "copy, " : item == kSave ? "save, " : "save png, ";
            QTest::newRow(name + "caret in the name") << item << true << 0 << false;
            QTest::newRow(name + "selection in the name") << item << true << 6 << false;
            QTest::newRow(name + "pointer on a filled slot") << item << false << 0 << true;
            QTest::newRow(name + "selection and pointer on a slot") << item << true << 4 << true;
        }
    }

    void menuPictureIsThePanelAtRest()
    {
        QFETCH(QString, item);
        QFETCH(bool, inName);
        QFETCH(int, selected);
        QFETCH(bool, overSlot);
        QLineEdit *name = f->edit(10);
        QWidget *cross = f->el("Image11");
        if (inName) {
            QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
            QVERIFY(name->hasFocus());
            name->setCursorPosition(name->text().size() - 1);
            if (selected)
                name->cursorBackward(true, selected);
        }
        const QPoint menuPoint =
            overSlot ? windowPoint("Image5", {16, 24}) : windowPoint("Image1", {150, 20});
        QTest::mouseMove(window(), menuPoint);
        QCOMPARE(cross->isVisible(), overSlot);
        const int cursor = name->cursorPosition();
        const QString selection = name->selectedText();
        QCOMPARE(selection.size(), selected);

        f->prompts.answers = {menuPictureFile(dir->path(), item)};
        QCOMPARE(chooseInPanelMenu(window(), menuPoint, item), QString());
        QVERIFY(f->prompts.errors.isEmpty());
        const QByteArray fromMenu = menuPicture(dir->path(), item);
        QVERIFY(!fromMenu.isEmpty());

        // The user finds the field and the slot as they left them.
        QCOMPARE(name->hasFocus(), inName);
        QCOMPARE(name->cursorPosition(), cursor);
        QCOMPARE(name->selectedText(), selection);
        QCOMPARE(cross->isVisible(), overSlot);

        // The button, reached as the user reaches it: the pointer crosses the
        // panel, which hides the cross, and the click takes the focus.
        QTest::mouseMove(window(), windowPoint("Image1", {150, 20}));
        QVERIFY(!cross->isVisible());
        f->prompts.answers = {path("button.jpg")};
        QTest::mouseClick(f->el("Button1"), Qt::LeftButton);
        QVERIFY(!name->hasFocus());
        QVERIFY(!name->hasSelectedText());
        if (item == kSavePng) {
            // The very pixels that the button's JPEG was encoded from.
            QVERIFY(fromMenu.startsWith("\x89PNG\r\n\x1a\n"));
            COMPARE_IMAGES(QImage::fromData(fromMenu, "PNG").convertToFormat(QImage::Format_RGB32),
                           f->exportJpeg().bitmap());
        } else {
            QCOMPARE(fromMenu, readTestFile(path("button.jpg")));
        }
    }
};

VANTREL_TEST_MAIN(MenuPictureTest)
#include "tst_menu_picture.moc"
