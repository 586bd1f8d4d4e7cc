#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/test_main.h"
#include "support/x_session.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every file and folder under a folder, each with its contents.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        contents.insert(path.mid(folder.size()),
                        file.open(QIODevice::ReadOnly) ? file.readAll() : "(folder)");
    }
    return contents;
}

} // namespace

// The program keeps no settings between runs: a run in which the toolkit's
// file dialogs open, are used and close leaves the user's configuration as
// it was, and the folder the dialogs wrote to instead is gone at the end.
class KeptSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileDialogsLeaveTheConfigurationAlone()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        // The runtime folder is given, else the toolkit would make one in
        // the temporary folder.
        QTemporaryDir home, temporary, runtime, work;
        const QString config = home.filePath(QStringLiteral(".config"));
        QVERIFY(QDir().mkpath(config + QLatin1String("/other")));
        QFile other(config + QLatin1String("/other/settings.conf"));
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write("[General]\nkept=1\n") > 0);
        other.close();
        const QMap<QString, QByteArray> before = folderContents(home.path());

        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QCOMPARE(
            x.startProgram(binary, QStringLiteral("Vantrel 0.5 Beta"), {},
                           {QLatin1String("HOME=") + home.path(), QLatin1String("XDG_CONFIG_HOME=") + config,
                            QLatin1String("TMPDIR=") + temporary.path(),
                            QLatin1String("XDG_RUNTIME_DIR=") + runtime.path()}),
            QString());
        FormFixture reference;
        reference.form.showCentred();
        QWidget *button = reference.el("Button1");
        const QPoint buttonPoint = button->mapTo(&reference.form, button->rect().center());

        // One dialog saves a picture (the dialog's history grows), the next
        // one is cancelled.
        const QString saved = work.filePath(QStringLiteral("panel.jpg"));
        for (const char *key : {"Return", "Escape"}) {
            x.clickAt(buttonPoint);
            QVERIFY2(x.waitForWindowCount(2), "the save dialog did not open");
            QVERIFY2(x.waitForDialogFocus(), "the save dialog did not take the focus");
            if (qstrcmp(key, "Return") == 0)
                x.run(QStringLiteral("xdotool"), {QStringLiteral("type"), saved});
            x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(key)});
            QVERIFY2(x.waitForWindowCount(1), "the save dialog did not close");
        }
        QVERIFY(QFile::exists(saved));
        QCOMPARE(x.closeProgram(), QString());

        QCOMPARE(folderContents(home.path()), before);
        const QStringList leftInTemporary = folderContents(temporary.path()).keys();
        QVERIFY2(leftInTemporary.isEmpty(), qPrintable(leftInTemporary.join(u' ')));
    }
};

VANTREL_TEST_MAIN(KeptSettingsTest)
#include "tst_kept_settings.moc"
