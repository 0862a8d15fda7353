#include "tessel/gui/format/mng/CJNGSaver.h"

#include "tessel/CException.h"
#include "tessel/gui/format/mng/CMNGError.h"
#include "tessel/stringConv.h"

#include "CMngArena.h"
#include "jpegCompress.h"
#include "readRGBARows.h"

#include <vector>

namespace tessel::gui::format::mng {

namespace {

constexpr int kAlphaQuality = 90;

mng_bool MNG_DECL openStream(mng_handle) {
    return MNG_TRUE;
}

mng_bool MNG_DECL closeStream(mng_handle) {
    return MNG_TRUE;
}

mng_bool MNG_DECL writeData(mng_handle handle, mng_ptr buffer, mng_uint32 length, mng_uint32p written) {
    *written = 0;
    auto* userData = static_cast<CJNGSaver::CUserData*>(mng_get_userdata(handle));
    try {
        userData->getStream()->write(buffer, int32_t(length));
        *written = length;
        return MNG_TRUE;
    } catch (...) {
        // libmng is C: the failure goes back as its write error.
        return MNG_FALSE;
    }
}

void check(mng_retcode result, int line) {
    if (result != MNG_NOERROR)
        throw CMNGError(String(u"CJNGSaver error in line ").append(intToString(line)), int32_t(result));
}

} // namespace

void CJNGSaver::setQuality(int32_t quality) {
    if (quality < 0 || quality > 100)
        throw CInvalidArgError(u"quality", u"CJNGSaver::setQuality");
    m_quality = quality;
}

void CJNGSaver::save(IImage* image, IOutStream* stream) {
    if (!image || !stream)
        throw CInvalidArgError(image ? u"stream" : u"image", u"CJNGSaver::save");
    P<CUserData> userData = make<CUserData>(stream);
    CMngArena arena;
    CMngArena::Scope scope(arena);
    SMngHandle mng;
    mng.handle = mng_initialize(userData.get(), mngAlloc, mngFree, MNG_NULL);
    if (!mng.handle)
        throw CMNGError(u"call to mng_initialize failed", 0);
    check(mng_setcb_openstream(mng.handle, openStream), 183);
    check(mng_setcb_closestream(mng.handle, closeStream), 184);
    check(mng_setcb_writedata(mng.handle, writeData), 185);
    check(mng_create(mng.handle), 186);
    const CSize size = image->getSize();
    check(mng_putchunk_jhdr(mng.handle, mng_uint32(size.width), mng_uint32(size.height), MNG_COLORTYPE_JPEGCOLORA,
                            MNG_BITDEPTH_JPEG8, MNG_COMPRESSION_BASELINEJPEG, 0, 8, 8, 0, 0),
          200);

    std::vector<uint8_t> pixels;
    if (!readRGBARows(image, pixels))
        throw CMNGError(u"could not fetch scanlines from tesselimage", 0);
    const size_t count = size_t(size.width) * size_t(size.height);
    std::vector<uint8_t> alpha(count);
    std::vector<uint8_t> colour(count * 3);
    for (size_t i = 0; i < count; ++i) {
        alpha[i] = pixels[i * 4 + 3];
        colour[i * 3] = pixels[i * 4];
        colour[i * 3 + 1] = pixels[i * 4 + 1];
        colour[i * 3 + 2] = pixels[i * 4 + 2];
    }
    std::vector<uint8_t> alphaJpeg;
    if (!jpegCompress(alpha.data(), size.width, size.height, 1, kAlphaQuality, alphaJpeg))
        throw CMNGError(u"could not compress the alpha channel", 0);
    check(mng_putchunk_jdaa(mng.handle, mng_uint32(alphaJpeg.size()), alphaJpeg.data()), 171);
    std::vector<uint8_t> colourJpeg;
    if (!jpegCompress(colour.data(), size.width, size.height, 3, m_quality, colourJpeg))
        throw CMNGError(u"could not compress the colour data", 0);
    check(mng_putchunk_jdat(mng.handle, mng_uint32(colourJpeg.size()), colourJpeg.data()), 129);
    check(mng_putchunk_iend(mng.handle), 208);
    check(mng_write(mng.handle), 209);
    mng_handle handle = mng.handle;
    mng.handle = nullptr;
    check(mng_cleanup(&handle), 210);
}

} // namespace tessel::gui::format::mng
