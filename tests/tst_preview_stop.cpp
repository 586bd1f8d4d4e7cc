#include "app/application.h"
#include "base/error.h"
#include "files/jpeg_codec.h"
#include "support/libjpeg_stream.h"
#include "support/test_files.h"
#include "ui/form1.h"
#include "ui/look.h"
#include "ui/preview_pane.h"
#include "ui/qt_prompts.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace vantrel;

namespace {

// Seconds of decoding at any scale, in a file of some kilobytes.
QByteArray slowFile()
{
    static const QByteArray bytes = slowRefinementJpeg(2048, 700);
    return bytes;
}

QByteArray smallFile(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return encodeJpeg(picture, {});
}

// The program as started by the user, with the real dialogs: the portrait
// is clicked, the file is chosen in the picture dialog so that its preview is
// being read, the dialog is cancelled and "Выход" chosen. Prints "quitting"
// as it chooses it.
int previewThenQuit(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString file = app.arguments().at(2);
    QtPrompts prompts;
    return runProgram(app, prompts, [&file](Prompts &p) {
        auto form = std::make_unique<TForm1>(p);
        QTimer::singleShot(0, form.get(), [file, window = form.get()] {
            // Runs in the dialog's own event loop.
            QTimer::singleShot(0, window, [file] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    qFatal("the picture dialog did not open");
                Q_EMIT dialog->currentChanged(file);
                QTimer::singleShot(300, dialog, &QDialog::reject);
            });
            window->Image108Click(window->element<QWidget>(QStringLiteral("Image108")));
            std::printf("quitting\n");
            std::fflush(stdout);
            window->findChild<QAction *>(QStringLiteral("N6"))->trigger();
        });
        return form;
    });
}

} // namespace

// A picture's preview that is no longer wanted stops at once: neither the
// next file's preview nor the program's end waits for it.
class PreviewStopTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeTestFile(m_dir.filePath(QStringLiteral("slow.jpg")), slowFile()));
        QVERIFY(writeTestFile(m_dir.filePath(QStringLiteral("red.jpg")), smallFile(QSize(40, 20), Qt::red)));
    }

    void decodeStopsOnTheFlag_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<int>("setAfterMs"); // -1: never; 0: before the decode starts

        const QByteArray small = smallFile(QSize(64, 48), Qt::blue);
        QTest::newRow("flag clear, small file") << small << false << -1;
        QTest::newRow("flag set before, small file") << small << false << 0;
        QTest::newRow("flag set before, slow file, reduced") << slowFile() << true << 0;
        QTest::newRow("flag set during, slow file, reduced") << slowFile() << true << 100;
        QTest::newRow("flag set during, slow file, whole") << slowFile() << false << 100;
    }

    void decodeStopsOnTheFlag()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, reduced);
        QFETCH(int, setAfterMs);

        std::atomic<bool> stop = setAfterMs == 0;
        JpegRequest request;
        request.stop = &stop;
        if (reduced)
            request.fitInto = QSize(158, 158);
        std::thread setter([&] {
            if (setAfterMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(setAfterMs));
                stop = true;
            }
        });
        QString error;
        JpegDecoding decoded;
        try {
            decoded = decodeJpeg(stream, request);
        } catch (const Error &e) {
            error = e.message();
        }
        setter.join();
        if (setAfterMs < 0) {
            QCOMPARE(error, QString());
            QCOMPARE(decoded.image.size(), QSize(64, 48));
            QCOMPARE(decoded.faultCode, 0);
        } else {
            QCOMPARE(error, QStringLiteral("JPEG decoding stopped"));
        }
    }

    // The slow file is chosen first, then others: the last one chosen is
    // shown without the slow one's preview being finished first.
    void paneMovesOnToTheLastFileChosen_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("slow, then small") << QStringList{"slow.jpg", "red.jpg"};
        QTest::newRow("slow, missing, small") << QStringList{"slow.jpg", "missing.jpg", "red.jpg"};
        QTest::newRow("small, slow, small again") << QStringList{"red.jpg", "slow.jpg", "red.jpg"};
    }

    void paneMovesOnToTheLastFileChosen()
    {
        QFETCH(QStringList, chosen);

        QWidget dialog;
        auto *pane = new PreviewPane(&dialog);
        for (const QString &name : chosen.first(chosen.size() - 1)) {
            pane->showPictureOf(m_dir.filePath(name));
            QTest::qWait(50); // the read is under way
        }
        QSignalSpy shown(pane, &PreviewPane::shown);
        pane->showPictureOf(m_dir.filePath(chosen.last()));
        // Far less than the slow file's decode takes.
        QVERIFY(shown.wait(5000));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(pane->pixmap().size(), QSize(40, 20));
    }

    // A real process: the window closes with the slow file's preview under
    // way, and the process ends at once instead of after the decode.
    void programEndsWhileAPreviewIsRead()
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--preview-then-quit"), m_dir.filePath(QStringLiteral("slow.jpg"))});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        while (!output.contains("quitting\n") && program.waitForReadyRead(60000))
            output += program.readAllStandardOutput();
        QCOMPARE(output, QByteArray("quitting\n"));
        // The decode alone takes several times this.
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

private:
    QTemporaryDir m_dir;
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--preview-then-quit") == 0)
        return previewThenQuit(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    look::applyLook();
    PreviewStopTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preview_stop.moc"
