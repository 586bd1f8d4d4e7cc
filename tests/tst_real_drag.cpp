#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/program_run.h"
#include "support/real_panel_menu.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/x_session.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/panel_state.h"
#include "ui/parts/picture_cells.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

const QColor kPictureColour(10, 200, 30);
const QByteArray kProjectFile("WWWWWW\r\n99\r\n\r\n1\r\n1\r\nMS 1\r\nWWWW\r\n1/1\r\n1/1\r\nWWWWWWWW\r\n");

// Writes a file under a name of any bytes, which QFile could not name.
bool writeFileNamed(const QByteArray &path, const QByteArray &bytes)
{
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    const bool written = ::write(descriptor, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(descriptor) == 0 && written;
}

QByteArray fileUrl(const QByteArray &path)
{
    return "file://" + path.toPercentEncoding("/");
}

QByteArray plainPng(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPictureColour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

// Files dragged into the real program from a window of another program over
// a real X server (XDND), with real pointer moves: the drag enters the
// window at its edge, crosses it, and ends where the pointer is released.
class RealDragTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<XSession> x;
    std::unique_ptr<FormFixture> reference;
    QRect window;
    QString sourceBinary;
    std::unique_ptr<QProcess> source;

    QByteArray path(const char *name) const { return QFile::encodeName(dir->path()) + '/' + name; }

    // The centre of an element of the window, on the screen.
    QRect onScreen(const char *name) const
    {
        QWidget *element = reference->el(name);
        return QRect(window.topLeft() + element->mapTo(&reference->form, QPoint()), element->size());
    }
    QImage portraitOnScreen() { return x->grabScreen(onScreen("Image108")); }
    // The name field, which a project fills (the field with the keyboard focus
    // would show its blinking caret).
    QImage fieldsOnScreen() { return x->grabScreen(onScreen("Edit10")); }

    struct Drag
    {
        QStringList answers;  // the target's answers as they changed
        QString result;       // the action the drag ended with
        QString failure;      // what went wrong with the drag itself
        bool started = false; // the source has taken the press and started the drag
    };

    void endSource()
    {
        if (!source)
            return;
        source->terminate();
        source->waitForFinished(10000);
        source.reset();
    }

    // Reads what the drag source says until the condition holds; false when
    // it says nothing more before the deadline. While it is silent, the
    // pointer is nudged by a pixel and back every half second when asked,
    // as a hand holding a drag does, so that a drag whose source took the
    // pointer late still tells the target where it is.
    bool readSourceUntil(Drag &drag, const QDeadlineTimer &deadline, const std::function<bool()> &done,
                         bool nudge = false)
    {
        while (!done()) {
            while (!source->canReadLine() && !deadline.hasExpired()) {
                if (source->waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, 500))))
                    continue;
                if (nudge) {
                    x->run(QStringLiteral("xdotool"),
                           {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("1"),
                            QStringLiteral("0"), QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                            QStringLiteral("-1"), QStringLiteral("0")});
                }
            }
            if (!source->canReadLine())
                return false;
            const QByteArray line = source->readLine().trimmed();
            if (line == "dragging")
                drag.started = true;
            else if (line.startsWith("action "))
                drag.answers << QString::fromLatin1(line.mid(7));
            else if (line.startsWith("result "))
                drag.result = QString::fromLatin1(line.mid(7));
        }
        return true;
    }

    // Presses in the drag source's window, moves the pointer in small steps
    // through each stop (screen points) and releases at the last one: once
    // the target has given the awaited answer there, when one is given, as
    // a person waits for the pointer to show that the drop is taken.
    Drag dragFile(const QByteArray &url, const QList<QPoint> &stops, const QString &awaited = {})
    {
        Drag drag;
        endSource();
        source = std::make_unique<QProcess>();
        QProcessEnvironment env = x->environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        source->setProcessEnvironment(env);
        source->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        source->start(sourceBinary, {QString::fromLatin1(url)});
        if (!source->waitForReadyRead(30000) || !source->canReadLine())
            return {{}, {}, QStringLiteral("the drag source did not show its window")};
        const QList<QByteArray> ready = source->readLine().trimmed().split(' ');
        if (ready.size() != 3 || ready[0] != "ready")
            return {{}, {}, QStringLiteral("the drag source said ") + QString::fromLatin1(ready.join(' '))};
        QPoint at(ready[1].toInt(), ready[2].toInt());

        x->run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousedown"),
                QStringLiteral("1")});
        // The pointer moves on once the source has the drag under way, as a
        // person sees a drag start before carrying it, even on a busy machine.
        const QDeadlineTimer deadline(60000);
        if (!readSourceUntil(drag, deadline, [&] { return drag.started; })) {
            x->run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
            drag.failure = QStringLiteral("the press started no drag");
            return drag;
        }
        QStringList moves;
        for (const QPoint stop : stops) {
            const QPoint step = stop - at;
            const int count = qMax(1, step.manhattanLength() / 12);
            for (int i = 1; i <= count; ++i) {
                const QPoint point = at + step * i / count;
                moves << QStringLiteral("mousemove") << QString::number(point.x())
                      << QString::number(point.y()) << QStringLiteral("sleep") << QStringLiteral("0.02");
            }
            at = stop;
            moves << QStringLiteral("sleep") << QStringLiteral("0.3");
        }
        x->run(QStringLiteral("xdotool"), moves, 60000);
        if (!awaited.isEmpty() &&
            !readSourceUntil(
                drag, deadline, [&] { return drag.answers.value(drag.answers.size() - 1) == awaited; },
                true)) {
            drag.failure = QStringLiteral("the target did not answer %1 within a minute; it answered: %2")
                               .arg(awaited, drag.answers.join(u' '));
        }
        // Then off the window, so that no tooltip of the element the drop
        // was on comes over what the test looks at afterwards.
        x->run(QStringLiteral("xdotool"),
               {QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("mousemove"),
                QStringLiteral("1279"), QStringLiteral("1023")});
        // The source stays until the test ends, as a file manager does: the
        // target asks it for the data after the drop.
        if (!readSourceUntil(drag, deadline, [&] { return !drag.result.isEmpty(); }) &&
            drag.failure.isEmpty()) {
            drag.failure = QStringLiteral("the drag did not end within a minute; the target answered: ") +
                           drag.answers.join(u' ');
        }
        return drag;
    }

    // From the drag source into the window at its left edge, across the
    // centre section, then to the element named, where it is dropped.
    Drag dragAcrossTo(const QByteArray &url, const char *target, const QString &awaited = {})
    {
        return dragFile(url, {onScreen("Image1").center(), onScreen(target).center()}, awaited);
    }

    void startProgram(const QStringList &environment = {})
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        x->program().setWorkingDirectory(dir->path());
        QCOMPARE(x->startProgram(binary, QStringLiteral("Vantrel 0.5 Beta"), {}, environment), QString());
        window = x->windowGeometry();
        // Shown is not yet drawn: the pictures before a drag are of the drawn window.
        const auto drawn = [](const QImage &image) { return image.pixel(0, 0) != image.pixel(32, 32); };
        QVERIFY2(x->waitFor([&] { return drawn(portraitOnScreen()); }), "the window was not drawn");
    }

    // The window point at the centre of an element.
    QPoint inWindow(const char *name) const
    {
        QWidget *element = reference->el(name);
        return element->mapTo(&reference->form, element->rect().center());
    }

    // The picture "Сохранить jpg" writes, through its real dialog: empty
    // when the dialog or the file did not come.
    QByteArray savedPicture(const QString &name)
    {
        x->clickAt(inWindow("Button1"));
        if (!x->waitForDialogFocus())
            return {};
        x->run(QStringLiteral("xdotool"), {QStringLiteral("type"), name});
        x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        const QString file = dir->filePath(name);
        // Keys typed next go to the window once it has the keyboard again.
        if (!x->waitFor([&] { return QFileInfo(file).size() > 0; }) || !x->waitForWindowCount(1) ||
            !x->waitForMainWindowFocus())
            return {};
        return readTestFile(file);
    }

    // Waits until the element shows otherwise than the picture.
    bool changes(const char *name, const QImage &before)
    {
        return x->waitFor([&] { return x->grabScreen(onScreen(name)) != before; });
    }

    // The picture "Сохранить jpg" saves with the own picture in the box (a
    // slot's or a cell's), the panel file saved through the real menu and
    // dialog, and that file exported from the command line by a new process
    // are the same bytes; the box is in the picture, near enough its colour
    // for a JPEG. The window built here is given the same picture in
    // `cells`, for its menu to match the program's.
    void keptAndExportedAlike(const char *box, vantrel::PictureCells &cells, int number, const QString &name)
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        const QByteArray picture = savedPicture(name + QStringLiteral(".jpg"));
        QVERIFY2(!picture.isEmpty(), "the picture was not saved");
        const QPoint inPicture = reference->el(box)->geometry().center() -
                                 reference->form.pictureCommands().pictureRect().topLeft();
        const QColor saved = QImage::fromData(picture, "JPEG").pixelColor(inPicture);
        QVERIFY2(qAbs(saved.red() - kPictureColour.red()) + qAbs(saved.green() - kPictureColour.green()) +
                         qAbs(saved.blue() - kPictureColour.blue()) <
                     24,
                 qPrintable(saved.name()));
        QImage own(40, 20, QImage::Format_ARGB32);
        own.fill(kPictureColour);
        cells.setOwnPicture(number, own);
        QCOMPARE(pickInRealPanelMenu(*x, *reference, reference->form.panelMenu().savePanel), QString());
        x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY2(x->waitForDialogFocus(), "the panel's file dialog did not open");
        x->run(QStringLiteral("xdotool"), {QStringLiteral("type"), name});
        x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        const QString panel = dir->filePath(name + QStringLiteral(".VantrelPanel"));
        QVERIFY2(x->waitFor([&] { return QFileInfo(panel).size() > 0; }), "the panel file was not saved");
        QVERIFY(x->waitForWindowCount(1));

        const QString exported = dir->filePath(QStringLiteral("exported.jpg"));
        const ProgramRun run = runWithoutDisplay(binary, {QStringLiteral("--export"), exported, panel});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(readTestFile(exported) == picture);
    }

