/*
 * Checks how the item slots map widgets to slot numbers, track the chosen slot, open and close the
 * picker, and fill, clear and show remove buttons. Each test works on a fresh fixture that owns
 * the widgets and hands raw pointers to them to the ItemSlots under test. Tests drive that object
 * by slot number, then read the result back from its own state or from the widgets.
 */
#include "base/error.h"
#include "support/test_main.h"
#include "ui/parts/item_slots.h"
#include "ui/widgets/image_box.h"

#include <QTest>

#include <memory>

using namespace vantrel;

// The item slots on bare image boxes and a bare picker, without the window.
class ItemSlotsTest : public QObject
{
    Q_OBJECT

    struct Slots
    {
        QWidget picker;
        std::array<std::unique_ptr<ImageBox>, kItemSlotCount> boxes;
        std::array<std::unique_ptr<ImageBox>, kItemSlotCount> removeButtons;
        // Declared last so that it is destroyed first, while the widgets whose pointers it was
        // given still exist.
        std::unique_ptr<ItemSlots> slots;

        Slots()
        {
            ItemSlots::Slots handles;
            for (int i = 0; i < kItemSlotCount; ++i) {
                boxes[i] = std::make_unique<ImageBox>(ImageMode{}, nullptr);
                removeButtons[i] = std::make_unique<ImageBox>(ImageMode{}, nullptr);
                removeButtons[i]->hide();
                handles[i] = {boxes[i].get(), removeButtons[i].get()};
            }
            // Starts the picker hidden, so a test that finds it not hidden knows that choosing a
            // slot showed it.
            picker.hide();
            slots = std::make_unique<ItemSlots>(handles, picker);
        }
        // Slots count from 1 and the arrays from 0: slot 1 is boxes[0]. The number is not checked,
        // so it must lie in 1 to kItemSlotCount.
        ImageBox *box(int number) const { return boxes[number - 1].get(); }
        // The numbers of the slots that hold a picture.
        QList<int> filled() const
        {
            QList<int> numbers;
            for (int n = 1; n <= kItemSlotCount; ++n) {
                if (!box(n)->picture().isNull())
                    numbers << n;
            }
            return numbers;
        }
    };

    std::unique_ptr<Slots> s;

    static Picture icon(QRgb colour)
    {
        QImage image(38, 38, QImage::Format_RGB32);
        image.fill(colour);
        return Picture(PictureKind::Bitmap, image);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no chosen slot
    // or picture carries over.
    void init() { s = std::make_unique<Slots>(); }

    void aSlotAndItsRemoveButtonNameTheSlot_data()
    {
        QTest::addColumn<int>("number");
        for (int n = 1; n <= kItemSlotCount; ++n)
            QTest::addRow("slot %d", n) << n;
    }

    void aSlotAndItsRemoveButtonNameTheSlot()
    {
        QFETCH(int, number);
        QCOMPARE(s->slots->slotOf(s->box(number)), number);
        QCOMPARE(s->slots->slotOf(s->removeButtons[number - 1].get()), number);
    }

    void anyOtherWidgetIsNoSlot() { QVERIFY_THROWS_EXCEPTION(Error, s->slots->slotOf(&s->picker)); }

    void choosingASlotOpensThePicker_data()
    {
        QTest::addColumn<QList<int>>("chosen"); // slots chosen in turn
        QTest::newRow("none chosen") << QList<int>{};
        QTest::newRow("first") << QList<int>{1};
        QTest::newRow("last") << QList<int>{kItemSlotCount};
        QTest::newRow("the latest of two") << QList<int>{2, 5};
    }

    void choosingASlotOpensThePicker()
    {
        QFETCH(QList<int>, chosen);
        for (int number : chosen)
            s->slots->chooseSlot(number);
        // With no slot chosen the active slot is 0, which is no slot's number. For {2, 5} it is 5,
        // and the picker is open.
        QCOMPARE(s->slots->activeSlot(), chosen.isEmpty() ? 0 : chosen.last());
        QCOMPARE(s->picker.isHidden(), chosen.isEmpty());
    }

    void closingThePickerKeepsTheChosenSlot()
    {
        s->slots->chooseSlot(4);
        s->slots->closePicker();
        QVERIFY(s->picker.isHidden());
        QCOMPARE(s->slots->activeSlot(), 4);
    }

    void clearingEmptiesOneSlotOnly()
    {
        // Leaves every slot filled and the last one active, so the checks below can tell clearing
        // slot 2 from choosing it.
        for (int n = 1; n <= kItemSlotCount; ++n) {
            s->slots->chooseSlot(n);
            s->slots->cells().set(n, icon(qRgb(n, n, n)), {});
        }
        s->slots->cells().clear(2);
        QCOMPARE(s->filled(), (QList<int>{1, 3, 4, 5, 6}));
        QCOMPARE(s->slots->activeSlot(), kItemSlotCount); // clearing chooses nothing
    }

    void removeButtonsShowOneAtATimeAndHideTogether()
    {
        s->slots->cells().showRemoveButton(5);
        for (int n = 1; n <= kItemSlotCount; ++n)
            QCOMPARE(s->removeButtons[n - 1]->isHidden(), n != 5);
        // Slot 5's button has not been hidden by a call of its own, so the single hide below must
        // leave both hidden.
        s->slots->cells().showRemoveButton(1);
        s->slots->cells().hideRemoveButtons();
        for (int n = 1; n <= kItemSlotCount; ++n)
            QVERIFY(s->removeButtons[n - 1]->isHidden());
    }
};

VANTREL_TEST_MAIN(ItemSlotsTest)
#include "tst_item_slots.moc"
