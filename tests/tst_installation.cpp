#include "support/ctest_environment.h"

#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// What `cmake --install` puts in place and what the Debian package holds:
// the program, its desktop entry, metainfo, project file type and icons,
// all under one application id, and accepted by the desktop's own tools.
class InstallationTest : public QObject
{
    Q_OBJECT

    QTemporaryDir root;  // the DESTDIR
    QTemporaryDir types; // a type database built from the installed package
    QString share;

    struct Ran
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    static Ran run(const QString &program, const QStringList &arguments, const QStringList &environment = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &variable : environment)
            env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        if (!process.waitForStarted())
            return {-1, {}, QStringLiteral("cannot start %1").arg(program)};
        if (!process.waitForFinished(240000))
            process.kill();
        const int exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return {exitCode, QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static QStringList expectedFiles()
    {
        QStringList files{"usr/bin/vantrel",
                          "usr/share/applications/org.vantrel.Vantrel.desktop",
                          "usr/share/doc/vantrel/copyright",
                          "usr/share/metainfo/org.vantrel.Vantrel.metainfo.xml",
                          "usr/share/mime/packages/org.vantrel.Vantrel.xml"};
        for (const char *size : {"16x16", "32x32", "48x48", "128x128"})
            files << QStringLiteral("usr/share/icons/hicolor/%1/apps/org.vantrel.Vantrel.png").arg(QLatin1String(size));
        files.sort();
        return files;
    }

    Ran mimeUpdate;

    // The desktop entry's keys and values.
    QHash<QString, QString> desktopEntryKeys() const
    {
        QFile file(share + QLatin1String("/applications/org.vantrel.Vantrel.desktop"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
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
        const Ran install = run(cmake,
                                {QStringLiteral("--install"), buildDir,
                                 QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                {QStringLiteral("DESTDIR=") + root.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));

        // The type database as the desktop builds it from the installed
        // package, in a folder of its own so the installed tree stays as it
        // was installed; only that folder is searched for types from here on.
        const QString packages = types.filePath(QStringLiteral("mime/packages"));
        QVERIFY(QDir().mkpath(packages));
        QVERIFY(QFile::copy(share + QLatin1String("/mime/packages/org.vantrel.Vantrel.xml"),
                            packages + QLatin1String("/org.vantrel.Vantrel.xml")));
        qputenv("XDG_DATA_DIRS", types.path().toUtf8());
        qputenv("XDG_DATA_HOME", types.filePath(QStringLiteral("no-user-data")).toUtf8());
        mimeUpdate = run(QStringLiteral("update-mime-database"), {types.filePath(QStringLiteral("mime"))});
    }

    void installedTree()
    {
        QStringList files;
        QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root.path()).relativeFilePath(it.next());
        files.sort();
        QCOMPARE(files, expectedFiles());
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("usr/bin/vantrel"))).isExecutable());
        QCOMPARE(run(root.filePath(QStringLiteral("usr/bin/vantrel")), {QStringLiteral("--version")}).out,
                 QStringLiteral("Vantrel 0.5\n"));
        QFile licence(share + QLatin1String("/doc/vantrel/copyright"));
        QVERIFY(licence.open(QIODevice::ReadOnly));
        const QByteArray text = licence.readAll();
        QVERIFY(text.startsWith("MIT License\n\nCopyright (c) 2026 The Vantrel authors\n"));
    }

