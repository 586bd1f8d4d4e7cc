/*
 * Feeds libjpeg from a device through one reused block, and can hold back a scan's entropy-coded
 * data so that libjpeg meets its markers alone. libjpeg calls fill when its buffer is empty: fill
 * then loads the next block or, while m_markersOnly is set, searches the unread bytes for the next
 * marker. Both skipping methods switch to that state by setting aside what libjpeg has not
 * consumed in m_unread and declaring the buffer empty, so that its next request leads to
 * handOverNextMarker. Bytes put back are read before the device's.
 */
#include "files/jpeg_device_source.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

#include <jerror.h>

namespace vantrel {

JpegDeviceSource::JpegDeviceSource(QIODevice &device) : m_device(&device), m_block(new JOCTET[kBlockSize])
{
    m_manager.init_source = [](j_decompress_ptr) {};
    m_manager.fill_input_buffer = fill;
    m_manager.skip_input_data = skip;
    m_manager.resync_to_restart = jpeg_resync_to_restart;
    m_manager.term_source = [](j_decompress_ptr) {};
    m_manager.next_input_byte = nullptr;
    m_manager.bytes_in_buffer = 0;
}

void JpegDeviceSource::putBack(QByteArray bytes)
{
    m_putBack = std::move(bytes);
    m_putBackRead = 0;
}

qint64 JpegDeviceSource::read(JOCTET *into, qint64 size)
{
    // One call never joins the two sources: the last of the bytes put back may come as a short
    // block, and the device is read from the next call on.
    if (m_putBackRead < m_putBack.size()) {
        const qint64 count = std::min<qint64>(size, m_putBack.size() - m_putBackRead);
        std::memcpy(into, m_putBack.constData() + m_putBackRead, size_t(count));
        m_putBackRead += count;
        return count;
    }
    return m_device->read(reinterpret_cast<char *>(into), size);
}

void JpegDeviceSource::readBlock(j_decompress_ptr info, qint64 kept)
{
    qint64 count = read(m_block.get() + kept, kBlockSize - kept);
    // An end and a read error are treated alike. The marker made up here follows the kept bytes:
    // with one kept 0xFF the block holds FF FF D9, whose first byte passes as a fill byte.
    if (count <= 0) {
        if (m_atStart)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        m_block[kept] = 0xFF;
        m_block[kept + 1] = JPEG_EOI;
        count = 2;
    }
    m_atStart = false;
    m_manager.next_input_byte = m_block.get();
    m_manager.bytes_in_buffer = size_t(kept + count);
}

boolean JpegDeviceSource::fill(j_decompress_ptr info)
{
    auto &source = *reinterpret_cast<JpegDeviceSource *>(info->src);
    if (source.m_markersOnly)
        source.handOverNextMarker(info);
    else
        source.readBlock(info, 0);
    return TRUE;
}

void JpegDeviceSource::skip(j_decompress_ptr info, long count)
{
    jpeg_source_mgr &manager = *info->src;
    // With 1000 bytes buffered and 70000 to skip, 69000 remain after the first turn and 3464 after
    // a full block of 65536. Past the device's end each fill still gives two bytes, so the loop
    // ends.
    while (count > long(manager.bytes_in_buffer)) {
        count -= long(manager.bytes_in_buffer);
        fill(info);
    }
    if (count > 0) {
        manager.next_input_byte += count;
        manager.bytes_in_buffer -= size_t(count);
    }
}

void JpegDeviceSource::skipEntropyData(j_decompress_ptr info)
{
    // A decoder that has met a marker other than a restart marker reads no
    // more data; what follows that marker is read as usual.
    const int met = info->unread_marker;
    if (met != 0 && (met < JPEG_RST0 || met > JPEG_RST0 + 7))
        return;
    m_markersOnly = true;
    m_intervalsToSkip = -1;
    m_unread = m_manager.next_input_byte;
    m_unreadSize = m_manager.bytes_in_buffer;
    m_manager.bytes_in_buffer = 0; // libjpeg asks for more, and gets the next marker
}

void JpegDeviceSource::skipRestartIntervals(j_decompress_ptr info, long intervals)
{
    if (intervals <= 0 || info->unread_marker != 0)
        return;
    m_markersOnly = true;
    m_intervalsToSkip = intervals;
    m_restartsPassed = 0;
    m_unread = m_manager.next_input_byte;
    m_unreadSize = m_manager.bytes_in_buffer;
    m_manager.bytes_in_buffer = 0;
}

void JpegDeviceSource::handOverNextMarker(j_decompress_ptr info)
{
    const auto readMore = [&](qint64 kept) {
        readBlock(info, kept);
        m_unread = m_manager.next_input_byte;
        m_unreadSize = m_manager.bytes_in_buffer;
    };
    const auto advanceTo = [&](const JOCTET *byte) {
        m_unreadSize -= size_t(byte - m_unread);
        m_unread = byte;
    };
    for (;;) {
        const auto *ff = static_cast<const JOCTET *>(std::memchr(m_unread, 0xFF, m_unreadSize));
        if (!ff) {
            readMore(0);
            continue;
        }
        advanceTo(ff);
        if (m_unreadSize < 2) { // the marker's code is in the next block
            // Moved to the block's start, since the read overwrites the rest; the search then
            // meets the pair whole.
            m_block[0] = 0xFF;
            readMore(1);
            continue;
        }
        const JOCTET code = ff[1];
        if (code == 0xFF) { // fill byte
            advanceTo(ff + 1);
        } else if (code == 0x00) { // stuffed zero in the data
            advanceTo(ff + 2);
        } else if (code >= JPEG_RST0 && code <= JPEG_RST0 + 7) {
            if (m_intervalsToSkip >= 0) {
                const bool inOrder = code == JPEG_RST0 + m_restartsPassed % 8;
                // Asked for two intervals, RST0 is handed over alone and RST1 brings the count to
                // two, so normal reading resumes at RST1 itself.
                if (!inOrder || ++m_restartsPassed == m_intervalsToSkip) { // read as usual from here
                    m_manager.next_input_byte = ff;
                    m_manager.bytes_in_buffer = m_unreadSize;
                    m_markersOnly = false;
                    return;
                }
            }
            m_manager.next_input_byte = ff;
            // The marker alone, so that libjpeg has to call fill again before it could see the
            // data behind it.
            m_manager.bytes_in_buffer = 2;
            advanceTo(ff + 2);
            return;
        } else { // the scan's data ends here: the bytes from the marker on are read as usual
            m_manager.next_input_byte = ff;
            m_manager.bytes_in_buffer = m_unreadSize;
            m_markersOnly = false;
            return;
        }
    }
}

} // namespace vantrel
