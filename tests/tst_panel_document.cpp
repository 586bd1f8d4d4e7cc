/*
 * Tests the panel document without a window: contents and panel files go in, and the resulting
 * content, history and contentSet signals are checked. Tests of the document call reset first,
 * which sets the content that undo leads back to, and then record a change, apply one or open a
 * file. PanelContent compares by value, so startContent and edited supply whole expected states,
 * while recordOf supplies the form that panel files hold. The conversions between content and
 * record, and the rules for factions and switches, are also called directly on values with no
 * document.
 */
#include "base/error_box.h"
#include "document/panel_document.h"
#include "support/test_files.h"
#include "support/thrown_error.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

namespace {

// sectionsShown is indexed by section and then by faction, and a scoped enum does not convert to
// an index by itself.
constexpr std::size_t kMinimap = static_cast<std::size_t>(PanelSection::Minimap);
constexpr std::size_t kCentre = static_cast<std::size_t>(PanelSection::Centre);
constexpr std::size_t kAbilities = static_cast<std::size_t>(PanelSection::Abilities);

// A new QImage has uninitialised pixels, so it is filled before use. ARGB32 keeps the alpha that
// some callers pass.
QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The panel as the window starts: the elves' sections, a portrait, an item
// in slot 3 and a picture in ability cell 5.
PanelContent startContent()
{
    // The faction and the abilities switch are left at their defaults, which the faction and
    // switch rows below count on being 0 and on.
    PanelContent content;
    for (int i = 0; i < PanelRecord::kFields; ++i)
        content.texts[i] = QStringLiteral("text %1").arg(i + 1);
    content.factionText = factionName(0);
    for (auto &section : content.sectionsShown)
        section[0] = true;
    content.portrait.picture = Picture(PictureKind::Jpeg, filled({64, 64}, qRgb(10, 20, 30)));
    content.portrait.shown = filled({64, 64}, qRgb(10, 20, 30));
    // Index 2 is slot 3 to the user and index 4 is ability cell 5. The other slots and cells stay
    // empty, which gives the edits both a full and an empty place to work on.
    content.slots[2] = BuiltInItem{QStringLiteral("item4")};
    content.abilityCells[4] = filled({20, 30}, qRgba(90, 60, 30, 200));
    return content;
}

// Only the source picture takes the given size; the shown one stays 64 x 64, as the portrait box
// needs. The file name stays empty unless the caller sets it.
PortraitContent otherPortrait(QSize size)
{
    PortraitContent portrait;
    portrait.picture = Picture(PictureKind::Bitmap, filled(size, qRgb(200, 0, 0)));
    portrait.shown = filled({64, 64}, qRgb(200, 0, 0));
    return portrait;
}

// What each change does to the start content, as the window makes it.
enum class Edit {
    FillSlot,
    EmptySlot,
    FillCell,
    EmptyCell,
    Portrait,
    LargePortrait,
    Faction,
    Switch,
    Clear,
    Load,
    Type
};

// Starts from the start content each time, so edits do not add up. Every case has to change
// something, or the document would record no step for it.
PanelContent edited(Edit edit)
{
    PanelContent content = startContent();
    switch (edit) {
    case Edit::FillSlot:
        content.slots[0] = BuiltInItem{QStringLiteral("item23")};
        break;
    case Edit::EmptySlot:
        // Empties the slot that the start content fills; emptying another would change nothing.
        // The same holds for cell index 4 below.
        content.slots[2] = {};
        break;
    case Edit::FillCell:
        content.abilityCells[0] = filled({64, 64}, qRgb(1, 2, 3));
        break;
    case Edit::EmptyCell:
        content.abilityCells[4] = {};
        break;
    case Edit::Portrait:
        content.portrait = otherPortrait({64, 64});
        break;
    case Edit::LargePortrait:
        // A source larger than the box, with a file name, so undo and redo must bring back more
        // than the shown pixels.
        content.portrait = otherPortrait({640, 480});
        content.portrait.fileName = QStringLiteral("/photos/large.jpg");
        break;
    case Edit::Faction:
        content.faction = 1;
        content.factionText = factionName(1);
        // The two flags stand for the elves and the undead, so all three sections pass from one to
        // the other.
        for (auto &section : content.sectionsShown)
            section = {false, true};
        break;
    case Edit::Switch:
        // The switch and the section's visibility are stored apart, so an edit made by hand has to
        // change both.
        content.minimap = false;
        content.sectionsShown[kMinimap][0] = false;
        break;
    case Edit::Clear:
        // Clears the first ten texts and the slots; later texts, the portrait and the cells stay
        // as they were.
        for (int i = 0; i < 10; ++i)
            content.texts[i].clear();
        content.slots.fill(SlotContent());
        break;
    case Edit::Load:
        // Two texts change at once, so this edit also serves for typing that has no single field
        // to name.
        content.texts[0] = QStringLiteral("10-12");
        content.texts[9] = QStringLiteral("Эльдар");
        break;
    case Edit::Type:
        content.texts[12] = QStringLiteral("+7");
        break;
    }
    return content;
}

PanelRecord recordOf(int faction, bool minimap, bool abilities)
{
    PanelRecord record;
    for (int i = 0; i < PanelRecord::kFields; ++i)
        record.fields[i] = QStringLiteral("поле %1").arg(i + 1);
    // A number past the catalogue gives "orcs", an identifier that the document refuses; tests use
    // it to make a record that cannot be opened.
    record.faction =
        faction < kFactions ? QLatin1String(kFactionCatalogue[faction].id) : QStringLiteral("orcs");
    record.minimap = minimap;
    record.abilities = abilities;
    // Empty slots stand between filled ones, so items that moved up to close a gap would be
    // noticed.
    record.slots = {"item4", "", "item107", "", "", "item23"};
    // Half-transparent, so a round trip that lost the alpha channel would fail the comparison.
    record.portrait = filled({64, 64}, qRgba(0, 128, 255, 128));
    return record;
}

// Which faction's picture each section shows, left to right: "0", "1",
// "-" for none, "01" for both.
QString shownOf(const PanelContent &content)
{
    QStringList sections;
    for (const auto &section : content.sectionsShown) {
        QString s;
        // Looks at each faction's flag instead of stopping at the first, so two factions shown
        // together come out as "01" and are not hidden. The elves without their minimap give "- 0
        // 0".
        for (int faction = 0; faction < kFactions; ++faction) {
            if (section[faction])
                s += QString::number(faction);
        }
        sections << (s.isEmpty() ? QStringLiteral("-") : s);
    }
    return sections.join(u' ');
}

} // namespace

