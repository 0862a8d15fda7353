#pragma once

// Value types of page geometry: points and sizes, rectangles, margin boxes, handle points
// of an element frame, closed outlines and shape fills. Doubles, y axis pointing down.
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

namespace graphics {

bool isNearlyEqual(double a, double b, double epsilon);
bool isNearlyZero(double a, double epsilon);
double toRadians(double degrees);
double toDegrees(double radians);
double roundHalfUp(double x);

struct SPoint {
    double x = 0;
    double y = 0;

    SPoint() = default;
    SPoint(double px, double py) : x(px), y(py) {}
    SPoint(int px, int py) : x(px), y(py) {}

    static SPoint fromDifference(double x1, double y1, double x2, double y2) { return {x1 - x2, y1 - y2}; }

    SPoint plus(const SPoint& p) const { return {x + p.x, y + p.y}; }
    SPoint plus(double d) const { return {x + d, y + d}; }
    SPoint minus(const SPoint& p) const { return {x - p.x, y - p.y}; }
    SPoint minus(double d) const { return {x - d, y - d}; }
    SPoint times(const SPoint& p) const { return {x * p.x, y * p.y}; }
    SPoint times(double f) const { return {x * f, y * f}; }
    SPoint dividedBy(const SPoint& p) const { return {x / p.x, y / p.y}; }
    SPoint dividedBy(double f) const { return {x / f, y / f}; }
    SPoint negate() const { return {-x, -y}; }
    double length() const;
    SPoint normalised() const;
    SPoint floored() const;
    SPoint fitInto(const SPoint& box) const;
    wxPoint toWxPoint() const { return wxPoint(int(x), int(y)); }
    bool isNearlyEqual(const SPoint& p) const;
};

SPoint maxPoint(const SPoint& a, const SPoint& b);
SPoint minPoint(const SPoint& a, const SPoint& b);
SPoint fitSize(const SPoint& box, const SPoint& size);
bool circlesOverlap(const SPoint& centreA, double diameterA, const SPoint& centreB, double diameterB);

struct SBox;

struct SRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    SRect() = default;
    SRect(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}

    static SRect fromCorners(double x1, double y1, double x2, double y2) { return {x1, y1, x2 - x1, y2 - y1}; }
    static SRect fromCentre(double cx, double cy, double w, double h) { return {cx - w * 0.5, cy - h * 0.5, w, h}; }
    static SRect fromInts(int px, int py, int w, int h) { return {double(px), double(py), double(w), double(h)}; }
    void setFromInts(int px, int py, int w, int h) { *this = fromInts(px, py, w, h); }

    bool contains(const SPoint& p) const { return contains(p.x, p.y); }
    bool contains(double px, double py) const;
    bool containsRect(const SRect& other) const;
    bool intersects(const SRect& other) const;
    bool isNearlyEqual(const SRect& other) const { return isNearlyEqual(other, 0.001); }
    bool isNearlyEqual(const SRect& other, double epsilon) const;
    SPoint getCentre() const { return {x + width * 0.5, y + height * 0.5}; }
    SPoint getAnchor(int kind) const;
    SPoint getPosition() const { return {x, y}; }
    SPoint getSize() const { return {width, height}; }
    SPoint getBottomRight() const { return {x + width, y + height}; }
    void setSize(const SPoint& size) {
        width = size.x;
        height = size.y;
    }
    void setCentre(double cx, double cy) {
        x = cx - width * 0.5;
        y = cy - height * 0.5;
    }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    SRect deflate(const SBox& box) const;
    void unite(const SRect& other);
    SRect toPixelBounds() const;
    wxRect toWxRect() const { return wxRect(int(x), int(y), int(width), int(height)); }
    bool containsWithTolerance(const SPoint& p, double tolerance) const;
    bool containsRotated(const SPoint& p, double angle) const;
};

bool intersects(const SRect& a, const SRect& b);

struct SBox {
    double top = 0;
    double left = 0;
    double right = 0;
    double bottom = 0;
    double topFactor = 0;
    double leftFactor = 0;
    double rightFactor = 0;
    double bottomFactor = 0;

    SBox() = default;
    SBox(double l, double t, double r, double b) : top(t), left(l), right(r), bottom(b) {}
    SBox(double l, double t, double r, double b, double lf, double tf, double rf, double bf)
        : top(t), left(l), right(r), bottom(b), topFactor(tf), leftFactor(lf), rightFactor(rf), bottomFactor(bf) {}
    SBox(int l, int t, int r, int b) : top(t), left(l), right(r), bottom(b) {}

    SBox resolve(double width, double height) const;
    bool isZero() const;
};

struct SPolygon {
    SPoint points[20];
    wxPoint pixelPoints[20];
    int count = 0;

    int getCount() const { return count; }
};

struct SHandlePoints {
    double xs[9] = {};
    double ys[9] = {};
    int count = 0;

    explicit SHandlePoints(int pointCount = 9) : count(pointCount) {}
    static SHandlePoints fromCentre(double cx, double cy, double width, double height, int count);
    static SHandlePoints fromTopLeft(double x, double y, double width, double height, int count);
    void assign(const SHandlePoints& other, int pointCount);

    int getCount() const { return count; }
    SPoint getPoint(int index) const { return {xs[index], ys[index]}; }
    void setPoint(int index, const SPoint& p) {
        xs[index] = p.x;
        ys[index] = p.y;
    }
    void offset(double dx, double dy);
    SRect getBounds() const;
    SPolygon toPolygon() const;
};

// How a shape is filled: 0 linear gradient top to bottom, 1 checker pattern, 2 glass, 3 bitmap.
struct SBrush {
    wxColour firstColour;
    wxColour secondColour;
    bool ok = false;
    int style = 0;
    wxBitmap bitmap;

    SBrush() = default;
    SBrush(const wxColour& first, const wxColour& second, int brushStyle)
        : firstColour(first), secondColour(second), ok(true), style(brushStyle) {}
    explicit SBrush(const wxBitmap& pattern) : ok(true), style(3), bitmap(pattern) {}
};

} // namespace graphics
