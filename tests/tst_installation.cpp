/*
 * Installs the build into a temporary folder, packs it as a Debian package, and examines both by
 * reading their files and running the tools that would use them. initTestCase() fills the
 * installed tree, sets the paths and builds a type database, on which the tests after it rely.
 * makeDebianPackage() later stores the package's path and unpacks it; Qt Test runs slots in the
 * order they are declared, so the package tests have to stay below it, and those that need the
 * package stop when the path is empty. run() starts the outside programs and hands back exit code
 * and output, except for cpack, which packageInto() starts in an environment of its own.
 */
#include "support/ctest_environment.h"
#include "support/image_comparison.h"

#include <QDateTime>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

// What `cmake --install` puts in place and what the Debian package holds:
// the program, its desktop entry, metainfo, project file type and icons,
// all under one application id, and accepted by the desktop's own tools; its
// manual page and bash completion, which know the options --help lists; and
// a package that Debian's own checks pass, with a hardened program.
class InstallationTest : public QObject
{
    Q_OBJECT

    QTemporaryDir root;       // the DESTDIR
    QTemporaryDir types;      // a type database built from the installed package
    QTemporaryDir packageDir; // the Debian package
    QTemporaryDir unpacked;   // its files
    // Path of the package. It stays empty until makeDebianPackage() has both made and unpacked
    // one.
    QString deb;
    // The installed usr/share inside root, set in initTestCase().
    QString share;

