#include "tessel/gui/format/mng/CMNGAnimationContext.h"

#include "tessel/gui/format/mng/CMNGError.h"
#include "tessel/stringConv.h"

#include "CMngArena.h"
#include "embeddedImageSizes.h"

#include <new>

namespace tessel::gui::format::mng {

namespace {

constexpr int kMaxSkipsWhileDecoding = 50;
constexpr int kMaxSkipsPerFrame = 10;

CRGBAPixelFormat canvasFormat() {
    return CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24);
}

bool fitsImageBound(uint32_t width, uint32_t height) {
    return uint64_t(width) * height * 4 <= uint64_t(CRGBAImage::kMaxBufferSize) &&
           uint64_t(width) * 4 <= uint64_t(CRGBAImage::kMaxBufferSize);
}

} // namespace

// libmng is C: nothing may be thrown through it.
struct CMNGAnimationContext::Callbacks {
    static CMNGAnimationContext* self(mng_handle handle) {
        return static_cast<CMNGAnimationContext*>(mng_get_userdata(handle));
    }
    static void MNG_DECL releaseData(mng_ptr, mng_ptr, mng_size_t) {}
    static mng_bool MNG_DECL error(mng_handle handle, mng_int32, mng_int8, mng_chunkid, mng_uint32, mng_int32,
                                   mng_int32, mng_pchar text) {
        self(handle)->m_lastError = text ? text : "";
        return MNG_FALSE;
    }
    static mng_bool MNG_DECL header(mng_handle handle, mng_uint32 width, mng_uint32 height) {
        CMNGAnimationContext* context = self(handle);
        context->m_canvas = nullptr;
        context->m_width = 0;
        context->m_height = 0;
        if (!fitsImageBound(width, height))
            return MNG_FALSE;
        try {
            P<CRGBAImage> canvas = make<CRGBAImage>(CSize{int32_t(width), int32_t(height)}, canvasFormat());
            canvas->fill(0, 0.0);
            context->m_canvas = canvas;
            context->m_width = int32_t(width);
            context->m_height = int32_t(height);
        } catch (...) {
            return MNG_FALSE;
        }
        return MNG_TRUE;
    }
    static mng_ptr MNG_DECL canvasLine(mng_handle handle, mng_uint32 line) {
        CMNGAnimationContext* context = self(handle);
        if (!context->m_canvas || line >= uint32_t(context->m_height))
            return nullptr;
        return context->m_canvas->getFirstRow() + int64_t(line) * context->m_canvas->getStride();
    }
    static mng_bool MNG_DECL refresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) { return MNG_TRUE; }
    static mng_uint32 MNG_DECL tickCount(mng_handle handle) { return self(handle)->m_now; }
    static mng_bool MNG_DECL setTimer(mng_handle handle, mng_uint32 milliseconds) {
        CMNGAnimationContext* context = self(handle);
        context->m_timer = context->m_now + milliseconds;
        return MNG_TRUE;
    }
    static mng_bool MNG_DECL openStream(mng_handle) { return MNG_TRUE; }
    static mng_bool MNG_DECL closeStream(mng_handle) { return MNG_TRUE; }
    static mng_bool MNG_DECL readData(mng_handle, mng_ptr, mng_uint32, mng_uint32p read) {
        *read = 0;
        return MNG_FALSE;
    }
};

CMNGAnimationContext::CMNGAnimationContext(IMemoryBlock* fileBytes)
    : m_arena(std::make_unique<CMngArena>()), m_fileBytes(fileBytes) {
    if (m_fileBytes)
        checkEmbeddedImageSizes(m_fileBytes->getData(), size_t(m_fileBytes->getSize()));
    CMngArena::Scope scope(*m_arena);
    mng_handle handle = mng_initialize(this, mngAlloc, mngFree, MNG_NULL);
    if (!handle)
        throw std::bad_alloc();
    m_handle = handle;
    mng_setcb_releasedata(handle, Callbacks::releaseData);
    mng_setcb_errorproc(handle, Callbacks::error);
    mng_setcb_processheader(handle, Callbacks::header);
    mng_setcb_getcanvasline(handle, Callbacks::canvasLine);
    mng_setcb_refresh(handle, Callbacks::refresh);
    mng_setcb_gettickcount(handle, Callbacks::tickCount);
    mng_setcb_settimer(handle, Callbacks::setTimer);
    mng_setcb_openstream(handle, Callbacks::openStream);
    mng_setcb_closestream(handle, Callbacks::closeStream);
    mng_setcb_readdata(handle, Callbacks::readData);
    mng_set_canvasstyle(handle, MNG_CANVAS_RGBA8);

    mng_retcode result = MNG_NOERROR;
    if (m_fileBytes && m_fileBytes->getSize() > 0)
        result = mng_read_pushdata(handle, m_fileBytes->getData(), mng_size_t(m_fileBytes->getSize()), MNG_TRUE);
    if (result != MNG_NOERROR) {
        const std::string text = m_lastError;
        mng_cleanup(&handle);
        m_handle = nullptr;
        throw CMNGError(fromUTF8(text.c_str()), int32_t(result));
    }
    result = mng_readdisplay(handle);
    for (int i = 0; i < kMaxSkipsWhileDecoding && result == MNG_NEEDTIMERWAIT && m_timer == m_now + 1; ++i) {
        m_now = m_timer;
        result = mng_display_resume(handle);
    }
    m_finished = result != MNG_NEEDTIMERWAIT;
}

CMNGAnimationContext::~CMNGAnimationContext() {
    if (m_handle) {
        CMngArena::Scope scope(*m_arena);
        mng_handle handle = static_cast<mng_handle>(m_handle);
        mng_display_freeze(handle);
        mng_cleanup(&handle);
    }
}

bool CMNGAnimationContext::nextFrame() {
    if (m_finished)
        return false;
    CMngArena::Scope scope(*m_arena);
    mng_handle handle = static_cast<mng_handle>(m_handle);
    for (int resumes = 1;; ++resumes) {
        m_now = m_timer;
        const mng_retcode result = mng_display_resume(handle);
        if (result == MNG_NOERROR) {
            m_finished = true;
            return true;
        }
        if (result != MNG_NEEDTIMERWAIT) {
            // Nothing more can be shown from a context libmng has given up on.
            m_finished = true;
            throw CMNGError(fromUTF8(m_lastError.c_str()), int32_t(result));
        }
        if (m_timer != m_now + 1 || resumes >= kMaxSkipsPerFrame)
            return true;
    }
}

int64_t CMNGAnimationContext::getFrameDelay() const {
    return m_timer == m_now ? -1 : int64_t(m_timer) - int64_t(m_now);
}

P<CRGBAImage> CMNGAnimationContext::takeCanvas() {
    P<CRGBAImage> canvas = m_canvas;
    m_canvas = nullptr;
    return canvas;
}

} // namespace tessel::gui::format::mng