    void desktopEntry_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("type") << "Type" << "Application";
        QTest::newRow("name") << "Name" << "Vantrel";
        QTest::newRow("Russian name") << "Name[ru]" << "Vantrel";
        QTest::newRow("Russian comment")
            << "Comment[ru]" << "Макет панели сведений о герое игры с сохранением в JPEG";
        QTest::newRow("command") << "Exec" << "vantrel %f";
        QTest::newRow("icon") << "Icon" << "org.vantrel.Vantrel";
        QTest::newRow("categories") << "Categories" << "Graphics;";
        QTest::newRow("project files") << "MimeType" << "application/x-vantrel-project;";
        QTest::newRow("window class") << "StartupWMClass" << "Vantrel";
    }

    void desktopEntry()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(desktopEntryKeys().value(key), value);
    }

    // Each PNG is the 32-bit image of that size in the program icon, pixel
    // for pixel, not the 8-bit one and not drawn again.
    void iconsAreTheProgramIconsOwnImages_data()
    {
        QTest::addColumn<int>("size");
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
        const QImage png(share + QStringLiteral("/icons/hicolor/%1x%1/apps/org.vantrel.Vantrel.png").arg(size));
        QImageReader ico(sourceDir + QLatin1String("/src/assets/pictures/vantrel.ico"));
        QVERIFY(ico.jumpToImage(imageInIcon));
        const QImage image = ico.read();
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(png.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
        if (size <= 32) {
            QVERIFY(ico.jumpToImage(imageInIcon - 4)); // the 8-bit image of that size
            QVERIFY(png.convertToFormat(QImage::Format_ARGB32) != ico.read().convertToFormat(QImage::Format_ARGB32));
        }
    }

    void validatorsAcceptTheFiles_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList()
                                       << "applications/org.vantrel.Vantrel.desktop";
        QTest::newRow("metainfo") << "appstreamcli" << QStringList{"validate", "--no-net"}
                                  << "metainfo/org.vantrel.Vantrel.metainfo.xml";
    }

    void validatorsAcceptTheFiles()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        const Ran check = run(program, arguments << share + u'/' + file);
        QVERIFY2(check.exitCode == 0, qPrintable(program + u'\n' + check.out + check.err));
    }

    void metainfoNamesTheSameApplication()
    {
        QFile file(share + QLatin1String("/metainfo/org.vantrel.Vantrel.metainfo.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(file.readAll());
        for (const char *element :
             {"<id>org.vantrel.Vantrel</id>", "<project_license>MIT</project_license>",
              "<launchable type=\"desktop-id\">org.vantrel.Vantrel.desktop</launchable>",
              "<mediatype>application/x-vantrel-project</mediatype>", "<release version=\"0.5\"",
              "<content_rating type=\"oars-1.1\"/>"})
            QVERIFY2(xml.contains(QLatin1String(element)), element);
        // No web addresses until the project has a public one.
        QVERIFY(!xml.contains(QLatin1String("<url")));
        QVERIFY(!xml.contains(QLatin1String("<screenshot")));
    }

    void projectFilesHaveTheirOwnType_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("comment");
        QTest::newRow("English") << "en" << "Vantrel project";
        QTest::newRow("Russian") << "ru" << "Проект Vantrel";
    }

    void projectFilesHaveTheirOwnType()
    {
        QFETCH(QString, locale);
        QFETCH(QString, comment);
        QVERIFY2(mimeUpdate.exitCode == 0 && mimeUpdate.err.isEmpty(), qPrintable(mimeUpdate.err));
        QVERIFY(QFile::exists(types.filePath(QStringLiteral("mime/mime.cache"))));
        QLocale::setDefault(QLocale(locale));
        const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.Vantrel"), QMimeDatabase::MatchExtension);
        const QString shownComment = type.comment();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(type.name(), QStringLiteral("application/x-vantrel-project"));
        QCOMPARE(shownComment, comment);
        QCOMPARE(type.iconName(), QStringLiteral("org.vantrel.Vantrel"));
        QVERIFY(type.inherits(QStringLiteral("text/plain")));
    }

    void debianPackage()
    {
        FETCH_CTEST_VARIABLE(cpackCommand, "CPACK_COMMAND");
        FETCH_CTEST_VARIABLE(buildDir, "BUILD_DIR");
        QTemporaryDir out;
        const Ran cpack = run(cpackCommand,
                              {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                               buildDir + QLatin1String("/CPackConfig.cmake"),
                               QStringLiteral("-B"), out.path()});
        QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
        const QString architecture = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed();
        const QString deb = out.filePath(QStringLiteral("vantrel_0.5_%1.deb").arg(architecture));
        QVERIFY2(QFile::exists(deb), qPrintable(cpack.out));

        const QString control = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), deb}).out;
        for (const char *field : {"Package: vantrel\n", "Version: 0.5\n", "Section: graphics\n"})
            QVERIFY2(control.contains(QLatin1String(field)), qPrintable(control));
        const QRegularExpressionMatch depends =
            QRegularExpression(QStringLiteral("\\n Depends: ([^\\n]*)\\n")).match(control);
        QVERIFY2(depends.hasMatch(), qPrintable(control));
        QStringList packages;
        for (const QString &dependency : depends.captured(1).split(QLatin1String(", ")))
            packages << dependency.section(u' ', 0, 0);
        for (const char *needed : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "qt6-qpa-plugins",
                                   "libjpeg62-turbo", "fonts-liberation2", "qt6-translations-l10n"})
            QVERIFY2(packages.contains(QLatin1String(needed)), qPrintable(depends.captured(1)));

        // Its files are the installed tree.
        QStringList files;
        const QString contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb}).out;
        for (const QString &line : contents.split(u'\n', Qt::SkipEmptyParts))
            if (!line.startsWith(u'd'))
                files << line.section(QLatin1String(" ./"), 1);
        files.sort();
        QCOMPARE(files, expectedFiles());
    }
};

QTEST_GUILESS_MAIN(InstallationTest)
#include "tst_installation.moc"
