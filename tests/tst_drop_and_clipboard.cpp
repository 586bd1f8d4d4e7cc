/*
 * Drives the whole form through window-level events and checks what dropped files, clipboard
 * contents and the panel's context menu do to it. Qt Test runs each _data function first, then
 * init, the test and cleanup for every row, so rows cannot use the temporary folder or the form.
 * Each run gets a fresh form in f and a fresh folder in dir; the clipboard is shared by the whole
 * process and is cleared in init. Input goes through dropFiles, rightClick or choose, and results
 * are read back from the form, the clipboard, written files and the prompts the fixture records.
 * Tests that load a portrait call settlePortrait before they look at the picture.
 */
#include "files/file_name.h"
#include "files/jpeg_codec.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/panel_menu_choice.h"
#include "support/png_files.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/parts/panel_menu.h"
#include "ui/transfer/transfer_data.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QMenuBar>
#include <QMimeData>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <jerror.h>

using namespace vantrel;

namespace {

// These labels are compared in full with the texts of the menu's actions, so a label changed in
// the program must change here too. The ellipsis is one character, not three dots.
const QString kLoadPortrait = QStringLiteral("Загрузить портрет…");
const QString kPastePortrait = QStringLiteral("Вставить портрет");
const QString kFitPortrait = QStringLiteral("Вписать портрет");
const QString kFillPortrait = QStringLiteral("Заполнить портрет");
const QString kTurnPortraitLeft = QStringLiteral("Повернуть портрет влево");
const QString kTurnPortraitRight = QStringLiteral("Повернуть портрет вправо");
const QString kFramePortrait = QStringLiteral("Кадрировать портрет…");
const QString kSavePanel = QStringLiteral("Сохранить панель…");
const QString kOpenPanel = QStringLiteral("Открыть панель…");
const QString kUndo = QStringLiteral("Отменить");
const QString kRedo = QStringLiteral("Повторить");
const QString kChooseItem = QStringLiteral("Выбрать предмет");
const QString kRemoveItem = QStringLiteral("Убрать предмет");
const QString kOwnPicture = QStringLiteral("Своя картинка");
const QString kPastePicture = QStringLiteral("Вставить картинку");

// A new QImage holds undefined pixels until fill runs. RGB32 has no transparency, which is why
// comparisons against such a picture convert the other side to RGB32 first.
QImage plainImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// JPEG is lossy, so the tests that load these bytes tell pictures apart by their size and not by
// comparing colours with the source.
QByteArray plainJpeg(QSize size, QColor colour)
{
    return encodeJpeg(plainImage(size, colour), {});
}

// Ten lines ended by CR LF, one for each of the ten edit fields read by fieldTexts. The values
// differ from the form's starting texts (the first field starts as "45-50"), so a project that was
// not loaded cannot pass for one that was.
const QByteArray kProjectFile("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
const QStringList kProjectFields{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

} // namespace

// Dropped files, the panel's context menu and the clipboard.
class DropAndClipboardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> f;
    // Made anew in init. Assigning the new folder destroys the previous object, which removes the
    // previous folder with its files.
    std::unique_ptr<QTemporaryDir> dir;

    // Only gives the name inside the folder; nothing is created, so it also serves for files that
    // are meant to be missing.
    QString path(const QString &name) const { return dir->filePath(name); }
    QList<QUrl> fileUrls(const QStringList &names) const
    {
        QList<QUrl> urls;
        for (const QString &name : names)
            urls << QUrl::fromLocalFile(path(name));
        return urls;
    }
    // Field n lands at index n - 1, so fieldTexts()[0] is the text of Edit1.
    QStringList fieldTexts() const
    {
        QStringList texts;
        for (int n = 1; n <= 10; ++n)
            texts << f->edit(n)->text();
        return texts;
    }
    QImage portrait() const { return f->image("Image108")->picture().image(); }

    // A point of the window: inside an element (its centre unless given),
    // or of the client area when the place is "client".
    QPoint windowPoint(const QString &place, QPoint inside = {}) const
    {
        // The element is looked up by its object name at run time. A mistyped name in a data row
        // would give a null pointer, so the run is aborted with the name instead of crashing
        // without a hint.
        QWidget *widget =
            place == QLatin1String("client") ? f->form.clientArea() : f->form.findChild<QWidget *>(place);
        if (!widget)
            qFatal("no element %s", qPrintable(place));
        // A null point means the centre, and QPoint(0, 0) is null too, so an element's top left
        // corner cannot be asked for; use a point such as (1, 1) instead. The result is in the
        // coordinates of the form, which is what its window handle expects.
        return widget->mapTo(&f->form, inside.isNull() ? widget->rect().center() : inside);
    }

    // Drags the data over a point of the window as the platform does: enter
    // and move, then the drop when the move was accepted, else a leave.
    // Returns whether the move was accepted; a drop's work is done after.
    bool dragAndDrop(QPoint point, const QMimeData &data)
    {
        // The events go to the window and not to a widget, so that Qt itself finds the widget
        // under the point and passes the event on to parents that may take it. Sending them to a
        // widget would skip the routing these tests are about.
        QWindow *window = f->form.windowHandle();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(point, offered, &data, Qt::LeftButton, {});
        // Each event object starts with its own accepted state. Carrying the answer to the enter
        // over to the move lets a widget that decides only on entering keep its answer, while one
        // that decides on every move can still change it.
        if (enter.isAccepted())
            move.acceptProposedAction();
        QCoreApplication::sendEvent(window, &move);
        // A refused drag ends with a leave, so that the widgets are not left in the middle of a
        // drag when the next one begins.
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(window, &leave);
            return false;
        }
        QDropEvent drop(point, offered, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &drop);
        // Runs work that the drop has queued, while the data, which the events only point to, is
        // still alive in the caller.
        QCoreApplication::processEvents();
        // Copy, move and link were all offered, so the result also depends on the form having
        // picked copy. After a move the source is expected to delete its original, which would
        // cost the user the dropped file.
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }
    // Files as file managers offer them: their addresses, and as text.
    bool dropFiles(QPoint point, const QList<QUrl> &urls)
    {
        // Lives on the stack, which is enough because dragAndDrop finishes the whole drag before
        // it returns. Clipboard data in the other tests is made with new, since the clipboard
        // takes ownership of it.
        QMimeData data;
        data.setUrls(urls);
        QStringList text;
        for (const QUrl &url : urls)
            text << url.toString();
        data.setText(text.join(u'\n'));
        return dragAndDrop(point, data);
    }

