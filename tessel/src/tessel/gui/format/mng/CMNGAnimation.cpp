#include "tessel/gui/format/mng/CMNGAnimation.h"

#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/format/mng/CMNGAnimationState.h"

#include "CMngArena.h"
#include "embeddedImageSizes.h"

#include <cstring>

#include <limits>

namespace tessel::gui::format::mng {

namespace {

constexpr int32_t kMaxFileSize = std::numeric_limits<int32_t>::max() / 2;

// Appends to the block; its room doubles when it runs out.
bool append(IMemoryBlock* block, const void* data, int32_t count) {
    const int64_t length = int64_t(block->getSize()) + count;
    if (length > kMaxFileSize)
        return false;
    if (length > block->getCapacity())
        block->setCapacity(int32_t(length * 2));
    block->append(data, count);
    return true;
}

bool fitsImageBound(uint32_t width, uint32_t height) {
    return uint64_t(width) * height * 4 <= uint64_t(CRGBAImage::kMaxBufferSize) &&
           uint64_t(width) * 4 <= uint64_t(CRGBAImage::kMaxBufferSize);
}

} // namespace

struct CMNGAnimation::Callbacks {
    static CMNGAnimation* self(mng_handle handle) { return static_cast<CMNGAnimation*>(mng_get_userdata(handle)); }
    static mng_bool MNG_DECL openStream(mng_handle) { return MNG_TRUE; }
    static mng_bool MNG_DECL closeStream(mng_handle) { return MNG_TRUE; }
    // libmng reads the file from memory: it was read whole and checked first.
    static mng_bool MNG_DECL readData(mng_handle handle, mng_ptr buffer, mng_uint32 length, mng_uint32p read) {
        CMNGAnimation* animation = self(handle);
        IMemoryBlock* bytes = animation->m_fileBytes.get();
        const int64_t left = int64_t(bytes->getSize()) - animation->m_readOffset;
        const int64_t count = std::min<int64_t>(length, left);
        *read = 0;
        if (count <= 0)
            return MNG_FALSE;
        std::memcpy(buffer, bytes->getData() + animation->m_readOffset, size_t(count));
        animation->m_readOffset += count;
        *read = mng_uint32(count);
        return MNG_TRUE;
    }
    static mng_bool MNG_DECL header(mng_handle handle, mng_uint32 width, mng_uint32 height) {
        CMNGAnimation* animation = self(handle);
        animation->m_headerWidth = width;
        animation->m_headerHeight = height;
        // libmng would go on to build images of that size.
        return fitsImageBound(width, height) ? MNG_TRUE : MNG_FALSE;
    }
};

bool CMNGAnimation::load(IInStream* stream) {
    if (!stream)
        throw CInvalidArgError(u"stream", u"CMNGAnimation::load");
    m_fileBytes = nullptr;
    m_width = m_height = 0;
    m_headerWidth = m_headerHeight = 0;
    m_sharedContext = nullptr;
    m_firstContextPending = true;

    // The contexts get the whole file; its declared sizes are checked before libmng
    // allocates anything for them.
    m_fileBytes = make<CMemoryBlock>();
    uint8_t buffer[65536];
    for (;;) {
        const int32_t got = stream->read(buffer, int32_t(sizeof(buffer)));
        if (got <= 0)
            break;
        if (!append(m_fileBytes.get(), buffer, got)) {
            m_fileBytes = nullptr;
            throw CError(u"The file is too large.");
        }
    }
    try {
        checkEmbeddedImageSizes(m_fileBytes->getData(), size_t(m_fileBytes->getSize()));
    } catch (...) {
        m_fileBytes = nullptr;
        throw;
    }

    CMngArena arena;
    CMngArena::Scope scope(arena);
    mng_handle handle = mng_initialize(this, mngAlloc, mngFree, MNG_NULL);
    if (!handle)
        throw std::bad_alloc();
    mng_setcb_openstream(handle, Callbacks::openStream);
    mng_setcb_closestream(handle, Callbacks::closeStream);
    mng_setcb_readdata(handle, Callbacks::readData);
    mng_setcb_processheader(handle, Callbacks::header);
    m_readOffset = 0;
    mng_read(handle);
    mng_cleanup(&handle);

    if (m_headerWidth == 0 && m_headerHeight == 0) {
        m_fileBytes = nullptr;
        return false;
    }
    // Every context allocates a canvas of the header's size.
    if (!fitsImageBound(m_headerWidth, m_headerHeight)) {
        m_fileBytes = nullptr;
        throw CError(u"The image is too large.");
    }
    m_width = int32_t(m_headerWidth);
    m_height = int32_t(m_headerHeight);
    return true;
}

CSize CMNGAnimation::getSize() {
    return CSize{m_width, m_height};
}

P<IAnimationState> CMNGAnimation::createState() {
    return make<CMNGAnimationState>(this);
}

P<CMNGAnimationContext> CMNGAnimation::requestContext() {
    if (!m_fileBytes)
        throw CInvalidObjectStateError(u"no file loaded", this);
    if (m_sharedContext)
        return m_sharedContext;
    if (m_firstContextPending) {
        m_firstContextPending = false;
        P<CMNGAnimationContext> probe = make<CMNGAnimationContext>(m_fileBytes.get());
        if (!probe->nextFrame()) {
            m_sharedContext = probe;
            return probe;
        }
    }
    return make<CMNGAnimationContext>(m_fileBytes.get());
}

} // namespace tessel::gui::format::mng
