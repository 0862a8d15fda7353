#include "graphics/SMatrix.h"

#include <cmath>

namespace graphics {

SMatrix::SMatrix(double a00, double a01, double a02, double a03, double a10, double a11, double a12, double a13,
                 double a20, double a21, double a22, double a23, double a30, double a31, double a32, double a33) {
    const double rows[16] = {a00, a01, a02, a03, a10, a11, a12, a13, a20, a21, a22, a23, a30, a31, a32, a33};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[c * 4 + r] = rows[r * 4 + c];
}

SMatrix SMatrix::identity() {
    SMatrix result;
    result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0;
    return result;
}

SMatrix SMatrix::scaling(double sx, double sy) {
    SMatrix result;
    result.m[0] = sx;
    result.m[5] = sy;
    result.m[10] = result.m[15] = 1.0;
    return result;
}

SMatrix SMatrix::translation(double dx, double dy) {
    SMatrix result = identity();
    result.m[12] = dx;
    result.m[13] = dy;
    return result;
}

SMatrix SMatrix::rotation(double radians) {
    SMatrix result;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    result.m[0] = c;
    result.m[1] = s;
    result.m[4] = -s;
    result.m[5] = c;
    result.m[10] = result.m[15] = 1.0;
    return result;
}

SMatrix SMatrix::multiply(const SMatrix& a, const SMatrix& b) {
    SMatrix result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int n = 0; n < 4; ++n)
                sum += a.m[n * 4 + r] * b.m[c * 4 + n];
            result.m[c * 4 + r] = sum;
        }
    return result;
}

SPoint SMatrix::transformPoint(const SMatrix& M, const SPoint& p) {
    return {M.m[4] * p.y + M.m[0] * p.x + M.m[8] + M.m[12], M.m[5] * p.y + M.m[1] * p.x + M.m[9] + M.m[13]};
}

SPoint SMatrix::transformVector(const SMatrix& M, const SPoint& p) {
    return {M.m[4] * p.y + M.m[0] * p.x + M.m[8], M.m[5] * p.y + M.m[1] * p.x + M.m[9]};
}

SRect SMatrix::transformRect(const SMatrix& M, const SRect& r) {
    const SPoint tl = transformPoint(M, r.getPosition());
    const SPoint br = transformPoint(M, r.getBottomRight());
    return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
}

SHandlePoints SMatrix::transformHandlePoints(const SMatrix& M, const SHandlePoints& h) {
    SHandlePoints result(9);
    for (int i = 0; i < h.count && i < 9; ++i)
        result.setPoint(i, transformPoint(M, h.getPoint(i)));
    return result;
}

namespace {

// Row r, column c.
double at(const SMatrix& M, int r, int c) {
    return M.m[c * 4 + r];
}

// The determinant of the 3 x 3 matrix left by leaving out one row and one column, in
// single precision.
float minor3(const SMatrix& M, int row, int column) {
    float v[3][3];
    for (int r = 0, i = 0; r < 4; ++r) {
        if (r == row)
            continue;
        for (int c = 0, j = 0; c < 4; ++c) {
            if (c == column)
                continue;
            v[i][j++] = float(at(M, r, c));
        }
        ++i;
    }
    const float a = v[0][0], b = v[0][1], c = v[0][2], d = v[1][0], e = v[1][1], f = v[1][2], g = v[2][0],
                h = v[2][1], k = v[2][2];
    return a * e * k + b * f * g + c * d * h - a * f * h - b * d * k - c * e * g;
}

} // namespace

double SMatrix::determinant(const SMatrix& M) {
    double sum = 0;
    for (int j = 0; j < 4; ++j)
        sum += double(minor3(M, j, 0)) * ((j % 2) ? -1.0 : 1.0) * at(M, j, 0);
    return sum;
}

SMatrix SMatrix::inverted(const SMatrix& M) {
    SMatrix result;
    const double d = determinant(M);
    if (std::fabs(d) < 1e-4)
        return result;
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c) {
            // The auxiliary matrix: the 3 x 3 block without row i and column c, padded with
            // a last row and column of the identity.
            SMatrix aux;
            for (int r = 0, ar = 0; r < 4; ++r) {
                if (r == i)
                    continue;
                for (int cc = 0, ac = 0; cc < 4; ++cc) {
                    if (cc == c)
                        continue;
                    aux.m[ac * 4 + ar] = at(M, r, cc);
                    ++ac;
                }
                ++ar;
            }
            aux.m[15] = 1.0;
            const double minor = determinant(aux);
            const double sign = ((i + c) % 2) ? -1.0 : 1.0;
            result.m[i * 4 + c] = double(float(sign * minor / d));
        }
    return result;
}

bool SMatrix::isZero() const {
    for (double v : m)
        if (v != 0)
            return false;
    return true;
}

double vectorLength(const SPoint& v) {
    return v.length();
}

SPoint unitVector(const SPoint& v) {
    return v.normalised();
}

SPoint perpendicular(double a, double b) {
    static volatile double quarter = M_PI / 2;
    const double c = std::cos(quarter), s = std::sin(quarter);
    return {a * c - b * s, a * s + b * c};
}

void SMatrixStack::push(const SMatrix& matrix) {
    saved.push_back(current);
    current = SMatrix::multiply(current, matrix);
}

void SMatrixStack::reset() {
    saved.clear();
    current = SMatrix::identity();
}

} // namespace graphics
