// The fair reference for the start-up benchmark: in plain Qt (and libjpeg,
// fontconfig), what the program's first window must show, built, shown,
// painted once by a grab, and closed. Nothing of the program is linked.
//
// Beyond the bare window of the same shape it does the work that the first
// look needs: the Fusion style and its palette; the fontconfig rules that
// make the fonts render alike whatever the user's settings; the five
// pictures shown at start decoded (the first faction's three section JPEGs
// and the portrait JPEG with libjpeg, the attribute bitmap with Qt) from the
// program's own files, built in uncompressed as the program's are; the three
// labels, fifteen fields, two check boxes, the faction box and the button in
// their fonts and colours, with their accessible names; the six empty item
// slots with their hand cursor, tooltip and name, and the twelve empty
// ability cells with theirs; the menu, the tab order and the
// first focus; the window centred. What the first window does not show (the
// second faction's pictures, the item picker, the remove buttons, the
// hidden project buffer) is not made.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kLime(0, 255, 0);
const QColor kSkyBlue(166, 202, 240);

QFont liberationSans(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

void fixFontRendering()
{
    static const char rules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="family"><string>Liberation Sans</string></test>
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
    <edit name="embolden" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";
    if (!FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8 *>(rules),
                                        FcTrue))
        std::abort();
}

QByteArray builtIn(const char *name)
{
    const QResource resource(QStringLiteral(":/") + QLatin1String(name));
    if (!resource.isValid())
        std::abort();
    return resource.uncompressedData();
}

// A whole JPEG decoded into a 32-bit image, as a box paints it.
QImage decodeJpeg(const char *name)
{
    const QByteArray bytes = builtIn(name);
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors); // a fault ends the process
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    QImage image(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

// A picture drawn at its own size from the box's corner, or centred.
class PictureBox : public QWidget
{
public:
    PictureBox(const QImage &image, bool centre, const QRect &rect, QWidget *parent)
        : QWidget(parent), m_image(image), m_centre(centre)
    {
        setGeometry(rect);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        const QPoint at =
            m_centre ? QPoint((width() - m_image.width()) / 2, (height() - m_image.height()) / 2) : QPoint();
        painter.drawImage(at, m_image);
    }

private:
    QImage m_image;
    bool m_centre;
};

struct Field
{
    const char *text;
    const char *accessibleName;
    QRect rect;
    int font; // 0 field, 1 hit points, 2 mana, 3 bonus
};

// In tab order.
const Field kFields[] = {
    {"45-50", "Урон", {347, 279, 38, 13}, 0},
    {"3", "Броня", {347, 310, 24, 13}, 0},
    {"25", "Атрибут 1", {440, 276, 25, 12}, 0},
    {"30", "Атрибут 2", {440, 297, 25, 12}, 0},
    {"25", "Атрибут 3", {440, 319, 25, 11}, 0},
    {"MS 310", "Скорость передвижения", {368, 328, 73, 13}, 0},
    {"                    Уровень 1", "Уровень", {320, 247, 170, 13}, 0},
    {"650/650", "Здоровье", {219, 319, 70, 13}, 1},
    {"390/390", "Мана", {219, 333, 70, 13}, 2},
    {"                     Tavoriel", "Имя героя", {320, 232, 170, 13}, 0},
    {"+10", "Бонус к урону", {382, 279, 28, 13}, 3},
    {"+1.2", "Бонус к броне", {364, 310, 28, 13}, 3},
    {"+6", "Бонус к атрибуту 1", {460, 276, 28, 13}, 3},
    {"+3", "Бонус к атрибуту 3", {460, 319, 28, 13}, 3},
    {"+3", "Бонус к атрибуту 2", {460, 297, 28, 13}, 3},
};

const QPoint kSlots[] = {{518, 236}, {518, 275}, {518, 313}, {558, 236}, {557, 275}, {558, 313}};

QLabel *label(const char *caption, const QFont &font, QPoint at, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(font); // before the text, which is laid out in the font it has
    label->setText(QString::fromUtf8(caption));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kWhite);
    label->setPalette(palette);
    label->move(at);
    label->resize(label->sizeHint());
    return label;
}

