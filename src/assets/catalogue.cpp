/*
 * Holds the item table and answers lookups over it and over the header's faction table, by
 * element, identifier or part of a displayed name. Each lookup scans from the first row and
 * returns at the first match, so row order decides when several rows fit. The item lookups return
 * pointers into the static table, which stay valid while the program runs and are not the caller's
 * to free. The remaining functions compute ability cell rectangles from the grid constants and
 * build the resource names of item pictures.
 */
#include "assets/catalogue.h"

#include <QStringList>

namespace vantrel {

// clang-format off
namespace {

// Names are UTF-8 and are decoded as such, while elements and identifiers are plain ASCII compared
// as Latin-1. Five rows at a time follow one column of kItemGrid from top to bottom, and the book
// stands alone in the last column. Row order also ranks searches: "меч" finds item4, the first
// name that holds it. An identifier that is changed or dropped makes contentOfRecord refuse panels
// saved with it.
const Item kItemCatalogue[] = {
//   element     id         name
    // swords
    {"Image4",   "item4",   "Длинный меч"},
    {"Image22",  "item22",  "Широкий меч с сапфиром"},
    {"Image29",  "item29",  "Ятаган"},
    {"Image40",  "item40",  "Рунический клинок"},
    {"Image17",  "item17",  "Пылающий меч"},
    // axes
    {"Image23",  "item23",  "Боевой топор с шипом на обухе"},
    {"Image30",  "item30",  "Двулезвийный топор"},
    {"Image109", "item109", "Бородовидный топор"},
    {"Image18",  "item18",  "Тесак с отверстием"},
    {"Image24",  "item24",  "Тёмный топор-полумесяц с ядовитым лезвием"},
    // maces and hammers
    {"Image31",  "item31",  "Шестопёр"},
    {"Image38",  "item38",  "Моргенштерн"},
    {"Image19",  "item19",  "Боевой молот"},
    {"Image25",  "item25",  "Священный молот"},
    {"Image32",  "item32",  "Шипастая дубина"},
    // bows
    {"Image37",  "item37",  "Длинный лук"},
    {"Image20",  "item20",  "Эльфийский изогнутый лук"},
    {"Image26",  "item26",  "Арбалет"},
    {"Image33",  "item33",  "Колчан со стрелами"},
    {"Image35",  "item35",  "Короткий лук с наложенной стрелой"},
    // staves
    {"Image21",  "item21",  "Посох с зелёным кристаллом в когтях"},
    {"Image27",  "item27",  "Узловатый посох со сферой в завитке"},
    {"Image34",  "item34",  "Костяной посох с черепом"},
    {"Image36",  "item36",  "Золотой солнечный скипетр"},
    {"Image44",  "item44",  "Лунный посох"},
    // wands
    {"Image41",  "item41",  "Деревянный жезл с рубином"},
    {"Image42",  "item42",  "Кристалл на серебряной рукояти"},
    {"Image43",  "item43",  "Костяной жезл с зелёным огоньком"},
    {"Image45",  "item45",  "Золотой жезл со звездой"},
    {"Image49",  "item49",  "Грозовой жезл"},
    // shields
    {"Image50",  "item50",  "Круглый деревянный щит"},
    {"Image48",  "item48",  "Треугольный щит с шевроном"},
    {"Image47",  "item47",  "Каплевидный щит"},
    {"Image52",  "item52",  "Тёмный ростовой щит с шипами и руной"},
    {"Image46",  "item46",  "Эльфийский щит-лист"},
    // helms
    {"Image51",  "item51",  "Шлем с наносником и нащёчниками"},
    {"Image56",  "item56",  "Рогатый шлем"},
    {"Image55",  "item55",  "Глухой шлем с золотым крестом"},
    {"Image61",  "item61",  "Корона"},
    {"Image62",  "item62",  "Капюшон со светящимися глазами"},
    // armour
    {"Image54",  "item54",  "Кольчуга"},
    {"Image57",  "item57",  "Стальная кираса с наплечниками"},
    {"Image60",  "item60",  "Кожаная куртка с ремнями"},
    {"Image63",  "item63",  "Золотые латы с самоцветом"},
    {"Image53",  "item53",  "Тёмные шипастые латы"},
    // cloaks
    {"Image67",  "item67",  "Красный плащ с самоцветной застёжкой"},
    {"Image58",  "item58",  "Зелёный плащ с листом на застёжке"},
    {"Image59",  "item59",  "Синий плащ со звездой на застёжке"},
    {"Image64",  "item64",  "Теневой плащ с рваным краем"},
    {"Image74",  "item74",  "Светлый меховой плащ"},
    // gloves
    {"Image68",  "item68",  "Кожаная перчатка"},
    {"Image69",  "item69",  "Стальная латная рукавица"},
    {"Image75",  "item75",  "Золотая рукавица с самоцветом"},
    {"Image72",  "item72",  "Тёмная рукавица с когтями"},
    {"Image73",  "item73",  "Перчатка мага со светящейся руной"},
    // boots
    {"Image66",  "item66",  "Кожаный сапог со шнуровкой"},
    {"Image70",  "item70",  "Стальной латный башмак"},
    {"Image71",  "item71",  "Крылатый сапог"},
    {"Image76",  "item76",  "Эльфийский сапог с загнутым носком"},
    {"Image65",  "item65",  "Сапог с меховой опушкой"},
    // rings
    {"Image77",  "item77",  "Золотое кольцо с рубином"},
    {"Image81",  "item81",  "Серебряное кольцо с сапфиром"},
    {"Image78",  "item78",  "Широкое золотое кольцо"},
    {"Image80",  "item80",  "Тёмное кольцо со светящимся изумрудом"},
    {"Image82",  "item82",  "Кольцо из розового золота с бриллиантом"},
    // amulets
    {"Image79",  "item79",  "Золотой амулет с рубином"},
    {"Image83",  "item83",  "Серебряный полумесяц"},
    {"Image84",  "item84",  "Ожерелье из клыков"},
    {"Image95",  "item95",  "Изумрудная подвеска-капля"},
    {"Image96",  "item96",  "Амулет «Всевидящее око»"},
    // potions
    {"Image92",  "item92",  "Красное зелье в круглой колбе"},
    {"Image93",  "item93",  "Синее зелье в квадратной бутылке"},
    {"Image94",  "item94",  "Зелёное зелье в высокой бутылке"},
    {"Image88",  "item88",  "Фиолетовое зелье в конической колбе"},
    {"Image87",  "item87",  "Золотое зелье во флаконе-капле"},
    // orbs
    {"Image91",  "item91",  "Огненная сфера"},
    {"Image90",  "item90",  "Ледяная сфера"},
    {"Image89",  "item89",  "Сфера с молнией"},
    {"Image86",  "item86",  "Ядовитая сфера"},
    {"Image85",  "item85",  "Сфера света"},
    // gems
    {"Image101", "item101", "Круглый рубин"},
    {"Image100", "item100", "Сапфир-подушка"},
    {"Image99",  "item99",  "Изумруд ступенчатой огранки"},
    {"Image98",  "item98",  "Аметист-груша"},
    {"Image97",  "item97",  "Бриллиант в профиль"},
    // scrolls
    {"Image102", "item102", "Свиток с красной печатью"},
    {"Image103", "item103", "Развёрнутый свиток с записями"},
    {"Image104", "item104", "Свиток с зелёной лентой"},
    {"Image105", "item105", "Тёмный свиток с рунами"},
    {"Image106", "item106", "Развёрнутая карта"},
    // the book
    {"Image107", "item107", "Книга в красном переплёте с самоцветом"},
};
// clang-format on

} // namespace

std::span<const Item> itemCatalogue()
{
    // The span takes its length from the array, so an added row reaches callers with no count to
    // update.
    return kItemCatalogue;
}

QString factionName(int faction)
{
    // The index is not checked here, so a caller must first rule out the -1 of factionOfId, as
    // contentOfRecord does.
    return QString::fromUtf8(kFactionCatalogue[faction].name);
}

int factionOfId(const QString &id)
{
    // The match is exact and case matters: "elves" gives 0 and "undead" gives 1, while "Elves" or
    // an empty identifier gives -1.
    for (int faction = 0; faction < kFactions; ++faction) {
        if (id == QLatin1String(kFactionCatalogue[faction].id))
            return faction;
    }
    return -1;
}

QString factionIdChoice()
{
    QStringList ids;
    for (const Faction &faction : kFactionCatalogue)
        ids << QStringLiteral("\"%1\"").arg(QLatin1String(faction.id));
    // Both identifiers go into one arg call, which fills the two places in a single pass. The
    // present table gives: neither "elves" nor "undead".
    if (ids.size() == 2)
        return QStringLiteral("neither %1 nor %2").arg(ids[0], ids[1]);
    // The last identifier must leave the list before the join below, or it would appear both among
    // the commas and after "or". takeLast needs a list that is not empty, which the faction table
    // ensures.
    const QString last = ids.takeLast();
    return QStringLiteral("none of %1 or %2").arg(ids.join(QLatin1String(", ")), last);
}

const Item *itemOfElement(const QString &element)
{
    for (const Item &item : kItemCatalogue) {
        if (element == QLatin1String(item.element))
            return &item;
    }
    return nullptr;
}

const Item *itemOfElement(const char *element)
{
    // This overload compares the C strings directly and makes no QString. qstrcmp accepts a null
    // pointer and finds it unequal to any real string, so a null element ends in nullptr.
    for (const Item &item : kItemCatalogue) {
        if (qstrcmp(element, item.element) == 0)
            return &item;
    }
    return nullptr;
}

const Item *itemOfId(const QString &id)
{
    // No row has an empty identifier, so an empty one finds nothing.
    for (const Item &item : kItemCatalogue) {
        if (id == QLatin1String(item.id))
            return &item;
    }
    return nullptr;
}

namespace {

// Names are written with "ё" where it belongs, which most typists leave out.
QString withoutYo(QString text)
{
    // Both the small and the capital letter are replaced, since this step runs before the
    // comparison that ignores case. The text is taken by value, so the caller's string keeps its
    // spelling.
    return text.replace(QChar(0x0451), QChar(0x0435)).replace(QChar(0x0401), QChar(0x0415));
}

} // namespace

const Item *firstItemNamedLike(const QString &text)
{
    // Every name contains the empty string, so without this check an empty search would return the
    // first item.
    if (text.isEmpty())
        return nullptr;
    const QString wanted = withoutYo(text);
    for (const Item &item : kItemCatalogue) {
        // The wanted text and the name are both folded, so either spelling finds the other:
        // "темный" and "тёмный" both give item24, the first row with that word.
        if (withoutYo(QString::fromUtf8(item.name)).contains(wanted, Qt::CaseInsensitive))
            return &item;
    }
    return nullptr;
}

// The cell must lie between 1 and kAbilityCells; it is not checked, and other numbers give
// rectangles outside the grid. For cell 6, row and column are both 1 and the step is 38 + 4 = 42,
// so the button starts at (51, 69) and is 38 pixels square.
QRect abilityButtonRect(int cell)
{
    const AbilityCellGrid &grid = kAbilityCellGrid;
    // Cells count from 1, so one is taken off before dividing; otherwise cell 4, the last of the
    // first row, would fall into the second.
    const int row = (cell - 1) / grid.columns;
    const int column = (cell - 1) % grid.columns;
    const int step = grid.button + grid.gap;
    return {grid.left + column * step, grid.top + row * step, grid.button, grid.button};
}

QRect abilityFaceRect(int cell)
{
    const int rim = kAbilityCellGrid.rim;
    // The right and bottom edges move by a negative rim so that the face shrinks on all four
    // sides. Cell 6 gives a 34 pixel square at (53, 71).
    return abilityButtonRect(cell).adjusted(rim, rim, -rim, -rim);
}

QString itemPicture(const Item &item)
{
    return itemPicture(item.element);
}

QString itemPicture(const char *element)
{
    // "Image4" becomes "items/Image4.bmp". twiceSizePicture looks for this extension when it forms
    // the PNG name, so the two must change together.
    return QStringLiteral("items/%1.bmp").arg(QLatin1String(element));
}

} // namespace vantrel
