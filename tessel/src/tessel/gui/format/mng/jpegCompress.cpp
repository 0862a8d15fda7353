#include "jpegCompress.h"
#include "../jpegErrors.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace tessel::gui::format::mng {

namespace {

constexpr size_t kBufferSize = 8192;

// Collects libjpeg's output; each full buffer, and at the end the used part, is appended.
struct Destination {
    jpeg_destination_mgr base;
    std::vector<uint8_t>* out;
    JOCTET buffer[kBufferSize];
};

bool appendBytes(Destination* destination, size_t count) {
    try {
        destination->out->insert(destination->out->end(), destination->buffer, destination->buffer + count);
        return true;
    } catch (...) {
        return false;
    }
}

void initDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    destination->base.next_output_byte = destination->buffer;
    destination->base.free_in_buffer = kBufferSize;
}

boolean emptyOutputBuffer(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    if (!appendBytes(destination, kBufferSize))
        (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
    destination->base.next_output_byte = destination->buffer;
    destination->base.free_in_buffer = kBufferSize;
    return TRUE;
}

void termDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    if (!appendBytes(destination, kBufferSize - destination->base.free_in_buffer))
        (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
}

} // namespace

bool jpegCompress(const uint8_t* pixels, int32_t width, int32_t height, int components, int quality,
                  std::vector<uint8_t>& out) {
    jpeg_compress_struct info;
    JpegErrorManager errors;
    Destination destination;
    info.err = installJpegErrors(errors);
    destination.base.init_destination = initDestination;
    destination.base.empty_output_buffer = emptyOutputBuffer;
    destination.base.term_destination = termDestination;
    destination.out = &out;
    // Only plain data live in this frame: libjpeg's fatal errors come back here.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.base;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = size_t(width) * size_t(components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + size_t(info.next_scanline) * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace tessel::gui::format::mng