private Q_SLOTS:
    void init()
    {
        FETCH_CTEST_VARIABLE(dragSource, "DRAG_SOURCE_BINARY");
        sourceBinary = dragSource;
        dir = std::make_unique<QTemporaryDir>();
        x = std::make_unique<XSession>();
        QVERIFY2(x->isRunning(), "Xvfb did not start");
        QVERIFY2(x->startWindowManager(), "openbox did not start");
        reference = std::make_unique<FormFixture>();
        reference->form.showCentred();
        QVERIFY(reference->form.focusWidget() != reference->el("Edit10"));
    }

    void cleanup()
    {
        endSource();
        x.reset();
        reference.reset();
        dir.reset();
    }

    // Refused over the centre section, taken over the portrait, where the
    // picture shows once dropped.
    void pictureCrossesTheWindowOntoThePortrait()
    {
        startProgram();
        QVERIFY(writeTestFile(QFile::decodeName(path("face.png")), plainPng({40, 30})));
        const QImage before = portraitOnScreen();
        QVERIFY(before.pixelColor(32, 32) != kPictureColour);

        const Drag drag = dragAcrossTo(fileUrl(path("face.png")), "Image108", QStringLiteral("copy"));
        QCOMPARE(drag.failure, QString());
        QCOMPARE(drag.result, QStringLiteral("copy"));
        QCOMPARE(drag.answers.value(drag.answers.size() - 1), QStringLiteral("copy"));
        QVERIFY2(x->waitFor([&] { return portraitOnScreen().pixelColor(32, 32) == kPictureColour; }),
                 qPrintable(x->programEnd()));
        // Centred, at its own size.
        const QImage shown = portraitOnScreen();
        QCOMPARE(shown.pixelColor(12, 17), kPictureColour);
        QCOMPARE(shown.pixelColor(51, 46), kPictureColour);
        QVERIFY(shown.pixelColor(11, 16) != kPictureColour);
        QCOMPARE(x->visibleWindows(), QStringList{x->windowId()});

        // Released over the centre section, the same drag drops nothing.
        QVERIFY(writeTestFile(QFile::decodeName(path("other.png")), plainPng({64, 64})));
        const Drag refused = dragFile(fileUrl(path("other.png")), {onScreen("Image1").center()});
        QCOMPARE(refused.failure, QString());
        QCOMPARE(refused.result, QStringLiteral("ignore"));
        COMPARE_IMAGES(portraitOnScreen(), shown);
    }

    // Carried across the window onto item slot 3, a picture fills the slot
    // as large as fits it, its aspect kept: 40 x 20 shows as 32 x 16, centred;
    // saved and exported from the command line alike.
    void pictureCrossesTheWindowOntoAnItemSlot()
    {
        startProgram();
        QVERIFY(writeTestFile(QFile::decodeName(path("item.png")), plainPng({40, 20})));
        const char *slot = vantrel::kItemSlots[2].slot;
        const Drag drag = dragAcrossTo(fileUrl(path("item.png")), slot, QStringLiteral("copy"));
        QCOMPARE(drag.failure, QString());
        QCOMPARE(drag.result, QStringLiteral("copy"));
        QVERIFY2(
            x->waitFor([&] { return x->grabScreen(onScreen(slot)).pixelColor(16, 16) == kPictureColour; }),
            qPrintable(x->programEnd()));
        const QImage shown = x->grabScreen(onScreen(slot));
        QCOMPARE(shown.pixelColor(0, 8), kPictureColour);
        QCOMPARE(shown.pixelColor(31, 23), kPictureColour);
        QVERIFY(shown.pixelColor(16, 7) != kPictureColour);
        QVERIFY(shown.pixelColor(16, 24) != kPictureColour);
        keptAndExportedAlike(slot, reference->form.itemSlots().cells(), 3, QStringLiteral("item"));
    }

    // Carried across the window onto ability cell 6, a picture fills the
    // cell's 34 x 34 face as large as fits, its aspect kept: 40 x 20 shows as
    // 34 x 17; saved and exported from the command line alike.
    void pictureCrossesTheWindowOntoAnAbilityCell()
    {
        startProgram();
        QVERIFY(writeTestFile(QFile::decodeName(path("ability.png")), plainPng({40, 20})));
        const char *cell = vantrel::kAbilityCellElements[5].cell;
        const QImage empty = x->grabScreen(onScreen(cell));
        const Drag drag = dragAcrossTo(fileUrl(path("ability.png")), cell, QStringLiteral("copy"));
        QCOMPARE(drag.failure, QString());
        QCOMPARE(drag.result, QStringLiteral("copy"));
        QVERIFY2(
            x->waitFor([&] { return x->grabScreen(onScreen(cell)).pixelColor(17, 17) == kPictureColour; }),
            qPrintable(x->programEnd()));
        const QImage shown = x->grabScreen(onScreen(cell));
        // Rows 8 to 24; the section's art above and below as it was.
        QCOMPARE(shown.pixelColor(0, 8), kPictureColour);
        QCOMPARE(shown.pixelColor(33, 24), kPictureColour);
        COMPARE_IMAGES(shown.copy(0, 0, 34, 8), empty.copy(0, 0, 34, 8));
        COMPARE_IMAGES(shown.copy(0, 25, 34, 9), empty.copy(0, 25, 34, 9));

        keptAndExportedAlike(cell, reference->form.abilityCells(), 6, QStringLiteral("ability"));
    }

    void projectIsDroppedAnywhere_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("locale");
        // clang-format off
        QTest::newRow("on the centre section")             << QByteArray("hero.Vantrel")     << QByteArray("Image1")   << "C.UTF-8";
        QTest::newRow("on the portrait")                   << QByteArray("hero.Vantrel")     << QByteArray("Image108") << "C.UTF-8";
        QTest::newRow("on an edit field")                  << QByteArray("hero.Vantrel")     << QByteArray("Edit7")    << "C.UTF-8";
        QTest::newRow("name not UTF-8, UTF-8 locale")      << QByteArray("caf\xE9.Vantrel")  << QByteArray("Image1")   << "C.UTF-8";
        QTest::newRow("name not UTF-8, C locale")          << QByteArray("caf\xE9.Vantrel")  << QByteArray("Image1")   << "C";
        // clang-format on
    }

    void projectIsDroppedAnywhere()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, target);
        QFETCH(QString, locale);
        startProgram({QStringLiteral("LC_ALL=") + locale});
        QVERIFY(writeFileNamed(path(name.constData()), kProjectFile));
        const QImage before = fieldsOnScreen();

        const Drag drag =
            dragAcrossTo(fileUrl(path(name.constData())), target.constData(), QStringLiteral("copy"));
        QCOMPARE(drag.failure, QString());
        QCOMPARE(drag.result, QStringLiteral("copy"));
        QVERIFY2(x->waitFor([&] { return fieldsOnScreen() != before; }), qPrintable(x->programEnd()));
        // Loaded: no error box.
        QCOMPARE(x->visibleWindows(), QStringList{x->windowId()});
    }

    void refusedAllTheWay_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QByteArray>("target");
        // clang-format off
        QTest::newRow("folder on the portrait")                    << QByteArray("faces")        << true  << QByteArray("Image108");
        QTest::newRow("folder named like a picture")               << QByteArray("face.png")     << true  << QByteArray("Image108");
        QTest::newRow("folder named like a project")               << QByteArray("hero.Vantrel") << true  << QByteArray("Image1");
        QTest::newRow("folder named like a project, portrait")     << QByteArray("hero.Vantrel") << true  << QByteArray("Image108");
        QTest::newRow("file of another extension on the portrait") << QByteArray("face.gif")     << false << QByteArray("Image108");
        QTest::newRow("file with no extension on the portrait")    << QByteArray("face")         << false << QByteArray("Image108");
        // clang-format on
    }

    // What a drop could only turn into an error box is never taken: the
    // pointer shows it all the way, and the release drops nothing.
    void refusedAllTheWay()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        QFETCH(QByteArray, target);
        startProgram();
        const QByteArray file = path(name.constData());
        if (folder)
            QVERIFY(QDir().mkpath(QFile::decodeName(file)));
        else
            QVERIFY(writeFileNamed(file, plainPng({20, 20})));
        const QImage portrait = portraitOnScreen();
        const QImage fields = fieldsOnScreen();

        const Drag drag = dragAcrossTo(fileUrl(file), target.constData());
        QCOMPARE(drag.failure, QString());
        QCOMPARE(drag.result, QStringLiteral("ignore"));
        QVERIFY2(!drag.answers.contains(QStringLiteral("copy")), qPrintable(drag.answers.join(u',')));
        QCOMPARE(x->visibleWindows(), QStringList{x->windowId()});
        COMPARE_IMAGES(portraitOnScreen(), portrait);
        COMPARE_IMAGES(fieldsOnScreen(), fields);
    }
    // Four changes by real input, each undone with Ctrl+Z down to the
    // start-up picture byte for byte and redone with Ctrl+Shift+Z; inside a
    // field Ctrl+Z undoes that field's typing alone, and the typing is a
    // change of the panel once the field is left.
    void changesUndoneAndRedoneWithTheKeys()
    {
        startProgram();
        FormFixture other;
        other.edit(1)->setText(QStringLiteral("99-99"));
        other.edit(10)->setText(QStringLiteral("Артас"));
        other.form.Image5Click(other.image("Image8"));
        other.form.Image4Click(other.image("Image107"));
        vantrel::writePanelFile(dir->filePath(QStringLiteral("other.VantrelPanel")),
                                other.form.panelState().record());
        QVERIFY(writeFileNamed(path("face.png"), plainPng({64, 64})));

        const QByteArray start = savedPicture(QStringLiteral("start.jpg"));
        QVERIFY2(!start.isEmpty(), "the start-up picture was not saved");

        // Slot 1 from the picker.
        const QImage picker = x->grabScreen(onScreen("Panel1"));
        const QImage slot = x->grabScreen(onScreen("Image5"));
        x->clickAt(inWindow("Image5"));
        QVERIFY2(changes("Panel1", picker), "the picker did not open");
        x->clickAt(inWindow("Image23"));
        QVERIFY2(changes("Image5", slot), "no item came into slot 1");
        x->clickAt(inWindow("Image28"));
        QVERIFY2(x->waitFor([&] { return x->grabScreen(onScreen("Panel1")) == picker; }),
                 "the picker did not close");

        // A panel file dropped on the window opens.
        const QImage name = fieldsOnScreen();
        const Drag panel =
            dragAcrossTo(fileUrl(path("other.VantrelPanel")), "Image3", QStringLiteral("copy"));
        QCOMPARE(panel.failure, QString());
        QVERIFY2(changes("Edit10", name), "the panel file did not open");

        // "Нежить" from the faction box's keys.
        const QImage centre = x->grabScreen(onScreen("Image1"));
        x->clickAt(inWindow("ComboBox1"));
        x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Down")});
        QVERIFY2(changes("Image1", centre), "the undead sections did not show");

        const QImage portrait = portraitOnScreen();
        const Drag face = dragAcrossTo(fileUrl(path("face.png")), "Image108", QStringLiteral("copy"));
        QCOMPARE(face.failure, QString());
        QVERIFY2(changes("Image108", portrait), "the portrait did not load");

        // Saving leaves the keyboard on the button, outside any field.
        const QByteArray changed = savedPicture(QStringLiteral("changed.jpg"));
        QVERIFY(!changed.isEmpty() && changed != start);
        const QStringList fourTimes{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("300")};
        x->run(QStringLiteral("xdotool"), QStringList(fourTimes) << QStringList(4, QStringLiteral("ctrl+z")));
        QVERIFY(savedPicture(QStringLiteral("undone.jpg")) == start);
        x->run(QStringLiteral("xdotool"), QStringList(fourTimes)
                                              << QStringList(4, QStringLiteral("ctrl+shift+z")));
        QVERIFY(savedPicture(QStringLiteral("redone.jpg")) == changed);

        // In a field, the field's own undo.
        x->clickAt(inWindow("Edit10"));
        x->run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("xyz")});
        x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+z")});
        QVERIFY(savedPicture(QStringLiteral("field undone.jpg")) == changed);
        x->clickAt(inWindow("Edit10"));
        x->run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("xyz")});
        const QByteArray typed = savedPicture(QStringLiteral("typed.jpg"));
        QVERIFY(!typed.isEmpty() && typed != changed);
        x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+z")});
        QVERIFY(savedPicture(QStringLiteral("typing undone.jpg")) == changed);
        x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+y")});
        QVERIFY(savedPicture(QStringLiteral("typing redone.jpg")) == typed);
    }
};

VANTREL_TEST_MAIN(RealDragTest)
#include "tst_real_drag.moc"
