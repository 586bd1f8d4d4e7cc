#include "support/libjpeg_stream.h"

#include <cstdlib>

QByteArray libjpegStream(QSize size, const QByteArray &samples, const LibjpegSettings &settings)
{
    if (samples.size() != qsizetype(size.width()) * size.height() * settings.components)
        qFatal("fixture samples do not fill %dx%d", size.width(), size.height());
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = settings.components;
    info.in_color_space = settings.space;
    jpeg_set_defaults(&info);
    info.arith_code = settings.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = settings.restartRows;
    if (settings.hSampling > 0) {
        info.comp_info[0].h_samp_factor = settings.hSampling;
        info.comp_info[0].v_samp_factor = settings.vSampling;
    }
    jpeg_set_quality(&info, settings.quality, TRUE);
    if (settings.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const int rowBytes = size.width() * settings.components;
    while (info.next_scanline < info.image_height) {
        auto row = reinterpret_cast<JSAMPROW>(const_cast<char *>(samples.constData()) + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray stream(reinterpret_cast<const char *>(buffer), qsizetype(length));
    std::free(buffer);
    return stream;
}
