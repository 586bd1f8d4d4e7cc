#include "files/jpeg_codec.h"
#include "files/panel_file.h"
#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/test_main.h"
#include "support/wayland_session.h"
#include "ui/parts/panel_state.h"
#include "ui/parts/project_commands.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>

// The real program on a real Wayland compositor (weston): the window it
// shows holds the very picture the export writes, its copy puts the export's
// bytes on the clipboard, a project file dragged from another client and
// dropped loads, and it ends as on X, leaving no folder behind.
class WaylandTest : public QObject
{
    Q_OBJECT

    static QStringList programFolders(const QString &tmp)
    {
        return QDir(tmp).entryList({QStringLiteral("Vantrel-*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Whether the panel's part of the window on the compositor, encoded as
    // the export encodes, gives those bytes, once the window has settled.
    // The picture reaches a pixel past the window's left edge: that column
    // is the reference's own, every other pixel the compositor's.
    static bool showsPicture(WaylandSession &wayland, const FormFixture &reference,
                             const QByteArray &exported)
    {
        const QRect picture = reference.form.pictureCommands().pictureRect().translated(
            reference.form.clientArea()->mapTo(&reference.form, QPoint()));
        const QRect onScreen = picture.intersected(QRect(QPoint(), reference.form.size()));
        // The pictures are decoded as first drawn: the window settles.
        const QDeadlineTimer deadline(15000);
        do {
            const QImage screen = wayland.screenshot();
            if (screen.isNull())
                return false;
            QImage seen = reference.captureBitmap().convertToFormat(QImage::Format_RGB32);
            QPainter painter(&seen);
            painter.drawImage(onScreen.topLeft() - picture.topLeft(),
                              screen.copy(onScreen.translated(wayland.windowPlace().topLeft())));
            painter.end();
            if (vantrel::encodeJpeg(seen, {}) == exported)
                return true;
        } while (!deadline.hasExpired());
        return false;
    }

private Q_SLOTS:
    // The panel's part of the window, read back from the compositor and
    // encoded as the export encodes, gives the export's bytes (the same
    // pixels, fonts and all, as on the offscreen platform); then SIGTERM ends
    // the program as closing it does.
    void windowShowsTheExportedPicture()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        FormFixture reference;
        QVERIFY(reference.show());
        reference.form.pictureCommands().makePicture();
        const QByteArray exported = reference.exportJpeg().stream();
        const QRect picture = reference.form.pictureCommands().pictureRect().translated(
            reference.form.clientArea()->mapTo(&reference.form, QPoint()));

        QTemporaryDir tmp;
        WaylandSession wayland;
        QVERIFY2(wayland.startFailure().isEmpty(), qPrintable(wayland.startFailure()));
        const QString startFailure =
            wayland.startProgram(binary, {}, {QStringLiteral("TMPDIR=") + tmp.path()});
        QVERIFY2(startFailure.isEmpty(), qPrintable(startFailure));
        QCOMPARE(wayland.windowPlace().size(), reference.form.size());
        QCOMPARE(programFolders(tmp.path()).size(), 1);

        QVERIFY2(showsPicture(wayland, reference, exported),
                 "the window on Wayland does not show the exported picture");

        QCOMPARE(::kill(pid_t(wayland.program().processId()), SIGTERM), 0);
        QVERIFY(wayland.program().waitForFinished(15000));
        QCOMPARE(wayland.program().exitStatus(), QProcess::NormalExit);
        QCOMPARE(wayland.program().exitCode(), 0);
        QCOMPARE(programFolders(tmp.path()), QStringList());
    }

    // "Копировать картинку" from a real right click: a Wayland client reads
    // the export's very bytes under image/jpeg (not the toolkit's own
    // encoding) and its pixels under image/png.
    void clipboardHoldsTheExportsBytes()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        FormFixture reference;
        QVERIFY(reference.show());
        reference.form.pictureCommands().makePicture();
        const QByteArray exported = reference.exportJpeg().stream();
        const QPoint clientArea = reference.form.clientArea()->mapTo(&reference.form, QPoint());
        // On the panel's wood, where no text field takes the click.
        const QPoint onPanel = reference.form.pictureCommands().pictureRect().topLeft() + QPoint(421, 5);
        QWidget *clicked = reference.form.clientArea()->childAt(onPanel);
        QVERIFY(!qobject_cast<QLineEdit *>(clicked) && !qobject_cast<QComboBox *>(clicked));

        WaylandSession wayland(WaylandSession::Input::FromX);
        QVERIFY2(wayland.startFailure().isEmpty(), qPrintable(wayland.startFailure()));
        const QString startFailure = wayland.startProgram(binary);
        QVERIFY2(startFailure.isEmpty(), qPrintable(startFailure));
        QVERIFY(!wayland.clipboardTypes().contains(QLatin1String("image/jpeg")));
        wayland.click(wayland.windowPlace().topLeft() + clientArea + onPanel, 3);
        QTRY_VERIFY2_WITH_TIMEOUT(wayland.showsPopup(), "the right click opened no menu", 10000);
        wayland.key(QStringLiteral("Down")); // the first item, "Копировать картинку"
        wayland.key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(wayland.clipboardTypes().contains(QLatin1String("image/jpeg")), 10000);
        QVERIFY(wayland.clipboard(QStringLiteral("image/jpeg")) == exported);
        const QImage pixels = QImage::fromData(wayland.clipboard(QStringLiteral("image/png")), "PNG");
        QVERIFY(!pixels.isNull());
        QVERIFY(vantrel::encodeJpeg(pixels.convertToFormat(QImage::Format_RGB32), {}) == exported);
    }

    // A project file dragged from another Wayland client, as from a file
    // manager, and dropped on the window: its texts come onto the panel.
    void droppedProjectIsLoaded()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        const QString dragSource = qEnvironmentVariable("DRAG_SOURCE_BINARY");
        if (dragSource.isEmpty())
            QSKIP("DRAG_SOURCE_BINARY is not set: run this test through CTest, which sets it");
        QTemporaryDir work;
        const QString project = work.filePath(QStringLiteral("dropped.Vantrel"));
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1-2\r\n3\r\n4\r\n5\r\n6\r\nMS 1\r\nDrop 7\r\n8/8\r\n9/9\r\nWayland\r\n");
        file.close();
        FormFixture reference;
        QVERIFY(reference.show());
        reference.form.projectCommands().loadProject(project);
        QCOMPARE(reference.prompts.errors, QStringList());
        reference.form.pictureCommands().makePicture();
        const QByteArray exported = reference.exportJpeg().stream();

        WaylandSession wayland(WaylandSession::Input::FromX);
        QVERIFY2(wayland.startFailure().isEmpty(), qPrintable(wayland.startFailure()));
        QString failure = wayland.startProgram(binary);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        failure = wayland.startDragSource(dragSource,
                                          QString::fromLatin1(QUrl::fromLocalFile(project).toEncoded()));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // A point of the panel that the drag source's window leaves free.
        const QRect window = wayland.windowPlace();
        QPoint target;
        for (const QPoint inside : {QPoint(420, 220), QPoint(700, 300), QPoint(100, 300), QPoint(700, 60)})
            if (!wayland.dragSourcePlace().contains(window.topLeft() + inside)) {
                target = window.topLeft() + inside;
                break;
            }
        QVERIFY2(!target.isNull(), "the drag source covers the window");
        wayland.drag(wayland.dragSourcePlace().center(), target);
        const bool loaded = showsPicture(wayland, reference, exported);
        // What the source saw of the drag: "dragging", the target's answers, the result.
        QByteArray seen = wayland.dragSource().readAllStandardOutput();
        while (!seen.contains("result") && wayland.dragSource().waitForReadyRead(2000))
            seen += wayland.dragSource().readAllStandardOutput();
        QVERIFY2(loaded,
                 qPrintable(QStringLiteral("the dropped project is not on the panel; the source said: ") +
                            QString::fromUtf8(seen)));
    }

    // A command-line export from a Wayland session whose environment names
    // GTK's platform theme: no theme is loaded, nothing is printed, and the
    // picture is the window's.
    void exportOnAWaylandSessionPrintsNothing()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        FormFixture reference;
        QVERIFY(reference.show());
        reference.form.pictureCommands().makePicture();
        QTemporaryDir work;
        const QString panel = work.filePath(QStringLiteral("hero.VantrelPanel"));
        vantrel::writePanelFile(panel, reference.form.panelState().record());
        const QString picture = work.filePath(QStringLiteral("hero.jpg"));

        WaylandSession wayland;
        QVERIFY2(wayland.startFailure().isEmpty(), qPrintable(wayland.startFailure()));
        QProcessEnvironment env = wayland.environment();
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(binary, {QStringLiteral("--export"), picture, panel});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardError()), QString());
        QCOMPARE(run.readAllStandardOutput(), QByteArray());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        QFile written(picture);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() == reference.exportJpeg().stream());
    }

    // The toolkit ends the program when the compositor goes (exit code 1);
    // its folder goes too.
    void compositorGoneLeavesNoFolder()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir tmp;
        WaylandSession wayland;
        QVERIFY2(wayland.startFailure().isEmpty(), qPrintable(wayland.startFailure()));
        const QString startFailure =
            wayland.startProgram(binary, {}, {QStringLiteral("TMPDIR=") + tmp.path()});
        QVERIFY2(startFailure.isEmpty(), qPrintable(startFailure));
        QCOMPARE(programFolders(tmp.path()).size(), 1);
        wayland.stopCompositor();
        QVERIFY2(wayland.program().waitForFinished(15000), "the program did not end with its compositor");
        QCOMPARE(wayland.program().exitStatus(), QProcess::NormalExit);
        QCOMPARE(wayland.program().exitCode(), 1);
        QCOMPARE(programFolders(tmp.path()), QStringList());
    }
};

VANTREL_TEST_MAIN(WaylandTest)
#include "tst_wayland.moc"
