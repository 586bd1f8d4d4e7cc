#pragma once

#include <QImage>
#include <QSize>

#include <vector>

namespace vantrel {

// Reduces a picture to a smaller size as its rows arrive, from the top, each
// pixel of the result the mean of the picture's pixels that fall in it: a
// huge picture is reduced holding no more than one of its rows and the
// result. The result is opaque where done, transparent elsewhere.
class JpegRowReducer
{
public:
    JpegRowReducer(QSize picture, QSize reduced);

    // The next row of the picture, as wide as the picture, in 32-bit colour.
    void addRow(const QRgb *row);

    const QImage &image() const { return m_image; }
    // Rows of the result complete.
    int rowsDone() const { return m_rowsDone; }

private:
    void finishRow();

    QSize m_picture;
    QImage m_image;
    std::vector<int> m_columnOf; // of each picture column, in the result
    std::vector<quint64> m_sums; // per result column: blue, green, red, count
    int m_rowsAdded = 0;
    int m_rowsDone = 0;
};

} // namespace vantrel
