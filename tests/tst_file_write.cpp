#include "files/file_name.h"
#include "files/file_write.h"
#include "support/child_process.h"
#include "support/device_files.h"
#include "support/test_files.h"
#include "support/thrown_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;

namespace {

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                               QDir::Name);
}

// Bytes that differ from place to place, so that a mix of two shows.
QByteArray pattern(qsizetype size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// The names in a folder as the system's bytes, which QDir cannot list.
QList<QByteArray> namesIn(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *listing = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(listing)) {
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool needsRoot(const QString &kind)
{
    return kind == QLatin1String("null") || kind == QLatin1String("full") || kind == QLatin1String("disk");
}

// Makes the file hero.Vantrel in the folder as the row says: "hard link"
// (a second name, copy.Vantrel), "another owner" (the user nobody's) or
// "own" (one name, the test's own).
bool makeOldFile(const QString &folder, const QString &kind, const QByteArray &old)
{
    const QString path = folder + "/hero.Vantrel";
    if (!writeTestFile(path, old))
        return false;
    if (kind == "hard link")
        return ::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "/copy.Vantrel")) == 0;
    if (kind == "another owner") {
        const passwd *nobody = ::getpwnam("nobody");
        return nobody && ::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
    }
    return true;
}

} // namespace

// What the safe write does where it cannot simply replace a file: nodes
// that are no regular file, saves in place that fail, names that are not
// UTF-8.
class FileWriteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A device or FIFO takes the bytes as it is, or is refused; none is
    // ever replaced by a regular file, directly or through a link.
    void nodesAreWrittenOrRefusedNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<QString>("error"); // %1: the name written
        QTest::addColumn<QString>("after"); // what the node is afterwards

        QTest::newRow("device like /dev/null") << "null" << false << QString() << "character 1:3";
        QTest::newRow("device like /dev/full") << "full" << false << "Stream write error"
                                               << "character 1:7";
        QTest::newRow("link to a device like /dev/null") << "null" << true << QString() << "character 1:3";
        QTest::newRow("link to a device like /dev/full") << "full" << true << "Stream write error"
                                                         << "character 1:7";
        QTest::newRow("FIFO that a program reads") << "read fifo" << false << QString() << "fifo";
        QTest::newRow("link to a FIFO that a program reads") << "read fifo" << true << QString() << "fifo";
        QTest::newRow("FIFO that no program reads")
            << "fifo" << false << "Cannot create file %1: it is a FIFO that no program reads"
            << "fifo";
        QTest::newRow("link to a FIFO that no program reads")
            << "fifo" << true << "Cannot create file %1: it is a FIFO that no program reads"
            << "fifo";
        QTest::newRow("block device")
            << "disk" << false << "Cannot create file %1: it is a block device (a disk), not a file"
            << "block 7:250";
        QTest::newRow("link to a block device")
            << "disk" << true << "Cannot create file %1: it is a block device (a disk), not a file"
            << "block 7:250";
        QTest::newRow("socket") << "socket" << false << "Cannot create file %1: it is a socket, not a file"
                                << "socket";
    }

    void nodesAreWrittenOrRefusedNeverReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(bool, throughLink);
        QFETCH(QString, error);
        QFETCH(QString, after);
        if (needsRoot(kind) && ::geteuid() != 0)
            QSKIP("only root makes device nodes");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const bool read = kind == "read fifo";
        const QString node = dir.filePath("node");
        QVERIFY(makeNode(node, read ? QStringLiteral("fifo") : kind));
        const QString name = throughLink ? dir.filePath("picture.jpg") : node;
        if (throughLink)
            QVERIFY(QFile::link(node, name));
        const QByteArray bytes = pattern(200000, 'p'); // more than a pipe holds at once

        std::optional<FifoReader> reader;
        if (read) {
            reader.emplace(node);
            QVERIFY(reader->isOpen());
        }
        QCOMPARE(errorOf([&] { writeFileReplacing(name, bytes); }),
                 error.contains("%1") ? error.arg(name) : error);
        if (read)
            QVERIFY(reader->bytes() == bytes);
        QCOMPARE(kindOf(node), after);
        QCOMPARE(QFileInfo(name).isSymLink(), throughLink);
        QCOMPARE(entries(dir.path()),
                 throughLink ? (QStringList{"node", "picture.jpg"}) : QStringList{"node"});
    }

    // A save that must write in place on a disk without room for the new
    // bytes fails before any old byte is overwritten; one that needs no new
    // room is made. Replacing whole fails as safely.
    void saveOnAFullDiskKeepsTheOldBytes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("newSize");
        QTest::addColumn<bool>("written");
        QTest::newRow("hard link, longer") << "hard link" << 65536 << false;
        QTest::newRow("another owner's, longer") << "another owner" << 65536 << false;
        QTest::newRow("own file, longer") << "own" << 65536 << false;
        QTest::newRow("hard link, shorter") << "hard link" << 10000 << true;
        QTest::newRow("another owner's, shorter") << "another owner" << 10000 << true;
    }

    void saveOnAFullDiskKeepsTheOldBytes()
    {
        QFETCH(QString, file);
        QFETCH(int, newSize);
        QFETCH(bool, written);
        if (::geteuid() != 0)
            QSKIP("only root mounts a small disk");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const SmallDisk disk(dir.path(), 128 * 1024);
        if (!disk.isMounted())
            QSKIP("this system lets no small disk (tmpfs) be mounted here");

        const QByteArray old = pattern(40000, 'o');
        QVERIFY(makeOldFile(dir.path(), file, old));
        QVERIFY(disk.fill(dir.filePath("filler")));
        const QString path = dir.filePath("hero.Vantrel");
        const QByteArray bytes = pattern(newSize, 'n');

        const QString error = errorOf([&] { writeFileReplacing(path, bytes); });
        QCOMPARE(error, written ? QString() : QStringLiteral("Stream write error"));
        QVERIFY(readTestFile(path) == (written ? bytes : old));
        if (file == "hard link")
            QVERIFY(readTestFile(dir.filePath("copy.Vantrel")) == readTestFile(path));
        QCOMPARE(entries(dir.path()), file == "hard link"
                                          ? (QStringList{"copy.Vantrel", "filler", "hero.Vantrel"})
                                          : (QStringList{"filler", "hero.Vantrel"}));
    }

    // Past the process's file-size limit (with its signal ignored, as the
    // program does), a save in place fails with the old bytes kept.
    void saveInPlacePastTheFileSizeLimitKeepsTheOldBytes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("hard link") << "hard link";
        QTest::newRow("another owner's") << "another owner";
    }

    void saveInPlacePastTheFileSizeLimitKeepsTheOldBytes()
    {
        QFETCH(QString, file);
        if (file == "another owner" && ::geteuid() != 0)
            QSKIP("only root saves over another user's file");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray old = pattern(40000, 'o');
        QVERIFY(makeOldFile(dir.path(), file, old));
        const QString path = dir.filePath("hero.Vantrel");

        const std::optional<QString> error = errorInChild(
            [] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{50000, RLIM_INFINITY};
                return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            },
            [&] { writeFileReplacing(path, pattern(65536, 'n')); });
        QVERIFY2(error, "the child process could not be set up");
        QCOMPARE(*error, QStringLiteral("Stream write error"));
        QVERIFY(readTestFile(path) == old);
    }

    // A name is the system's bytes, UTF-8 or not, in the folder and the
    // file's own name, through a link too.
    void namesAreWrittenAsTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("Latin-1 name") << QByteArray() << QByteArray("out\xe9.jpg") << false;
        QTest::newRow("bytes no text has") << QByteArray() << QByteArray("a\xff\xfe\x80.Vantrel") << false;
        QTest::newRow("folder of such bytes") << QByteArray("\xc0\xaf") << QByteArray("hero.jpg") << false;
        QTest::newRow("link to such a name") << QByteArray() << QByteArray("out\xe9.jpg") << true;
    }

    void namesAreWrittenAsTheirBytes()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray base = QFile::encodeName(dir.path()) + '/';
        const QByteArray place = folder.isEmpty() ? base : base + folder + '/';
        if (!folder.isEmpty())
            QVERIFY(::mkdir(place.constData(), 0755) == 0);
        QByteArray written = place + name;
        if (throughLink) {
            written = base + "link.jpg";
            QVERIFY(::symlink(name.constData(), written.constData()) == 0);
        }

        for (const QByteArray &bytes : {QByteArray("new"), QByteArray("newer")}) {
            QCOMPARE(errorOf([&] { writeFileReplacing(decodeFileName(written), bytes); }), QString());
            const int descriptor = ::open((place + name).constData(), O_RDONLY);
            QVERIFY(descriptor >= 0);
            QFile file;
            QVERIFY(file.open(descriptor, QIODevice::ReadOnly, QFile::AutoCloseHandle));
            QCOMPARE(file.readAll(), bytes);
        }
        QList<QByteArray> expected{name};
        if (throughLink)
            expected.prepend("link.jpg");
        QCOMPARE(namesIn(place), expected);
        struct stat status;
        QVERIFY(::lstat(written.constData(), &status) == 0);
        QCOMPARE(S_ISLNK(status.st_mode), throughLink);

        // QTemporaryDir removes only what it can name.
        for (const QByteArray &left : namesIn(place))
            ::unlink((place + left).constData());
        if (!folder.isEmpty())
            ::rmdir(place.constData());
    }
};

QTEST_GUILESS_MAIN(FileWriteTest)
#include "tst_file_write.moc"
