/*
 * Drives the faction box and the section check boxes on widgets made by the fixture, and compares
 * which pictures are then hidden. A test edits a box, calls the matching follow method, and reads
 * the result back as a short string from shown(). The follow methods take the present state from
 * the switches, let the document's functions change it, and hand the sections back to
 * showSections(). The fixture connects no signals itself, so the tests make these calls in the
 * window's place.
 */
#include "base/error.h"
#include "support/test_main.h"
#include "ui/parts/panel_switches.h"
#include "ui/widgets/drop_down_box.h"
#include "ui/widgets/image_box.h"

#include <QCheckBox>
#include <QTest>

#include <memory>

using namespace vantrel;

// The faction box and the section switches on bare widgets, without the window.
class PanelSwitchesTest : public QObject
{
    Q_OBJECT

    struct Panel
    {
        // The order of the items gives the faction numbers used in the tables below: the first
        // text is faction 0, the second faction 1.
        DropDownBox factionBox{{QStringLiteral("Ночные эльфы"), QStringLiteral("Нежить")}, nullptr};
        QCheckBox minimapSwitch;
        QCheckBox abilitiesSwitch;
        std::array<std::array<std::unique_ptr<ImageBox>, kFactions>, kPanelSectionCount> pictures;
        // Declared last, so it is destroyed before the box, the check boxes and the pictures it
        // was given by reference or raw pointer.
        std::unique_ptr<PanelSwitches> switches;

        Panel()
        {
            minimapSwitch.setChecked(true);
            abilitiesSwitch.setChecked(true);
            PanelSwitches::Sections sections;
            for (size_t i = 0; i < kPanelSectionCount; ++i) {
                for (int faction = 0; faction < kFactions; ++faction) {
                    pictures[i][faction] = std::make_unique<ImageBox>(ImageMode{}, nullptr);
                    // Only faction 0 starts unhidden, so a new panel reads "0 0 0" in shown().
                    pictures[i][faction]->setHidden(faction != 0);
                    sections[i].pictures[faction] = pictures[i][faction].get();
                }
            }
            sections[size_t(PanelSection::Minimap)].checkBox = &minimapSwitch;
            // The centre has no check box, which is why isShown() is expected to be true for it
            // whatever the switches say.
            sections[size_t(PanelSection::Centre)].checkBox = nullptr;
            sections[size_t(PanelSection::Abilities)].checkBox = &abilitiesSwitch;
            switches = std::make_unique<PanelSwitches>(factionBox, sections);
        }
        // What the window does when the faction box or a switch changes: the
        // document's rule on the sections shown, which then show so.
        void followFactionBox()
        {
            // The content is rebuilt from the switches at each call, so the rule starts from the
            // sections shown now. A text matching no item gives faction -1, and the sections then
            // stay as they were.
            PanelContent content = contentShown();
            chooseFaction(content, switches->faction(), factionBox.currentText());
            switches->showSections(content.sectionsShown);
        }
        void followSectionSwitch(const QCheckBox *box)
        {
            PanelContent content = contentShown();
            // sectionOf() maps the check box back to its section and throws for a box that was not
            // handed over in the constructor.
            setSectionSwitch(content, switches->sectionOf(box), box->isChecked());
            switches->showSections(content.sectionsShown);
        }
        PanelContent contentShown() const
        {
            PanelContent content;
            content.faction = switches->faction();
            content.sectionsShown = switches->sectionsShown();
            return content;
        }
        ImageBox *picture(PanelSection section, int faction) const
        {
            return pictures[size_t(section)][faction].get();
        }
        // Which faction's picture each section shows, left to right: "0", "1",
        // "-" for none, "01" for both.
        QString shown() const
        {
            QStringList sections;
            // The outer index is the section's number, so the marks stand in the order minimap,
            // centre, abilities: "- 1 -" means that the centre alone shows, with faction 1's
            // picture.
            for (const auto &section : pictures) {
                QString s;
                for (int faction = 0; faction < kFactions; ++faction) {
                    if (!section[faction]->isHidden())
                        s += QString::number(faction);
                }
                sections << (s.isEmpty() ? QStringLiteral("-") : s);
            }
            return sections.join(u' ');
        }
    };

    std::unique_ptr<Panel> p;

private Q_SLOTS:
    // Runs before each test function and each data row, so no switch setting carries over into the
    // next.
    void init() { p = std::make_unique<Panel>(); }

