#include "graphics/geometry.h"

#include "graphics/SMatrix.h"

#include <algorithm>
#include <cmath>

namespace graphics {

bool isNearlyEqual(double a, double b, double epsilon) {
    return epsilon > std::fabs(a - b);
}

bool isNearlyZero(double a, double epsilon) {
    return epsilon > std::fabs(a);
}

double toRadians(double degrees) {
    return degrees * 0.017453292519943295;
}

double toDegrees(double radians) {
    return radians * 57.29577951308232;
}

double roundHalfUp(double x) {
    return std::floor(x + 0.5);
}

double SPoint::length() const {
    return std::sqrt(x * x + y * y);
}

SPoint SPoint::normalised() const {
    const double l = length();
    if (isNearlyZero(l, 0.0001))
        return {};
    return {x / l, y / l};
}

SPoint SPoint::floored() const {
    return {std::floor(x), std::floor(y)};
}

SPoint SPoint::fitInto(const SPoint& box) const {
    return fitSize(box, *this);
}

bool SPoint::isNearlyEqual(const SPoint& p) const {
    return std::fabs(x - p.x) < 0.001 && std::fabs(y - p.y) < 0.001;
}

SPoint maxPoint(const SPoint& a, const SPoint& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

SPoint minPoint(const SPoint& a, const SPoint& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

SPoint fitSize(const SPoint& box, const SPoint& size) {
    const double f = std::min(box.x / size.x, box.y / size.y);
    return size.times(f);
}

bool circlesOverlap(const SPoint& centreA, double diameterA, const SPoint& centreB, double diameterB) {
    return centreA.minus(centreB).length() < diameterA * 0.5 + diameterB * 0.5;
}

bool SRect::contains(double px, double py) const {
    return x <= px && px < x + width && y <= py && py < y + height;
}

bool SRect::containsRect(const SRect& b) const {
    const SRect& a = *this;
    return b.x >= a.x && b.y >= a.y && a.x + a.width > b.x && a.y + a.height > b.y && b.x + b.width >= a.x &&
           b.y + b.height >= a.y && a.x + a.width > b.x + b.width && a.y + a.height > b.y + b.height;
}

bool SRect::intersects(const SRect& b) const {
    const double w = std::min(x + width, b.x + b.width) - std::max(x, b.x);
    const double h = std::min(y + height, b.y + b.height) - std::max(y, b.y);
    return w > 0 && h > 0;
}

bool intersects(const SRect& a, const SRect& b) {
    return a.intersects(b);
}

bool SRect::isNearlyEqual(const SRect& o, double epsilon) const {
    return std::fabs(x - o.x) < epsilon && std::fabs(y - o.y) < epsilon && std::fabs(width - o.width) < epsilon &&
           std::fabs(height - o.height) < epsilon;
}

SPoint SRect::getAnchor(int kind) const {
    if (kind == 0)
        return getPosition();
    if (kind == 1)
        return getBottomRight();
    return getCentre();
}

SRect SRect::deflate(const SBox& box) const {
    return {x + box.left, y + box.top, width - box.left - box.right, height - box.top - box.bottom};
}

void SRect::unite(const SRect& o) {
    const double left = std::min(x, o.x);
    const double top = std::min(y, o.y);
    const double right = std::max(x + width, o.x + o.width);
    const double bottom = std::max(y + height, o.y + o.height);
    *this = {left, top, right - left, bottom - top};
}

SRect SRect::toPixelBounds() const {
    return {std::floor(x), std::floor(y), std::floor(width) + 1, std::floor(height) + 1};
}

bool SRect::containsWithTolerance(const SPoint& p, double t) const {
    return SRect(x - t / 2, y - t / 2, width + t, height + t).contains(p);
}

bool SRect::containsRotated(const SPoint& p, double angle) const {
    const SPoint centre = getCentre();
    SMatrixStack stack;
    stack.push(SMatrix::translationTo(centre));
    stack.push(SMatrix::rotation(angle * -0.017453292519943295));
    stack.push(SMatrix::translationTo(centre.negate()));
    return contains(SMatrix::transformPoint(stack.current, p));
}

SBox SBox::resolve(double width, double height) const {
    const double innerWidth = width - left - right;
    const double innerHeight = height - top - bottom;
    return SBox(leftFactor * innerWidth + left, topFactor * innerHeight + top, rightFactor * innerWidth + right,
                bottomFactor * innerHeight + bottom);
}

bool SBox::isZero() const {
    return std::fabs(left) < 0.001 && std::fabs(top) < 0.001 && std::fabs(right) < 0.001 && std::fabs(bottom) < 0.001;
}

namespace {

SHandlePoints framePoints(double left, double top, double right, double bottom, double cx, double cy, int count) {
    SHandlePoints h(count);
    const double xs[9] = {left, right, right, left, cx, left, cx, right, cx};
    const double ys[9] = {top, top, bottom, bottom, cy, cy, top, cy, bottom};
    for (int i = 0; i < 9; ++i) {
        h.xs[i] = xs[i];
        h.ys[i] = ys[i];
    }
    return h;
}

} // namespace

SHandlePoints SHandlePoints::fromTopLeft(double x, double y, double w, double h, int count) {
    return framePoints(x, y, w + x, h + y, w * 0.5 + x, h * 0.5 + y, count);
}

SHandlePoints SHandlePoints::fromCentre(double cx, double cy, double w, double h, int count) {
    const double left = cx - w * 0.5;
    const double top = cy - h * 0.5;
    return framePoints(left, top, left + w, top + h, left + w * 0.5, top + h * 0.5, count);
}

void SHandlePoints::assign(const SHandlePoints& other, int pointCount) {
    std::copy(std::begin(other.xs), std::end(other.xs), xs);
    std::copy(std::begin(other.ys), std::end(other.ys), ys);
    count = pointCount;
}

void SHandlePoints::offset(double dx, double dy) {
    for (int i = 0; i < std::min(count, 9); ++i) {
        xs[i] += dx;
        ys[i] += dy;
    }
}

SRect SHandlePoints::getBounds() const {
    double minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (int i = 1; i < 5; ++i) {
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

SPolygon SHandlePoints::toPolygon() const {
    SPolygon polygon;
    for (int i = 0; i < 5; ++i) {
        const int source = i % 4;
        polygon.points[i] = getPoint(source);
        polygon.pixelPoints[i] = polygon.points[i].toWxPoint();
    }
    polygon.count = 5;
    return polygon;
}

} // namespace graphics
