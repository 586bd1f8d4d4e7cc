/*
 * Decodes a JPEG at an eighth of its size, one pixel for each 8x8 block, in libjpeg's
 * buffered-image mode: scans are consumed until the DC values of all components are known, and
 * only then is a single output pass made. A libjpeg error during the decode jumps back to the
 * setjmp, and both outcomes share the clean-up at the end.
 */
#include "support/libjpeg_dc_only.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <memory>

#include <jpeglib.h>

namespace {

struct ReferenceErrors
{
    // Must stay the first member: the error handler gets a pointer to pub and casts it to the
    // whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

} // namespace

QImage libjpegDcOnly(const QByteArray &stream, int *fault)
{
    jpeg_decompress_struct info{};
    ReferenceErrors errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<ReferenceErrors *>(common->err)->jump, 1);
    };
    errors.pub.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&info);
    // Not changed after setjmp: only what it points to is.
    const auto image = std::make_unique<QImage>();
    // Cleared only after the last call that can jump, so its value still holds when a longjmp
    // lands here.
    bool refused = true;
    if (setjmp(errors.jump) == 0) {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(stream.constData()), stream.size());
        jpeg_read_header(&info, TRUE);
        info.scale_num = 1;
        info.scale_denom = 8;
        info.out_color_space = JCS_EXT_BGRA;
        info.buffered_image = TRUE;
        info.do_block_smoothing = FALSE;
        jpeg_start_decompress(&info);
        for (;;) {
            const int reached = jpeg_consume_input(&info);
            // A sequential stream's scans are all read, its DC coefficients
            // coming with the rest.
            bool known = info.progressive_mode;
            // libjpeg keeps -1 here until a scan has brought the component's DC coefficient.
            for (int c = 0; known && c < info.num_components; ++c)
                known = info.coef_bits[c][0] >= 0;
            if (reached == JPEG_REACHED_EOI || (reached == JPEG_SCAN_COMPLETED && known))
                break;
        }
        jpeg_start_output(&info, info.input_scan_number);
        *image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = image->scanLine(int(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
        }
        refused = false;
    }
    if (fault)
        *fault = refused ? errors.pub.msg_code : 0;
    jpeg_destroy_decompress(&info);
    return refused ? QImage() : *image;
}