    struct Ran
    {
        // Stays at -1 for a program that could not be started or that crashed, so a check against
        // 0 fails for these too.
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Runs a program to its end and collects what it printed. The environment entries have the
    // form NAME=value and are laid over the environment of this process as it is at the time of
    // the call, so what initTestCase() puts there with qputenv() reaches the programs as well.
    static Ran run(const QString &program, const QStringList &arguments, const QStringList &environment = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Split at the first equals sign; the value keeps any later ones.
        for (const QString &variable : environment)
            env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        // The reason goes where a program's own error output would be, so callers that print err
        // on failure show it.
        if (!process.waitForStarted())
            return {-1, {}, QStringLiteral("cannot start %1").arg(program)};
        if (!process.waitForFinished(240000))
            process.kill();
        // The exit code means nothing after a crash, hence -1.
        const int exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return {exitCode, QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The whole list of files, relative to the root of the system and without a leading slash.
    // Both the installed tree and the package's contents are compared with it exactly, so a file
    // added to the installation has to be added here, and a stray one fails the tests.
    static QStringList expectedFiles()
    {
        QStringList files{"usr/bin/vantrel",
                          "usr/share/applications/org.vantrel.Vantrel.desktop",
                          "usr/share/bash-completion/completions/vantrel",
                          "usr/share/doc/vantrel/changelog.gz",
                          "usr/share/doc/vantrel/copyright",
                          "usr/share/man/man1/vantrel.1.gz",
                          "usr/share/metainfo/org.vantrel.Vantrel.metainfo.xml",
                          "usr/share/mime/packages/org.vantrel.Vantrel.xml"};
        for (const char *size : {"16x16", "32x32", "48x48", "128x128", "256x256"})
            files << QStringLiteral("usr/share/icons/hicolor/%1/apps/org.vantrel.Vantrel.png")
                         .arg(QLatin1String(size));
        // Callers sort their own lists the same way, which makes the comparison independent of the
        // order in which files are found.
        files.sort();
        return files;
    }

    // Result of building the type database. It is kept instead of checked in initTestCase(), so a
    // failure there shows in projectAndPanelFilesHaveTheirOwnTypes() and does not stop the other
    // tests.
    Ran mimeUpdate;

    // The "-x, --long" and "--long" heads of a text's option lines, as
    // --help and the formatted manual page indent them.
    static QStringList optionHeads(const QString &text)
    {
        // A head must be indented and followed by a space or the line's end. From "  -v, --version
        // Some text" the capture is "-v, --version". The multiline option lets the anchors match
        // at every line of the text.
        static const QRegularExpression head(QStringLiteral("^ +((?:-\\w, )?--[\\w-]+)( |$)"),
                                             QRegularExpression::MultilineOption);
        QStringList heads;
        for (QRegularExpressionMatchIterator it = head.globalMatch(text); it.hasNext();)
            heads << it.next().captured(1);
        heads.sort();
        return heads;
    }

    // What bash's completion for the installed program offers in a folder
    // after the words typed, sorted.
    QStringList complete(const QString &folder, const QStringList &typed) const
    {
        // Words are put in single quotes so that an empty last word survives as a word:
        // {"--export", ""} becomes (vantrel '--export' ''), with the empty word at index 2 to be
        // completed. A typed word must not itself contain a single quote.
        QString words = QStringLiteral("vantrel");
        for (const QString &word : typed)
            words += QLatin1String(" '") + word + u'\'';
        // Sets by hand the variables bash would set on pressing Tab, then calls the completion
        // function with the command, the current word and the word before it. The function leaves
        // its offers in COMPREPLY, which is printed one to a line. A script that does not load, or
        // a folder that cannot be entered, ends it with 2.
        const QString script =
            QStringLiteral("source /usr/share/bash-completion/bash_completion || exit 2\n"
                           "source \"$1\" || exit 2\n"
                           "cd \"$2\" || exit 2\n"
                           "COMP_WORDS=(%1)\n"
                           "COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
                           "COMP_LINE=\"${COMP_WORDS[*]}\"\n"
                           "COMP_POINT=${#COMP_LINE}\n"
                           "_vantrel vantrel \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
                           "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                .arg(words);
        // The argument after the script becomes $0, so the completion file is $1 and the folder
        // $2. Passed this way, their paths need no quoting inside the script.
        const Ran bash = run(QStringLiteral("bash"),
                             {QStringLiteral("-c"), script, QStringLiteral("bash"),
                              share + QLatin1String("/bash-completion/completions/vantrel"), folder});
        // An error is returned as if it were an offer, so the caller's comparison fails and shows
        // bash's message.
        if (bash.exitCode != 0)
            return {QStringLiteral("bash failed: ") + bash.err};
        // With no offers, printf still prints one empty line; skipping empty parts turns that into
        // an empty list.
        QStringList offered = bash.out.split(u'\n', Qt::SkipEmptyParts);
        offered.sort();
        return offered;
    }

    // Mean absolute difference per channel, alpha included, on a scale from 0 to 255. If one of
    // the four channels is off by 8 in every pixel, the result is 2. Images of different sizes get
    // 255, the largest value possible.
    static double meanDifference(const QImage &a, const QImage &b)
    {
        const QImage x = a.convertToFormat(QImage::Format_ARGB32);
        const QImage y = b.convertToFormat(QImage::Format_ARGB32);
        if (x.size() != y.size())
            return 255;
        double sum = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int column = 0; column < x.width(); ++column) {
                const QRgb p = x.pixel(column, row);
                const QRgb q = y.pixel(column, row);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                       std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
            }
        return sum / (4.0 * x.width() * x.height());
    }

    // The desktop entry's keys and values.
    QHash<QString, QString> desktopEntryKeys() const
    {
        QFile file(share + QLatin1String("/applications/org.vantrel.Vantrel.desktop"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Takes every line with an equals sign, whatever group it stands in; a key that comes
        // again replaces the earlier value. If the file cannot be read the result is empty, and
        // each lookup then yields an empty string.
        QHash<QString, QString> keys;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (line.contains(u'='))
                keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
        return keys;
    }

private Q_SLOTS:
    void initTestCase()
    {
        FETCH_CTEST_VARIABLE(cmake, "CMAKE_COMMAND");
        FETCH_CTEST_VARIABLE(buildDir, "BUILD_DIR");
        QVERIFY(root.isValid());
        share = root.filePath(QStringLiteral("usr/share"));
        // The prefix is the final place, /usr, while DESTDIR moves the files under root. The
        // program and its data are thus installed as they would be in a package, without touching
        // the system.
        const Ran install =
            run(cmake,
                {QStringLiteral("--install"), buildDir, QStringLiteral("--prefix"), QStringLiteral("/usr")},
                {QStringLiteral("DESTDIR=") + root.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));

        // The type database as the desktop builds it from the installed
        // package, in a folder of its own so the installed tree stays as it
        // was installed; only that folder is searched for types from here on.
        const QString packages = types.filePath(QStringLiteral("mime/packages"));
        QVERIFY(QDir().mkpath(packages));
        QVERIFY(QFile::copy(share + QLatin1String("/mime/packages/org.vantrel.Vantrel.xml"),
                            packages + QLatin1String("/org.vantrel.Vantrel.xml")));
        // Set for this process, where QMimeDatabase reads it, and through run() for the programs
        // started later. It has to happen before the first type lookup.
        qputenv("XDG_DATA_DIRS", types.path().toUtf8());
        // Points to a folder that is not created, so types the user has installed cannot affect
        // the result.
        qputenv("XDG_DATA_HOME", types.filePath(QStringLiteral("no-user-data")).toUtf8());
        // Compiles the copied package into the cache that the type tests look for under the same
        // folder.
        mimeUpdate = run(QStringLiteral("update-mime-database"), {types.filePath(QStringLiteral("mime"))});
    }

    void installedTree()
    {
        QStringList files;
        QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root.path()).relativeFilePath(it.next());
        files.sort();
        // An exact comparison, so files too many are found as well as files missing.
        QCOMPARE(files, expectedFiles());
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("usr/bin/vantrel"))).isExecutable());
        // The program is started from the temporary tree, which shows that it runs from there and
        // reports the version the package carries.
        QCOMPARE(run(root.filePath(QStringLiteral("usr/bin/vantrel")), {QStringLiteral("--version")}).out,
                 QStringLiteral("Vantrel 0.5\n"));
    }

