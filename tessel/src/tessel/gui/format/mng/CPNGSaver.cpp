#include "tessel/gui/format/mng/CPNGSaver.h"

#include "tessel/CException.h"

#include "CMngArena.h"
#include "readRGBARows.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <vector>

namespace tessel::gui::format::mng {

namespace {

mng_bool MNG_DECL openStream(mng_handle) {
    return MNG_TRUE;
}

mng_bool MNG_DECL closeStream(mng_handle) {
    return MNG_TRUE;
}

mng_bool MNG_DECL writeData(mng_handle handle, mng_ptr buffer, mng_uint32 length, mng_uint32p written) {
    *written = 0;
    try {
        auto* stream = static_cast<IOutStream*>(mng_get_userdata(handle));
        stream->write(buffer, int32_t(length));
        *written = length;
        return MNG_TRUE;
    } catch (...) {
        return MNG_FALSE;
    }
}

} // namespace

void CPNGSaver::save(IImage* image, IOutStream* stream) {
    if (!image || !stream)
        throw CInvalidArgError(image ? u"stream" : u"image", u"CPNGSaver::save");
    CMngArena arena;
    CMngArena::Scope scope(arena);
    SMngHandle mng;
    mng.handle = mng_initialize(MNG_NULL, mngAlloc, mngFree, MNG_NULL);
    if (!mng.handle)
        throw CError(u"libmng did not init properly");
    mng_setcb_openstream(mng.handle, openStream);
    mng_setcb_closestream(mng.handle, closeStream);
    mng_setcb_writedata(mng.handle, writeData);
    mng_set_userdata(mng.handle, static_cast<IOutStream*>(stream));
    if (mng_create(mng.handle) != MNG_NOERROR)
        throw CError(u"Could not create output png file");
    const CSize size = image->getSize();
    if (mng_putchunk_ihdr(mng.handle, mng_uint32(size.width), mng_uint32(size.height), 8, 6, 0, 0, 0) != MNG_NOERROR)
        throw CError(u"Could not write IHDR chunk for png file");

    std::vector<uint8_t> pixels;
    if (!readRGBARows(image, pixels))
        throw CError(u"The image delivered fewer pixels than its size.");
    const size_t rowBytes = size_t(size.width) * 4;
    std::vector<uint8_t> filtered(size_t(size.height) * (1 + rowBytes));
    for (int32_t y = 0; y < size.height; ++y) {
        uint8_t* row = filtered.data() + size_t(y) * (1 + rowBytes);
        row[0] = 0;
        std::memcpy(row + 1, pixels.data() + size_t(y) * rowBytes, rowBytes);
    }
    uLongf compressedSize = compressBound(uLong(filtered.size()));
    std::vector<uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, filtered.data(), uLong(filtered.size()), 9) != Z_OK ||
        compressedSize > uLongf(std::numeric_limits<int32_t>::max()))
        throw CError(u"Could not compress PNG data for IDAT chunk");
    if (mng_putchunk_idat(mng.handle, mng_uint32(compressedSize), compressed.data()) != MNG_NOERROR)
        throw CError(u"Could not write IDAT chunk for png file");
    if (mng_putchunk_iend(mng.handle) != MNG_NOERROR)
        throw CError(u"Could not write IEND chunk for png file");
    if (mng_write(mng.handle) != MNG_NOERROR)
        throw CError(u"Could not write output png file");
}

} // namespace tessel::gui::format::mng
