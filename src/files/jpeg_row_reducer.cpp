/*
 * Averages a picture down to a smaller image while its rows stream past. The constructor maps each
 * picture column to a result column; addRow adds colours and a count into that column's sums, and
 * finishRow turns the sums into one result row and zeroes them. Rows must come from the top,
 * exactly as many as the picture's height.
 */
#include "files/jpeg_row_reducer.h"

namespace vantrel {

JpegRowReducer::JpegRowReducer(QSize picture, QSize reduced)
    : m_picture(picture), m_image(reduced, QImage::Format_ARGB32), m_columnOf(size_t(picture.width())),
      m_sums(size_t(reduced.width()) * 4)
{
    m_image.fill(Qt::transparent);
    for (int x = 0; x < picture.width(); ++x)
        m_columnOf[size_t(x)] = int(qint64(x) * reduced.width() / picture.width());
}

void JpegRowReducer::addRow(const QRgb *row)
{
    const auto resultRow = [this](int y) { return int(qint64(y) * m_image.height() / m_picture.height()); };
    for (int x = 0; x < m_picture.width(); ++x) {
        quint64 *sum = &m_sums[size_t(m_columnOf[size_t(x)]) * 4];
        sum[0] += qBlue(row[x]);
        sum[1] += qGreen(row[x]);
        sum[2] += qRed(row[x]);
        ++sum[3];
    }
    ++m_rowsAdded;
    // With 10 rows reduced to 4, resultRow(3) is 1 while m_rowsDone is 0, so the third row
    // completes result row 0.
    if (m_rowsAdded == m_picture.height() || resultRow(m_rowsAdded) != m_rowsDone)
        finishRow();
}

void JpegRowReducer::finishRow()
{
    auto *out = reinterpret_cast<QRgb *>(m_image.scanLine(m_rowsDone));
    for (int x = 0; x < m_image.width(); ++x) {
        quint64 *sum = &m_sums[size_t(x) * 4];
        // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3.
        const quint64 count = sum[3], half = count / 2;
        if (count != 0)
            out[x] = qRgb(int((sum[2] + half) / count), int((sum[1] + half) / count),
                          int((sum[0] + half) / count));
        sum[0] = sum[1] = sum[2] = sum[3] = 0;
    }
    ++m_rowsDone;
}

} // namespace vantrel
