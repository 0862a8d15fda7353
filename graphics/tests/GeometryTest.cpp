#include "graphics/SMatrix.h"
#include "graphics/geometry.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace graphics;

namespace {

void expectRect(const SRect& r, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(r.x, x);
    EXPECT_DOUBLE_EQ(r.y, y);
    EXPECT_DOUBLE_EQ(r.width, w);
    EXPECT_DOUBLE_EQ(r.height, h);
}

} // namespace

TEST(Geometry, ContainsIsHalfOpenAndNegativeSizesContainNothing) {
    const SRect r(0, 0, 10, 5);
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_TRUE(r.contains(9.999, 4.999));
    EXPECT_FALSE(r.contains(10, 0));
    EXPECT_FALSE(r.contains(0, 5));
    EXPECT_FALSE(SRect(0, 0, 0, 5).contains(0, 1));
    const SRect reversed = SRect::fromCorners(10, 0, 0, 5);
    EXPECT_DOUBLE_EQ(reversed.width, -10);
    EXPECT_FALSE(reversed.contains(5, 1));
    EXPECT_TRUE(r.containsWithTolerance(SPoint(10.4, 0.0), 1.0));
}

TEST(Geometry, RectangleRelations) {
    const SRect a(0, 0, 10, 10);
    EXPECT_FALSE(a.containsRect(a));
    EXPECT_TRUE(a.containsRect(SRect(1, 1, 5, 5)));
    EXPECT_FALSE(a.intersects(SRect(10, 0, 5, 5))); // only touching
    EXPECT_TRUE(intersects(a, SRect(9, 9, 5, 5)));
    EXPECT_FALSE(SRect(0, 0, 0, 10).intersects(a));

    SRect united;
    united.unite(SRect(10, 10, 5, 5));
    expectRect(united, 0, 0, 15, 15);
}

TEST(Geometry, PixelConversions) {
    expectRect(SRect(0.5, 0.5, 10, 10).toPixelBounds(), 0, 0, 11, 11);
    expectRect(SRect(-0.5, -0.5, 2, 2).toPixelBounds(), -1, -1, 3, 3);
    EXPECT_EQ(SRect(-0.5, 1.9, 2.9, 3.1).toWxRect(), wxRect(0, 1, 2, 3));
    EXPECT_EQ(SPoint(-1.7, 2.7).toWxPoint(), wxPoint(-1, 2));
}

TEST(Geometry, PointOperations) {
    const SPoint tiny = SPoint(0.00001, 0.0).normalised();
    EXPECT_EQ(tiny.x, 0);
    EXPECT_EQ(tiny.y, 0);
    const SPoint unit = SPoint(3, 4).normalised();
    EXPECT_DOUBLE_EQ(unit.x, 0.6);
    EXPECT_DOUBLE_EQ(unit.y, 0.8);
    const SPoint fitted = SPoint(200, 100).fitInto(SPoint(100, 100));
    EXPECT_DOUBLE_EQ(fitted.x, 100);
    EXPECT_DOUBLE_EQ(fitted.y, 50);
    EXPECT_TRUE(std::signbit(SPoint(0, 0).negate().x));
    EXPECT_FALSE(circlesOverlap(SPoint(0, 0), 2, SPoint(2, 0), 2));
    EXPECT_TRUE(circlesOverlap(SPoint(0, 0), 2, SPoint(1.99, 0.0), 2));
}

TEST(Geometry, BoxesResolveTheirFactors) {
    const SBox box(10, 5, 10, 5, 0.5, 0, 0, 0);
    const SBox resolved = box.resolve(100, 50);
    EXPECT_DOUBLE_EQ(resolved.left, 50);
    EXPECT_DOUBLE_EQ(resolved.right, 10);
    EXPECT_DOUBLE_EQ(resolved.top, 5);
    EXPECT_DOUBLE_EQ(resolved.bottom, 5);
    EXPECT_EQ(resolved.leftFactor, 0);
    EXPECT_TRUE(SBox(0.0005, 0, 0, 0, 1, 1, 1, 1).isZero());
    expectRect(SRect(0, 0, 100, 50).deflate(box), 10, 5, 80, 40);
}

