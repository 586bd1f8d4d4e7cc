/*
 * Turns the icon names of the picker's grid into resource names, stable identifiers and Russian
 * item names, and lists every built-in picture with its format. The grid is the source for the
 * identifier lookup and the picture list, so an icon added there appears in both without further
 * work. The item names are the exception: they sit in a separate table, joined to the grid by icon
 * name alone, and need a row of their own for each new icon. Nothing here keeps mutable state, so
 * the calls may come in any order.
 */
#include "assets/picture_manifest.h"

#include <iterator>

namespace vantrel {

namespace {

// Pairs a grid icon with its name. The check after the table compares only the number of rows with
// the number of filled grid cells, 5 x 19 less 4 empty ones, which is 91. It does not compare the
// icon names, so a misspelt or repeated one still compiles and leaves some grid icon without a
// name.
struct ItemName
{
    const char *icon;
    // UTF-8 text, unlike the icon name, which is plain ASCII; itemName decodes the two differently
    // for that reason.
    const char *name;
};

// The picker's icons column by column: each column one kind of item.
// clang-format off
const ItemName kItemNames[] = {
    // swords
    {"Image4",   "Длинный меч"},
    {"Image22",  "Широкий меч с сапфиром"},
    {"Image29",  "Ятаган"},
    {"Image40",  "Рунический клинок"},
    {"Image17",  "Пылающий меч"},
    // axes
    {"Image23",  "Боевой топор с шипом на обухе"},
    {"Image30",  "Двулезвийный топор"},
    {"Image109", "Бородовидный топор"},
    {"Image18",  "Тесак с отверстием"},
    {"Image24",  "Тёмный топор-полумесяц с ядовитым лезвием"},
    // maces and hammers
    {"Image31",  "Шестопёр"},
    {"Image38",  "Моргенштерн"},
    {"Image19",  "Боевой молот"},
    {"Image25",  "Священный молот"},
    {"Image32",  "Шипастая дубина"},
    // bows
    {"Image37",  "Длинный лук"},
    {"Image20",  "Эльфийский изогнутый лук"},
    {"Image26",  "Арбалет"},
    {"Image33",  "Колчан со стрелами"},
    {"Image35",  "Короткий лук с наложенной стрелой"},
    // staves
    {"Image21",  "Посох с зелёным кристаллом в когтях"},
    {"Image27",  "Узловатый посох со сферой в завитке"},
    {"Image34",  "Костяной посох с черепом"},
    {"Image36",  "Золотой солнечный скипетр"},
    {"Image44",  "Лунный посох"},
    // wands
    {"Image41",  "Деревянный жезл с рубином"},
    {"Image42",  "Кристалл на серебряной рукояти"},
    {"Image43",  "Костяной жезл с зелёным огоньком"},
    {"Image45",  "Золотой жезл со звездой"},
    {"Image49",  "Грозовой жезл"},
    // shields
    {"Image50",  "Круглый деревянный щит"},
    {"Image48",  "Треугольный щит с шевроном"},
    {"Image47",  "Каплевидный щит"},
    {"Image52",  "Тёмный ростовой щит с шипами и руной"},
    {"Image46",  "Эльфийский щит-лист"},
    // helms
    {"Image51",  "Шлем с наносником и нащёчниками"},
    {"Image56",  "Рогатый шлем"},
    {"Image55",  "Глухой шлем с золотым крестом"},
    {"Image61",  "Корона"},
    {"Image62",  "Капюшон со светящимися глазами"},
    // armour
    {"Image54",  "Кольчуга"},
    {"Image57",  "Стальная кираса с наплечниками"},
    {"Image60",  "Кожаная куртка с ремнями"},
    {"Image63",  "Золотые латы с самоцветом"},
    {"Image53",  "Тёмные шипастые латы"},
    // cloaks
    {"Image67",  "Красный плащ с самоцветной застёжкой"},
    {"Image58",  "Зелёный плащ с листом на застёжке"},
    {"Image59",  "Синий плащ со звездой на застёжке"},
    {"Image64",  "Теневой плащ с рваным краем"},
    {"Image74",  "Светлый меховой плащ"},
    // gloves
    {"Image68",  "Кожаная перчатка"},
    {"Image69",  "Стальная латная рукавица"},
    {"Image75",  "Золотая рукавица с самоцветом"},
    {"Image72",  "Тёмная рукавица с когтями"},
    {"Image73",  "Перчатка мага со светящейся руной"},
    // boots
    {"Image66",  "Кожаный сапог со шнуровкой"},
    {"Image70",  "Стальной латный башмак"},
    {"Image71",  "Крылатый сапог"},
    {"Image76",  "Эльфийский сапог с загнутым носком"},
    {"Image65",  "Сапог с меховой опушкой"},
    // rings
    {"Image77",  "Золотое кольцо с рубином"},
    {"Image81",  "Серебряное кольцо с сапфиром"},
    {"Image78",  "Широкое золотое кольцо"},
    {"Image80",  "Тёмное кольцо со светящимся изумрудом"},
    {"Image82",  "Кольцо из розового золота с бриллиантом"},
    // amulets
    {"Image79",  "Золотой амулет с рубином"},
    {"Image83",  "Серебряный полумесяц"},
    {"Image84",  "Ожерелье из клыков"},
    {"Image95",  "Изумрудная подвеска-капля"},
    {"Image96",  "Амулет «Всевидящее око»"},
    // potions
    {"Image92",  "Красное зелье в круглой колбе"},
    {"Image93",  "Синее зелье в квадратной бутылке"},
    {"Image94",  "Зелёное зелье в высокой бутылке"},
    {"Image88",  "Фиолетовое зелье в конической колбе"},
    {"Image87",  "Золотое зелье во флаконе-капле"},
    // orbs
    {"Image91",  "Огненная сфера"},
    {"Image90",  "Ледяная сфера"},
    {"Image89",  "Сфера с молнией"},
    {"Image86",  "Ядовитая сфера"},
    {"Image85",  "Сфера света"},
    // gems
    {"Image101", "Круглый рубин"},
    {"Image100", "Сапфир-подушка"},
    {"Image99",  "Изумруд ступенчатой огранки"},
    {"Image98",  "Аметист-груша"},
    {"Image97",  "Бриллиант в профиль"},
    // scrolls
    {"Image102", "Свиток с красной печатью"},
    {"Image103", "Развёрнутый свиток с записями"},
    {"Image104", "Свиток с зелёной лентой"},
    {"Image105", "Тёмный свиток с рунами"},
    {"Image106", "Развёрнутая карта"},
    // the book
    {"Image107", "Книга в красном переплёте с самоцветом"},
};
// clang-format on
static_assert(std::size(kItemNames) == kItemIcons, "one name an item icon");

} // namespace

// Image4 becomes items/Image4.bmp. The icon must not be null; callers that walk the grid skip its
// empty cells first.
QString itemIconPicture(const char *icon)
{
    return QStringLiteral("items/%1.bmp").arg(QLatin1String(icon));
}

// Cuts the five letters of "Image" and puts "item" before the rest, so Image109 gives item109. The
// prefix is checked by an assertion, which release builds normally drop, so the caller must pass a
// name that has it. Panel files keep the result, so changing this form would stop existing files
// from finding their icons.
QString itemId(const char *icon)
{
    const QLatin1String name(icon);
    Q_ASSERT(name.startsWith(QLatin1String("Image")));
    return QLatin1String("item") + name.sliced(5);
}

// Builds the identifier of each filled cell and compares it whole, case included: item107 is found
// in the last cell of the last row, while Item107 or item0107 gives nullptr. The pointer returned
// refers to a string constant of the grid, so it stays valid for the whole run and must not be
// freed.
const char *itemIconOfId(const QString &id)
{
    for (const auto &row : kItemGrid) {
        for (const char *icon : row) {
            // The null test has to come first, since itemId cannot take an empty cell.
            if (icon && itemId(icon) == id)
                return icon;
        }
    }
    return nullptr;
}

// A linear search that takes the first row with this icon name, the whole name having to match.
QString itemName(const QString &icon)
{
    for (const ItemName &item : kItemNames) {
        if (icon == QLatin1String(item.icon))
            return QString::fromUtf8(item.name);
    }
    return {};
}

// The list holds 101 entries: 6 section pictures, 3 single ones, 91 item icons and the program
// icon. The kind is stated here for each group and not worked out from the file name, so a picture
// that changes format needs its entry changed as well.
std::vector<BuiltInPictureFile> builtInPictureFiles()
{
    std::vector<BuiltInPictureFile> files;
    for (const auto &section : kSectionPictures) {
        for (const char *name : section)
            files.push_back({QLatin1String(name), PictureKind::Jpeg});
    }
    files.push_back({QLatin1String(kPortraitPicture), PictureKind::Jpeg});
    files.push_back({QLatin1String(kAttributePicture), PictureKind::Bitmap});
    files.push_back({QLatin1String(kRemovePicture), PictureKind::Bitmap});
    for (const auto &row : kItemGrid) {
        for (const char *icon : row) {
            if (icon)
                files.push_back({itemIconPicture(icon), PictureKind::Bitmap});
        }
    }
    files.push_back({QLatin1String(kProgramIconPicture), PictureKind::Icon});
    return files;
}

} // namespace vantrel