    void theFactionBoxChoosesTheSections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("faction");
        QTest::addColumn<QString>("shown");
        QTest::newRow("second") << "Нежить" << 1 << "1 1 1";
        QTest::newRow("first") << "Ночные эльфы" << 0 << "0 0 0";
        QTest::newRow("no item of that text") << "Нет" << -1 << "0 0 0";
        QTest::newRow("an item's text in other case") << "нежить" << -1 << "0 0 0";
    }

    void theFactionBoxChoosesTheSections()
    {
        QFETCH(QString, text);
        QFETCH(int, faction);
        QFETCH(QString, shown);
        p->factionBox.setEditText(text);
        // The faction follows from the box's text at once, before the sections are shown anew.
        QCOMPARE(p->switches->faction(), faction);
        p->followFactionBox();
        QCOMPARE(p->shown(), shown);
    }

    void aSwitchShowsOrHidesItsSectionOfTheFactionShown_data()
    {
        QTest::addColumn<QString>("faction");
        QTest::addColumn<bool>("minimap");
        QTest::addColumn<bool>("abilities");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first, minimap off") << "Ночные эльфы" << false << true << "- 0 0";
        QTest::newRow("first, abilities off") << "Ночные эльфы" << true << false << "0 0 -";
        QTest::newRow("second, both off") << "Нежить" << false << false << "- 1 -";
        QTest::newRow("second, both on") << "Нежить" << true << true << "1 1 1";
    }

    void aSwitchShowsOrHidesItsSectionOfTheFactionShown()
    {
        QFETCH(QString, faction);
        QFETCH(bool, minimap);
        QFETCH(bool, abilities);
        QFETCH(QString, shown);
        // The faction goes first, since choosing one shows every section and would undo a switch
        // set before it.
        p->factionBox.setEditText(faction);
        p->followFactionBox();
        p->minimapSwitch.setChecked(minimap);
        p->followSectionSwitch(&p->minimapSwitch);
        p->abilitiesSwitch.setChecked(abilities);
        p->followSectionSwitch(&p->abilitiesSwitch);
        QCOMPARE(p->shown(), shown);
        QCOMPARE(p->switches->isShown(PanelSection::Minimap), minimap);
        QCOMPARE(p->switches->isShown(PanelSection::Centre), true);
        QCOMPARE(p->switches->isShown(PanelSection::Abilities), abilities);
    }

    // A section switched off stays off in the other faction's pictures only
    // once the switch is clicked again: a faction change shows every section.
    void aFactionChangeShowsEverySectionOfTheFaction()
    {
        p->minimapSwitch.setChecked(false);
        p->followSectionSwitch(&p->minimapSwitch);
        QCOMPARE(p->shown(), QStringLiteral("- 0 0"));
        p->factionBox.setEditText(QStringLiteral("Нежить"));
        p->followFactionBox();
        QCOMPARE(p->shown(), QStringLiteral("1 1 1"));
    }

    void withNoFactionNamedASwitchChangesNothing()
    {
        p->factionBox.setEditText(QStringLiteral("орки"));
        // The text above names no item, so the content carries faction -1 and the minimap must
        // stay visible though its switch is off.
        p->minimapSwitch.setChecked(false);
        p->followSectionSwitch(&p->minimapSwitch);
        QCOMPARE(p->shown(), QStringLiteral("0 0 0"));
    }

    void aWidgetThatSwitchesNoSectionIsRefused()
    {
        QCheckBox stranger;
        QVERIFY_THROWS_EXCEPTION(Error, p->switches->sectionOf(&stranger));
    }

    void thePictureCoversTheSectionsShown_data()
    {
        QTest::addColumn<bool>("minimap");
        QTest::addColumn<bool>("abilities");
        QTest::addColumn<QSize>("size");
        // Each switch takes its own share off the full size: the minimap 213 columns and 11 rows,
        // the abilities 183 columns. With both off that leaves 800 - 213 - 183 = 404 columns and
        // 170 - 11 = 159 rows.
        QTest::newRow("both") << true << true << QSize(800, 170);
        QTest::newRow("minimap only") << true << false << QSize(617, 170);
        QTest::newRow("abilities only") << false << true << QSize(587, 159);
        QTest::newRow("neither") << false << false << QSize(404, 159);
    }

    void thePictureCoversTheSectionsShown()
    {
        QFETCH(bool, minimap);
        QFETCH(bool, abilities);
        QFETCH(QSize, size);
        // The check boxes are set without followSectionSwitch(), so the size must follow from them
        // with no call to showSections() by the test.
        p->minimapSwitch.setChecked(minimap);
        p->abilitiesSwitch.setChecked(abilities);
        QCOMPARE(p->switches->pictureRect().size(), size);
    }
};

VANTREL_TEST_MAIN(PanelSwitchesTest)
#include "tst_panel_switches.moc"
