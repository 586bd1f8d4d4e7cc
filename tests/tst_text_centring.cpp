#include "support/form_fixture.h"
#include "support/panel_menu_choice.h"
#include "support/test_main.h"
#include "ui/parts/text_centring.h"
#include "ui/widgets/edit_field.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <QUndoStack>

using namespace vantrel;

namespace {

const QString kCentre = QStringLiteral("Выровнять по центру");

qreal naturalWidth(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.naturalTextWidth();
}

// The text's left gap less its right gap on a line of that width; trailing
// spaces show nothing.
qreal imbalance(const QString &text, const QFont &font, int lineWidth)
{
    QString shown = text;
    while (shown.endsWith(u' '))
        shown.chop(1);
    const QString rest = shown.trimmed();
    const qreal total = naturalWidth(shown, font);
    return (total - naturalWidth(rest, font)) - (lineWidth - total);
}

// The first and last columns of the field that hold text, inside its border.
std::pair<int, int> inkColumns(const QImage &field)
{
    int first = -1;
    int last = -1;
    for (int x = 1; x < field.width() - 1; ++x)
        for (int y = 1; y < field.height() - 1; ++y) {
            if (field.pixelColor(x, y) != Qt::black) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

} // namespace

// "Выровнять по центру" in the name's and the level's text menus: leading
// spaces that centre the text in the field, as one change of the panel.
class TextCentringTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    EditField *field(int number) const { return qobject_cast<EditField *>(f->edit(number)); }

    // The field's text menu as a right click opens it.
    QMenu *openTextMenu(QWidget *edit)
    {
        const QPoint inside = edit->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, inside, edit->mapToGlobal(inside));
        QCoreApplication::sendEvent(edit, &request);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<FormFixture>();
        QVERIFY(f->show());
    }
    void cleanup()
    {
        closePopups();
        f.reset();
    }

    // The two fields' menus end with the item after a separator; the
    // others keep the standard menu alone.
    void theItemEndsTheNameAndLevelMenus_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("hasItem");
        QTest::newRow("name") << 10 << true;
        QTest::newRow("level") << 7 << true;
        QTest::newRow("speed") << 6 << false;
        QTest::newRow("hit points") << 8 << false;
    }

    void theItemEndsTheNameAndLevelMenus()
    {
        QFETCH(int, number);
        QFETCH(bool, hasItem);
        QMenu *menu = openTextMenu(f->edit(number));
        QVERIFY(menu);
        const QList<QAction *> items = menu->actions();
        QVERIFY(items.size() > 3);
        QCOMPARE(items.last()->text() == kCentre, hasItem);
        if (hasItem) {
            QVERIFY(items[items.size() - 2]->isSeparator());
            // The standard items come first, as in every other field.
            QVERIFY(items.first()->text().contains(QStringLiteral("Undo")) ||
                    items.first()->text().contains(QStringLiteral("Отменить")));
        }
        menu->close();
    }

    // Each text is centred as near as whole spaces come: one space more or
    // fewer would be further off, and the text's ink lies as far from the
    // field's left edge as from its right within half a space and a pixel.
    void textsAreCentred_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("name as designed") << 10 << "                     Tavoriel";
        QTest::newRow("name without spaces") << 10 << "Tavoriel";
        QTest::newRow("name too far right") << 10 << QString(50, u' ') + "Эльдар";
        QTest::newRow("Cyrillic name") << 10 << "  Ледяной Властелин";
        QTest::newRow("one letter") << 10 << "W";
        QTest::newRow("words with spaces") << 10 << "Имя  из  трёх слов";
        QTest::newRow("level as designed") << 7 << "                    Уровень 1";
        QTest::newRow("level with trailing spaces") << 7 << "Уровень 12   ";
        QTest::newRow("wide level") << 7 << "Уровень 12 (Повелитель Пустошей)";
    }

    void textsAreCentred()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        EditField *edit = field(number);
        edit->setText(text);
        edit->findChild<QAction *>(QStringLiteral("CentreText"))->trigger();
        const QString centred = edit->text();
        qsizetype spaces = 0;
        while (spaces < centred.size() && centred[spaces] == u' ')
            ++spaces;
        QCOMPARE(centred.mid(spaces),
                 text.mid(text.size() - QString(text).remove(QRegularExpression("^ +")).size()));

        const QFont font = edit->font();
        const int room = edit->textRoom();
        const qreal best = std::abs(imbalance(centred, font, room));
        QVERIFY(std::abs(imbalance(u' ' + centred, font, room)) >= best);
        if (spaces > 0)
            QVERIFY(std::abs(imbalance(centred.mid(1), font, room)) >= best);

        const qreal space =
            naturalWidth(QStringLiteral("x x"), font) - naturalWidth(QStringLiteral("xx"), font);
        if (naturalWidth(centred.trimmed(), font) >= room) {
            QCOMPARE(spaces, 0); // a text that fills the line starts at its start
            return;
        }
        QVERIFY(best <= space);
        const auto [first, last] = inkColumns(edit->grab().toImage());
        QVERIFY(first > 0);
        // The line starts two pixels inside the one-pixel border.
        const qreal leftGap = first - 3;
        const qreal rightGap = (3 + room - 1) - last;
        QVERIFY2(std::abs(leftGap - rightGap) / 2 <= space / 2 + 1,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(leftGap).arg(rightGap).arg(space)));
    }

    // The centring is one change of the panel, undone and redone with the
    // history; typing before it is a change of its own.
    void centringIsOneChange()
    {
        EditField *edit = field(10);
        edit->setFocus();
        edit->clear();
        edit->insert(QStringLiteral("Эльдар"));
        QUndoStack &history = f->form.document().history();
        const int before = history.count();
        edit->findChild<QAction *>(QStringLiteral("CentreText"))->trigger();
        const QString centred = edit->text();
        QVERIFY(centred.startsWith(QStringLiteral("   ")) && centred.endsWith(QStringLiteral("Эльдар")));
        QCOMPARE(history.count(), before + 2);
        QCOMPARE(history.undoText(), QStringLiteral("выравнивание «Имя героя» по центру"));

        f->form.undo();
        QCOMPARE(edit->text(), QStringLiteral("Эльдар"));
        f->form.redo();
        QCOMPARE(edit->text(), centred);

        // Centred again, it stays as it is: no change.
        edit->findChild<QAction *>(QStringLiteral("CentreText"))->trigger();
        QCOMPARE(edit->text(), centred);
        QCOMPARE(history.count(), before + 2);
    }
};

VANTREL_TEST_MAIN(TextCentringTest)
#include "tst_text_centring.moc"
