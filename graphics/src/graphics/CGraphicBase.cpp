#include "graphics/CGraphicBase.h"

#include <cmath>

namespace graphics {

SPoint CGraphicBase::getTopLeft() const {
    return {m_centre.x - m_size.x / 2, m_centre.y - m_size.y / 2};
}

void CGraphicBase::setTopLeft(double x, double y) {
    setCentre(SPoint(x + m_size.x / 2, y + m_size.y / 2));
}

void CGraphicBase::setCentre(const SPoint& centre) {
    m_centre = centre;
    notifyChanged();
}

void CGraphicBase::setSize(const SPoint& size) {
    m_size = size;
    notifyChanged();
}

void CGraphicBase::setRotation(double degrees) {
    double value = double(int(degrees));
    while (value > 360)
        value -= 360;
    while (value < 0)
        value += 360;
    m_rotation = value;
    notifyChanged();
}

SPoint CGraphicBase::getBoundingSize() const {
    const double r = toRadians(m_rotation);
    const double w = m_size.x, h = m_size.y;
    return {std::fabs(w * std::cos(r)) + std::fabs(h * std::sin(r)),
            std::fabs(h * std::cos(r)) + std::fabs(w * std::sin(r))};
}

void CGraphicBase::setBoundingSize(double width, double height) {
    const double r = toRadians(m_rotation);
    if (int(m_rotation) % 90 == 0) {
        const SPoint turned = SMatrix::transformVector(SMatrix::rotation(-r), SPoint(width, height));
        setSize(SPoint(std::fabs(turned.x), std::fabs(turned.y)));
        return;
    }
    const SPoint bounds = getBoundingSize();
    const double sx = width / bounds.x;
    const double sy = height / bounds.y;
    SMatrixStack stack;
    stack.push(SMatrix::scaling(sx, sy));
    stack.push(SMatrix::rotation(r));
    const SHandlePoints frame = SMatrix::transformHandlePoints(
        stack.current, SHandlePoints::fromCentre(0, 0, m_size.x, m_size.y, 9));
    double newWidth = frame.getPoint(2).minus(frame.getPoint(3)).length();
    double newHeight = frame.getPoint(0).minus(frame.getPoint(3)).length();
    if (newWidth < 1.0)
        newWidth = 1.0;
    if (newHeight < 1.0)
        newHeight = 1.0;
    setSize(SPoint(newWidth, newHeight));
}

void CGraphicBase::setMirrored(int axis, bool on) {
    if (axis == 0)
        m_mirrorX = on;
    else if (axis == 1)
        m_mirrorY = on;
}

bool CGraphicBase::isMirrored(int axis) const {
    if (axis == 0)
        return m_mirrorX;
    if (axis == 1)
        return m_mirrorY;
    return false;
}

SRect CGraphicBase::getBoundingRect() const {
    const SPoint size = getBoundingSize();
    return SRect::fromCentre(m_centre.x, m_centre.y, size.x, size.y);
}

SHandlePoints CGraphicBase::getBoundingHandlePoints() const {
    const SRect r = getBoundingRect();
    return SHandlePoints::fromTopLeft(r.x, r.y, r.width, r.height, 9);
}

SHandlePoints CGraphicBase::getHandlePoints() const {
    SHandlePoints points = SMatrix::transformHandlePoints(SMatrix::rotation(toRadians(m_rotation)),
                                                          SHandlePoints::fromCentre(0, 0, m_size.x, m_size.y, 9));
    points.offset(m_centre.x, m_centre.y);
    return points;
}

void CGraphicBase::paint(CPaintContext&) {}

void CGraphicBase::transform(const SMatrix& matrix) {
    const SRect moved = SMatrix::transformRect(matrix, getBoundingRect());
    const SPoint centre = moved.getCentre();
    setCentre(centre);
    setBoundingSize(moved.width, moved.height);
}

void CGraphicBase::addListener(IGraphicListener* listener) {
    m_listeners.push_back(listener);
}

void CGraphicBase::removeListener(IGraphicListener* listener) {
    for (size_t i = m_listeners.size(); i-- > 0;)
        if (m_listeners[i] == listener)
            m_listeners.erase(m_listeners.begin() + long(i));
}

bool CGraphicBase::hasListener(IGraphicListener* listener) const {
    for (size_t i = m_listeners.size(); i-- > 0;)
        if (m_listeners[i] == listener)
            return true;
    return false;
}

void CGraphicBase::notifyChanged() {
    // The length is read again after each call: a listener may remove later entries.
    for (size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->onElementChanged(this);
}

void CGraphicBase::setVisible(bool on) {
    m_visible = on;
    notifyChanged();
}

wxArrayString CGraphicBase::getTags() const {
    wxArrayString tags;
    for (const auto& [tag, set] : m_tags)
        if (set)
            tags.Add(tag);
    return tags;
}

wxString CGraphicBase::getTagsText() const {
    wxString text;
    for (const auto& [tag, set] : m_tags) {
        if (!set)
            continue;
        if (!text.empty())
            text += ",";
        text += tag;
    }
    return text;
}

void CGraphicBase::copyTagsFrom(const CGraphicBase& other) {
    m_tags.clear();
    for (const auto& [tag, set] : other.m_tags)
        if (set)
            m_tags[tag] = true;
}

bool CGraphicBase::isTagSet(const wxString& tag) const {
    auto found = m_tags.find(tag);
    return found != m_tags.end() && found->second;
}

bool CGraphicBase::hasSameTags(const CGraphicBase& other) const {
    if (getTags().size() != other.getTags().size())
        return false;
    for (const auto& [tag, set] : m_tags)
        if (set && !other.isTagSet(tag))
            return false;
    for (const auto& [tag, set] : other.m_tags)
        if (set && !isTagSet(tag))
            return false;
    return true;
}

bool CGraphicBase::isRotatedOffAxis() const {
    return int(m_rotation) % 90 != 0;
}

} // namespace graphics