TEST(Geometry, HandlePointsBoundsAndOutline) {
    SHandlePoints h = SHandlePoints::fromTopLeft(10, 20, 30, 40, 9);
    EXPECT_DOUBLE_EQ(h.getPoint(2).x, 40);
    EXPECT_DOUBLE_EQ(h.getPoint(8).y, 60);
    expectRect(h.getBounds(), 10, 20, 30, 40);
    const SPolygon polygon = h.toPolygon();
    EXPECT_EQ(polygon.getCount(), 5);
    EXPECT_EQ(polygon.pixelPoints[4], wxPoint(10, 20));
    SHandlePoints four = SHandlePoints::fromCentre(0, 0, 2, 2, 4);
    four.offset(5, 5);
    EXPECT_DOUBLE_EQ(four.getPoint(3).x, 4);
    EXPECT_DOUBLE_EQ(four.getPoint(4).x, 0); // beyond the count: not moved
}

TEST(Geometry, RotatedHitTestTurnsThePointBack) {
    const SRect wide(0, 40, 100, 20); // centre (50, 50)
    EXPECT_FALSE(wide.contains(50, 5));
    EXPECT_TRUE(wide.containsRotated(SPoint(50, 5), 90));
    EXPECT_FALSE(wide.containsRotated(SPoint(5, 50), 90));
}

TEST(Matrix, StackAppliesTheLastPushFirst) {
    SMatrixStack stack;
    stack.push(SMatrix::translation(10, 0));
    stack.push(SMatrix::scaling(2, 2));
    const SPoint p = SMatrix::transformPoint(stack.current, SPoint(1, 1));
    EXPECT_DOUBLE_EQ(p.x, 12);
    EXPECT_DOUBLE_EQ(p.y, 2);
    EXPECT_EQ(stack.saved.size(), 2u);
    stack.reset();
    EXPECT_TRUE(stack.saved.empty());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(stack.current[i], SMatrix::identity()[i]);
}

TEST(Matrix, RectanglesAreNotNormalised) {
    const SRect r = SMatrix::transformRect(SMatrix::scaling(-1, 1), SRect(10, 0, 20, 5));
    EXPECT_DOUBLE_EQ(r.x, -10);
    EXPECT_DOUBLE_EQ(r.width, -20);
    const SPoint turned = SMatrix::transformPoint(SMatrix::rotation(M_PI / 2), SPoint(1, 0));
    EXPECT_NEAR(turned.x, 6.1e-17, 1e-17);
    EXPECT_DOUBLE_EQ(turned.y, 1);
    SHandlePoints four(4);
    for (int i = 0; i < 9; ++i)
        four.setPoint(i, SPoint(1, 1));
    const SHandlePoints moved = SMatrix::transformHandlePoints(SMatrix::translation(1, 0), four);
    EXPECT_EQ(moved.getCount(), 9);
    EXPECT_DOUBLE_EQ(moved.getPoint(3).x, 2);
    EXPECT_DOUBLE_EQ(moved.getPoint(4).x, 0);
}

TEST(Matrix, RowByRowConstructionAndProduct) {
    const SMatrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m[4], 2); // row 0, column 1
    EXPECT_EQ(m[1], 5); // row 1, column 0
    const SMatrix product = SMatrix::multiply(SMatrix::identity(), m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(product[i], m[i]);
}

TEST(Matrix, DeterminantAndInverseInSinglePrecision) {
    const double small = SMatrix::determinant(SMatrix::scaling(0.01, 0.01));
    EXPECT_NEAR(small, 0.000099999998, 1e-12);
    EXPECT_LT(small, 1e-4);
    EXPECT_TRUE(SMatrix::inverted(SMatrix::scaling(0.01, 0.01)).isZero());
    const SMatrix big = SMatrix::inverted(SMatrix::scaling(0.02, 0.02));
    EXPECT_FLOAT_EQ(float(big[0]), 50.0f);

    const SMatrix back = SMatrix::inverted(SMatrix::translation(3, 4));
    EXPECT_DOUBLE_EQ(back[12], -3);
    EXPECT_DOUBLE_EQ(back[13], -4);
    EXPECT_DOUBLE_EQ(SMatrix::inverted(SMatrix::translation(100000.1, 0))[12], -100000.1015625);
}

TEST(Matrix, VectorsAreNotTranslated) {
    const SPoint v = SMatrix::transformVector(SMatrix::translation(5, 5), SPoint(1, 2));
    EXPECT_DOUBLE_EQ(v.x, 1);
    EXPECT_DOUBLE_EQ(v.y, 2);
    const SPoint p = perpendicular(1, 0);
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_DOUBLE_EQ(p.y, 1);
    EXPECT_DOUBLE_EQ(vectorLength(SPoint(3, 4)), 5);
}