QCheckBox *checkBox(const char *caption, const QFont &font, const QRect &rect, QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    box->setFont(font);
    box->setText(QString::fromUtf8(caption));
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, kWhite);
    box->setPalette(palette);
    box->setChecked(true);
    box->setGeometry(rect);
    return box;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    fixFontRendering();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vantrel " VANTREL_VERSION " Beta"));
    const QFont windowFont = liberationSans(10);
    window.setFont(windowFont);
    QMenu *project = window.menuBar()->addMenu(QStringLiteral("Проект"));
    project->addAction(QStringLiteral("Новый"));
    project->addAction(QStringLiteral("Сохранить"));
    project->addAction(QStringLiteral("Загрузить"));
    window.menuBar()->addAction(QStringLiteral("О программе"));
    window.menuBar()->addAction(QStringLiteral("Выход"));

    auto *client = new QWidget(&window);
    client->setFixedSize(799, 346);
    client->setAutoFillBackground(true);
    QPalette black = client->palette();
    black.setColor(QPalette::Window, Qt::black);
    client->setPalette(black);
    window.setCentralWidget(client);

    new PictureBox(decodeJpeg("elves_centre.jpg"), false, {213, 187, 404, 159}, client);
    new PictureBox(decodeJpeg("elves_minimap.jpg"), false, {0, 176, 213, 170}, client);
    new PictureBox(decodeJpeg("elves_abilities.jpg"), false, {616, 189, 183, 157}, client);
    for (const QPoint &at : kSlots) {
        auto *slot = new PictureBox(QImage(), true, {at, QSize(32, 32)}, client);
        slot->setCursor(Qt::PointingHandCursor);
        slot->setToolTip(QStringLiteral("Щёлкните, чтобы выбрать предмет для этого слота"));
        slot->setAccessibleName(QStringLiteral("Слот %1").arg(&at - kSlots + 1));
    }
    // The ability cells over the faces of the abilities section's buttons,
    // 38 pixels with a rim of 3, 4 apart, four to a row, from (9, 27).
    for (int cell = 0; cell < 12; ++cell) {
        const QRect face(616 + 12 + cell % 4 * 42, 189 + 30 + cell / 4 * 42, 32, 32);
        auto *box = new PictureBox(QImage(), true, face, client);
        box->setToolTip(QStringLiteral("Перетащите сюда картинку способности"));
        box->setAccessibleName(QStringLiteral("Способность %1").arg(cell + 1));
    }
    const QFont credit = liberationSans(13, true);
    label("By Quellin", credit, {8, 152}, client);
    auto *portrait = new PictureBox(decodeJpeg("portrait.jpg"), true, {223, 248, 64, 64}, client);
    portrait->setCursor(Qt::PointingHandCursor);
    portrait->setAccessibleName(QStringLiteral("Портрет"));
    label("By Vantrel " VANTREL_VERSION " Beta", credit, {326, 185}, client);
    auto *attribute =
        new PictureBox(QImage::fromData(builtIn("attribute.bmp"), "BMP"), true, {408, 280, 32, 32}, client);
    attribute->setCursor(Qt::PointingHandCursor);
    QLabel *faction = label("Интерфейс:", liberationSans(10), {8, 56}, client);

    QList<QWidget *> tabOrder;
    const QFont control = liberationSans(10);
    tabOrder << checkBox("Мини карта", control, {8, 8, 81, 17}, client)
             << checkBox("Способности", control, {8, 32, 89, 17}, client);
    const QFont fieldFonts[] = {liberationSans(9), liberationSans(9, true), liberationSans(9, true),
                                liberationSans(9)};
    const QColor fieldColours[] = {kWhite, kLime, kSkyBlue, kLime};
    for (const Field &field : kFields) {
        auto *edit = new QLineEdit(client);
        edit->setFont(fieldFonts[field.font]);
        edit->setText(QString::fromUtf8(field.text));
        edit->setFrame(false);
        edit->setContentsMargins(1, 1, 1, 1);
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, Qt::black);
        colours.setColor(QPalette::Text, fieldColours[field.font]);
        edit->setPalette(colours);
        edit->setAccessibleName(QString::fromUtf8(field.accessibleName));
        edit->setGeometry(field.rect);
        tabOrder << edit;
    }
    auto *button = new QPushButton(QStringLiteral("Сохранить jpg"), client);
    button->setGeometry(8, 120, 75, 25);
    tabOrder.insert(12, button); // after the ten texts of a project
    auto *combo = new QComboBox(client);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems({QStringLiteral("Ночные эльфы"), QStringLiteral("Нежить")});
    combo->setGeometry(8, 72, 145, 21);
    combo->setAccessibleName(QStringLiteral("Интерфейс:"));
    faction->setBuddy(combo);
    tabOrder << combo;
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    tabOrder.front()->setFocus();

    window.adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    const QImage painted = window.grab().toImage();
    std::printf("fair window built, shown and painted in %.1f ms (%dx%d)\n", timer.nsecsElapsed() / 1e6,
                painted.width(), painted.height());
    return 0;
}
