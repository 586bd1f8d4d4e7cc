#include "files/code_page.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

namespace {

const QStringList kDesignTexts{"45-50",
                               "3",
                               "25",
                               "30",
                               "25",
                               "MS 310",
                               QString(20, u' ') + "Уровень 1",
                               "650/650",
                               "390/390",
                               QString(21, u' ') + "Tavoriel"};

// The file a Save right after start writes, spelled out byte by byte.
QByteArray designFile()
{
    return QByteArray("45-50\r\n3\r\n25\r\n30\r\n25\r\nMS 310\r\n") + QByteArray(20, ' ') +
           QByteArray::fromHex("D3F0EEE2E5EDFC2031") + "\r\n650/650\r\n390/390\r\n" + QByteArray(21, ' ') +
           "Tavoriel\r\n";
}

} // namespace

class ProjectMenuTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> f;
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }
    void trigger(const char *item) { f->form.findChild<QAction *>(QLatin1String(item))->trigger(); }
    QStringList fieldTexts() const
    {
        QStringList texts;
        for (int n = 1; n <= 10; ++n)
            texts << f->edit(n)->text();
        return texts;
    }
    void save(const QString &file)
    {
        f->prompts.answers = {file};
        trigger("N3");
    }
    void load(const QString &file)
    {
        f->prompts.answers = {file};
        trigger("N4");
    }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        f = std::make_unique<FormFixture>();
    }
    void cleanup() { f.reset(); }

    void saveRightAfterStartWritesTheDesignTexts()
    {
        QCOMPARE(fieldTexts(), kDesignTexts);
        save(path("hero.Vantrel"));
        QCOMPARE(f->prompts.errors, QStringList());
        const QByteArray bytes = readTestFile(path("hero.Vantrel"));
        QCOMPARE(bytes.size(), 110);
        QCOMPARE(bytes, designFile());
    }

    void dialogsOfferTheirOwnLastNames()
    {
        save(path("one"));
        load(path("one"));
        f->prompts.answers = {std::nullopt, std::nullopt};
        trigger("N3");
        trigger("N4");
        QCOMPARE(f->prompts.dialogs.size(), 4);
        for (const FileDialogRequest &request : f->prompts.dialogs) {
            QCOMPARE(request.filter, QStringLiteral("Vantrel Project|*.Vantrel"));
            QVERIFY(!request.preview);
        }
        QCOMPARE(f->prompts.dialogs[0].mode, FileDialogRequest::Mode::Save);
        QCOMPARE(f->prompts.dialogs[0].fileName, QStringLiteral("*.Vantrel"));
        QCOMPARE(f->prompts.dialogs[1].mode, FileDialogRequest::Mode::Open);
        QCOMPARE(f->prompts.dialogs[1].fileName, QStringLiteral("*.Vantrel"));
        QCOMPARE(f->prompts.dialogs[2].fileName, path("one"));
        QCOMPARE(f->prompts.dialogs[3].fileName, path("one"));
        // A name typed without an extension is used as typed.
        QVERIFY(QFile::exists(path("one")));
        QVERIFY(!QFile::exists(path("one.Vantrel")));
    }

    void loadThenSave_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("savedBack");

        const QStringList ten{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\n") << ten
                               << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\n");
        QTest::newRow("LF alone") << QByteArray("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n") << ten
                                  << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\n");
        QTest::newRow("no final break") << QByteArray("a\rb\rc\rd\re\rf\rg\rh\ri\rj") << ten
                                        << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj");
        QTest::newRow("LF CR leaves an empty line")
            << QByteArray("a\n\rb") << QStringList{"a", "", "b", "", "", "", "", "", "", ""}
            << QByteArray("a\r\n\r\nb");
        QTest::newRow("more than ten lines are kept")
            << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}
            << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n");
        QTest::newRow("NUL ends the text")
            << QByteArray("a\r\nb\0c\r\nd", 10) << QStringList{"a", "b", "", "", "", "", "", "", "", ""}
            << QByteArray("a\r\nb");
        QTest::newRow("byte-order mark is text")
            << QByteArray("\xEF\xBB\xBFx\r\n") << QStringList{"п»їx", "", "", "", "", "", "", "", "", ""}
            << QByteArray("\xEF\xBB\xBFx\r\n");
        QTest::newRow("empty file") << QByteArray("") << QStringList(10, QString()) << QByteArray("");
        const QByteArray longLine(5000, 'x');
        QTest::newRow("long line: the field gets 4096 characters, the file keeps all")
            << longLine + "\r\n"
            << QStringList{QString(4096, u'x'), "", "", "", "", "", "", "", "", ""} << longLine + "\r\n";
    }

    void loadThenSave()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, savedBack);
        QVERIFY(writeTestFile(path("in.Vantrel"), file));
        load(path("in.Vantrel"));
        QCOMPARE(fieldTexts(), fields);
        save(path("out.Vantrel"));
        QCOMPARE(f->prompts.errors, QStringList());
        QCOMPARE(readTestFile(path("out.Vantrel")), savedBack);
    }

    void saveWritesWhatTheUserTyped()
    {
        QVERIFY(
            writeTestFile(path("in.Vantrel"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n"));
        load(path("in.Vantrel"));
        f->edit(10)->clear();
        f->edit(10)->setFocus(); // keys go to the field the keyboard is in
        typeText(f->edit(10), QStringLiteral("Эльдар"));
        f->edit(2)->clear();
        save(path("out.Vantrel"));
        QCOMPARE(
            readTestFile(path("out.Vantrel")),
            QByteArray("1\r\n\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n\xDD\xEB\xFC\xE4\xE0\xF0\r\n11\r\n"));
        // Fields typed after an empty file fill in its lines.
        QVERIFY(writeTestFile(path("empty.Vantrel"), ""));
        load(path("empty.Vantrel"));
        typeText(f->edit(3), QStringLiteral("7"));
        save(path("out.Vantrel"));
        QCOMPARE(readTestFile(path("out.Vantrel")), QByteArray("\r\n\r\n7\r\n"));
    }

    // Every field keeps one line of text, however the text comes in, so a
    // Save writes one line a field and a Load gives back what was shown.
    void fieldsHoldOneLine_data()
    {
        QTest::addColumn<QString>("how"); // "paste", "input method" or "setText"
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("saved"); // after loading "a\r\nb"

        const QByteArray sixBreaks = QByteArray("\r\n").repeated(6);
        QTest::newRow("LF between two texts") << "paste" << 2 << "7\n8"
                                              << "7 8" << QByteArray("a\r\n7 8");
        QTest::newRow("CR LF at the end, past the end of a file without a final break")
            << "paste" << 8 << "650/650\r\n"
            << "650/650"
            << "a\r\nb" + sixBreaks + "650/650";
        QTest::newRow("lone CR") << "paste" << 1 << "x\ry"
                                 << "x y" << QByteArray("x y\r\nb");
        QTest::newRow("NUL") << "paste" << 1 << QStringLiteral("x") + QChar(0) + QStringLiteral("y") << "xy"
                             << QByteArray("xy\r\nb");
        QTest::newRow("every kind of break")
            << "paste" << 1 << QStringLiteral("1\r\n2\n3\r4\v5\f6\u00857\u20288\u20299")
            << "1 2 3 4 5 6 7 8 9" << QByteArray("1 2 3 4 5 6 7 8 9\r\nb");
        QTest::newRow("breaks before the text stay as spaces, after it go")
            << "paste" << 2 << "\r\n\nb2\r\n\r\n"
            << "  b2" << QByteArray("a\r\n  b2");
        QTest::newRow("nothing but breaks") << "paste" << 1 << "\r\n\r\n"
                                            << "" << QByteArray("\r\nb");
        QTest::newRow("input method") << "input method" << 1 << "p\nq\n"
                                      << "p q" << QByteArray("p q\r\nb");
        QTest::newRow("setText") << "setText" << 10 << "s\r\n\r\nt\n"
                                 << "s  t"
                                 << "a\r\nb" + sixBreaks + "\r\n\r\ns  t";
    }

    void fieldsHoldOneLine()
    {
        QFETCH(QString, how);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QByteArray, saved);

        QVERIFY(writeTestFile(path("in.Vantrel"), "a\r\nb"));
        load(path("in.Vantrel"));
        QLineEdit *edit = f->edit(field);
        edit->selectAll();
        if (how == "paste") {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (how == "input method") {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(edit, &commit);
        } else {
            edit->setText(text);
        }
        QCOMPARE(edit->text(), shown);

        const QStringList before = fieldTexts();
        save(path("out.Vantrel"));
        QCOMPARE(f->prompts.errors, QStringList());
        QCOMPARE(readTestFile(path("out.Vantrel")), saved);
        load(path("out.Vantrel"));
        QCOMPARE(fieldTexts(), before);
    }

    void pastingInsideATextLeavesTheCursorAfterThePaste()
    {
        QLineEdit *edit = f->edit(1); // "45-50"
        edit->setFocus();
        edit->setCursorPosition(2);
        QGuiApplication::clipboard()->setText(QStringLiteral("X\r\nY\r\n"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        typeText(edit, QStringLiteral("!"));
        QCOMPARE(edit->text(), QStringLiteral("45X Y !-50"));
    }

    void fieldsHaveNoLengthLimit()
    {
        QString text;
        for (int i = 0; text.size() < 40000; ++i)
            text += QStringLiteral("Уровень %1 ").arg(i);
        text.truncate(40000);
        QGuiApplication::clipboard()->setText(text);
        f->edit(10)->selectAll();
        QTest::keyClick(f->edit(10), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f->edit(10)->text(), text);
        f->edit(9)->setText(text);
        QCOMPARE(f->edit(9)->text(), text);

        save(path("long.Vantrel"));
        const QByteArray line = *encodeCodePage(text);
        QByteArray expected = designFile();
        expected.replace("390/390", line);
        expected.replace(QByteArray(21, ' ') + "Tavoriel", line);
        QCOMPARE(readTestFile(path("long.Vantrel")), expected);
    }

    void saveRefusesCharactersTheCodePageCannotHold()
    {
        typeText(f->edit(10), QStringLiteral("★"));
        save(path("hero.Vantrel"));
        QCOMPARE(f->prompts.errors.size(), 1);
        QVERIFY2(f->prompts.errors[0].contains(QLatin1String("hero name")) &&
                     f->prompts.errors[0].contains(QStringLiteral("★")),
                 qPrintable(f->prompts.errors[0]));
        QVERIFY(f->prompts.dialogs.isEmpty()); // refused before asking for a name
        QVERIFY(!QFile::exists(path("hero.Vantrel")));
    }

    void saveFailures()
    {
        const QString readOnly = path("locked.Vantrel");
        QVERIFY(writeTestFile(readOnly, "old"));
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        save(readOnly);
        const QString missingFolder = path("no such folder/hero.Vantrel");
        save(missingFolder);
        QCOMPARE(f->prompts.errors,
                 (QStringList{QStringLiteral("Cannot create file %1.").arg(readOnly),
                              QStringLiteral("Cannot create file %1.").arg(missingFolder)}));
        QCOMPARE(readTestFile(readOnly), QByteArray("old"));
        QVERIFY(!QFile::exists(missingFolder));
    }

    void loadOfAMissingFileChangesNothing()
    {
        f->edit(1)->setText(QStringLiteral("typed"));
        load(path("missing.Vantrel"));
        QCOMPARE(f->prompts.errors,
                 QStringList{QStringLiteral("Cannot open file %1.").arg(path("missing.Vantrel"))});
        QCOMPARE(f->edit(1)->text(), QStringLiteral("typed"));
        save(path("out.Vantrel")); // the buffer kept its text
        QCOMPARE(readTestFile(path("out.Vantrel")), QByteArray("typed") + designFile().mid(5));
    }

    void cancelledLoadAfterNewBringsBackTheBuffer()
    {
        trigger("N2");
        QCOMPARE(fieldTexts(), QStringList(10, QString()));
        f->prompts.answers = {std::nullopt};
        trigger("N4");
        QCOMPARE(fieldTexts(), kDesignTexts);
    }

    void newEmptiesTextsAndSlotsOnly()
    {
        QVERIFY(f->show());
        QTest::mouseClick(f->el("Image6"), Qt::LeftButton); // slot 3, opens the picker
        QTest::mouseClick(f->el("Image4"), Qt::LeftButton);
        f->el("Image12")->show();
        f->el<QComboBox>("ComboBox1")->setCurrentIndex(1);
        f->el<QCheckBox>("CheckBox1")->setChecked(false);
        const Picture portrait = f->image("Image108")->picture();

        trigger("N2");
        QCOMPARE(fieldTexts(), QStringList(10, QString()));
        for (const char *slot : {"Image5", "Image6", "Image7", "Image8", "Image9", "Image10"})
            QVERIFY(f->image(slot)->picture().isNull());
        for (int n = 11; n <= 15; ++n)
            QVERIFY(!f->edit(n)->text().isEmpty());
        QCOMPARE(f->activeSlot(), 3);
        QVERIFY(!f->el("Panel1")->isHidden());
        QVERIFY(!f->el("Image12")->isHidden());
        QCOMPARE(f->el<QComboBox>("ComboBox1")->currentIndex(), 1);
        QVERIFY(!f->el<QCheckBox>("CheckBox1")->isChecked());
        COMPARE_IMAGES(f->image("Image108")->picture().image(), portrait.image());

        // The open picker still fills the slot last chosen.
        QTest::mouseClick(f->el("Image17"), Qt::LeftButton);
        QVERIFY(!f->image("Image6")->picture().isNull());
    }
};

VANTREL_TEST_MAIN(ProjectMenuTest)
#include "tst_project_menu.moc"