    // Clicking on the window handle sends the press through Qt's normal delivery, which picks the
    // widget under the point and raises the context menu request. The menu is left open; the
    // caller closes it.
    void rightClick(QPoint point) { QTest::mouseClick(f->form.windowHandle(), Qt::RightButton, {}, point); }
    // Null both when no popup is open and when the open popup is of another kind, such as the text
    // menu of an edit field.
    PanelMenu *openPanelMenu() const { return qobject_cast<PanelMenu *>(QApplication::activePopupWidget()); }
    static QStringList shownItems(const QMenu *menu)
    {
        QStringList items;
        // Hidden actions are skipped, so the list is what a user sees. Disabled actions stay in
        // it, and a separator adds an empty string.
        for (const QAction *action : menu->actions()) {
            if (action->isVisible())
                items << action->text();
        }
        return items;
    }
    // Right-clicks there and chooses the item with the keyboard, as a user
    // would; returns what went wrong.
    [[nodiscard]] QString choose(QPoint point, const QString &item)
    {
        // Opens the menu itself, so a menu that is already open must be closed first. An empty
        // string means success, which is why callers compare the result with QString() and get the
        // reason printed when it differs.
        return chooseInPanelMenu(f->form.windowHandle(), point, item);
    }
    void setSections(bool minimap, bool abilities)
    {
        f->el<QCheckBox>("CheckBox1")->setChecked(minimap);
        f->el<QCheckBox>("CheckBox2")->setChecked(abilities);
    }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // The clipboard outlives the form, so contents left by an earlier test would otherwise
        // decide whether the paste items are enabled in this one.
        QGuiApplication::clipboard()->clear();
        f = std::make_unique<FormFixture>();
        QVERIFY(f->show());
    }
    void cleanup()
    {
        // A failed check returns from the test at once and may leave a menu open. Popups are
        // closed while the form still exists, and only then is the form destroyed.
        closePopups();
        f.reset();
    }

    void dropOnThePortrait_data()
    {
        QTest::addColumn<QString>("name");
        // Null and empty differ here: a null array leaves the file out of the folder, while an
        // empty one would still write a file of no bytes.
        QTest::addColumn<QByteArray>("bytes"); // nothing written when null
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("picture")           << "лицо.jpg"    << plainJpeg({40, 30}, Qt::red) << QString();
        // The file's full name is not known while rows are built, because its folder is made later
        // in init. The row therefore keeps %1, and the test fills in the path.
        QTest::newRow("missing file")      << "missing.jpg" << QByteArray()                 << "Cannot open file %1.";
        // clang-format on
    }

    // Loaded exactly as a name confirmed in the portrait's dialog.
    void dropOnThePortrait()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        if (!bytes.isNull())
            QVERIFY(writeTestFile(path(name), bytes));
        // Taken before the drop, so that a failed load can be shown to have left the portrait
        // exactly as it was.
        const QImage before = portrait();

        // The drop is accepted even for the missing file: that a file cannot be opened is reported
        // by an error message afterwards, not by refusing the drag.
        QVERIFY(dropFiles(windowPoint("Image108"), fileUrls({name})));
        QVERIFY(f->settlePortrait());
        if (error.isEmpty()) {
            QCOMPARE(f->prompts.errors, QStringList());
            QCOMPARE(portrait().size(), QSize(40, 30));
            // The picture is centred in the 64 x 64 box without scaling: (64 - 40) / 2 = 12 from
            // the left and (64 - 30) / 2 = 17 from the top.
            QCOMPARE(f->image("Image108")->drawnRect(), QRect(12, 17, 40, 30));
        } else {
            // The path is filled in only where the message has a place for it, as QString::arg
            // prints a warning when there is none.
            QCOMPARE(f->prompts.errors,
                     QStringList{error.contains(QLatin1String("%1")) ? error.arg(path(name)) : error});
            COMPARE_IMAGES(portrait(), before);
        }
        QVERIFY(f->prompts.dialogs.isEmpty());
    }

    void refusedDrops_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QList<QUrl>>("urls");

        // These files are never written. A missing picture alone on the portrait is accepted, as
        // dropOnThePortrait shows, so what decides here is the place, the number of addresses or
        // the host.
        const QUrl picture = QUrl::fromLocalFile(QStringLiteral("/tmp/face.jpg"));
        const QUrl otherPicture = QUrl::fromLocalFile(QStringLiteral("/tmp/other.jpg"));
        const QUrl project = QUrl::fromLocalFile(QStringLiteral("/tmp/hero.Vantrel"));
        const QUrl webPicture(QStringLiteral("https://example.org/face.jpg"));
        // clang-format off
        QTest::newRow("picture on the centre section")           << "Image1"    << QList<QUrl>{picture};
        QTest::newRow("picture on an edit field")                << "Edit1"     << QList<QUrl>{picture};
        QTest::newRow("picture on the faction box")              << "ComboBox1" << QList<QUrl>{picture};
        QTest::newRow("picture on the menu bar")                 << "MainMenu1" << QList<QUrl>{picture};
        QTest::newRow("two pictures on the portrait")            << "Image108"  << QList<QUrl>{picture, otherPicture};
        // A project alone may be dropped on the portrait, and so may a picture alone; it is the
        // pair that is refused.
        QTest::newRow("a project and a picture on the portrait") << "Image108"  << QList<QUrl>{picture, project};
        QTest::newRow("a web address on the portrait")           << "Image108"  << QList<QUrl>{webPicture};
        QTest::newRow("a picture on another host")               << "Image108"  << QList<QUrl>{QUrl(QStringLiteral("file://server/tmp/face.jpg"))};
        // clang-format on
    }

    // The pointer shows that nothing can be dropped, and nothing changes.
    void refusedDrops()
    {
        QFETCH(QString, place);
        QFETCH(QList<QUrl>, urls);
        const QImage before = portrait();
        QVERIFY(!dropFiles(windowPoint(place), urls));
        COMPARE_IMAGES(portrait(), before);
        // Edit1 and ComboBox1 are among the places dropped on, and both can take text of their own
        // accord. Their starting values show that the address, which is also offered as text, was
        // not inserted.
        QCOMPARE(fieldTexts()[0], QStringLiteral("45-50"));
        QCOMPARE(f->el<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Ночные эльфы"));
        QVERIFY(f->prompts.errors.isEmpty());
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("place");
        // clang-format off
        QTest::newRow("picture of another extension")     << "face.gif"     << false << "Image108";
        // The extension check must not depend on letter case in either direction: capitals do not
        // make an unknown extension acceptable, just as "HERO.VANTREL" is still taken as a project
        // in projectDropAnywhere.
        QTest::newRow("picture named in capitals")        << "FACE.GIF"     << false << "Image108";
        QTest::newRow("file with no extension")           << "face"         << false << "Image108";
        QTest::newRow("folder")                           << "faces"        << true  << "Image108";
        // The last three rows have names that would be accepted for a file, so only a look at the
        // disk can tell that they are folders.
        QTest::newRow("folder named like a picture")      << "face.jpg"     << true  << "Image108";
        QTest::newRow("folder named like a project")      << "hero.Vantrel" << true  << "Image1";
        QTest::newRow("folder named like a project, portrait") << "hero.Vantrel" << true << "Image108";
        // clang-format on
    }

    // What a drop could only turn into an error box is refused while dragged.
    void refusedFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QString, place);
        if (folder)
            QVERIFY(QDir(dir->path()).mkpath(name));
        else
            QVERIFY(writeTestFile(path(name), pngOf(plainImage({20, 20}, Qt::red))));
        const QImage before = portrait();
        QVERIFY(!dropFiles(windowPoint(place), fileUrls({name})));
        QVERIFY(f->settlePortrait());
        COMPARE_IMAGES(portrait(), before);
        QCOMPARE(fieldTexts()[0], QStringLiteral("45-50"));
        QVERIFY(f->prompts.errors.isEmpty());
    }

    // file://tmp/x/face.jpg names face.jpg in /x on the host "tmp", not the
    // local /tmp/x/face.jpg: neither dropped nor pasted.
    void fileOnAnotherHostIsRefused()
    {
        QVERIFY(writeTestFile(path("face.jpg"), plainJpeg({40, 30}, Qt::red)));
        QVERIFY(path("face.jpg").startsWith(u'/'));
        const QUrl elsewhere(QStringLiteral("file:/") + path("face.jpg"));
        QVERIFY(!elsewhere.host().isEmpty());
        const QImage before = portrait();

        QVERIFY(!dropFiles(windowPoint("Image108"), {elsewhere}));
        // The clipboard becomes the owner of this object, so it is neither deleted here nor placed
        // on the stack.
        auto *data = new QMimeData;
        data->setUrls({elsewhere});
        QGuiApplication::clipboard()->setMimeData(data);
        rightClick(windowPoint("Image108"));
        QVERIFY(openPanelMenu());
        // The menu is asked for again on each line instead of being kept, since it belongs to the
        // form and is only known to be open at this moment.
        QVERIFY(!openPanelMenu()->pastePortrait->isEnabled());
        closePopups();
        QVERIFY(f->settlePortrait());
        COMPARE_IMAGES(portrait(), before);
        QVERIFY(f->prompts.errors.isEmpty());
    }

    void localFileNamesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QByteArray>("name"); // null: no local file
        // clang-format off
        QTest::newRow("plain")              << QByteArray("file:///tmp/hero.Vantrel")     << QByteArray("/tmp/hero.Vantrel");
        // The percent sign is itself escaped as %25. Decoding once gives "a b%c.jpg"; decoding
        // twice would damage the name.
        QTest::newRow("space and percent")  << QByteArray("file:///tmp/a%20b%25c.jpg")    << QByteArray("/tmp/a b%c.jpg");
        QTest::newRow("UTF-8")              << QByteArray("file:///tmp/%D0%BB.png")       << QByteArray("/tmp/\xD0\xBB.png");
        // The byte E9 on its own is not valid UTF-8, so an ordinary conversion to text would
        // replace it and the name would no longer lead to the file. In these literals a \x escape
        // must not be followed by a hex digit, which would be read as part of it.
        QTest::newRow("Latin-1 byte")       << QByteArray("file:///tmp/caf%E9.Vantrel")   << QByteArray("/tmp/caf\xE9.Vantrel");
        QTest::newRow("lone continuation")  << QByteArray("file:///tmp/%80%FF.jpg")       << QByteArray("/tmp/\x80\xFF.jpg");
        QTest::newRow("another host")       << QByteArray("file://server/share/a.jpg")    << QByteArray();
        QTest::newRow("localhost")          << QByteArray("file://localhost/tmp/caf%E9.jpg") << QByteArray("/tmp/caf\xE9.jpg");
        // Host names are compared without regard to case, so capitals still mean this machine.
        QTest::newRow("LOCALHOST")          << QByteArray("file://LOCALHOST/tmp/a.jpg")   << QByteArray("/tmp/a.jpg");
        // Some programs write the machine's own name into the address. It is asked for at run
        // time, so the row holds on whatever machine the tests run.
        QTest::newRow("this machine")       << "file://" + QSysInfo::machineHostName().toUtf8() + "/tmp/a.jpg" << QByteArray("/tmp/a.jpg");
        QTest::newRow("web address")        << QByteArray("https://example.org/a.jpg")    << QByteArray();
        // clang-format on
    }

    // A file manager's address names the file by its bytes, in any encoding.
    void localFileNamesKeepTheirBytes()
    {
        QFETCH(QByteArray, url);
        QFETCH(QByteArray, name);
        // Built from the encoded bytes, because a QUrl made from a QString would first need the
        // address as text.
        const std::optional<QString> file = localFileName(QUrl::fromEncoded(url));
        QCOMPARE(file.has_value(), !name.isNull());
        // The name is turned back into bytes before comparing. The QString form of a name that is
        // not UTF-8 is an internal matter; what counts is that the same bytes come out for the
        // file system.
        if (file)
            QCOMPARE(encodeFileName(*file), name);
    }

    void pngDroppedOrPasted_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        QImage picture(30, 20, QImage::Format_ARGB32);
        picture.fill(qRgba(40, 160, 220, 255));
        // One fully transparent pixel in an opaque picture: if the transparency were lost on the
        // way, the comparison in the test would differ at (4, 4).
        picture.setPixel(4, 4, qRgba(0, 0, 0, 0));
        const QByteArray png = pngOf(picture);
        // The two spoiled files fail in different ways: one ends shortly after the image data
        // begins, the other keeps its full length but has one byte of that data changed. Both must
        // be refused as a whole, not shown in part.
        const QByteArray cut = png.left(pngChunkOffset(png, "IDAT") + 20);
        const QByteArray damaged = withPngDataByteChanged(png, "IDAT", 12, true);
        const QString invalid = QStringLiteral("PNG image is not valid");
        // clang-format off
        QTest::newRow("dropped")               << false << png     << QString();
        QTest::newRow("pasted")                << true  << png     << QString();
        QTest::newRow("dropped, cut short")    << false << cut     << invalid;
        QTest::newRow("pasted, cut short")     << true  << cut     << invalid;
        QTest::newRow("dropped, data damaged") << false << damaged << invalid;
        QTest::newRow("pasted, data damaged")  << true  << damaged << invalid;
        // clang-format on
    }

    // A PNG file dropped on the portrait or pasted as a file is shown as it
    // is, transparency kept; a damaged one is refused and nothing changes.
    void pngDroppedOrPasted()
    {
        QFETCH(bool, paste);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QVERIFY(writeTestFile(path("лицо.png"), bytes));
        const QImage before = portrait();
        if (paste) {
            auto *data = new QMimeData;
            data->setUrls(fileUrls({"лицо.png"}));
            QGuiApplication::clipboard()->setMimeData(data);
            // The item can be chosen for the spoiled files as well, since the contents are judged
            // only when the paste is carried out.
            QCOMPARE(choose(windowPoint("Image108"), kPastePortrait), QString());
        } else {
            QVERIFY(dropFiles(windowPoint("Image108"), fileUrls({"лицо.png"})));
        }
        QVERIFY(f->settlePortrait());
        if (error.isEmpty()) {
            QCOMPARE(f->prompts.errors, QStringList());
            // Both sides are brought to ARGB32, so that pixels including their alpha are compared
            // and not the format each decoder happened to choose.
            COMPARE_IMAGES(portrait().convertToFormat(QImage::Format_ARGB32),
                           QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32));
            // Centred in the 64 x 64 box: (64 - 30) / 2 = 17 and (64 - 20) / 2 = 22.
            QCOMPARE(f->image("Image108")->drawnRect(), QRect(17, 22, 30, 20));
        } else {
            QCOMPARE(f->prompts.errors, QStringList{error + u'.'});
            COMPARE_IMAGES(portrait(), before);
        }
    }

    void projectDropAnywhere_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("on the portrait")      << "Image108"  << "hero.Vantrel";
        QTest::newRow("on a section picture") << "Image3"    << "hero.Vantrel";
        QTest::newRow("on an edit field")     << "Edit10"    << "hero.Vantrel";
        QTest::newRow("on the faction box")   << "ComboBox1" << "hero.Vantrel";
        QTest::newRow("on the menu bar")      << "MainMenu1" << "hero.Vantrel";
        // The name in capitals shows that the project extension is recognised in any letter case.
        QTest::newRow("on the bare window")   << "client"    << "HERO.VANTREL";
        // clang-format on
    }

    // As "Загрузить" with that name confirmed.
    void projectDropAnywhere()
    {
        QFETCH(QString, place);
        QFETCH(QString, name);
        QVERIFY(writeTestFile(path(name), kProjectFile));
        // The client area gets a fixed point of its own, so this row does not depend on which
        // element lies at its centre.
        QVERIFY(dropFiles(windowPoint(place, place == QLatin1String("client") ? QPoint(100, 100) : QPoint()),
                          fileUrls({name})));
        QCOMPARE(fieldTexts(), kProjectFields);
        QVERIFY(f->prompts.errors.isEmpty());
        // The load command's dialog offers the dropped name next.
        f->form.findChild<QAction *>(QStringLiteral("N4"))->trigger();
        // This check also guards the next line: when it fails the test returns, and dialogs[0] is
        // not read from an empty list.
        QCOMPARE(f->prompts.dialogs.size(), 1);
        QCOMPARE(f->prompts.dialogs[0].fileName, path(name));
    }

    void projectDropOfAMissingFileIsReported()
    {
        // Accepted while dragged although the file does not exist, as with a missing picture on
        // the portrait; the error appears after the drop and the fields keep their texts.
        QVERIFY(dropFiles(windowPoint("Image1"), fileUrls({"missing.Vantrel"})));
        QCOMPARE(f->prompts.errors,
                 QStringList{QStringLiteral("Cannot open file %1.").arg(path("missing.Vantrel"))});
        QCOMPARE(fieldTexts()[0], QStringLiteral("45-50"));
    }

    void textDragsIntoEditFieldsAreUnchanged()
    {
        QMimeData text;
        text.setText(QStringLiteral("+15"));
        QVERIFY(dragAndDrop(windowPoint("Edit11"), text));
        // The text is inserted where it is dropped, among what the field already holds, so the
        // check is for containing it and not for being equal to it.
        QVERIFY2(f->edit(11)->text().contains(QLatin1String("+15")), qPrintable(f->edit(11)->text()));
        // Plain text is not a file, so the portrait refuses what the edit field takes.
        QVERIFY(!dragAndDrop(windowPoint("Image108"), text));
    }

    void menuItemsByPlace_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QPoint>("inside"); // the element's centre when null
        QTest::addColumn<bool>("minimap");
        QTest::addColumn<QStringList>("items"); // empty: no panel menu

        // A separator shows as an empty item.
        const QStringList panel{kCopy,       kSave,       kSavePng,    kTwiceSize,    "",
                                kChooseItem, kRemoveItem, kOwnPicture, kPastePicture, "",
                                kSavePanel,  kOpenPanel,  "",          kUndo,         kRedo};
        // The portrait's menu is the panel's with seven more items between kTwiceSize and the
        // first separator. The order is part of what is checked.
        const QStringList portrait{kCopy,
                                   kSave,
                                   kSavePng,
                                   kTwiceSize,
                                   kLoadPortrait,
                                   kPastePortrait,
                                   kFitPortrait,
                                   kFillPortrait,
                                   kFramePortrait,
                                   kTurnPortraitLeft,
                                   kTurnPortraitRight,
                                   "",
                                   kChooseItem,
                                   kRemoveItem,
                                   kOwnPicture,
                                   kPastePicture,
                                   "",
                                   kSavePanel,
                                   kOpenPanel,
                                   "",
                                   kUndo,
                                   kRedo};
        const QStringList none;
        // clang-format off
        QTest::newRow("centre section")                          << "Image1"    << QPoint(150, 20)  << true  << panel;
        QTest::newRow("minimap section")                         << "Image2"    << QPoint()         << true  << panel;
        QTest::newRow("abilities section")                       << "Image3"    << QPoint()         << true  << panel;
        QTest::newRow("item slot")                               << "Image9"    << QPoint()         << true  << panel;
        QTest::newRow("attribute icon")                          << "Image39"   << QPoint()         << true  << panel;
        QTest::newRow("credit on the panel")                     << "Label2"    << QPoint()         << true  << panel;
        QTest::newRow("bare window above the centre section")    << "client"    << QPoint(400, 180) << true  << panel;
        // A pair with the hidden minimap row below, both with the minimap off: x = 212 still
        // counts as the panel while x = 100 no longer does, so the menu follows the panel as it is
        // currently laid out.
        QTest::newRow("bare columns left of the centre section") << "client"    << QPoint(212, 300) << false << panel;
        QTest::newRow("portrait")                                << "Image108"  << QPoint()         << true  << portrait;
        QTest::newRow("where the hidden minimap was")            << "client"    << QPoint(100, 300) << false << none;
        QTest::newRow("credit in the control column")            << "Label1"    << QPoint()         << true  << none;
        QTest::newRow("bare upper area")                         << "client"    << QPoint(400, 100) << true  << none;
        QTest::newRow("section switch")                          << "CheckBox1" << QPoint()         << true  << none;
        // clang-format on
    }

    void menuItemsByPlace()
    {
        QFETCH(QString, place);
        QFETCH(QPoint, inside);
        QFETCH(bool, minimap);
        QFETCH(QStringList, items);
        // The sections are switched before windowPoint is worked out, because hiding one may
        // change where elements lie.
        setSections(minimap, true);
        rightClick(windowPoint(place, inside));
        if (items.isEmpty()) {
            QVERIFY(!openPanelMenu());
            return;
        }
        QVERIFY(openPanelMenu());
        // Compares texts and their order only. Whether the items are enabled is checked by the
        // paste and fit tests.
        QCOMPARE(shownItems(openPanelMenu()), items);
    }

    void editFieldsKeepTheirTextMenu()
    {
        rightClick(windowPoint("Edit7"));
        // Some popup must be open and it must not be the panel's; the second check alone would
        // also pass if no menu had appeared.
        QVERIFY(QApplication::activePopupWidget());
        QVERIFY(!openPanelMenu());
    }

    void rightClicksRunNoLeftClickHandler()
    {
        // Left clicks and a mouse move first bring about a state in which a wrongly run handler
        // would show: the slot Image5 holds the picture of Image23, its remove button is visible
        // and the picker is open. Without this the checks below would pass whatever the right
        // clicks did.
        QTest::mouseClick(f->el("Image5"), Qt::LeftButton);
        QTest::mouseClick(f->el("Image23"), Qt::LeftButton);
        QTest::mouseMove(f->form.windowHandle(), windowPoint("Image5", {3, 3}));
        QVERIFY(!f->el("Image11")->isHidden());

        const auto rightClickOn = [this](const char *name) {
            rightClick(windowPoint(name));
            // An open popup would take the next click for itself, so it is closed before another
            // element is tried.
            closePopups();
        };
        rightClickOn("Image11"); // the remove button
        QVERIFY(!f->image("Image5")->picture().isNull());
        QVERIFY(!f->el("Image11")->isHidden());
        rightClickOn("Image31"); // an icon of the open picker
        rightClickOn("Image28"); // the picker's close button
        // Had the right click on Image31 chosen that icon, the slot would now show another picture
        // than Image23.
        COMPARE_IMAGES(f->image("Image5")->picture().image(), f->image("Image23")->picture().image());
        QVERIFY(!f->el("Panel1")->isHidden());

        // The picker is closed with a real left click, so that it would be seen if the right click
        // on Image10 opened it again or made that slot the active one.
        QTest::mouseClick(f->el("Image28"), Qt::LeftButton);
        rightClickOn("Image10"); // another slot
        QVERIFY(f->el("Panel1")->isHidden());
        QCOMPARE(f->activeSlot(), 1);
        rightClickOn("Image108");
        QVERIFY(f->prompts.dialogs.isEmpty());
        QVERIFY(f->prompts.errors.isEmpty());
    }

    void copyPutsTheExportOnTheClipboard_data()
    {
        QTest::addColumn<bool>("minimap");
        QTest::addColumn<bool>("abilities");
        QTest::addColumn<QSize>("size");
        // The size follows from the sections shown, so a wrong size points to the wrong sections
        // having been exported.
        QTest::newRow("both sections") << true << true << QSize(800, 170);
        QTest::newRow("centre section only") << false << false << QSize(404, 159);
    }

    void copyPutsTheExportOnTheClipboard()
    {
        QFETCH(bool, minimap);
        QFETCH(bool, abilities);
        QFETCH(QSize, size);
        setSections(minimap, abilities);
        QCOMPARE(choose(windowPoint("Image1", {150, 20}), kCopy), QString());
        QVERIFY(f->prompts.errors.isEmpty());

        // Captured after the copy but with nothing changed in between, so it must equal what was
        // put on the clipboard.
        const QImage capture = f->captureBitmap();
        QCOMPARE(capture.size(), size);
        const QClipboard *clipboard = QGuiApplication::clipboard();
        COMPARE_IMAGES(clipboard->image(), capture);
        // This object belongs to the clipboard and is valid only until its contents change, so it
        // is read completely before anything else is copied.
        const QMimeData *data = clipboard->mimeData();
        // PNG, lossless, is offered before the JPEG stream.
        const qsizetype png = data->formats().indexOf(QStringLiteral("image/png"));
        // indexOf gives -1 for a type that is not offered. The first half catches a missing PNG; a
        // missing JPEG fails the second half, because no index is below -1.
        QVERIFY(png >= 0 && png < data->formats().indexOf(QStringLiteral("image/jpeg")));
        COMPARE_IMAGES(QImage::fromData(data->data(QStringLiteral("image/png")), "PNG")
                           .convertToFormat(capture.format()),
                       capture);
        const QByteArray jpeg = data->data(QStringLiteral("image/jpeg"));
        // Compared byte for byte, which shows that the stream was passed on as it is and not
        // decoded and encoded again, which would lose quality.
        QCOMPARE(jpeg, f->exportJpeg().stream());
        QCOMPARE(data->data(QStringLiteral("image/jpg")), jpeg);
        // Each type is bytes of its own, never image data, which Qt's Wayland
        // clipboard would encode anew for every image type, JPEG too.
        QVERIFY(!data->hasImage());
        QVERIFY(data->formats().contains(QStringLiteral("image/bmp")));
        COMPARE_IMAGES(QImage::fromData(data->data(QStringLiteral("image/bmp")), "BMP")
                           .convertToFormat(capture.format()),
                       capture);

        // The export of the same state writes the same bytes.
        f->prompts.answers = {path("panel.jpg")};
        QTest::mouseClick(f->el("Button1"), Qt::LeftButton);
        QCOMPARE(readTestFile(path("panel.jpg")), jpeg);
    }

    void saveAndPortraitDialogItems()
    {
        QVERIFY(writeTestFile(path("face.jpg"), plainJpeg({20, 20}, Qt::green)));
        // The answers are used in the order the dialogs open: the save first, then the portrait.
        // Swapping the two choices below would need the list swapped as well.
        f->prompts.answers = {path("panel.jpg"), path("face.jpg")};
        QCOMPARE(choose(windowPoint("Image2"), kSave), QString());
        QCOMPARE(choose(windowPoint("Image108"), kLoadPortrait), QString());
        QVERIFY(f->settlePortrait());

        QCOMPARE(f->prompts.dialogs.size(), 2);
        QCOMPARE(f->prompts.dialogs[0].mode, FileDialogRequest::Mode::Save);
        QCOMPARE(f->prompts.dialogs[0].filter, QStringLiteral("JPEG Image File (*.jpg)|*.jpg"));
        QCOMPARE(readTestFile(path("panel.jpg")), f->exportJpeg().stream());
        QCOMPARE(f->captureBitmap().size(), QSize(800, 170));
        QCOMPARE(f->prompts.dialogs[1].mode, FileDialogRequest::Mode::Open);
        QCOMPARE(portrait().size(), QSize(20, 20));
        QVERIFY(f->prompts.errors.isEmpty());
    }

    void pastePortrait_data()
    {
        QTest::addColumn<QStringList>("files"); // written when they end in .jpg, unless "missing"
        QTest::addColumn<QString>("type");      // of the picture offered as bytes, if any
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("error");      // %1 stands for the first file
        QTest::addColumn<QSize>("portraitSize"); // the default portrait's when not replaced

        const QImage image = plainImage({50, 70}, Qt::blue);
        // Encodes the same picture in the named format, so that a row's outcome depends on the
        // offered type and bytes and not on the picture.
        const auto as = [&image](const char *format) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, format);
            return bytes;
        };
        const QByteArray png = as("PNG");
        const QString no;
        const QByteArray none;
        // Built from libjpeg's own constant, so the expected text follows the header the program
        // is built with instead of a number copied here.
        const QString notJpeg = QStringLiteral("JPEG error #%1.").arg(JERR_NO_SOI);
        // clang-format off
        QTest::newRow("PNG")                                 << QStringList()                        << "image/png"                << png        << no         << true  << no                     << QSize(50, 70);
        QTest::newRow("bitmap")                              << QStringList()                        << "image/bmp"                << as("BMP")  << no         << true  << no                     << QSize(50, 70);
        QTest::newRow("bitmap, another name")                << QStringList()                        << "image/x-MS-bmp"           << as("BMP")  << no         << true  << no                     << QSize(50, 70);
        QTest::newRow("icon")                                << QStringList()                        << "image/vnd.microsoft.icon" << as("ICO")  << no         << true  << no                     << QSize(50, 70);
        QTest::newRow("JPEG")                                << QStringList()                        << "image/jpeg"               << as("JPEG") << no         << true  << no                     << QSize(50, 70);
        // The decoder is chosen by the offered type, not by looking at the bytes. In this row and
        // the next the item is enabled, the paste ends in an error and the 64 x 64 default
        // portrait stays.
        QTest::newRow("PNG bytes offered as JPEG")           << QStringList()                        << "image/jpeg"               << png        << no         << true  << notJpeg                << QSize(64, 64);
        QTest::newRow("JPEG bytes offered as PNG")           << QStringList()                        << "image/png"                << as("JPEG") << no         << true  << "PNG image is not valid." << QSize(64, 64);
        QTest::newRow("type the program does not read")      << QStringList()                        << "image/ppm"                << as("PPM")  << no         << false << no                     << QSize(64, 64);
        QTest::newRow("picture file")                        << QStringList{"face.jpg"}              << no                         << none       << no         << true  << no                     << QSize(30, 20);
        // The two sources differ in size, so the result tells which was used: 30 x 20 means the
        // file won over the image offered as bytes.
        QTest::newRow("picture file before an image")        << QStringList{"face.jpg"}              << "image/png"                << png        << no         << true  << no                     << QSize(30, 20);
        // A file that cannot be a portrait does not get in the way of the image offered with it.
        QTest::newRow("image beside a file of another kind") << QStringList{"face.gif"}              << "image/png"                << png        << no         << true  << no                     << QSize(50, 70);
        QTest::newRow("missing picture file")                << QStringList{"missing.jpg"}           << no                         << none       << no         << true  << "Cannot open file %1." << QSize(64, 64);
        QTest::newRow("file of another kind")                << QStringList{"face.gif"}              << no                         << none       << no         << false << no                     << QSize(64, 64);
        QTest::newRow("two picture files")                   << QStringList{"face.jpg", "other.jpg"} << no                         << none       << no         << false << no                     << QSize(64, 64);
        // A file name given as plain text is not treated as a file.
        QTest::newRow("text")                                << QStringList()                        << no                         << none       << "face.jpg" << false << no                     << QSize(64, 64);
        QTest::newRow("nothing")                             << QStringList()                        << no                         << none       << no         << false << no                     << QSize(64, 64);
        // clang-format on
    }

    void pastePortrait()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(QString, error);
        QFETCH(QSize, portraitSize);
        auto *data = new QMimeData;
        for (const QString &name : files) {
            // The file is left out for names that begin with "missing" and for other extensions.
            // The face.gif rows can do without it, since the extension already rules it out.
            if (name.endsWith(QLatin1String(".jpg")) && !name.startsWith(QLatin1String("missing")))
                QVERIFY(writeTestFile(path(name), plainJpeg({30, 20}, Qt::yellow)));
        }
        if (!files.isEmpty())
            data->setUrls(fileUrls(files));
        if (!type.isEmpty())
            data->setData(type, bytes);
        if (!text.isEmpty())
            data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);

        rightClick(windowPoint("Image108"));
        QVERIFY(openPanelMenu());
        // This part also runs for the rows in which nothing can be pasted. The menu is closed
        // again because choose opens one for itself.
        QCOMPARE(openPanelMenu()->pastePortrait->isEnabled(), enabled);
        closePopups();
        if (enabled)
            QCOMPARE(choose(windowPoint("Image108"), kPastePortrait), QString());
        QVERIFY(f->settlePortrait());

        // Only the missing file row carries %1. value(0) gives an empty string for an empty list,
        // where operator[] would be out of range.
        if (error.contains(QLatin1String("%1")))
            error = error.arg(path(files.value(0)));
        QCOMPARE(f->prompts.errors, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(f->image("Image108")->picture().size(), portraitSize);
        // Drawn by the portrait's rule: centred, not scaled; a lossless
        // picture pixel for pixel.
        if (portraitSize == QSize(50, 70) && type != QLatin1String("image/jpeg"))
            COMPARE_IMAGES(portrait().convertToFormat(QImage::Format_RGB32), plainImage({50, 70}, Qt::blue));
        // A 50 x 70 picture starts at ((64 - 50) / 2, (64 - 70) / 2) = (7, -3), so it reaches
        // three rows past the box above and below. The differences in the rows are even; for an
        // odd overhang, integer division would round towards zero.
        QCOMPARE(f->image("Image108")->drawnRect().topLeft(),
                 QPoint((64 - portraitSize.width()) / 2, (64 - portraitSize.height()) / 2));
    }

    // A picture offered in several types is read from the first of PNG,
    // bitmap, icon and JPEG, whatever the order the owner lists them in:
    // the panel's own copy pastes as its lossless PNG.
    void pasteTakesTheTypesInOrder()
    {
        auto *data = new QMimeData;
        // Listed in the reverse of the order of preference and with different sizes, so a result
        // of 30 x 40 can only come from the PNG. The bitmap entry has no bytes and must not
        // disturb the choice.
        data->setData(QStringLiteral("image/jpeg"), plainJpeg({20, 10}, Qt::red));
        data->setData(QStringLiteral("image/bmp"), QByteArray());
        data->setData(QStringLiteral("image/png"), pngOf(plainImage({30, 40}, Qt::green)));
        QGuiApplication::clipboard()->setMimeData(data);
        QCOMPARE(choose(windowPoint("Image108"), kPastePortrait), QString());
        QVERIFY(f->settlePortrait());
        QCOMPARE(portrait().size(), QSize(30, 40));

        // With both sections off the copied panel is 404 x 159, far larger than the portrait's
        // box. The picture still has to be held in full and match pixel for pixel, which the JPEG
        // offered beside the PNG would not.
        setSections(false, false);
        QCOMPARE(choose(windowPoint("Image1", {150, 20}), kCopy), QString());
        QCOMPARE(choose(windowPoint("Image108"), kPastePortrait), QString());
        QVERIFY(f->settlePortrait());
        QVERIFY(f->prompts.errors.isEmpty());
        COMPARE_IMAGES(portrait().convertToFormat(QImage::Format_RGB32),
                       f->captureBitmap().convertToFormat(QImage::Format_RGB32));
    }

    // Fit and fill from the menu over the portrait: greyed for a picture of
    // at most 64 x 64; else the picture brought to the box is what the panel's
    // picture shows, centred in the box, pixel for pixel.
    void fitAndFillPortrait_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QSize>("reduced"); // empty: the items are greyed
        // clang-format off
        QTest::newRow("exactly 64 x 64") << QSize(64, 64)   << kFitPortrait  << QSize();
        QTest::newRow("smaller")         << QSize(40, 30)   << kFillPortrait << QSize();
        // Fit takes the smaller of the two ratios: 64 / 640 = 0.1 gives 64 x 32. Fill, in the next
        // row, takes the larger, 64 / 320 = 0.2, which gives 128 x 64, of which 64 x 64 is kept.
        QTest::newRow("wide, fit")       << QSize(640, 320) << kFitPortrait  << QSize(64, 32);
        QTest::newRow("wide, fill")      << QSize(640, 320) << kFillPortrait << QSize(64, 64);
        QTest::newRow("tall, fit")       << QSize(100, 400) << kFitPortrait  << QSize(16, 64);
        // clang-format on
    }

    void fitAndFillPortrait()
    {
        QFETCH(QSize, size);
        QFETCH(QString, item);
        QFETCH(QSize, reduced);
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            // Red grows with x and green with y, so a picture that is shifted, mirrored or cut in
            // the wrong place differs from the expected one; a plain colour would hide that. At x
            // = 320 of 640, red is 255 * 320 / 640 = 127.
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgb(255 * x / size.width(), 255 * y / size.height(), 90));
        }
        QVERIFY(writeTestFile(path("face.jpg"), encodeJpeg(picture, {})));
        QVERIFY(dropFiles(windowPoint("Image108"), fileUrls({"face.jpg"})));
        QVERIFY(f->settlePortrait());
        const ImageBox *box = f->image("Image108");
        // The loaded picture keeps its full size; it is reduced only when fit or fill is chosen.
        QCOMPARE(box->picture().size(), size);

        rightClick(windowPoint("Image108"));
        QVERIFY(openPanelMenu());
        QCOMPARE(openPanelMenu()->fitPortrait->isEnabled(), !reduced.isEmpty());
        QCOMPARE(openPanelMenu()->fillPortrait->isEnabled(), !reduced.isEmpty());
        QCOMPARE(openPanelMenu()->framePortrait->isEnabled(), !reduced.isEmpty());
        closePopups();
        if (!reduced.isEmpty()) {
            QCOMPARE(choose(windowPoint("Image108"), item), QString());
            QVERIFY(f->settlePortrait());
            QCOMPARE(box->picture().size(), reduced);
            QVERIFY(box->picture().isWhole());
        }
        QVERIFY(f->prompts.errors.isEmpty());

        f->form.pictureCommands().copyPicture();
        // The part of the picture that lies inside the box, in the box's coordinates. After a fit
        // of 640 x 320 that is 64 x 32 starting at (0, 16).
        const QRect drawn = box->drawnRect().intersected(box->rect());
        // Moves that point from the box to the client area and then to the exported panel, whose
        // own origin is the top left of pictureRect.
        const QPoint at = box->mapTo(f->form.clientArea(), drawn.topLeft()) -
                          f->form.pictureCommands().pictureRect().topLeft();
        const QImage shown =
            f->captureBitmap().copy(QRect(at, drawn.size())).convertToFormat(QImage::Format_RGB32);
        // The same part looked up in the picture itself. Subtracting the corner of drawnRect gives
        // a position in the picture, and subtracting that of decodedRect gives one in the held
        // image, which may begin further in when only a part is decoded.
        const QImage held = box->picture().image().copy(
            QRect(drawn.topLeft() - box->drawnRect().topLeft() - box->picture().decodedRect().topLeft(),
                  drawn.size()));
        // The export is compared with the pixels the box holds and not with the gradient, as the
        // picture has been through JPEG and perhaps a reduction since.
        COMPARE_IMAGES(shown, held.convertToFormat(QImage::Format_RGB32));
    }
};

// The test class is declared in a source file and not in a header, so the code that moc generates
// for its Q_OBJECT has to be included here, after the class; without it the program does not link.
VANTREL_TEST_MAIN(DropAndClipboardTest)
#include "tst_drop_and_clipboard.moc"
