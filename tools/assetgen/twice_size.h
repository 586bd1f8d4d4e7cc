#pragma once

#include <QImage>

namespace assetgen {

// The drawing at twice the size brought to reduce to the picture: each
// block of 2 x 2 pixels is shifted, colour by colour, so that its mean is the
// picture's pixel there, as far as the range of a byte lets it. The drawing
// keeps what it holds within each block (its finer lines and edges); where
// the two rasterisations differ (a painter draws a line thinner than a pixel
// otherwise than the same line two pixels wide), the picture's weight wins.
QImage matchedToPicture(const QImage &twiceSize, const QImage &picture);

} // namespace assetgen
