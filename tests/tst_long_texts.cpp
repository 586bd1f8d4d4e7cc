#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/test_main.h"
#include "support/typing.h"
#include "ui/widgets/edit_field.h"
#include "ui/widgets/look.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QTest>

using namespace vantrel;

namespace {

const QString kDoesNotFit = QStringLiteral("Текст длиннее поля и виден не целиком");

// Pixels of the mark's colour, which no text or picture of the panel has.
int markPixels(const QImage &image, const QRect &part)
{
    int count = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            count += image.pixelColor(x, y) == look::clKeyboardFrame;
    return count;
}

// The longest start of the text that the field shows whole.
QString fittingStart(const EditField &field, const QString &text)
{
    EditField probe(field.font(), Qt::white, nullptr);
    probe.resize(field.size());
    QString start;
    for (const QChar c : text) {
        probe.setText(start + c);
        if (probe.textOverflows())
            break;
        start += c;
    }
    return start;
}

} // namespace

// A field without the keyboard focus shows its text from the start, in the
// window and in the picture; a text wider than the field shows a mark at the
// field's right end in the window alone, and says so to assistive technology.
class LongTextsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    EditField *field(int number) const { return qobject_cast<EditField *>(f->edit(number)); }

    // The field's place in the panel picture last made.
    QRect inPicture(const QWidget *edit) const
    {
        return edit->geometry().translated(-f->form.pictureCommands().pictureRect().topLeft());
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<FormFixture>();
        QVERIFY(f->show());
        QApplication::setActiveWindow(&f->form);
        QVERIFY(QTest::qWaitForWindowActive(&f->form));
    }
    void cleanup() { f.reset(); }

    // The picture shows the text's first characters, as a panel with only
    // the start that fits shows them; the mark is in the window, not in the
    // picture.
    void pictureShowsTheTextFromItsStart_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed"); // typed in the field, which is then left; else set as a load sets it
        QTest::newRow("speed, set") << 6 << "MS 330 (быстрый)" << false;
        QTest::newRow("name, set") << 10 << "Ледяной Властелин, Повелитель Ледяных Пустошей" << false;
        QTest::newRow("name, typed") << 10 << "Ледяной Властелин, Повелитель Ледяных Пустошей" << true;
        QTest::newRow("hit points, typed") << 8 << "12345678/12345678" << true;
    }

    void pictureShowsTheTextFromItsStart()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(bool, typed);
        EditField *edit = field(number);
        QVERIFY(edit);
        QCOMPARE(edit->parentWidget()->objectName(), QStringLiteral("ClientArea"));
        const QString start = fittingStart(*edit, text);
        QVERIFY(start.size() > 3 && start.size() < text.size());

        // The same panel with the start alone, drawn where a text starts.
        edit->setText(start);
        QVERIFY(!edit->textOverflows());
        f->form.pictureCommands().makePicture();
        const QImage startOnly = f->exportJpeg().bitmap();

        if (typed) {
            QTest::mouseClick(edit, Qt::LeftButton);
            QVERIFY(edit->hasFocus());
            edit->clear();
            typeText(edit, text);
            QCOMPARE(edit->cursorPosition(), text.size());
            QVERIFY(edit->textOverflows());
            const QWidget *mark = edit->findChild<QWidget *>(QStringLiteral("OverflowMark"));
            QVERIFY(!mark || !mark->isVisible());
            QTest::mouseClick(f->edit(number == 1 ? 2 : 1), Qt::LeftButton);
            QVERIFY(!edit->hasFocus());
        } else {
            edit->setText(text);
        }
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->cursorPosition(), 0);
        QVERIFY(edit->textOverflows());

        f->form.pictureCommands().makePicture();
        const QImage picture = f->exportJpeg().bitmap();
        const QRect place = inPicture(edit);
        // The start's glyphs, up to a few pixels before the start's end.
        const int startWidth = edit->fontMetrics().horizontalAdvance(start);
        const QRect shared(place.left(), place.top(), qMin(startWidth, place.width() - 8), place.height());
        COMPARE_IMAGES(picture.copy(shared), startOnly.copy(shared));
        QCOMPARE(markPixels(picture, place), 0);

        // In the window, the mark at the field's right end.
        const QImage window = edit->grab().toImage();
        QVERIFY(markPixels(window, QRect(window.width() - 6, 0, 6, window.height())) > 0);
        QCOMPARE(markPixels(window, QRect(0, 0, window.width() - 6, window.height())), 0);
    }

    // The field says the text does not fit exactly when the toolkit has to
    // scroll it: the field looks the same with the cursor at the end as at
    // the start only when all of the text is in view.
    void overflowIsWhenTheTextScrolls_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("speed") << 6;
        QTest::newRow("damage") << 1;
        QTest::newRow("attribute") << 3;
        QTest::newRow("level") << 7;
        QTest::newRow("hit points") << 8;
        QTest::newRow("bonus") << 11;
    }

    void overflowIsWhenTheTextScrolls()
    {
        QFETCH(int, number);
        EditField *edit = field(number);
        const QString letters = QStringLiteral("MW Щж 1il.ЮЫ");
        QString text;
        int overflowing = 0;
        for (int i = 0; i < 60; ++i) {
            text += letters[i % letters.size()];
            edit->setText(text);
            edit->setCursorPosition(0);
            const QImage atStart = edit->grab().toImage();
            edit->setCursorPosition(text.size());
            const QImage atEnd = edit->grab().toImage();
            QVERIFY2((atStart != atEnd) == edit->textOverflows(), qPrintable(text));
            overflowing += edit->textOverflows();
        }
        QVERIFY(overflowing > 0 && overflowing < 60);
    }

    // The same text is measured again once the field's font or room
    // changes: a text that just fits overflows in a larger font or a
    // narrower field, and one a little too long fits in a smaller font or a
    // wider one, as the field then scrolls it.
    void overflowFollowsTheFontAndTheRoom_data()
    {
        QTest::addColumn<bool>("overflowsFirst");
        QTest::addColumn<int>("pixelChange"); // of the font's size
        QTest::addColumn<int>("widthChange");
        QTest::newRow("font grows") << false << 3 << 0;
        QTest::newRow("field narrows") << false << 0 << -20;
        QTest::newRow("font shrinks") << true << -3 << 0;
        QTest::newRow("field widens") << true << 0 << 20;
    }

    void overflowFollowsTheFontAndTheRoom()
    {
        QFETCH(bool, overflowsFirst);
        QFETCH(int, pixelChange);
        QFETCH(int, widthChange);
        EditField *edit = field(10);
        const QString longText = QStringLiteral("Ледяной Властелин, Повелитель Ледяных Пустошей");
        const QString fits = fittingStart(*edit, longText);
        edit->setText(overflowsFirst ? longText.left(fits.size() + 3) : fits);
        QCOMPARE(edit->textOverflows(), overflowsFirst);

        QFont font = edit->font();
        font.setPixelSize(font.pixelSize() + pixelChange);
        edit->setFont(font);
        edit->resize(edit->width() + widthChange, edit->height());
        edit->setCursorPosition(0);
        const QImage atStart = edit->grab().toImage();
        edit->setCursorPosition(edit->text().size());
        const bool scrolls = edit->grab().toImage() != atStart;
        QCOMPARE(scrolls, !overflowsFirst);
        QCOMPARE(edit->textOverflows(), scrolls);
    }

    // The field's description gains the sentence while the text does not
    // fit, and loses it once it does.
    void descriptionSaysTheTextDoesNotFit_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("own");
        QTest::newRow("hit points") << 8 << "Очки здоровья героя: текущие и наибольшие";
        QTest::newRow("name") << 10 << "";
    }

    void descriptionSaysTheTextDoesNotFit()
    {
        QFETCH(int, number);
        QFETCH(QString, own);
        EditField *edit = field(number);
        QAccessibleInterface *told = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(told);
        QCOMPARE(told->text(QAccessible::Description), own);
        edit->setText(QString(80, u'Ж'));
        QCOMPARE(told->text(QAccessible::Description),
                 own.isEmpty() ? kDoesNotFit : own + QStringLiteral(". ") + kDoesNotFit);
        edit->setText(QStringLiteral("1"));
        QCOMPARE(told->text(QAccessible::Description), own);
    }

    // The field's own menu works at the user's cursor, and the window gives
    // the keyboard back where it was; any other leaving shows the start.
    void leavingTheFieldShowsTheStart_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("startWhileAway");
        QTest::addColumn<bool>("placeKept"); // once the field has the keyboard again
        QTest::newRow("another field or a click") << Qt::OtherFocusReason << true << false;
        QTest::newRow("Tab") << Qt::TabFocusReason << true << false;
        QTest::newRow("the field's menu") << Qt::PopupFocusReason << false << true;
        QTest::newRow("another window") << Qt::ActiveWindowFocusReason << true << true;
    }

    void leavingTheFieldShowsTheStart()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, startWhileAway);
        QFETCH(bool, placeKept);
        EditField *edit = field(10);
        edit->setText(QString(60, u'ж'));
        edit->setSelection(40, 5);
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(edit, &out);
        QCOMPARE(edit->cursorPosition(), startWhileAway ? 0 : 45);
        QCOMPARE(edit->selectedText().size(), startWhileAway ? 0 : 5);
        QFocusEvent in(QEvent::FocusIn, reason == Qt::TabFocusReason ? Qt::OtherFocusReason : reason);
        QApplication::sendEvent(edit, &in);
        QCOMPARE(edit->cursorPosition(), placeKept ? 45 : 0);
        QCOMPARE(edit->selectionStart(), placeKept ? 40 : -1);
    }
};

VANTREL_TEST_MAIN(LongTextsTest)
#include "tst_long_texts.moc"
