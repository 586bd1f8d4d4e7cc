#pragma once

#include <QByteArray>

#include <cstdio> // jpeglib.h needs FILE
#include <memory>

#include <jpeglib.h>

class QIODevice;

namespace vantrel {

// A libjpeg data source that reads a device a block at a time, so that a
// large file is never held whole in memory. Like libjpeg's own sources it
// refuses an empty stream and ends one cut short with an end-of-image marker
// and a warning.
class JpegDeviceSource
{
public:
    explicit JpegDeviceSource(QIODevice &device);

    jpeg_source_mgr *manager() { return &m_manager; }

    // From here to the scan's end, hands libjpeg the scan's markers alone,
    // without the entropy-coded data between them: its decoder finds each
    // restart interval empty and meets the same markers, in the same order
    // and the same intervals, as it would have decoding the data, so every
    // fault that the rest of the scan could raise is still raised. Reading
    // goes on as usual from the first marker other than a restart marker.
    void skipEntropyData(j_decompress_ptr info);

    // The same from the scan's start for its first restart intervals only,
    // as many as asked: the data from the marker that starts the next one
    // are read as usual. A restart marker out of its order, or any other
    // marker, ends the skipping there, so the intervals that libjpeg decodes
    // are the ones it would find reading everything.
    void skipRestartIntervals(j_decompress_ptr info, long intervals);

    // Bytes that another reader took from the device after those libjpeg
    // has: they are read before the device's next ones.
    void putBack(QByteArray bytes);

private:
    static constexpr qint64 kBlockSize = 64 * 1024;

    // Reads from the bytes put back, then from the device.
    qint64 read(JOCTET *into, qint64 size);
    // Reads the next block after the kept bytes already at the block's start.
    void readBlock(j_decompress_ptr info, qint64 kept);
    // Hands libjpeg the next marker of the unread bytes.
    void handOverNextMarker(j_decompress_ptr info);
    static boolean fill(j_decompress_ptr info);
    static void skip(j_decompress_ptr info, long count);

    jpeg_source_mgr m_manager; // first: libjpeg sees the source through it
    QIODevice *m_device;
    std::unique_ptr<JOCTET[]> m_block;
    QByteArray m_putBack;
    qsizetype m_putBackRead = 0;
    bool m_atStart = true;
    bool m_markersOnly = false;
    // While skipping the first restart intervals: how many, and how many
    // restart markers were handed over; -1 while skipping to the scan's end.
    long m_intervalsToSkip = -1;
    long m_restartsPassed = 0;
    // While markers only are handed over: the block's bytes not yet looked at.
    const JOCTET *m_unread = nullptr;
    size_t m_unreadSize = 0;
};

} // namespace vantrel
