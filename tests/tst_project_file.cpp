#include "files/code_page.h"
#include "files/file_write.h"
#include "files/project_buffer.h"
#include "files/project_file.h"
#include "support/child_process.h"
#include "support/file_modes.h"
#include "support/test_files.h"
#include "support/thrown_error.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;

// Something done with a buffer.
using BufferUse = std::function<void(ProjectBuffer &)>;
Q_DECLARE_METATYPE(BufferUse)

namespace {

// Hidden and system entries are listed too, so a leftover file with a dot name does not escape the
// checks. Sorting by name lets the result be compared with a fixed list.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                               QDir::Name);
}

// The last line has its break as well: numberedLines(2) is "1\r\n2\r\n".
QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += QByteArray::number(i) + "\r\n";
    return text;
}

// Lets files grow to at most `limit` bytes, with writes past it failing
// instead of raising SIGXFSZ; restores both on destruction. Nothing may be
// logged while it lives, as the log may be a file too.
class FileSizeLimit
{
public:
    // The limit holds for the whole process, not for one file, so the object should live only
    // around the write under test.
    explicit FileSizeLimit(rlim_t limit)
    {
        // Comes before the limit is lowered, because the default action of SIGXFSZ ends the
        // process. With the signal ignored, a write past the limit returns an error instead.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lowered = m_saved;
        // Only the soft limit goes down, since an unprivileged process may raise that again but
        // not a lowered hard limit. Taking the smaller of the two keeps the soft limit from
        // exceeding the hard one, which setrlimit() would refuse.
        lowered.rlim_cur = qMin(limit, m_saved.rlim_max);
        m_applied = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        // Comes after the limit is back, the reverse of the constructor, so the low limit is never
        // in force together with the old handler.
        std::signal(SIGXFSZ, m_handler);
    }
    // A test has to check this: without the limit the write would simply succeed, and the result
    // would say nothing about short writes.
    bool applied() const { return m_applied; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_applied = false;
};

// Runs the call in a child process as the user "nobody" and returns the
// message of the Error it throws: a null string when it throws none, nothing
// when the child could not take that user.
std::optional<QString> errorAsNobody(const passwd &nobody, const std::function<void()> &call)
{
    return errorInChild(
        [&] {
            return ::setgroups(0, nullptr) == 0 &&
                   ::setresgid(nobody.pw_gid, nobody.pw_gid, nobody.pw_gid) == 0 &&
                   ::setresuid(nobody.pw_uid, nobody.pw_uid, nobody.pw_uid) == 0;
        },
        call);
}

ino_t inodeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Longer than the 4096 bytes that the buffer returns for one line, so it shows where a line is cut
// and where it is kept whole.
const QByteArray kLong5000(5000, 'x');
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

} // namespace

class ProjectFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArrayList>("lines"); // lines 1..10; missing ones are empty

        QTest::newRow("LF only") << QByteArray("a\nb\nc\n") << QByteArray("a\r\nb\r\nc\r\n")
                                 << QByteArrayList{"a", "b", "c"};
        QTest::newRow("CR only") << QByteArray("a\rb\rc") << QByteArray("a\r\nb\r\nc")
                                 << QByteArrayList{"a", "b", "c"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n")
                               << QByteArrayList{"a", "b"};
        QTest::newRow("LF CR is two breaks")
            << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb") << QByteArrayList{"a", "", "b"};
        QTest::newRow("CR CR LF is two breaks")
            << QByteArray("a\r\r\nb") << QByteArray("a\r\n\r\nb") << QByteArrayList{"a", "", "b"};
        QTest::newRow("mixed breaks") << QByteArray("a\r\nb\nc\rd") << QByteArray("a\r\nb\r\nc\r\nd")
                                      << QByteArrayList{"a", "b", "c", "d"};
        QTest::newRow("break first") << QByteArray("\nx") << QByteArray("\r\nx") << QByteArrayList{"", "x"};
        QTest::newRow("CR at the very end")
            << QByteArray("a\r") << QByteArray("a\r\n") << QByteArrayList{"a"};
        QTest::newRow("no final break")
            << QByteArray("a\nb") << QByteArray("a\r\nb") << QByteArrayList{"a", "b"};

        QByteArray twelve;
        for (int i = 1; i <= 12; ++i)
            twelve += QByteArray::number(i) + '\n';
        QTest::newRow("more than ten lines")
            << twelve << numberedLines(12)
            << QByteArrayList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

        QTest::newRow("5000-byte line")
            << kLong5000 + "\nend" << kLong5000 + "\r\nend" << QByteArrayList{kLong5000.left(4096), "end"};
        QTest::newRow("NUL in the middle")
            << QByteArray("ab\ncd\0ef\ngh", 11) << QByteArray("ab\r\ncd") << QByteArrayList{"ab", "cd"};
        QTest::newRow("NUL between CR and LF")
            << QByteArray("a\r\0\nb", 5) << QByteArray("a\r\n") << QByteArrayList{"a"};
        QTest::newRow("NUL first") << QByteArray("\0a\nb", 4) << QByteArray() << QByteArrayList{};
        QTest::newRow("UTF-8 BOM stays")
            << kUtf8Bom + "ab\r\ncd" << kUtf8Bom + "ab\r\ncd" << QByteArrayList{kUtf8Bom + "ab", "cd"};
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArrayList{};
    }

    void readingRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, text);
        QFETCH(QByteArrayList, lines);

        ProjectBuffer buffer;
        buffer.setText(projectTextFromFileBytes(bytes));
        QCOMPARE(buffer.text(), text);
        // Exactly ten entries are asked for and must come back, padded with empty ones, however
        // few lines the text has.
        const QList<QByteArray> firstTen = buffer.lines(10);
        QCOMPARE(firstTen.size(), 10);
        for (int n = 1; n <= 10; ++n) {
            // value() is empty past the end of the list, so a row names only its filled lines, and
            // asking the buffer for a missing line is checked to give an empty one.
            QCOMPARE(buffer.line(n), lines.value(n - 1));
            QCOMPARE(firstTen[n - 1], lines.value(n - 1));
        }
    }

    void lineCount_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("count");
        // A break ends a line and does not begin another: "a" and "a\r\n" are both one line, and
        // "a\r\n\r\n" is two, the second of them empty.
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("one line, no break") << QByteArray("a") << 1;
        QTest::newRow("one line with break") << QByteArray("a\r\n") << 1;
        QTest::newRow("two lines, no final break") << QByteArray("a\r\nb") << 2;
        QTest::newRow("one empty line") << QByteArray("\r\n") << 1;
        QTest::newRow("two empty lines") << QByteArray("\r\n\r\n") << 2;
        QTest::newRow("empty line at the end") << QByteArray("a\r\n\r\n") << 2;
        QTest::newRow("twelve lines") << numberedLines(12) << 12;
    }

    void lineCount()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, count);
        ProjectBuffer buffer;
        buffer.setText(text);
        QCOMPARE(buffer.lineCount(), count);
    }

    void setLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("replace first")
            << QByteArray("a\r\nb\r\nc\r\n") << 1 << QByteArray("X") << QByteArray("X\r\nb\r\nc\r\n");
        QTest::newRow("replace inside, longer")
            << QByteArray("a\r\nb\r\nc\r\n") << 2 << QByteArray("long") << QByteArray("a\r\nlong\r\nc\r\n");
        QTest::newRow("replace inside with empty")
            << QByteArray("a\r\nbb\r\nc") << 2 << QByteArray() << QByteArray("a\r\n\r\nc");
        QTest::newRow("replace an empty line")
            << QByteArray("a\r\n\r\nc") << 2 << QByteArray("B") << QByteArray("a\r\nB\r\nc");
        QTest::newRow("replace last, no final break")
            << QByteArray("a\r\nb") << 2 << QByteArray("X") << QByteArray("a\r\nX");
        QTest::newRow("replace the one empty line")
            << QByteArray("\r\n") << 1 << QByteArray("a") << QByteArray("a\r\n");
        QTest::newRow("replace a 5000-byte line whole")
            << "a\r\n" + kLong5000 + "\r\nc\r\n"
            << 2 << QByteArray("y") << QByteArray("a\r\ny\r\nc\r\n");
        QTest::newRow("put a 5000-byte line")
            << QByteArray("a\r\nb\r\nc") << 2 << kLong5000 << "a\r\n" + kLong5000 + "\r\nc";
        QTest::newRow("extend empty text, line 1")
            << QByteArray() << 1 << QByteArray("a") << QByteArray("a\r\n");
        QTest::newRow("extend empty text, line 3")
            << QByteArray() << 3 << QByteArray("c") << QByteArray("\r\n\r\nc\r\n");
        QTest::newRow("extend by one, final break")
            << QByteArray("a\r\n") << 2 << QByteArray("b") << QByteArray("a\r\nb\r\n");
        QTest::newRow("extend by two, final break")
            << QByteArray("a\r\n") << 3 << QByteArray("c") << QByteArray("a\r\n\r\nc\r\n");
        QTest::newRow("extend by one, no final break")
            << QByteArray("a") << 2 << QByteArray("b") << QByteArray("a\r\nb");
        QTest::newRow("extend by two, no final break")
            << QByteArray("a\r\nb") << 4 << QByteArray("d") << QByteArray("a\r\nb\r\n\r\nd");

        QByteArray twelveWithX = numberedLines(12);
        twelveWithX.replace("\r\n10\r\n", "\r\nX\r\n");
        QTest::newRow("line 10 of 12 keeps 11 and 12")
            << numberedLines(12) << 10 << QByteArray("X") << twelveWithX;
    }

    void setLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, n);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);

        ProjectBuffer buffer;
        buffer.setText(text);
        buffer.setLine(n, bytes);
        QCOMPARE(buffer.text(), expected);
        // Reading back is cut at the limit, so the row that puts in 5000 bytes expects fewer here,
        // although the text above holds them all.
        QCOMPARE(buffer.line(n), bytes.left(ProjectBuffer::kMaxLineRead));
    }

    // Lines to be made when read are made once, by whatever first reads or
    // changes the buffer, and after the text it had; a new text drops them.
    void linesMadeWhenRead_data()
    {
        using Use = BufferUse;
        QTest::addColumn<Use>("use");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("makes");
        const QByteArray made = "a\r\nx\r\ny\r\n";
        QTest::newRow("text") << Use([](ProjectBuffer &b) { b.text(); }) << made << 1;
        QTest::newRow("line") << Use([](ProjectBuffer &b) { QCOMPARE(b.line(3), QByteArray("y")); }) << made
                              << 1;
        QTest::newRow("lines") << Use([](ProjectBuffer &b) {
            QCOMPARE(b.lines(4), (QByteArrayList{"a", "x", "y", ""}));
        }) << made << 1;
        QTest::newRow("line count") << Use([](ProjectBuffer &b) { QCOMPARE(b.lineCount(), 3); }) << made << 1;
        QTest::newRow("line set") << Use([](ProjectBuffer &b) { b.setLine(2, "X"); })
                                  << QByteArray("a\r\nX\r\ny\r\n") << 1;
        QTest::newRow("line appended") << Use([](ProjectBuffer &b) { b.appendLine("z"); }) << made + "z\r\n"
                                       << 1;
        QTest::newRow("copy read") << Use([](ProjectBuffer &b) {
            const ProjectBuffer copy = b;
            QCOMPARE(copy.text(), QByteArray("a\r\nx\r\ny\r\n"));
        }) << made << 2;
        QTest::newRow("new text") << Use([](ProjectBuffer &b) { b.setText("new"); }) << QByteArray("new")
                                  << 0;
    }

    void linesMadeWhenRead()
    {
        QFETCH(BufferUse, use);
        QFETCH(QByteArray, text);
        QFETCH(int, makes);

        ProjectBuffer buffer;
        buffer.setText("a\r\n");
        int made = 0;
        buffer.appendLinesWhenRead([&made] {
            ++made;
            return QByteArrayList{"x", "y"};
        });
        QCOMPARE(made, 0);
        use(buffer);
        QCOMPARE(buffer.text(), text);
        QCOMPARE(buffer.text(), text);
        QCOMPARE(made, makes);
    }

    // A make that throws leaves the text as it was and the lines still to
    // be made.
    void linesThatFailToBeMadeAreMadeAtTheNextRead()
    {
        ProjectBuffer buffer;
        buffer.setText("a\r\n");
        bool fails = true;
        buffer.appendLinesWhenRead([&fails] {
            if (fails)
                throw std::runtime_error("no converter");
            return QByteArrayList{"x"};
        });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, buffer.lineCount());
        fails = false;
        QCOMPARE(buffer.text(), QByteArray("a\r\nx\r\n"));
    }

    void readProjectFileAppliesTheRules()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("hero.Vantrel");
        // The length 24 is the 23 bytes spelled out plus the literal's own closing NUL. The text
        // ends at the earlier NUL, right after "end", and the two CRs before it are two breaks.
        QVERIFY(writeTestFile(path, QByteArray("45-50\nMS 310\r\rend\0junk\n", 24)));
        QCOMPARE(readProjectFile(path), QByteArray("45-50\r\nMS 310\r\n\r\nend"));
    }

    // A file is read a piece at a time: its text is the same as that of its
    // bytes whole wherever a piece ends, also between the CR and LF of a
    // break; and a text past the capacity is refused however the file gets
    // there (lone breaks double in size).
    void readProjectFileInPieces_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");

        QByteArray breaksAcrossOffsets(4 * 1024 * 1024 + 8, 'x');
        // For the offset 512, byte 511 is a CR, byte 512 its LF and byte 513 a lone CR. Doubling
        // up to 4 MiB puts such a split at the end of a first piece of any power-of-two size in
        // that range. The 8 spare bytes keep the last lone CR inside the array.
        for (qsizetype offset = 512; offset <= 4 * 1024 * 1024; offset *= 2) {
            breaksAcrossOffsets[offset - 1] = '\r'; // CR LF split at a power of two
            breaksAcrossOffsets[offset] = '\n';
            breaksAcrossOffsets[offset + 1] = '\r'; // a lone CR just after one
        }
        QTest::newRow("breaks at power-of-two offsets") << breaksAcrossOffsets << false;
        // The file is exactly 1 MiB and ends in a CR. A reader that holds a CR back to see whether
        // an LF follows must still write its break at the end of the file.
        QTest::newRow("CR as the last byte") << QByteArray(1024 * 1024 - 1, 'x') + '\r' << false;
        // The CR is the last byte of the first MiB and the NUL the first of the next. The text
        // ends there with one break, and the LF behind the NUL is not taken for the CR's partner.
        QTest::newRow("NUL after a piece's last CR")
            << QByteArray(1024 * 1024 - 1, 'x') + "\r" + QByteArray(1, '\0') + "\nmore" << false;
        // Each lone LF grows to two bytes, so half the capacity in LFs just fits and one more, in
        // the next row, does not.
        QTest::newRow("lone LFs filling the capacity") << QByteArray(kMaxProjectText / 2, '\n') << false;
        QTest::newRow("lone LFs one past the capacity") << QByteArray(kMaxProjectText / 2 + 1, '\n') << true;
        QTest::newRow("lone CRs one past the capacity") << QByteArray(kMaxProjectText / 2 + 1, '\r') << true;
        // The size of the file is within the capacity, so a check of that size alone would let it
        // through. It is the converted text that is too long.
        QTest::newRow("a file of the capacity, all lone LFs") << QByteArray(kMaxProjectText, '\n') << true;
        // The CRs fill the capacity by themselves, but the NUL ends the text there, so the rest of
        // the file must not count towards the limit.
        QTest::newRow("lone CRs, then NUL before the capacity")
            << QByteArray(kMaxProjectText / 2, '\r') + QByteArray(kMaxProjectText / 2, '\0') << false;
    }

    void readProjectFileInPieces()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("hero.Vantrel");
        QVERIFY(writeTestFile(path, bytes));
        if (refused) {
            QCOMPARE(errorOf([&] { readProjectFile(path); }), QStringLiteral("Text exceeds memo capacity"));
            return;
        }
        const QByteArray text = readProjectFile(path);
        QVERIFY(text.size() <= kMaxProjectText);
        // Converting all the bytes at once is the yardstick for reading them in pieces.
        QCOMPARE(text, projectTextFromFileBytes(bytes));
    }

    void readProjectFileErrors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("a directory") << "directory";
        QTest::newRow("no read permission") << "unreadable";
    }

    void readProjectFileErrors()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.filePath("hero.Vantrel");
        if (kind == "directory") {
            // On Linux a directory can be opened for reading and fails only when it is read, yet
            // the caller must get the same message as for a missing file.
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "unreadable") {
            if (::geteuid() == 0)
                QSKIP("a superuser reads any file");
            QVERIFY(writeTestFile(path, "text"));
            // Mode 0200 lets the owner write but not read.
            QVERIFY(setModeBits(path, 0200));
        }
        QCOMPARE(errorOf([&] { readProjectFile(path); }), QStringLiteral("Cannot open file %1").arg(path));
    }

    void writeFileReplacing_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("bytes");

        QByteArray everyByte;
        for (int i = 0; i < 256; ++i)
            everyByte += char(i);
        everyByte += "\r\n\n\r\0\0"; // stays as it is: no line-break or text conversion

        QTest::newRow("new file, every byte value") << false << QByteArray() << everyByte;
        QTest::newRow("new empty file") << false << QByteArray() << QByteArray();
        // If the old file were overwritten without being cut, its tail would show after the new
        // bytes.
        QTest::newRow("replaces a longer file") << true << QByteArray(10000, 'o') << everyByte;
        QTest::newRow("replaces a shorter file") << true << QByteArray("old") << everyByte;
        QTest::newRow("empties a file") << true << QByteArray("old\r\n") << QByteArray();
    }

    void writeFileReplacing()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, bytes);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("hero.Vantrel");
        if (exists)
            QVERIFY(writeTestFile(path, old));

        // The namespace is needed because this test method has the same name and hides the
        // function inside the class.
        vantrel::writeFileReplacing(path, bytes);
        QCOMPARE(readTestFile(path), bytes);
        // The file must be alone in its folder: no temporary or backup file may stay behind.
        QCOMPARE(entries(dir.path()), QStringList{"hero.Vantrel"});
    }

    void writePermissions_data()
    {
        QTest::addColumn<int>("oldMode"); // -1: no file yet
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        // A new file gets 0666 less the mask: 022 leaves 0644 and 077 leaves 0600.
        QTest::newRow("new file, umask 022") << -1 << 022 << 0644;
        QTest::newRow("new file, umask 077") << -1 << 077 << 0600;
        QTest::newRow("existing 0640 kept") << 0640 << 022 << 0640;
        // The mask would turn 0666 into 0644, so this row fails if a replaced file is given the
        // mode of a new one.
        QTest::newRow("existing 0666 kept") << 0666 << 022 << 0666;
    }

    void writePermissions()
    {
        QFETCH(int, oldMode);
        QFETCH(int, mask);
        QFETCH(int, mode);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("hero.jpg");
        if (oldMode >= 0) {
            QVERIFY(writeTestFile(path, "old"));
            QVERIFY(setModeBits(path, oldMode));
        }
        // The mask belongs to the whole process. errorOf() hands back the message instead of
        // letting the exception pass, so the old mask is restored before any check can return.
        const mode_t savedMask = ::umask(mode_t(mask));
        const QString error = errorOf([&] { vantrel::writeFileReplacing(path, "new"); });
        ::umask(savedMask);
        QCOMPARE(error, QString());
        QCOMPARE(modeBits(path), mode);
    }

    void cannotCreate_data()
    {
        QTest::addColumn<QString>("name"); // relative to a fresh folder holding "file" and "folder"
        QTest::newRow("missing folder") << "missing/hero.Vantrel";
        QTest::newRow("folder is a file") << "file/hero.Vantrel";
        QTest::newRow("path names a directory") << "folder";
        // Common Linux file systems allow 255 bytes in a name.
        QTest::newRow("name too long") << QString(300, QLatin1Char('n'));
        // The system's calls end a path at the NUL and would create "a". The folder's list below
        // shows that this did not happen.
        QTest::newRow("NUL in the name") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QTest::newRow("empty path") << QString();
    }

    void cannotCreate()
    {
        QFETCH(QString, name);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeTestFile(dir.filePath("file"), "kept"));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        // The empty path is passed as it is, since joining it to the folder would name the folder
        // itself.
        const QString path = name.isEmpty() ? QString() : dir.filePath(name);

        QCOMPARE(errorOf([&] { vantrel::writeFileReplacing(path, "new"); }),
                 QStringLiteral("Cannot create file %1").arg(path));
        // A refused write leaves nothing behind, neither next to the target nor inside the folder
        // that the path named.
        QCOMPARE(entries(dir.path()), (QStringList{"file", "folder"}));
        QCOMPARE(entries(dir.filePath("folder")), QStringList());
        QCOMPARE(readTestFile(dir.filePath("file")), QByteArray("kept"));
    }

    void readOnlyFileRefused_data()
    {
        QTest::addColumn<int>("mode");
        // None of these modes has the owner's write bit, which is what they share; the execute and
        // read bits make no difference.
        QTest::newRow("0444") << 0444;
        QTest::newRow("0400") << 0400;
        QTest::newRow("0555") << 0555;
        QTest::newRow("0000") << 0000;
    }

    // Refused even when running as root, where the system would allow it.
    void readOnlyFileRefused()
    {
        QFETCH(int, mode);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("hero.Vantrel");
        QVERIFY(writeTestFile(path, "old\r\n"));
        QVERIFY(setModeBits(path, mode));

        QCOMPARE(errorOf([&] { vantrel::writeFileReplacing(path, "new\r\n"); }),
                 QStringLiteral("Cannot create file %1").arg(path));
        // The row with mode 0000 could not be read back by an ordinary user without this.
        QVERIFY(setModeBits(path, 0600));
        QCOMPARE(readTestFile(path), QByteArray("old\r\n"));
        QCOMPARE(entries(dir.path()), QStringList{"hero.Vantrel"});
    }

    // As a user other than the owner of the folder or of the file. A file
    // that may be written is written, in place where it cannot be replaced
    // whole; where it can, it still is.
    void writesAsAnotherUser_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode"); // -1: no file yet
        QTest::addColumn<bool>("userOwnsFile");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("replacedWhole");

        QTest::newRow("writable file in a folder the user cannot write")
            << 0755 << 0666 << false << true << false;
        QTest::newRow("writable file of another user in a sticky shared folder")
            << 01777 << 0666 << false << true << false;
        QTest::newRow("own file in a sticky shared folder") << 01777 << 0644 << true << true << true;
        QTest::newRow("own file in a folder the user can write") << 0777 << 0644 << true << true << true;
        QTest::newRow("new file in a folder the user cannot write") << 0755 << -1 << false << false << false;
        QTest::newRow("file the user cannot write") << 01777 << 0644 << false << false << false;
    }

    void writesAsAnotherUser()
    {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QFETCH(bool, userOwnsFile);
        QFETCH(bool, written);
        QFETCH(bool, replacedWhole);

        if (::geteuid() != 0)
            QSKIP("needs root, to set up files of two users and act as the user \"nobody\"");
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("this system has no user \"nobody\"");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // QTemporaryDir gives access to its owner alone, and "nobody" has to pass through it to
        // reach the folder inside.
        QVERIFY(setModeBits(dir.path(), 0755));
        const QString folder = dir.filePath("shared");
        QVERIFY(QDir().mkdir(folder));
        // Set separately because mkdir() applies the umask and would take bits away from 01777 or
        // 0777.
        QVERIFY(setModeBits(folder, folderMode));
        const QString path = folder + "/hero.Vantrel";
        if (fileMode >= 0) {
            QVERIFY(writeTestFile(path, "old\r\n"));
            QVERIFY(setModeBits(path, fileMode));
            if (userOwnsFile)
                QVERIFY(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        }
        const ino_t before = inodeOf(path);

        // The child's work is judged from its message and from the disk, which the parent looks at
        // below as root.
        const std::optional<QString> error =
            errorAsNobody(*nobody, [&] { vantrel::writeFileReplacing(path, "new\r\n"); });
        QVERIFY2(error, "the child process could not act as \"nobody\"");
        if (!written) {
            QCOMPARE(*error, QStringLiteral("Cannot create file %1").arg(path));
            // In the row without an old file there is still none, which readTestFile() reports as
            // "<unreadable>".
            QCOMPARE(readTestFile(path), fileMode >= 0 ? QByteArray("old\r\n") : QByteArray("<unreadable>"));
        } else {
            QCOMPARE(*error, QString());
            QCOMPARE(readTestFile(path), QByteArray("new\r\n"));
            // A new inode means that the file was replaced whole, the old one that it was written
            // in place.
            QCOMPARE(inodeOf(path) != before, replacedWhole);
            QCOMPARE(modeBits(path), fileMode);
        }
        QCOMPARE(entries(folder), fileMode >= 0 ? QStringList{"hero.Vantrel"} : QStringList());
    }

    // Where a new file in its place would not be the same file, the file is
    // written in place; an own file of one name is still replaced whole.
    void keepsTheFilesIdentity_data()
    {
        QTest::addColumn<bool>("secondLink");
        QTest::addColumn<bool>("ownedByNobody");
        QTest::addColumn<bool>("replacedWhole");

        QTest::newRow("own file, one name") << false << false << true;
        // Replacing would give this name a new file and leave the other name with the old content.
        QTest::newRow("own file with a second hard link") << true << false << false;
        // A file made anew would belong to whoever saves it, so the owner can only be kept by
        // writing in place.
        QTest::newRow("another user's file") << false << true << false;
        QTest::newRow("another user's file with a second hard link") << true << true << false;
    }

    void keepsTheFilesIdentity()
    {
        QFETCH(bool, secondLink);
        QFETCH(bool, ownedByNobody);
        QFETCH(bool, replacedWhole);

        const passwd *nobody = ::getpwnam("nobody");
        if (ownedByNobody && (::geteuid() != 0 || !nobody))
            QSKIP("needs root and the user \"nobody\", to save a file that another user owns");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("hero.Vantrel");
        const QString otherName = dir.filePath("copy.Vantrel");
        QVERIFY(writeTestFile(path, "old\r\n"));
        QVERIFY(setModeBits(path, 0664));
        if (secondLink)
            QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(otherName).constData()) ==
                    0);
        if (ownedByNobody)
            QVERIFY(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        struct stat before
        {
        };
        QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);

        QCOMPARE(errorOf([&] { vantrel::writeFileReplacing(path, "new, and longer\r\n"); }), QString());

        struct stat after
        {
        };
        QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
        QCOMPARE(readTestFile(path), QByteArray("new, and longer\r\n"));
        QCOMPARE(after.st_ino != before.st_ino, replacedWhole);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(int(after.st_mode & 07777), 0664);
        if (secondLink) {
            QCOMPARE(readTestFile(otherName), QByteArray("new, and longer\r\n"));
            QCOMPARE(int(after.st_nlink), 2);
        }
        QCOMPARE(entries(dir.path()),
                 secondLink ? (QStringList{"copy.Vantrel", "hero.Vantrel"}) : QStringList{"hero.Vantrel"});
    }

    void shortWriteKeepsOldFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("size");
        // The three rows fail at the first byte, after 100 of 1000 bytes, and after 64 KiB of 1
        // MiB, so that small and large writes are both cut short.
        QTest::newRow("no byte fits") << 0 << 10;
        QTest::newRow("small write cut short") << 100 << 1000;
        QTest::newRow("large write cut short") << 65536 << (1 << 20);
    }

    void shortWriteKeepsOldFile()
    {
        QFETCH(int, limit);
        QFETCH(int, size);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("hero.Vantrel");
        const QByteArray old("45-50\r\nMS 310\r\n");
        QVERIFY(writeTestFile(path, old));

        QString error;
        // Set inside the block but checked after it, because a failing check writes to the log,
        // which the limit could cut off as well.
        bool limited = false;
        {
            FileSizeLimit sizeLimit{rlim_t(limit)};
            limited = sizeLimit.applied();
            error = errorOf([&] { vantrel::writeFileReplacing(path, QByteArray(size, 'n')); });
        }
        QVERIFY(limited);
        QCOMPARE(error, QStringLiteral("Stream write error"));
        // The old 15 bytes must be complete, so the new data may not have gone into the file
        // itself before it was known to fit.
        QCOMPARE(readTestFile(path), old);
        QCOMPARE(entries(dir.path()), QStringList{"hero.Vantrel"});
    }

    void codePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QByteArray>>("bytes");
        QTest::newRow("range") << "45-50" << std::optional<QByteArray>("45-50");
        QTest::newRow("armour") << "MS 310" << std::optional<QByteArray>("MS 310");
        QTest::newRow("level") << QString(20, QLatin1Char(' ')) + QStringLiteral("Уровень 1")
                               << std::optional(QByteArray(20, ' ') + "\xD3\xF0\xEE\xE2\xE5\xED\xFC\x20\x31");
        QTest::newRow("euro sign is in the code page")
            << QStringLiteral("€") << std::optional<QByteArray>("\x88");
        QTest::newRow("star") << QStringLiteral("★") << std::optional<QByteArray>();
        QTest::newRow("star among encodable text")
            << QStringLiteral("Уровень ★ 1") << std::optional<QByteArray>();
        QTest::newRow("emoji") << QStringLiteral("a\U0001F600") << std::optional<QByteArray>();
    }

    void codePage()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QByteArray>, bytes);
        QCOMPARE(encodeCodePage(text), bytes);
        if (bytes)
            QCOMPARE(decodeCodePage(*bytes), text);
    }

    // The design texts through the buffer, a file and back.
    void codePageRoundTripThroughAFile()
    {
        const QStringList texts{QStringLiteral("45-50"), QStringLiteral("MS 310"),
                                QString(20, QLatin1Char(' ')) + QStringLiteral("Уровень 1")};
        const int lineNumbers[] = {1, 2, 10};

        ProjectBuffer buffer;
        for (int i = 0; i < texts.size(); ++i) {
            const std::optional<QByteArray> bytes = encodeCodePage(texts[i]);
            QVERIFY(bytes);
            buffer.setLine(lineNumbers[i], *bytes);
        }

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("hero.Vantrel");
        vantrel::writeFileReplacing(path, buffer.text());
        QCOMPARE(readTestFile(path), "45-50\r\nMS 310\r\n" + QByteArray("\r\n").repeated(7) +
                                         QByteArray(20, ' ') + "\xD3\xF0\xEE\xE2\xE5\xED\xFC\x20\x31\r\n");

        ProjectBuffer read;
        read.setText(readProjectFile(path));
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(decodeCodePage(read.line(lineNumbers[i])), texts[i]);
        QCOMPARE(read.line(5), QByteArray());
        QCOMPARE(read.lineCount(), 10);
    }
};

// Runs with a QCoreApplication only, so no display is needed. The .moc file is included after it
// because a class with Q_OBJECT in a .cpp file needs its generated code in the same file.
QTEST_GUILESS_MAIN(ProjectFileTest)
#include "tst_project_file.moc"
