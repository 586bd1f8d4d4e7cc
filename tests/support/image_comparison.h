#pragma once

#include <QImage>
#include <QString>

// QCOMPARE of two images that says where they differ (imageDifference),
// with each image's size and format. Images are equal when QCOMPARE finds
// them so.
#define COMPARE_IMAGES(actual, expected)                                                                     \
    do {                                                                                                     \
        if (!compareImages(actual, expected, #actual, #expected, __FILE__, __LINE__))                        \
            return;                                                                                          \
    } while (false)

bool compareImages(const QImage &actual, const QImage &expected, const char *actualText,
                   const char *expectedText, const char *file, int line);

// Empty when QCOMPARE finds the images equal; else which is null, their
// sizes or device pixel ratios, or how many pixels differ in colour and the
// first of them in rows from the top, with both colours (and the formats,
// when they differ).
QString imageDifference(const QImage &actual, const QImage &expected);

// The largest difference of a colour channel between two pictures of one
// size.
int largestDifference(const QImage &a, const QImage &b);
