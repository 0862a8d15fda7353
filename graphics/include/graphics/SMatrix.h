#pragma once

#include "graphics/geometry.h"

#include <deque>

namespace graphics {

// A 4 x 4 matrix for 2-D affine work, stored column by column: row r, column c is
// element c * 4 + r. Determinant and inverse are computed from single-precision minors,
// as the stored documents were made with.
struct SMatrix {
    double m[16] = {};

    SMatrix() = default;
    // The values row by row.
    SMatrix(double a00, double a01, double a02, double a03, double a10, double a11, double a12, double a13,
            double a20, double a21, double a22, double a23, double a30, double a31, double a32, double a33);

    double& operator[](int index) { return m[index]; }
    double operator[](int index) const { return m[index]; }

    void copy(const SMatrix& other) { *this = other; }
    static SMatrix zero() { return SMatrix(); }
    static SMatrix identity();
    double getScaleX() const { return m[0]; }
    double getScaleY() const { return m[5]; }

    static SMatrix scaling(double sx, double sy);
    static SMatrix translation(double dx, double dy);
    static SMatrix translationTo(const SPoint& p) { return translation(p.x, p.y); }
    static SMatrix rotation(double radians);

    static SMatrix multiply(const SMatrix& a, const SMatrix& b);
    static SPoint transformPoint(const SMatrix& matrix, const SPoint& p);
    static SPoint transformVector(const SMatrix& matrix, const SPoint& p);
    static SRect transformRect(const SMatrix& matrix, const SRect& r);
    static SHandlePoints transformHandlePoints(const SMatrix& matrix, const SHandlePoints& h);
    static double determinant(const SMatrix& matrix);
    // The zero matrix when the determinant is below 1e-4 in magnitude.
    static SMatrix inverted(const SMatrix& matrix);

    bool isZero() const;
};

double vectorLength(const SPoint& v);
SPoint unitVector(const SPoint& v);
SPoint perpendicular(double a, double b);

// Composes transformations: each push multiplies on the right, so the last pushed matrix
// acts first on a point.
struct SMatrixStack {
    SMatrix current = SMatrix::identity();
    std::deque<SMatrix> saved;

    void push(const SMatrix& matrix);
    void reset();
};

} // namespace graphics
