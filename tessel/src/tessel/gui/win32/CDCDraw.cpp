#include "tessel/gui/win32/CDCDraw.h"

#include "tessel/CException.h"
#include "tessel/gui/win32/drawSupport.h"

namespace tessel::gui::win32 {

namespace {

CRect minusOrigin(const CRect& rect, const CPoint& origin) {
    return shiftRect(rect, -int64_t(origin.x), -int64_t(origin.y));
}

} // namespace

CDCDraw::CDCDraw(HDC hdc, bool owns) {
    attachDC(hdc, nullptr, owns);
}

CDCDraw::~CDCDraw() {
    try {
        flush();
    } catch (const std::exception&) {
        // What could not be painted back is lost with the surface; destruction goes on.
    }
    m_bufferStartState = nullptr;
    m_buffer = nullptr;
}

void CDCDraw::attachDC(HDC hdc, void* window, bool owns) {
    CDCDrawBase::attachDC(hdc, window, owns);
    m_buffering = false;
}

void CDCDraw::setColor(uint32_t color) {
    if (m_buffering)
        m_buffer->setColor(color);
    CDCDrawBase::setColor(color);
}

void CDCDraw::setOpacity(double opacity) {
    if (m_buffering)
        m_buffer->setOpacity(opacity);
    CDCDrawBase::setOpacity(opacity);
}

void CDCDraw::multiplyOpacity(double factor) {
    if (m_buffering)
        m_buffer->multiplyOpacity(factor);
    CDCDrawBase::multiplyOpacity(factor);
}

void CDCDraw::setFont(IFont* font) {
    if (m_buffering)
        m_buffer->setFont(font);
    CDCDrawBase::setFont(font);
}

void CDCDraw::translateOrigin(const CPoint& offset) {
    if (m_buffering)
        m_buffer->translateOrigin(offset);
    CDCDrawBase::translateOrigin(offset);
}

void CDCDraw::restoreState(IDrawState* state) {
    CDCDrawBase::restoreState(state);
    // The restored opacity factor is set, not multiplied, so the buffer is given it here.
    if (m_buffering) {
        CDCDrawBase* buffer = m_buffer.get();
        buffer->m_opacityFactor = opacityFactor();
        buffer->applyOpacity(buffer->m_opacityFactor * buffer->m_opacity);
    }
}

void CDCDraw::drawPixel(const CPoint& point) {
    if (m_buffering)
        m_buffer->drawPixel(point);
    else
        CDCDrawBase::drawPixel(point);
}

void CDCDraw::drawLine(const CPoint& from, const CPoint& to) {
    if (m_buffering)
        m_buffer->drawLine(from, to);
    else
        CDCDrawBase::drawLine(from, to);
}

void CDCDraw::drawRect(const CRect& rect) {
    if (m_buffering)
        m_buffer->drawRect(rect);
    else
        CDCDrawBase::drawRect(rect);
}

void CDCDraw::fillRect(const CRect& rect) {
    if (m_buffering)
        m_buffer->fillRect(rect);
    else
        CDCDrawBase::fillRect(rect);
}

void CDCDraw::drawEllipse(const CRect& rect, int32_t penWidth) {
    if (m_buffering)
        m_buffer->drawEllipse(rect, penWidth);
    else
        CDCDrawBase::drawEllipse(rect, penWidth);
}

void CDCDraw::fillEllipse(const CRect& rect) {
    if (m_buffering)
        m_buffer->fillEllipse(rect);
    else
        CDCDrawBase::fillEllipse(rect);
}

void CDCDraw::drawText(const CPoint& position, const String& text) {
    if (m_buffering)
        m_buffer->drawText(position, text);
    else
        CDCDrawBase::drawText(position, text);
}

void CDCDraw::drawImage(const CPoint& position, IImage* image, const CRect* source, bool flag) {
    if (m_buffering)
        m_buffer->drawImage(position, image, source, flag);
    else
        CDCDrawBase::drawImage(position, image, source, flag);
}

void CDCDraw::drawScaledImage(const CRect& destination, IImage* image, const CRect* source, bool flag) {
    if (m_buffering)
        m_buffer->drawScaledImage(destination, image, source, flag);
    else
        CDCDrawBase::drawScaledImage(destination, image, source, flag);
}

void CDCDraw::drawIcon(const CPoint& position, IIcon* icon) {
    if (m_buffering)
        m_buffer->drawIcon(position, icon);
    else
        CDCDrawBase::drawIcon(position, icon);
}

void CDCDraw::blendPixel(const CPoint& point) {
    if (ensureBuffer())
        m_buffer->drawPixel(point);
}

void CDCDraw::blendLine(const CPoint& from, const CPoint& to) {
    if (ensureBuffer())
        m_buffer->drawLine(from, to);
}

void CDCDraw::blendRect(const CRect& rect) {
    if (ensureBuffer())
        m_buffer->drawRect(rect);
}

void CDCDraw::blendFillRect(const CRect& rect) {
    if (ensureBuffer())
        m_buffer->fillRect(rect);
}

void CDCDraw::blendEllipse(const CRect& rect, int32_t penWidth) {
    if (ensureBuffer())
        m_buffer->drawEllipse(rect, penWidth);
}

void CDCDraw::blendFillEllipse(const CRect& rect) {
    if (ensureBuffer())
        m_buffer->fillEllipse(rect);
}

void CDCDraw::blendText(const CPoint& position, const String& text) {
    if (ensureBuffer())
        m_buffer->drawText(position, text);
}

void CDCDraw::blendTextBlock(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                             IBase* styleSource, double lineSpacing) {
    if (ensureBuffer())
        m_buffer->drawTextBlock(rect, text, horizontal, vertical, clip, styleSource, lineSpacing);
}

void CDCDraw::selectClip(const CRect& rect) {
    if (rect == currentClip())
        return;
    CDCDrawBase::selectClip(rect);
    if (m_buffering)
        m_buffer->setClip(minusOrigin(rect, origin()));
}

void CDCDraw::targetPoint(double& x, double& y) const {
    const CRect& box = clipStack()[0];
    x = box.left;
    y = box.top;
    cairo_matrix_transform_point(&m_baseMatrix, &x, &y);
}

bool CDCDraw::ensureBuffer() {
    if (m_buffering)
        return true;
    const CRect box = clipStack()[0];
    // A context without a clip box shows nothing, blended or not.
    if (box.width <= 0 || box.height <= 0)
        return false;
    try {
        if (m_buffer) {
            m_buffer->restoreState(m_bufferStartState.get());
        } else {
            m_buffer = make<CDIBDraw>(box.width, box.height);
            m_bufferStartState = m_buffer->saveState();
        }
        m_buffer->setColor(getColor());
        m_buffer->setOpacity(getOpacity());
        m_buffer->multiplyOpacity(opacityFactor());
        m_buffer->setFont(getFont().get());
        m_buffer->translateOrigin(origin());

        // The buffer's pixel (0, 0) takes the context's pixel at the clip box's top-left.
        double x = 0;
        double y = 0;
        targetPoint(x, y);
        HDC hdc = getHDC();
        cairo_surface_t* target = cairo_get_group_target(hdc);
        cairo_surface_flush(target);
        HDC buffer = m_buffer->getHDC();
        cairo_save(buffer);
        cairo_identity_matrix(buffer);
        cairo_reset_clip(buffer);
        cairo_new_path(buffer);
        cairo_set_operator(buffer, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(buffer, target, -x, -y);
        cairo_rectangle(buffer, 0, 0, box.width, box.height);
        cairo_fill(buffer);
        cairo_restore(buffer);
        cairo_surface_flush(cairo_get_target(buffer));
        m_buffer->getImage()->setOpacity(1.0);
        cairo_surface_mark_dirty(cairo_get_target(buffer));

        m_buffer->translateOrigin({-box.left, -box.top});
        m_buffer->pushClip(minusOrigin(currentClip(), origin()));
    } catch (...) {
        m_buffer = nullptr;
        m_bufferStartState = nullptr;
        throw;
    }
    m_bufferedClip = currentClip();
    m_buffering = true;
    return true;
}

void CDCDraw::flush() {
    if (!m_buffering)
        return;
    const CRect box = clipStack()[0];
    const bool clipChanged = currentClip() != m_bufferedClip;
    const CRect remembered = currentClip();
    if (clipChanged)
        CDCDrawBase::selectClip(m_bufferedClip);
    double x = 0;
    double y = 0;
    targetPoint(x, y);
    HDC hdc = getHDC();
    cairo_surface_t* pixels = m_buffer->getBitmap()->getHBITMAP();
    cairo_surface_mark_dirty(pixels);
    cairo_save(hdc);
    cairo_identity_matrix(hdc);
    cairo_new_path(hdc);
    cairo_set_operator(hdc, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(hdc, pixels, x, y);
    cairo_rectangle(hdc, x, y, box.width, box.height);
    cairo_fill(hdc);
    cairo_restore(hdc);
    m_buffering = false;
    if (clipChanged)
        CDCDrawBase::selectClip(remembered);
}

} // namespace tessel::gui::win32