    // The copyright file in Debian's machine-readable format carries
    // LICENSE's holder and text, unwrapped again exactly as written there.
    void copyrightFileCarriesTheLicence()
    {
        FETCH_CTEST_VARIABLE(sourceDir, "SOURCE_DIR");
        QFile licenceFile(sourceDir + QLatin1String("/LICENSE"));
        QVERIFY(licenceFile.open(QIODevice::ReadOnly));
        const QStringList licence = QString::fromUtf8(licenceFile.readAll()).split(u'\n');
        // The holder stands on the third line. value() gives an empty string for a shorter file,
        // so the check fails instead of reading past the end.
        QCOMPARE(licence.value(2), QStringLiteral("Copyright (c) 2026 The Vantrel authors"));

        QFile copyrightFile(share + QLatin1String("/doc/vantrel/copyright"));
        QVERIFY(copyrightFile.open(QIODevice::ReadOnly));
        const QString copyright = QString::fromUtf8(copyrightFile.readAll());
        QVERIFY(copyright.endsWith(u'\n'));
        // The final newline is dropped first, or it would stay attached to the last paragraph.
        // Blank lines part the three paragraphs: the header, the files and the licence text.
        const QStringList paragraphs = copyright.chopped(1).split(QLatin1String("\n\n"));
        QCOMPARE(paragraphs.size(), 3);
        QVERIFY(paragraphs[0].startsWith(
            QLatin1String("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
        QVERIFY(paragraphs[0].contains(
            QLatin1String("\nUpstream-Contact: The Vantrel authors <maintainers@vantrel.invalid>")));
        QCOMPARE(paragraphs[1],
                 QStringLiteral("Files: *\nCopyright: 2026 The Vantrel authors\nLicense: Expat"));
        QStringList text = paragraphs[2].split(u'\n');
        QCOMPARE(text.takeFirst(), QStringLiteral("License: Expat"));
        // In this format each line of the text is indented by one space and a lone dot stands for
        // an empty line. Undoing both gives back the lines of LICENSE; the indent is checked
        // before a character is removed, so that no text is lost unnoticed.
        for (QString &line : text) {
            QVERIFY2(line.startsWith(u' '), qPrintable(line));
            line = line == QLatin1String(" .") ? QString() : line.mid(1);
        }
        // The licence text starts on the fifth line of LICENSE. Splitting a file that ends in a
        // newline leaves an empty last part, so the right side ends in a newline, and one is added
        // on the left to match.
        QCOMPARE(text.join(u'\n') + u'\n', licence.mid(4).join(u'\n'));
    }

    void desktopEntry_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("type") << "Type"
                              << "Application";
        QTest::newRow("name") << "Name"
                              << "Vantrel";
        QTest::newRow("Russian name") << "Name[ru]"
                                      << "Vantrel";
        QTest::newRow("Russian comment") << "Comment[ru]"
                                         << "Макет панели сведений о герое игры с сохранением в JPEG";
        QTest::newRow("command") << "Exec"
                                 << "vantrel %f";
        QTest::newRow("icon") << "Icon"
                              << "org.vantrel.Vantrel";
        QTest::newRow("categories") << "Categories"
                                    << "Graphics;2DGraphics;";
        QTest::newRow("startup notification") << "StartupNotify"
                                              << "true";
        QTest::newRow("one window") << "SingleMainWindow"
                                    << "true";
        // These two names must agree with the types that the type database defines and the
        // metainfo lists, or files would not open with the program; other tests here check those
        // two places.
        QTest::newRow("project and panel files")
            << "MimeType"
            << "application/x-vantrel-project;application/x-vantrel-panel;";
        QTest::newRow("window class") << "StartupWMClass"
                                      << "Vantrel";
    }

    void desktopEntry()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // A missing key gives an empty string, which no row expects.
        QCOMPARE(desktopEntryKeys().value(key), value);
    }

    // Each PNG is the 32-bit image of that size in the program icon, pixel
    // for pixel, not the 8-bit one and not drawn again.
    void iconsAreTheProgramIconsOwnImages_data()
    {
        QTest::addColumn<int>("size");
        // Counted from 0 in the order the icon file stores its images.
        QTest::addColumn<int>("imageInIcon");
        // vantrel.ico holds 32 and 16 at 8 bits, then 128, 48, 32, 16 at 32.
        QTest::newRow("16") << 16 << 5;
        QTest::newRow("32") << 32 << 4;
        QTest::newRow("48") << 48 << 3;
        QTest::newRow("128") << 128 << 2;
    }

    void iconsAreTheProgramIconsOwnImages()
    {
        QFETCH(int, size);
        QFETCH(int, imageInIcon);
        FETCH_CTEST_VARIABLE(sourceDir, "SOURCE_DIR");
        const QImage png(share +
                         QStringLiteral("/icons/hicolor/%1x%1/apps/org.vantrel.Vantrel.png").arg(size));
        QImageReader ico(sourceDir + QLatin1String("/src/assets/pictures/vantrel.ico"));
        QVERIFY(ico.jumpToImage(imageInIcon));
        const QImage image = ico.read();
        QCOMPARE(image.size(), QSize(size, size));
        // Both sides are brought to one format, since a difference in format alone would fail the
        // comparison.
        COMPARE_IMAGES(png.convertToFormat(QImage::Format_ARGB32),
                       image.convertToFormat(QImage::Format_ARGB32));
        // The two small sizes exist twice in the icon file. In its order 32 and 16 at 8 bits are
        // images 0 and 1, and 32 and 16 at 32 bits are 4 and 5, so going back by 4 finds the same
        // size: 5 - 4 = 1 for 16. The larger sizes have no such partner.
        if (size <= 32) {
            QVERIFY(ico.jumpToImage(imageInIcon - 4)); // the 8-bit image of that size
            QVERIFY(png.convertToFormat(QImage::Format_ARGB32) !=
                    ico.read().convertToFormat(QImage::Format_ARGB32));
        }
    }

    // The 256-pixel icon is the program icon drawn at that size: the same
    // picture as the 128-pixel one, with finer detail than that one enlarged.
    void largeIconIsDrawnAtItsSize()
    {
        const QImage large(share + QLatin1String("/icons/hicolor/256x256/apps/org.vantrel.Vantrel.png"));
        const QImage small(share + QLatin1String("/icons/hicolor/128x128/apps/org.vantrel.Vantrel.png"));
        QCOMPARE(large.size(), QSize(256, 256));
        QVERIFY(large.hasAlphaChannel());
        // A transparent corner and an opaque centre show that the icon has its shape and is not a
        // filled square or an empty image.
        QCOMPARE(qAlpha(large.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(large.pixel(128, 128)), 255);
        const double reduced =
            meanDifference(large.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), small);
        // Enlarged either way, the smaller icon lies closer to itself
        // enlarged the other way than the drawn icon lies to it.
        const QImage smooth = small.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Two ways of enlarging the small icon, blended and in blocks. The distance between them
        // measures how much enlarging alone can change the picture.
        const QImage blocky = small.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const double enlargedApart = meanDifference(smooth, blocky);
        // The nearer of the two enlargements counts, so a large icon made by either method is
        // recognised.
        const double drawnApart = std::min(meanDifference(large, smooth), meanDifference(large, blocky));
        // Printed before the checks, so the measured values are in the log when one of them fails.
        qInfo("mean difference: drawn reduced to 128 px %.2f; drawn against the 128 px icon enlarged %.2f; "
              "the two enlargements %.2f",
              reduced, drawnApart, enlargedApart);
        QVERIFY2(reduced < 6, "not the same picture");
        // If the enlargements lie 2.0 apart, for example, the drawn icon must be more than 3.0
        // from the nearer one. An icon that was just enlarged in one of these ways would be at
        // about 0.
        QVERIFY2(drawnApart > 1.5 * enlargedApart, "the smaller icon enlarged");
    }

    // The manual page lists the options --help lists, with the same synopsis,
    // and formats without a warning.
    void manualPageKnowsTheOptionsOfHelp()
    {
        const Ran help = run(root.filePath(QStringLiteral("usr/bin/vantrel")), {QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        // With --warnings the formatter reports faults in the page on its error output, which is
        // why that has to be empty. -l reads the page from a file instead of the manual's search
        // path. The fixed width, locale and plain pager make the text independent of the user's
        // terminal and settings.
        const Ran man = run(QStringLiteral("man"),
                            {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                             QStringLiteral("-l"), share + QLatin1String("/man/man1/vantrel.1.gz")},
                            {QStringLiteral("MANWIDTH=100"), QStringLiteral("MANPAGER=cat"),
                             QStringLiteral("LC_ALL=C.UTF-8")});
        QVERIFY2(man.exitCode == 0 && man.err.isEmpty(), qPrintable(man.err));
        // Requires at least two options, so that two empty lists cannot pass as equal on the next
        // check.
        QVERIFY2(optionHeads(help.out).size() >= 2, qPrintable(help.out));
        QCOMPARE(optionHeads(man.out), optionHeads(help.out));

        // Captures what follows the program's name, whatever path or name the program prints for
        // itself.
        const QRegularExpressionMatch usage =
            QRegularExpression(QStringLiteral("^Usage: \\S+ (.*)$"), QRegularExpression::MultilineOption)
                .match(help.out);
        QVERIFY2(usage.hasMatch(), qPrintable(help.out));
        const QRegularExpressionMatch synopsis =
            QRegularExpression(QStringLiteral("^SYNOPSIS\n\\s+vantrel (.*)$"),
                               QRegularExpression::MultilineOption)
                .match(man.out);
        QVERIFY2(synopsis.hasMatch(), qPrintable(man.out));
        // Both captures end at their line's end, so the synopsis has to fit on one line at the
        // width of 100 set above.
        QCOMPARE(synopsis.captured(1), usage.captured(1));
        // The headings are matched with the line breaks around them, so the same words inside a
        // sentence do not count. The file patterns may stand anywhere.
        for (const char *section :
             {"\nOPTIONS\n", "\nFILES\n", "\nEXIT STATUS\n", "*.Vantrel", "*.VantrelPanel", "*.jpg"})
            QVERIFY2(man.out.contains(QLatin1String(section)), section);
    }

    // Bash completes the options --help lists; for the one file argument
    // project and panel files in any case and folders, for the export
    // options a picture (JPEG or PNG) or a folder, the formats after
    // --format, after --export one file and after --export-dir any number.
    void bashCompletesOptionsAndProjectFiles_data()
    {
        QTest::addColumn<QStringList>("typed"); // the words after the program's name; the last is completed
        // Has to be written in the order complete() sorts by, where capitals come before small
        // letters: "LOUD.VANTREL" stands before "folder".
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("two dashes and v") << QStringList{"--v"} << QStringList{"--version"};
        QTest::newRow("nothing yet") << QStringList{""} << QStringList{"Hero.Vantrel", "Hero.VantrelPanel",
                                                                       "LOUD.VANTREL", "Mixed.vANTRELpanel",
                                                                       "folder",       "quiet.vantrel"};
        QTest::newRow("a letter") << QStringList{"H"} << QStringList{"Hero.Vantrel", "Hero.VantrelPanel"};
        QTest::newRow("lower case") << QStringList{"q"} << QStringList{"quiet.vantrel"};
        QTest::newRow("mixed case") << QStringList{"M"} << QStringList{"Mixed.vANTRELpanel"};
        QTest::newRow("into a folder") << QStringList{"folder/"} << QStringList{"folder/inner.Vantrel"};
        // The program takes one file here, so once it is typed nothing more is offered.
        QTest::newRow("after a file") << QStringList{"Hero.Vantrel", ""} << QStringList{};
        QTest::newRow("after --version") << QStringList{"--version", ""} << QStringList{};
        QTest::newRow("export's picture")
            << QStringList{"--export", ""} << QStringList{"LOUD.JPEG", "folder", "panel.jpg", "panel.png"};
        QTest::newRow("export's file")
            << QStringList{"--export", "out.jpg", ""}
            << QStringList{"Hero.Vantrel", "Hero.VantrelPanel", "LOUD.VANTREL", "Mixed.vANTRELpanel",
                           "folder",       "quiet.vantrel"};
        QTest::newRow("after export's file")
            << QStringList{"--export", "out.jpg", "Hero.Vantrel", ""} << QStringList{};
        // The order of the file and the export option makes no difference: with both given,
        // nothing is left to complete.
        QTest::newRow("export's file first")
            << QStringList{"Hero.Vantrel", "--export", "out.jpg", ""} << QStringList{};
        QTest::newRow("export's folder") << QStringList{"--export-dir", ""} << QStringList{"folder"};
        QTest::newRow("format") << QStringList{"--export-dir", "folder", "--format", ""}
                                << QStringList{"jpg", "png"};
        QTest::newRow("files to export after the format")
            << QStringList{"--export-dir", "folder", "--format", "png", "H"}
            << QStringList{"Hero.Vantrel", "Hero.VantrelPanel"};
        // After --export-dir further files are accepted, so the second one is completed like the
        // first.
        QTest::newRow("files to export")
            << QStringList{"--export-dir", "folder", "Hero.Vantrel", "L"} << QStringList{"LOUD.VANTREL"};
    }

    void bashCompletesOptionsAndProjectFiles()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, offered);
        QTemporaryDir work;
        // Made before the files, because one of them lies inside it and opening a file does not
        // create its folder.
        QVERIFY(QDir(work.path()).mkpath(QStringLiteral("folder")));
        // Some files are there to be left out: the text files, one of them with the project ending
        // in the middle of its name, and the GIF picture, which no row expects among the offers.
        for (const char *name : {"Hero.Vantrel", "Hero.VantrelPanel", "LOUD.VANTREL", "quiet.vantrel",
                                 "Mixed.vANTRELpanel", "panel.jpg", "panel.png", "LOUD.JPEG", "notes.txt",
                                 "notes.vantrel.txt", "panel.gif", "folder/inner.Vantrel"}) {
            // Opening for writing is enough to create the file. It stays empty, as the completion
            // is expected to go by name.
            QFile file(work.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(complete(work.path(), typed), offered);
    }

    void completionOffersTheOptionsOfHelp()
    {
        const Ran help = run(root.filePath(QStringLiteral("usr/bin/vantrel")), {QStringLiteral("--help")});
        QStringList listed;
        // A head such as "-v, --version" is split into its two forms, since the completion offers
        // the short and the long one separately. Sorting comes after, because the split mixes the
        // order.
        for (const QString &head : optionHeads(help.out))
            listed << head.split(QLatin1String(", "));
        listed.sort();
        QTemporaryDir work;
        QCOMPARE(complete(work.path(), {QStringLiteral("-")}), listed);
    }

    void validatorsAcceptTheFiles_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("newerKeys"); // lines the validator is too old to know
        // Debian 12's validator knows the desktop entry format 1.4; 1.5 added
        // SingleMainWindow, which docks read to offer no "new window".
        QTest::newRow("desktop entry")
            << "desktop-file-validate" << QStringList() << "applications/org.vantrel.Vantrel.desktop"
            << QStringList{"SingleMainWindow=true"};
        // --no-net keeps the check from reaching for the network, so the result does not depend on
        // a connection.
        QTest::newRow("metainfo") << "appstreamcli" << QStringList{"validate", "--no-net"}
                                  << "metainfo/org.vantrel.Vantrel.metainfo.xml" << QStringList();
    }

    void validatorsAcceptTheFiles()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QStringList, newerKeys);
        QFile installed(share + u'/' + file);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(installed.readAll()).split(u'\n');
        // Each such line must be present exactly once before it is removed. A key that disappears
        // from the installed file therefore fails here, although the validator would not miss it.
        for (const QString &key : std::as_const(newerKeys))
            QCOMPARE(lines.removeAll(key), 1);
        QTemporaryDir dir;
        // The copy keeps its file name, because the validator also looks at the ending of a
        // desktop entry's name. The installed file itself is left as it is.
        QFile checked(dir.filePath(QFileInfo(file).fileName()));
        QVERIFY(checked.open(QIODevice::WriteOnly));
        checked.write(lines.join(u'\n').toUtf8());
        // Closed before the validator starts, so that the whole text is on disk when it reads the
        // file.
        checked.close();
        const Ran check = run(program, arguments << checked.fileName());
        QVERIFY2(check.exitCode == 0, qPrintable(program + u'\n' + check.out + check.err));
    }