// Lets the test tables carry these two enums as columns.
Q_DECLARE_METATYPE(PanelChange)
Q_DECLARE_METATYPE(Edit)

class PanelDocumentTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    // The signal spy stores contentSet's argument in a QVariant and the tests read it back from
    // there, so the type is registered before they run.
    void initTestCase() { qRegisterMetaType<PanelContent>(); }

    // The faction box and the switches as the document rules them, from the
    // elves' panel with its minimap switched off. Each step: "faction N
    // TEXT" (the box shows TEXT, naming faction N or -1 for none), "minimap
    // on|off", "abilities on|off".
    void factionAndSwitchesRuleTheSections_data()
    {
        // The steps run in order on one content, and the other columns are the state expected
        // after the last of them.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("faction");
        QTest::addColumn<QString>("factionText");
        QTest::addColumn<bool>("minimap");
        QTest::addColumn<bool>("abilities");
        QTest::addColumn<QString>("shown");
        const QString elves = factionName(0);
        const QString undead = factionName(1);
        // clang-format off
        QTest::newRow("another faction shows all three of its sections")
            << QStringList{"faction 1 " + undead}                  << 1  << undead    << false << true  << "1 1 1";
        // Choosing a faction shows its minimap section although the switch stays off, so switch
        // and section may differ.
        QTest::newRow("the same faction chosen again, too")
            << QStringList{"faction 0 " + elves}                   << 0  << elves     << false << true  << "0 0 0";
        // With no faction named, the number becomes -1 and the sections of the last one stay.
        QTest::newRow("a text naming none leaves the sections")
            << QStringList{"faction -1 Нежи"}                      << -1 << "Нежи"    << false << true  << "- 0 0";
        QTest::newRow("a switch follows for the faction named")
            << QStringList{"faction 1 " + undead, "abilities off"} << 1  << undead    << false << false << "1 1 -";
        QTest::newRow("a switch on again")
            << QStringList{"minimap on"}                           << 0  << elves     << true  << true  << "0 0 0";
        // Without a faction there is no section to turn on or off: both switches change, and what
        // shows stays "- 0 0".
        QTest::newRow("with none named only the switch changes")
            << QStringList{"faction -1 орки", "minimap on", "abilities off"} << -1 << "орки" << true << false << "- 0 0";
        QTest::newRow("the faction's sections whatever the switches")
            << QStringList{"abilities off", "faction 1 " + undead} << 1  << undead    << false << false << "1 1 1";
        // clang-format on
    }

    void factionAndSwitchesRuleTheSections()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, faction);
        QFETCH(QString, factionText);
        QFETCH(bool, minimap);
        QFETCH(bool, abilities);
        QFETCH(QString, shown);
        PanelContent content = startContent();
        // With the minimap off from the start, the rows can tell a section that follows the
        // faction from one that follows its switch.
        setSectionSwitch(content, PanelSection::Minimap, false);
        QCOMPARE(shownOf(content), QStringLiteral("- 0 0"));
        for (const QString &step : steps) {
            // The name may hold a space, so the words after the number are joined again: "faction
            // 0 Ночные эльфы" splits into four words, and the last two make the name.
            const QStringList words = step.split(u' ');
            if (words[0] == u"faction")
                chooseFaction(content, words[1].toInt(), words.mid(2).join(u' '));
            else
                setSectionSwitch(content,
                                 words[0] == u"minimap" ? PanelSection::Minimap : PanelSection::Abilities,
                                 words[1] == u"on");
        }
        QCOMPARE(content.faction, faction);
        QCOMPARE(content.factionText, factionText);
        QCOMPARE(content.minimap, minimap);
        QCOMPARE(content.abilities, abilities);
        QCOMPARE(shownOf(content), shown);
    }

    void everyChangeIsOneStepOfTheHistory_data()
    {
        // "change" and "detail" are what the caller records, "edit" picks the content that goes
        // with them, and "name" is the text the history must give the step.
        QTest::addColumn<PanelChange>("change");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("slot filled")       << PanelChange::SlotFilled     << "1"          << Edit::FillSlot      << "предмет в слоте 1";
        // The detail counts from 1, so "3" goes with the edit that empties slots[2].
        QTest::newRow("slot emptied")      << PanelChange::SlotEmptied    << "3"          << Edit::EmptySlot     << "пустой слот 3";
        QTest::newRow("cell filled")       << PanelChange::CellFilled     << "1"          << Edit::FillCell      << "картинка в способности 1";
        QTest::newRow("cell emptied")      << PanelChange::CellEmptied    << "5"          << Edit::EmptyCell     << "пустая способность 5";
        QTest::newRow("portrait loaded")   << PanelChange::PortraitLoaded << ""           << Edit::LargePortrait << "загрузка портрета";
        QTest::newRow("portrait pasted")   << PanelChange::PortraitPasted << ""           << Edit::Portrait      << "вставка портрета";
        QTest::newRow("portrait dropped")  << PanelChange::PortraitDropped<< ""           << Edit::Portrait      << "перенос портрета";
        // Several portrait changes share one edit: the name comes from the kind of change and not
        // from how the contents differ.
        QTest::newRow("portrait fitted")   << PanelChange::PortraitFitted << ""           << Edit::Portrait      << "вписанный портрет";
        QTest::newRow("portrait filled")   << PanelChange::PortraitFilled << ""           << Edit::Portrait      << "заполненный портрет";
        QTest::newRow("faction chosen")    << PanelChange::FactionChosen  << ""           << Edit::Faction       << "выбор фракции";
        QTest::newRow("switch toggled")    << PanelChange::SwitchToggled  << "Мини карта" << Edit::Switch        << "переключатель «Мини карта»";
        QTest::newRow("panel opened")      << PanelChange::PanelOpened    << ""           << Edit::Faction       << "открытие панели";
        QTest::newRow("project cleared")   << PanelChange::ProjectCleared << ""           << Edit::Clear         << "новый проект";
        QTest::newRow("project loaded")    << PanelChange::ProjectLoaded  << ""           << Edit::Load          << "загрузка проекта";
        // Typing with a detail names the field; the next row has none and gets the general name.
        QTest::newRow("one field typed")   << PanelChange::Typing         << "Бонус силы" << Edit::Type          << "текст «Бонус силы»";
        QTest::newRow("fields typed")      << PanelChange::Typing         << ""           << Edit::Load          << "ввод текста";
        // clang-format on
    }

    // A change the widgets already show is recorded without being shown
    // again; undo and redo then give the widgets each content in turn.
    void everyChangeIsOneStepOfTheHistory()
    {
        QFETCH(PanelChange, change);
        QFETCH(QString, detail);
        QFETCH(Edit, edit);
        QFETCH(QString, name);
        PanelDocument document;
        document.reset(startContent());
        // The spy is attached after the reset, so a signal sent while the start content was being
        // set is not counted.
        QSignalSpy shown(&document, &PanelDocument::contentSet);
        const PanelContent after = edited(edit);
        // Guards the table: an edit equal to the start content would record nothing, and the
        // checks below would fail for the wrong reason.
        QVERIFY(!(after == startContent()));

        document.record(change, detail, after);
        QCOMPARE(shown.count(), 0);
        QVERIFY(document.content() == after);
        QCOMPARE(document.history().count(), 1);
        QCOMPARE(document.history().undoText(), name);

        // Undoing must send the restored content, since the widgets still show the later one. The
        // signal count goes from 0 to 1 here and to 2 on redo.
        document.history().undo();
        QVERIFY(document.content() == startContent());
        QCOMPARE(shown.count(), 1);
        QVERIFY(shown.last().at(0).value<PanelContent>() == startContent());
        QCOMPARE(document.history().redoText(), name);
        QVERIFY(!document.history().canUndo());

        document.history().redo();
        QVERIFY(document.content() == after);
        QCOMPARE(shown.count(), 2);
        QVERIFY(shown.last().at(0).value<PanelContent>() == after);
    }

    void sameContentIsNoChange()
    {
        PanelDocument document;
        document.reset(startContent());
        // Both ways of making a change are tried with an equal content, and neither may leave an
        // empty step in the history.
        document.record(PanelChange::Typing, {}, startContent());
        document.apply(PanelChange::PanelOpened, {}, startContent());
        QCOMPARE(document.history().count(), 0);
        // A portrait of the same pixels read from another file is another portrait.
        PanelContent reread = startContent();
        // The file name takes part in the comparison of portraits, so a change of name alone is a
        // step.
        reread.portrait.fileName = QStringLiteral("/photos/other.jpg");
        document.record(PanelChange::PortraitLoaded, {}, reread);
        QCOMPARE(document.history().count(), 1);
    }

    void historyKeepsTheLatestChanges()
    {
        PanelDocument document;
        document.reset(startContent());
        PanelContent content = startContent();
        // Goes 20 changes past the limit, so the 20 oldest steps have to be dropped.
        for (int i = 1; i <= PanelDocument::kHistoryLimit + 20; ++i) {
            content.texts[0] = QString::number(i);
            document.record(PanelChange::Typing, {}, content);
        }
        QCOMPARE(document.history().count(), PanelDocument::kHistoryLimit);
        while (document.history().canUndo())
            document.history().undo();
        // The oldest step still kept is change 21, and undoing it leads back to the text of change
        // 20, not to the start content.
        QCOMPARE(document.content().texts[0], QStringLiteral("20"));
    }

    // The widgets are given a change that they do not show yet.
    void appliedChangeIsShown()
    {
        PanelDocument document;
        document.reset(startContent());
        QSignalSpy shown(&document, &PanelDocument::contentSet);
        // Unlike record, apply is for a content that the widgets do not have yet, so it must send
        // the signal once by itself.
        document.apply(PanelChange::FactionChosen, {}, edited(Edit::Faction));
        QCOMPARE(shown.count(), 1);
        QVERIFY(shown.last().at(0).value<PanelContent>() == edited(Edit::Faction));
        document.history().undo();
        QVERIFY(document.content() == startContent());
    }

    // Several changes undo in the reverse order; a new change drops what
    // was undone, and a reset the whole history.
    void historyRunsBackAndForth()
    {
        PanelDocument document;
        document.reset(startContent());
        const Edit steps[] = {Edit::FillSlot, Edit::Faction, Edit::Portrait};
        PanelContent content = startContent();
        // states[0] is the start and states[i] the content after step i, so undo and redo can be
        // checked against an index.
        QList<PanelContent> states{content};
        for (Edit step : steps) {
            // Each edited content is built from the start, so only the part that the step concerns
            // is copied. Taking it whole would wipe out the steps before it.
            const PanelContent change = edited(step);
            if (step == Edit::FillSlot)
                content.slots = change.slots;
            else if (step == Edit::Faction)
                content.faction = change.faction, content.factionText = change.factionText,
                content.sectionsShown = change.sectionsShown;
            else
                content.portrait = change.portrait;
            // The same kind is recorded three times in a row, and the steps must still stay apart
            // and not merge.
            document.record(PanelChange::PanelOpened, {}, content);
            states.append(content);
        }
        // There are four states and the document stands at states[3], so the first undo must give
        // states[2] and the third states[0].
        for (int i = int(states.size()) - 2; i >= 0; --i) {
            document.history().undo();
            QVERIFY(document.content() == states[i]);
        }
        for (int i = 1; i < states.size(); ++i) {
            document.history().redo();
            QVERIFY(document.content() == states[i]);
        }
        // One undo from the end leaves states[2] with the portrait step waiting to be redone. The
        // new record drops that step, and undoing the record returns to states[2].
        document.history().undo();
        document.record(PanelChange::Typing, {}, edited(Edit::Type));
        QVERIFY(!document.history().canRedo());
        document.history().undo();
        QVERIFY(document.content() == states[2]);

        // The reset itself must not be a step: there is nothing to undo or redo after it.
        document.reset(startContent());
        QVERIFY(!document.history().canUndo() && !document.history().canRedo());
        QVERIFY(document.content() == startContent());
    }

    // The switches decide which of the faction's sections show; the other
    // faction's are all hidden.
    void openedPanelShowsItsFactionsSections_data()
    {
        QTest::addColumn<int>("faction");
        QTest::addColumn<bool>("minimap");
        QTest::addColumn<bool>("abilities");
        QTest::newRow("elves, both") << 0 << true << true;
        QTest::newRow("elves, no minimap") << 0 << false << true;
        QTest::newRow("undead, no abilities") << 1 << true << false;
        QTest::newRow("undead, neither") << 1 << false << false;
    }

    void openedPanelShowsItsFactionsSections()
    {
        QFETCH(int, faction);
        QFETCH(bool, minimap);
        QFETCH(bool, abilities);
        const PanelRecord record = recordOf(faction, minimap, abilities);
        const QString file = dir.filePath(QStringLiteral("panel.VantrelPanel"));
        writePanelFile(file, record);

        PanelDocument document;
        document.reset(startContent());
        // Opening a file has to reach the widgets through contentSet, and once only, although
        // texts, faction, slots and portrait change together.
        QSignalSpy shown(&document, &PanelDocument::contentSet);
        document.openPanelFile(file);
        QCOMPARE(shown.count(), 1);
        const PanelContent &content = document.content();
        QCOMPARE(content.faction, faction);
        QCOMPARE(content.factionText, factionName(faction));
        QCOMPARE(shownFaction(content), faction);
        // The centre section has no switch and follows the faction alone. For "elves, no minimap"
        // the elves' flags are off, on, on, and the undead's are all off.
        for (int f = 0; f < kFactions; ++f) {
            QCOMPARE(content.sectionsShown[kMinimap][f], f == faction && minimap);
            QCOMPARE(content.sectionsShown[kCentre][f], f == faction);
            QCOMPARE(content.sectionsShown[kAbilities][f], f == faction && abilities);
        }
        QVERIFY(content.slots[0] == SlotContent(BuiltInItem{QStringLiteral("item4")}));
        QVERIFY(content.slots[1] == SlotContent());
        // A panel file holds one portrait picture, so after opening it serves both as the source
        // and as what the box shows.
        QCOMPARE(content.portrait.shown, record.portrait);
        QCOMPARE(content.portrait.picture.image(), record.portrait);
        // Turning the content back into a record must give the record that was written, or opening
        // and saving a panel would alter it.
        QVERIFY(panelRecordOf(content) == record);

        // What is saved is what the document holds.
        const QString saved = dir.filePath(QStringLiteral("saved.VantrelPanel"));
        document.savePanelFile(saved);
        // Comparing bytes also covers how the file is written, which comparing records would not.
        QCOMPARE(readTestFile(saved), panelFileBytes(record));

        QCOMPARE(document.history().undoText(), QStringLiteral("открытие панели"));
        // Opening is a single step, so one undo brings back the whole panel that was there before.
        document.history().undo();
        QVERIFY(document.content() == startContent());
    }

    // Slots are saved by their items' identifiers, an empty one as none.
    void slotsAreSavedByTheirIdentifiers()
    {
        PanelContent content = startContent();
        content.slots[5] = BuiltInItem{QStringLiteral("item107")};
        const PanelRecord record = panelRecordOf(content);
        // "item4" in slot 3 comes from the start content and "item107" was added above. The
        // parentheses round the array keep the macro from splitting it at its commas.
        QCOMPARE(record.slots,
                 (std::array<QString, PanelRecord::kSlots>{"", "", "item4", "", "", "item107"}));
        QCOMPARE(record.faction, QStringLiteral("elves"));
        // The shown picture is what gets saved; the larger source that a portrait may have does
        // not go into the record.
        QCOMPARE(record.portrait, content.portrait.shown);

        // The record's faction depends on the sections that show: with none showing the conversion
        // fails, although content.faction still names the elves.
        content.sectionsShown = {};
        QCOMPARE(errorOf([&] { panelRecordOf(content); }), QStringLiteral("No faction's sections show"));
    }

    // A record's picture of the player's own larger than a slot or cell
    // keeps (at its own size or at twice it), or kept larger without the
    // picture itself, opens nothing.
    void ownPictureLargerThanKeptIsRefused_data()
    {
        // "cell" chooses between ability cell 3 and item slot 3. "picture" is the image at its own
        // size and "twiceSize" the one at double size.
        QTest::addColumn<bool>("cell");
        QTest::addColumn<QSize>("picture"); // 0 x 0: none
        QTest::addColumn<QSize>("twiceSize");
        QTest::addColumn<QString>("message");
        const QString slot = QStringLiteral("The picture in item slot 3 is larger than a slot keeps");
        const QString cell = QStringLiteral("The picture in ability cell 3 is larger than a cell keeps");
        // clang-format off
        QTest::newRow("slot: 65 wide")                 << false << QSize(65, 10) << QSize(0, 0)    << slot;
        // The picture itself is at its limit of 64 x 64, and the double-size one is a single pixel
        // over its limit of 128.
        QTest::newRow("slot: 129 high at twice")       << false << QSize(64, 64) << QSize(10, 129) << slot;
        // 128 x 128 is within the limit for double size, but without the picture itself it is
        // refused with the same message.
        QTest::newRow("slot: only at twice")           << false << QSize(0, 0)   << QSize(128, 128) << slot;
        QTest::newRow("cell: 65 high")                 << true  << QSize(10, 65) << QSize(0, 0)    << cell;
        QTest::newRow("cell: 129 wide at twice")       << true  << QSize(64, 64) << QSize(129, 10) << cell;
        QTest::newRow("cell: only at twice")           << true  << QSize(0, 0)   << QSize(100, 100) << cell;
        // clang-format on
    }

    void ownPictureLargerThanKeptIsRefused()
    {
        QFETCH(bool, cell);
        QFETCH(QSize, picture);
        QFETCH(QSize, twiceSize);
        QFETCH(QString, message);
        // A size of 0 x 0 gives a null image, which is how a record says that it has no such
        // picture.
        const auto imageOf = [](QSize size) {
            return size.isEmpty() ? QImage() : filled(size, qRgb(4, 5, 6));
        };
        PanelRecord record = recordOf(0, true, true);
        // recordOf puts "item107" in slot 3; it is cleared so that the slot holds just the
        // player's own picture.
        record.slots[2].clear();
        // Sets the pair for the slot or the cell under test, replacing what an earlier call put
        // there. Index 2 is the slot or cell 3 that the messages name.
        const auto put = [&](QSize own, QSize twice) {
            (cell ? record.abilityCells[2] : record.ownItems[2]) = imageOf(own);
            (cell ? record.abilityCellsTwiceSize[2] : record.ownItemsTwiceSize[2]) = imageOf(twice);
        };
        put(picture, twiceSize);
        QCOMPARE(errorOf([&] { contentOfRecord(record); }), message);

        // At the largest sizes kept, it opens.
        put({64, 64}, {128, 128});
        const PanelContent content = contentOfRecord(record);
        // Both pictures have to survive the way into the content and back, not merely be accepted.
        QVERIFY(panelRecordOf(content) == record);
    }

    void panelThatCannotOpenChangesNothing_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QSize>("portrait");
        QTest::addColumn<int>("faction");
        QTest::addColumn<QString>("message");
        // Longer than a message will quote: of the 60 characters the first 40 are given, followed
        // by an ellipsis.
        const QString longId(60, u'x');
        // clang-format off
        QTest::newRow("unknown item")    << "item8"  << QSize(64, 64) << 0
                                         << "Item slot 2 holds \"item8\", which is no item of this version of Vantrel";
        QTest::newRow("long unknown item") << longId << QSize(64, 64) << 0
                                         << "Item slot 2 holds \"" + longId.first(40) + QChar(0x2026) + "\", which is no item of this version of Vantrel";
        // The item and the faction are valid here, so the portrait's size is the one thing left to
        // refuse.
        QTest::newRow("portrait size")   << "item4"  << QSize(32, 64) << 1 << "The portrait is not the size of the portrait box";
        QTest::newRow("no such faction") << "item4"  << QSize(64, 64) << 2 << "Its \"faction\" is neither \"elves\" nor \"undead\".";
        // Both the faction and the item are wrong, and the faction is what gets reported, which
        // fixes the order of the two checks.
        QTest::newRow("faction first")   << "item8"  << QSize(64, 64) << 2 << "Its \"faction\" is neither \"elves\" nor \"undead\".";
        // clang-format on
    }

    void panelThatCannotOpenChangesNothing()
    {
        QFETCH(QString, item);
        QFETCH(QSize, portrait);
        QFETCH(int, faction);
        QFETCH(QString, message);
        PanelRecord record = recordOf(faction, true, true);
        // Index 1 is left empty by recordOf, and the messages call it slot 2.
        record.slots[1] = item;
        record.portrait = filled(portrait, qRgb(1, 2, 3));
        // The conversion is tried by itself first: it throws the bare reason, to which opening a
        // file adds the file's name further down.
        QCOMPARE(errorOf([&] { contentOfRecord(record); }), message);

        // The panel file's reader itself refuses such a portrait; a file with
        // an unknown faction or item the document refuses, naming the file.
        if (portrait != QSize(64, 64))
            return;
        const QString file = dir.filePath(QStringLiteral("refused.VantrelPanel"));
        writePanelFile(file, record);
        PanelDocument document;
        document.reset(startContent());
        QSignalSpy shown(&document, &PanelDocument::contentSet);
        // The expected reason goes through errorBoxText as well, so the table can hold the
        // messages just as contentOfRecord throws them.
        QCOMPARE(errorOf([&] { document.openPanelFile(file); }),
                 QStringLiteral("Cannot open the panel file %1. %2").arg(file, errorBoxText(message)));
        // The failure must come before the document is touched, leaving the old content, no step
        // in the history and no signal to the widgets.
        QVERIFY(document.content() == startContent());
        QCOMPARE(document.history().count(), 0);
        QCOMPARE(shown.count(), 0);
    }

    void missingFileChangesNothing()
    {
        PanelDocument document;
        document.reset(startContent());
        const QString file = dir.filePath(QStringLiteral("missing.VantrelPanel"));
        // The wording is left open; the test asks just that opening throws an error with some
        // text.
        QVERIFY(!errorOf([&] { document.openPanelFile(file); }).isEmpty());
        QVERIFY(document.content() == startContent());
        QCOMPARE(document.history().count(), 0);
    }
};

// Images and signals work without a GUI application, so the test starts a core application and
// needs no display.
QTEST_GUILESS_MAIN(PanelDocumentTest)
#include "tst_panel_document.moc"
