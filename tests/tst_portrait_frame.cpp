/*
 * Checks how a square frame over a picture moves, zooms and switches to showing the whole picture,
 * using table-driven tests that need no window. One test compares the opening frame with the part
 * that the Fill reduction picks for a 64 by 64 box. The other replays a short text script on a new
 * frame, then compares the resulting rectangle and fitted flag with the row's values. Expected
 * rectangles are in picture pixels, as left, top, width and height.
 */
#include "base/portrait_frame.h"
#include "files/picture_reduction.h"

#include <QTest>

using namespace vantrel;

Q_DECLARE_METATYPE(vantrel::PortraitFrame)

namespace {

// Runs a script of steps, separated by ";": "move DX DY", "step ACROSS
// DOWN", "zoom X Y FACTOR", "in", "out", "fit".
void run(PortraitFrame &frame, const QString &script)
{
    // Steps run from left to right on the same frame, so each starts from what the last one left.
    // A word that matches no branch fails the row.
    for (const QString &command : script.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
        // A missing argument reads as 0, because value() gives an empty string past the end of the
        // list. Moves and steps then cut the number to an int, while zoom keeps its fraction.
        const auto number = [&](int i) { return words.value(i).toDouble(); };
        if (words[0] == u"move")
            frame.moveBy(QPoint(int(number(1)), int(number(2))));
        else if (words[0] == u"step")
            frame.step(int(number(1)), int(number(2)));
        else if (words[0] == u"zoom")
            frame.zoomAbout(QPointF(number(1), number(2)), number(3));
        else if (words[0] == u"in")
            frame.zoomIn();
        else if (words[0] == u"out")
            frame.zoomOut();
        else if (words[0] == u"fit")
            frame.fit();
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + command));
    }
}

} // namespace

class PortraitFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with the test of the same name without "_data" and runs that test once
    // for each row, so the two names must change together.
    void opensAsTheFillFramesIt_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::newRow("landscape") << QSize(400, 300);
        QTest::newRow("portrait") << QSize(300, 400);
        // 101 - 64 leaves 37 pixels to split, so there is no exact middle; both sides of the
        // comparison must round the same way.
        QTest::newRow("odd difference") << QSize(101, 64);
        QTest::newRow("square") << QSize(65, 65);
        // The shorter side, 40, is below the box's 64.
        QTest::newRow("narrower than the box") << QSize(200, 40);
        QTest::newRow("24 megapixels") << QSize(6000, 4000);
    }
    void opensAsTheFillFramesIt()
    {
        QFETCH(QSize, picture);
        const PortraitFrame frame(picture, 64);
        QCOMPARE(frame.frame(), reducedPart(picture, QSize(64, 64), Reduction::Fill));
        QVERIFY(!frame.isFitted());
    }

    // Unless a row says otherwise, the frame starts as the 300 pixel square at 50, 0. Its left
    // edge can then go from 0 to 100, and its top edge can't move until a zoom makes the square
    // smaller.
    void steps_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("fitted");
        const QSize p(400, 300);
        // clang-format off
        QTest::newRow("drag within")             << p << "move 30 0"           << QRect(80, 0, 300, 300) << false;
        QTest::newRow("drag stops at the right") << p << "move 500 0"          << QRect(100, 0, 300, 300) << false;
        QTest::newRow("drag stops at the left")  << p << "move -500 0"         << QRect(0, 0, 300, 300) << false;
        QTest::newRow("drag stops at the top")   << p << "move 0 -5"           << QRect(50, 0, 300, 300) << false;
        QTest::newRow("key: a tenth of the side")<< p << "step 1 0"            << QRect(80, 0, 300, 300) << false;
        QTest::newRow("keys after a zoom")       << p << "zoom 200 150 2;step 0 1;step -1 0"
                                                                                << QRect(110, 90, 150, 150) << false;
        // The top starts at 75 and moves 15 a step; six steps would give 165, but 300 - 150 stops
        // it at 150.
        QTest::newRow("keys stop at the bottom") << p << "zoom 200 150 2;step 0 1;step 0 1;step 0 1;step 0 1;step 0 1;step 0 1"
                                                                                << QRect(125, 150, 150, 150) << false;
        QTest::newRow("a tenth of 64 is 6")      << p << "zoom 200 150 100;step 1 1"
                                                                                << QRect(174, 124, 64, 64) << false;
        QTest::newRow("zoom keeps the point")    << p << "zoom 50 0 2"         << QRect(50, 0, 150, 150) << false;
        QTest::newRow("zoom about the centre")   << p << "zoom 200 150 2"      << QRect(125, 75, 150, 150) << false;
        QTest::newRow("zoom stops at 64")        << p << "zoom 200 150 100"    << QRect(168, 118, 64, 64) << false;
        // The side stops at 300 before the position is worked out: 200 - 75 * 2 = 50. Using the
        // full factor of ten would push the left edge to 0 instead.
        QTest::newRow("zoom out stops whole")    << p << "zoom 200 150 2;zoom 200 150 0.1"
                                                                                << QRect(50, 0, 300, 300) << false;
        // The points lie outside the frame and still count as given. The first zoom puts the left
        // edge at 380 - 330 / 2 = 215, the second at 399 - 184 * 2 = 31. The top would be 299 -
        // 159 * 2 = -19, so it stops at 0.
        QTest::newRow("zoom out stays inside")   << p << "zoom 380 280 2;zoom 399 299 0.5"
                                                                                << QRect(31, 0, 300, 300) << false;
        QTest::newRow("zoom about a point outside")
                                                 << p << "zoom 0 0 2;zoom 0 0 0.5"
                                                                                << QRect(50, 0, 300, 300) << false;
        // One press divides the side by 1.25, from 300 to 240, about the frame's centre.
        QTest::newRow("plus")                    << p << "in"                  << QRect(80, 30, 240, 240) << false;
        QTest::newRow("plus then minus")         << p << "in;out"              << QRect(50, 0, 300, 300) << false;
        QTest::newRow("minus at the largest")    << p << "out"                 << QRect(50, 0, 300, 300) << false;
        // The seventh press already reaches the 64 limit. The result is one pixel off the 168, 118
        // that a single zoom about the same centre gives.
        QTest::newRow("plus many times")         << p << "in;in;in;in;in;in;in;in;in;in;in;in"
                                                                                << QRect(169, 119, 64, 64) << false;
        QTest::newRow("0: the whole picture")    << p << "zoom 200 150 2;fit"  << QRect(0, 0, 400, 300) << true;
        QTest::newRow("fitted: nothing to drag") << p << "fit;move 10 10;step 1 1"
                                                                                << QRect(0, 0, 400, 300) << true;
        QTest::newRow("fitted: minus stays")     << p << "fit;out"             << QRect(0, 0, 400, 300) << true;
        QTest::newRow("fitted: zoom in at a point")
                                                 << p << "fit;zoom 390 10 2"   << QRect(100, 0, 300, 300) << false;
        // The first zoom in from the fitted state gives the largest square, not one already
        // reduced to 240.
        QTest::newRow("fitted: plus")            << p << "fit;in"              << QRect(50, 0, 300, 300) << false;
        // With a shorter side of 40 the square is already under 64, so zooming either way leaves
        // it alone.
        QTest::newRow("narrow: no zoom")         << QSize(200, 40) << "zoom 100 20 2;zoom 100 20 0.5"
                                                                                << QRect(80, 0, 40, 40) << false;
        QTest::newRow("narrow: drag")            << QSize(200, 40) << "move -100 3" << QRect(0, 0, 40, 40) << false;
        QTest::newRow("tall: drag down")         << QSize(64, 100) << "move 5 100" << QRect(0, 36, 64, 64) << false;
        // clang-format on
    }
    void steps()
    {
        // QFETCH finds a column by the variable's name and type, so these must match the addColumn
        // calls. That takes the name "frame" for the expected rectangle.
        QFETCH(QSize, picture);
        QFETCH(QString, script);
        QFETCH(QRect, frame);
        QFETCH(bool, fitted);
        PortraitFrame framing(picture, 64);
        run(framing, script);
        QCOMPARE(framing.frame(), frame);
        QCOMPARE(framing.isFitted(), fitted);
        // Holds for fitted rows too, since a rectangle contains one equal to itself.
        QVERIFY(QRect(QPoint(), picture).contains(framing.frame()));
    }
};

// Starts the tests without a GUI application, which is enough for code that only works with sizes,
// points and rectangles. The .moc include after it is needed because the Q_OBJECT class is defined
// in a .cpp file.
QTEST_GUILESS_MAIN(PortraitFrameTest)
#include "tst_portrait_frame.moc"