    void metainfoNamesTheSameApplication()
    {
        QFile file(share + QLatin1String("/metainfo/org.vantrel.Vantrel.metainfo.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(file.readAll());
        // Compared as literal text, so another spacing or attribute order in the file fails as
        // well. The id, launchable and types must agree with the installed desktop entry and type
        // package.
        for (const char *element :
             {"<id>org.vantrel.Vantrel</id>", "<project_license>MIT</project_license>",
              "<launchable type=\"desktop-id\">org.vantrel.Vantrel.desktop</launchable>",
              "<mediatype>application/x-vantrel-project</mediatype>",
              "<mediatype>application/x-vantrel-panel</mediatype>", "<release version=\"0.5\"",
              "<content_rating type=\"oars-1.1\"/>", "<category>2DGraphics</category>"})
            QVERIFY2(xml.contains(QLatin1String(element)), element);
        // The release says what it brings.
        const QRegularExpression release(
            QStringLiteral("<release version=\"0.5\"[^>]*>\\s*<description>\\s*<p>\\s*\\S[^<]*</p>"));
        QVERIFY2(release.match(xml).hasMatch(), qPrintable(xml));
        // No web addresses until the project has a public one.
        QVERIFY(!xml.contains(QLatin1String("<url")));
        QVERIFY(!xml.contains(QLatin1String("<screenshot")));
    }

    void projectAndPanelFilesHaveTheirOwnTypes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("typeName");
        // The general type that the new one is declared to be a kind of, so that programs for
        // plain text or JSON can open such files too.
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("comment");
        const QString project = QStringLiteral("application/x-vantrel-project");
        const QString panel = QStringLiteral("application/x-vantrel-panel");
        QTest::newRow("project, English") << "x.Vantrel" << project << "text/plain"
                                          << "en"
                                          << "Vantrel project";
        QTest::newRow("project, Russian") << "x.Vantrel" << project << "text/plain"
                                          << "ru"
                                          << "Проект Vantrel";
        QTest::newRow("panel, English") << "x.VantrelPanel" << panel << "application/json"
                                        << "en"
                                        << "Vantrel panel";
        QTest::newRow("panel, Russian") << "x.VantrelPanel" << panel << "application/json"
                                        << "ru"
                                        << "Панель Vantrel";
    }

    void projectAndPanelFilesHaveTheirOwnTypes()
    {
        QFETCH(QString, file);
        QFETCH(QString, typeName);
        QFETCH(QString, parent);
        QFETCH(QString, locale);
        QFETCH(QString, comment);
        // Here the result stored by initTestCase() is judged. Warnings count as failures too, as
        // the error output must be empty.
        QVERIFY2(mimeUpdate.exitCode == 0 && mimeUpdate.err.isEmpty(), qPrintable(mimeUpdate.err));
        QVERIFY(QFile::exists(types.filePath(QStringLiteral("mime/mime.cache"))));
        // QMimeType picks the language of its comment from the default locale at the moment it is
        // asked, so the locale is changed before the lookup.
        QLocale::setDefault(QLocale(locale));
        // Goes by the name's ending alone, so no file of that name has to exist.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension);
        const QString shownComment = type.comment();
        // Restored before the first comparison: a failed QCOMPARE leaves the function at once, and
        // the following tests would run in the changed locale.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(type.name(), typeName);
        QCOMPARE(shownComment, comment);
        QCOMPARE(type.iconName(), QStringLiteral("org.vantrel.Vantrel"));
        QVERIFY(type.inherits(parent));
    }

    // The package cpack makes in a folder, with SOURCE_DATE_EPOCH unset as
    // in a builder's shell; an empty name when it failed.
    static QString packageInto(const QString &cpackCommand, const QString &buildDir, const QString &folder)
    {
        // run() can add or replace variables but not remove one, so the process is set up here
        // directly.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("SOURCE_DATE_EPOCH"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(cpackCommand,
                      {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                       buildDir + QLatin1String("/CPackConfig.cmake"), QStringLiteral("-B"), folder});
        // The first condition also covers a cpack that could not be started, as waiting then fails
        // at once.
        if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            qWarning("cpack failed: %s", process.readAllStandardError().constData());
            return {};
        }
        const QString architecture =
            run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed();
        // Debian's file name carries the machine's architecture, as in vantrel_0.5_amd64.deb. A
        // package under any other name counts as not made, so the version here has to follow the
        // project's.
        const QString file = QDir(folder).filePath(QStringLiteral("vantrel_0.5_%1.deb").arg(architecture));
        return QFile::exists(file) ? file : QString();
    }

