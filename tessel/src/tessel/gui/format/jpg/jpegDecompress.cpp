#include "jpegDecompress.h"
#include "../jpegErrors.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace tessel::gui::format::jpg {

namespace {

constexpr int32_t kBufferSize = 4096;

struct Source {
    jpeg_source_mgr base;
    IInStream* stream;
    bool startOfFile;
    JOCTET buffer[kBufferSize];
};

void initSource(j_decompress_ptr info) {
    reinterpret_cast<Source*>(info->src)->startOfFile = true;
}

int32_t readSome(Source* source) {
    try {
        return source->stream->read(source->buffer, kBufferSize);
    } catch (...) {
        return 0;
    }
}

boolean fillInputBuffer(j_decompress_ptr info) {
    auto* source = reinterpret_cast<Source*>(info->src);
    int32_t count = readSome(source);
    if (count <= 0) {
        if (source->startOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = size_t(count);
    source->startOfFile = false;
    return TRUE;
}

void skipInputData(j_decompress_ptr info, long count) {
    auto* source = reinterpret_cast<Source*>(info->src);
    if (count <= 0)
        return;
    while (count > long(source->base.bytes_in_buffer)) {
        count -= long(source->base.bytes_in_buffer);
        fillInputBuffer(info);
    }
    source->base.next_input_byte += count;
    source->base.bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) {}

struct Decoder {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    Source source;
};

bool create(Decoder& decoder) {
    if (setjmp(decoder.errors.jump))
        return false;
    jpeg_create_decompress(&decoder.info);
    return true;
}

// Each step has its own landing point; only plain data live in these frames.
bool readHeader(Decoder& decoder) {
    if (setjmp(decoder.errors.jump))
        return false;
    jpeg_read_header(&decoder.info, TRUE);
    if (decoder.info.jpeg_color_space == JCS_CMYK || decoder.info.jpeg_color_space == JCS_YCCK)
        decoder.info.out_color_space = JCS_CMYK;
    else
        decoder.info.out_color_space = JCS_RGB;
    return true;
}

bool startDecompress(Decoder& decoder) {
    if (setjmp(decoder.errors.jump))
        return false;
    jpeg_start_decompress(&decoder.info);
    return true;
}

bool readRows(Decoder& decoder, uint8_t* pixels, size_t rowBytes) {
    if (setjmp(decoder.errors.jump))
        return false;
    while (decoder.info.output_scanline < decoder.info.output_height) {
        JSAMPROW row = pixels + size_t(decoder.info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&decoder.info, &row, 1);
    }
    jpeg_finish_decompress(&decoder.info);
    return true;
}

} // namespace

EJpegResult jpegDecompress(IInStream* stream, int64_t maxBytes, DecodedJpeg& result) {
    Decoder decoder;
    decoder.info.err = installJpegErrors(decoder.errors);
    if (!create(decoder))
        return EJpegResult::eFailed;
    decoder.source.base.init_source = initSource;
    decoder.source.base.fill_input_buffer = fillInputBuffer;
    decoder.source.base.skip_input_data = skipInputData;
    decoder.source.base.resync_to_restart = jpeg_resync_to_restart;
    decoder.source.base.term_source = termSource;
    decoder.source.base.bytes_in_buffer = 0;
    decoder.source.base.next_input_byte = nullptr;
    decoder.source.stream = stream;
    decoder.info.src = &decoder.source.base;

    EJpegResult outcome = EJpegResult::eFailed;
    // libjpeg's own buffers follow the header's size too: the bound comes first.
    const bool header = readHeader(decoder);
    if (header && int64_t(decoder.info.image_width) * decoder.info.image_height * 4 > maxBytes) {
        outcome = EJpegResult::eTooLarge;
    } else if (header && startDecompress(decoder)) {
        const int64_t rowBytes = int64_t(decoder.info.output_width) * decoder.info.output_components;
        if (rowBytes * decoder.info.output_height > maxBytes) {
            outcome = EJpegResult::eTooLarge;
        } else {
            result.width = int32_t(decoder.info.output_width);
            result.height = int32_t(decoder.info.output_height);
            result.components = decoder.info.output_components;
            try {
                result.pixels.assign(size_t(rowBytes) * decoder.info.output_height, 0);
                if (readRows(decoder, result.pixels.data(), size_t(rowBytes)))
                    outcome = EJpegResult::eDecoded;
            } catch (...) {
                jpeg_destroy_decompress(&decoder.info);
                throw;
            }
        }
    }
    jpeg_destroy_decompress(&decoder.info);
    return outcome;
}

} // namespace tessel::gui::format::jpg
