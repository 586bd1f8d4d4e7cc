#pragma once

#include <QImage>

// Measures for a picture drawn at twice its size against the same picture
// at its own size.

// The peak signal-to-noise ratio of two pictures of one size, in decibels,
// over the red, green and blue of every pixel; infinity for equal pixels.
double psnr(const QImage &a, const QImage &b);

// The picture at half its size, each pixel the mean of the four it covers
// (rounded to the nearest); in 32-bit colour.
QImage halved(const QImage &picture);

// The picture at twice its size, each pixel repeated two by two, as a
// painter draws it enlarged without smoothing; in 32-bit colour.
QImage doubled(const QImage &picture);

// How much the picture changes from a pixel to its right and lower
// neighbours: the sum of the squared differences of their grey levels. A
// picture with finer detail (sharper text edges) holds more of it than the
// same picture enlarged from half its size.
double edgeEnergy(const QImage &picture);

// How many pairs of neighbouring pixels, side by side or one above the
// other, differ in grey level by more than the step: the picture's sharp
// edges. A picture enlarged smoothly spreads each of its edges over more
// pixels, in smaller steps.
int steepSteps(const QImage &picture, int step);

// What only the picture's full resolution holds: the mean squared
// difference, over red, green and blue, between it and its halving
// doubled. A picture enlarged by doubling its pixels holds none.
double fineDetail(const QImage &picture);