    // The package as cpack makes it, once for the tests below.
    void makeDebianPackage()
    {
        FETCH_CTEST_VARIABLE(cpackCommand, "CPACK_COMMAND");
        FETCH_CTEST_VARIABLE(buildDir, "BUILD_DIR");
        QVERIFY(packageDir.isValid());
        const QString file = packageInto(cpackCommand, buildDir, packageDir.path());
        QVERIFY(!file.isEmpty());
        const Ran unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), file, unpacked.path()});
        QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
        // Assigned last: a failed check above leaves the function, deb stays empty, and the tests
        // that need the package report that there is none.
        deb = file;
    }

    // Made again a second later (every installed file newer), the package is
    // the same, byte for byte; each of its files is dated at the last commit.
    void packageIsReproducible()
    {
        QVERIFY2(!deb.isEmpty(), "no package was made");
        FETCH_CTEST_VARIABLE(sourceDir, "SOURCE_DIR");
        FETCH_CTEST_VARIABLE(cpackCommand, "CPACK_COMMAND");
        FETCH_CTEST_VARIABLE(buildDir, "BUILD_DIR");
        // %ct is the time of the last commit in seconds since 1970, the date that the package's
        // files are expected to bear.
        const Ran commit = run(QStringLiteral("git"), {QStringLiteral("-C"), sourceDir, QStringLiteral("log"),
                                                       QStringLiteral("-1"), QStringLiteral("--format=%ct")});
        if (commit.exitCode != 0)
            QSKIP("the sources are not a git checkout");
        // Longer than a second, because the archive is expected to hold times in whole seconds: a
        // leaked installation time would then differ between the two packages.
        QTest::qWait(1100);
        QTemporaryDir again;
        const QString second = packageInto(cpackCommand, buildDir, again.path());
        QVERIFY(!second.isEmpty());
        QFile first(deb), other(second);
        QVERIFY(first.open(QIODevice::ReadOnly) && other.open(QIODevice::ReadOnly));
        QVERIFY2(first.readAll() == other.readAll(), "two runs of cpack made different packages");

        // Lists the package's file archive with full times, in UTC to match the date computed
        // below. Numeric owners and literal names keep the listing free of local settings.
        const Ran files = run(QStringLiteral("bash"),
                              {QStringLiteral("-c"),
                               QStringLiteral("dpkg-deb --fsys-tarfile \"$1\" | tar -t -v --numeric-owner "
                                              "--full-time --quoting-style=literal"),
                               QStringLiteral("bash"), deb},
                              {QStringLiteral("TZ=UTC"), QStringLiteral("LC_ALL=C")});
        QVERIFY2(files.exitCode == 0, qPrintable(files.err));
        const QString date =
            QDateTime::fromSecsSinceEpoch(commit.out.trimmed().toLongLong(), QTimeZone::utc())
                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QStringList lines = files.out.split(u'\n', Qt::SkipEmptyParts);
        // Without a line the loop below would pass with nothing checked.
        QVERIFY(!lines.isEmpty());
        // The spaces on both sides make the date match as a whole column and not as part of a
        // longer number.
        for (const QString &line : lines)
            QVERIFY2(line.contains(u' ' + date + u' '), qPrintable(line + QLatin1String(" not at ") + date));
    }

    void debianPackage()
    {
        QVERIFY2(!deb.isEmpty(), "no package was made");
        const QString control = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), deb}).out;
        // The line break closes each value, so "0.5" does not match a version that merely begins
        // with it.
        for (const char *field : {"Package: vantrel\n", "Version: 0.5\n", "Section: graphics\n",
                                  "Maintainer: The Vantrel authors <maintainers@vantrel.invalid>\n",
                                  "Recommends: qt6-wayland, qt6-translations-l10n\n"})
            QVERIFY2(control.contains(QLatin1String(field)), qPrintable(control));
        // dpkg-deb indents the control fields by one space, which the pattern includes. This keeps
        // it from matching a field whose name just ends in Depends.
        const QRegularExpressionMatch depends =
            QRegularExpression(QStringLiteral("\\n Depends: ([^\\n]*)\\n")).match(control);
        QVERIFY2(depends.hasMatch(), qPrintable(control));
        // Bare names without their version bounds: "name (>= 1.2)" becomes "name". The bound
        // itself matters for libexif12 alone and is checked on the full text further down.
        QStringList packages;
        for (const QString &dependency : depends.captured(1).split(QLatin1String(", ")))
            packages << dependency.section(u' ', 0, 0);
        for (const char *needed : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "qt6-qpa-plugins",
                                   "libjpeg62-turbo", "libexif12", "fonts-liberation2"})
            QVERIFY2(packages.contains(QLatin1String(needed)), qPrintable(depends.captured(1)));
        // libexif, opened rather than linked, with the bound dpkg-shlibdeps
        // would have given it.
        QVERIFY2(QRegularExpression(QStringLiteral("(^|, )libexif12 \\(>= [^)]+\\)(, |$)"))
                     .match(depends.captured(1))
                     .hasMatch(),
                 qPrintable(depends.captured(1)));
        // The program starts without Qt's translations.
        QVERIFY2(!packages.contains(QLatin1String("qt6-translations-l10n")), qPrintable(depends.captured(1)));
        // Compressed as Debian compresses its own packages.
        const QStringList members =
            run(QStringLiteral("ar"), {QStringLiteral("t"), deb}).out.split(u'\n', Qt::SkipEmptyParts);
        // (CPack writes the small control member with gzip.)
        QCOMPARE(members.size(), 3);
        QCOMPARE(members.constLast(), QStringLiteral("data.tar.xz"));

        // Its files are the installed tree.
        QStringList files;
        const QString contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb}).out;
        // Directories, whose lines begin with d, are left out because expectedFiles() names files
        // alone. The path starts after " ./", so "./usr/bin/vantrel" becomes "usr/bin/vantrel",
        // the form used there.
        for (const QString &line : contents.split(u'\n', Qt::SkipEmptyParts))
            if (!line.startsWith(u'd'))
                files << line.section(QLatin1String(" ./"), 1);
        files.sort();
        QCOMPARE(files, expectedFiles());
    }

    // Debian's own checks, pedantic ones included, find no error and no
    // warning; the notes they print are shown.
    void lintianFindsNoErrorOrWarning()
    {
        QVERIFY2(!deb.isEmpty(), "no package was made");
        // With --fail-on the exit code reports errors and warnings; without it the code would not
        // depend on warnings. The hints of lower rank are requested too, so that they appear in
        // the log.
        const Ran lintian = run(QStringLiteral("lintian"),
                                {QStringLiteral("--pedantic"), QStringLiteral("--display-info"),
                                 QStringLiteral("--fail-on"), QStringLiteral("error,warning"), deb});
        QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.out + lintian.err));
        for (const QString &line : lintian.out.split(u'\n', Qt::SkipEmptyParts)) {
            // The lines are checked as well as the exit code, since lintian marks errors with E
            // and warnings with W at the start.
            QVERIFY2(!line.startsWith(QLatin1String("E: ")) && !line.startsWith(QLatin1String("W: ")),
                     qPrintable(line));
            qInfo("%s", qPrintable(line));
        }
    }

    // The packaged program is built as Debian builds its own: hardening-check
    // finds position independence, the stack protector, fortified functions
    // and full RELRO, the compilers' notes are stripped and no run path sends
    // the loader elsewhere.
    void packagedProgramIsHardened()
    {
        QVERIFY2(!deb.isEmpty(), "no package was made");
        // The program out of the package and not the installed one, because the stripping checked
        // below is a matter of packaging.
        const QString program = unpacked.filePath(QStringLiteral("usr/bin/vantrel"));
        // Debian 12's C library start files carry no control-flow marking,
        // so no program linked with them shows one (nor does /usr/bin/ls);
        // the compiler flags are checked below instead.
        // A sanitizer or debug build is not fortified: the sanitizers
        // intercept those functions themselves.
        const bool fortified = qEnvironmentVariableIntValue("FORTIFIED") == 1;
        QStringList options{QStringLiteral("--nocfprotection")};
        // Worded as hardening-check prints them, since they are looked up in its output below.
        QList<const char *> protections{"Position Independent Executable", "Stack protected",
                                        "Read-only relocations", "Immediate binding"};
        // Either the protection is demanded in the output, or the tool is told not to count its
        // absence; without the option its exit code would fail an unfortified build.
        if (fortified)
            protections << "Fortify Source functions";
        else
            options << QStringLiteral("--nofortify");
        const Ran check = run(QStringLiteral("hardening-check"), options << program);
        QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
        for (const char *protection : protections) {
            // The pattern ends at "yes", so remarks the tool adds after it are accepted.
            const QRegularExpression yes(QStringLiteral("^ %1: yes").arg(QLatin1String(protection)),
                                         QRegularExpression::MultilineOption);
            QVERIFY2(yes.match(check.out).hasMatch(), qPrintable(check.out));
        }

        // -W prints each section on one line, whatever its length, so a name can be searched for
        // between spaces.
        const Ran sections =
            run(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), program});
        // A section that must exist is looked for first. Otherwise an empty output, say from a
        // readelf that is not there, would pass as having no .comment.
        QVERIFY2(sections.out.contains(QLatin1String(" .text ")), qPrintable(sections.out));
        QVERIFY2(!sections.out.contains(QLatin1String(" .comment ")), qPrintable(sections.out));
        const Ran dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
        // The same safeguard for the next check: a dynamic section with needed libraries proves
        // that the listing was really read.
        QVERIFY2(dynamic.out.contains(QLatin1String("(NEEDED)")), qPrintable(dynamic.out));
        // The shared ending matches both (RPATH) and (RUNPATH).
        QVERIFY2(!dynamic.out.contains(QLatin1String("PATH)")), qPrintable(dynamic.out)); // RPATH, RUNPATH
    }

    // Every C++ unit linked into the program was compiled with the stack
    // protector, stack-clash probes and control-flow protection, as the
    // compiler records in the program's debugging information.
    void everyUnitIsCompiledHardened()
    {
        // Takes the program named by the test environment instead of the packaged one, as this
        // test needs the debugging information.
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        const Ran strings =
            run(QStringLiteral("readelf"), {QStringLiteral("-p"), QStringLiteral(".debug_str"), binary});
        QVERIFY2(strings.exitCode == 0, qPrintable(strings.err));
        // Matches the compiler's own entry, such as "GNU C++17" followed by a version and the
        // options used, to the end of its line. Entries for plain C match too.
        const QRegularExpression producer(QStringLiteral("GNU C\\S* \\d[^\\n]*"));
        QStringList producers;
        for (QRegularExpressionMatchIterator it = producer.globalMatch(strings.out); it.hasNext();)
            producers << it.next().captured();
        // Units compiled with the same options leave the same text, so one copy of each is enough
        // to check.
        producers.removeDuplicates();
        if (producers.isEmpty())
            QSKIP("the program has no debugging information: a build type without -g");
        const QString architecture =
            run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed();
        QStringList flags{"-fstack-protector-strong", "-fstack-clash-protection"};
        // Control-flow protection by this flag belongs to x86 processors, so it is not demanded
        // elsewhere.
        if (architecture == QLatin1String("amd64") || architecture == QLatin1String("i386"))
            flags << QStringLiteral("-fcf-protection");
        // The leading space makes the flag start a word of its own, while a value after it, as in
        // -fcf-protection=full, is accepted. One unit without a flag is enough to fail the test,
        // and the message quotes that unit's options.
        for (const QString &unit : std::as_const(producers))
            for (const QString &flag : std::as_const(flags))
                QVERIFY2(unit.contains(u' ' + flag),
                         qPrintable(flag + QLatin1String(" missing in: ") + unit));
    }
};

QTEST_GUILESS_MAIN(InstallationTest)
#include "tst_installation.moc"
