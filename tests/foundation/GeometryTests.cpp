/*
 * Fixes the conventions of the rectangle, matrix and color types: inclusive edges, row vectors
 * multiplied from the left, and channel order. Expected values are mostly worked out by hand, so a
 * swapped sign, a transposed matrix or a reordered channel fails directly. The matrix cases start
 * with single elements and go on to products and projections that depend on them.
 */
#include <Orna/OrnaColor.h>
#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaRectangle.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace Orna;

TEST(Rectangle, StoresCoordinatesNotSizes)
{
    // The last two arguments are a size, from which the far corner is derived: 10 + 30 = 40 and 20
    // + 40 = 60. Streaming prints the two corners, not the size.
    CRectangle r(10, 20, 30, 40);
    EXPECT_EQ(10, r.Left());
    EXPECT_EQ(20, r.Top());
    EXPECT_EQ(40, r.Right());
    EXPECT_EQ(60, r.Bottom());
    EXPECT_EQ(30, r.Width());
    EXPECT_EQ(40, r.Height());
    EXPECT_EQ(CVector2<int>(30, 40), r.Size());
    std::ostringstream text;
    text << r;
    EXPECT_EQ("10 20 40 60", text.str());

    EXPECT_EQ(CRectangle(10, 20, 30, 40), CRectangle(CVector2<int>(10, 20), CVector2<int>(30, 40)));
    CRectangle set;
    set.Set(1, 2, 3, 4);
    EXPECT_EQ(CRectangle(1, 2, 3, 4), set);
    EXPECT_NE(CRectangle(0, 0, 5, 5), CRectangle(1, 0, 5, 5)) << "same size elsewhere";
}

TEST(Rectangle, IntersectsPoints)
{
    // Edges belong to the rectangle, so even the empty default one contains its own corner.
    EXPECT_EQ(INT_IN, CRectangle().Intersects(CVector2<int>(0, 0)));
    const CRectangle r(0, 0, 10, 10);
    EXPECT_EQ(INT_IN, r.Intersects(CVector2<int>(10, 10)));
    EXPECT_EQ(INT_IN, r.Intersects(CVector2<int>(0, 5)));
    EXPECT_EQ(INT_OUT, r.Intersects(CVector2<int>(11, 5)));
    EXPECT_EQ(INT_OUT, r.Intersects(CVector2<int>(5, -1)));
}

TEST(Rectangle, IntersectsRectangles)
{
    const CRectangle r(0, 0, 10, 10);
    // INT_IN is given for containment in either direction: the rectangle from -5 to 25 encloses r
    // and still yields it. Sharing just an edge or a corner, as at x = 10, is INT_INTERSECTS;
    // starting at 11 is INT_OUT.
    const struct
    {
        CRectangle Other;
        TIntersection Expected;
    } cases[] = {
        {CRectangle(5, 5, 10, 10), INT_INTERSECTS}, {CRectangle(2, 2, 3, 3), INT_IN},
        {CRectangle(-5, -5, 30, 30), INT_IN},       {CRectangle(10, 0, 5, 5), INT_INTERSECTS},
        {CRectangle(11, 0, 5, 5), INT_OUT},         {CRectangle(10, 10, 3, 3), INT_INTERSECTS},
        {CRectangle(0, 0, 10, 10), INT_IN},         {CRectangle(0, 20, 10, 10), INT_OUT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Expected, r.Intersects(c.Other)) << c.Other;
}

namespace {

void ExpectMatrixNear(const CMatrix4& expected, const CMatrix4& actual)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(expected[k], actual[k], 1e-5f) << "element " << k;
}

} // namespace

TEST(Matrix4, BuildingBlocksPlaceTheirElements)
{
    const CMatrix4 identity = CMatrix4::MakeIdentity();
    // In a flat 4 by 4 array the diagonal lies at 0, 5, 10 and 15, the multiples of 5.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(k % 5 == 0 ? 1.0f : 0.0f, identity[k]);
    ExpectMatrixNear(identity, CMatrix4());

    // Elements are stored row by row, so 12 to 14 are the start of the last row, where a row
    // vector picks up its translation.
    const CMatrix4 translation = CMatrix4::MakeTranslation(1, 2, 3);
    EXPECT_EQ(1.0f, translation[12]);
    EXPECT_EQ(2.0f, translation[13]);
    EXPECT_EQ(3.0f, translation[14]);
    ExpectMatrixNear(translation, translation * CMatrix4::MakeIdentity());

    // The negative sine sits at (0, 1) for z, (1, 2) for x and (2, 0) for y. Flipping one of them
    // reverses the direction of that rotation.
    const CMatrix4 z = CMatrix4::MakeRotationZ(static_cast<float>(M_PI / 2));
    EXPECT_NEAR(-1.0f, z[1], 1e-6f);
    EXPECT_NEAR(1.0f, z[4], 1e-6f);
    const CMatrix4 x = CMatrix4::MakeRotationX(0.5f);
    EXPECT_FLOAT_EQ(std::cos(0.5f), x[5]);
    EXPECT_FLOAT_EQ(-std::sin(0.5f), x[6]);
    EXPECT_FLOAT_EQ(std::sin(0.5f), x[9]);
    const CMatrix4 y = CMatrix4::MakeRotationY(0.5f);
    EXPECT_FLOAT_EQ(std::sin(0.5f), y[2]);
    EXPECT_FLOAT_EQ(-std::sin(0.5f), y[8]);
    EXPECT_EQ(2.0f, CMatrix4::MakeScaling(2, 3, 4)(0, 0));
    EXPECT_EQ(4.0f, CMatrix4::MakeScaling(2, 3, 4)(2, 2));
}

TEST(Matrix4, ProductAppliesTheLeftTransformFirst)
{
    // A point is a row vector on the left: rotate a quarter turn about z, then move by (5, 0, 0).
    const CMatrix4 m = CMatrix4::MakeRotationZ(static_cast<float>(M_PI / 2)) * CMatrix4::MakeTranslation(5, 0, 0);
    // The fourth component is 1 so that the translation row takes effect. The point turns to (0,
    // -1, 0) and then moves to (5, -1, 0); with the factors swapped it would end at (0, -6, 0).
    const float p[4] = {1, 0, 0, 1};
    float r[4];
    for (int j = 0; j < 4; ++j)
        r[j] = p[0] * m(0, j) + p[1] * m(1, j) + p[2] * m(2, j) + p[3] * m(3, j);
    EXPECT_NEAR(5.0f, r[0], 1e-6f);
    EXPECT_NEAR(-1.0f, r[1], 1e-6f);
}

TEST(Matrix4, PerspectiveAndLookAt)
{
    // The angle is vertical: the cotangent of 45 degrees gives 1 for y, and dividing by the aspect
    // 4/3 gives 0.75 for x. Element (2, 3) copies z into w, so after the division depth runs from
    // 0 at z = 1 to 1 at z = 300.
    const CMatrix4 p = CMatrix4::MakePerspective(static_cast<float>(M_PI / 2), 640.0f / 480.0f, 1, 300);
    EXPECT_NEAR(0.75f, p(0, 0), 1e-6f);
    EXPECT_NEAR(1.0f, p(1, 1), 1e-6f);
    EXPECT_FLOAT_EQ(300.0f / 299.0f, p(2, 2));
    EXPECT_EQ(1.0f, p(2, 3));
    EXPECT_FLOAT_EQ(-300.0f / 299.0f, p(3, 2));
    EXPECT_EQ(0.0f, p(3, 3));

    // The camera at z = -30 looking at the origin sees the origin 30 units ahead.
    const CMatrix4 view = CMatrix4::MakeLookAt(CVector3<float>(0, 0, -30), CVector3<float>(), CVector3<float>(0, 1, 0));
    // Looking along +z with y up leaves the axes unturned, so only the shift remains.
    CMatrix4 expected = CMatrix4::MakeTranslation(0, 0, 30);
    ExpectMatrixNear(expected, view);
}

TEST(Color, ChannelsAndFloats)
{
    // The packed value reads alpha, red, green, blue from the high byte down, whereas ToFloat
    // writes red first and alpha last.
    const CColor c(0x80FF0000);
    EXPECT_EQ(128, c.GetAlpha());
    EXPECT_EQ(255, c.GetRed());
    float rgba[4];
    c.ToFloat(rgba);
    EXPECT_EQ(1.0f, rgba[0]);
    EXPECT_EQ(0.0f, rgba[1]);
    EXPECT_EQ(0.0f, rgba[2]);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, rgba[3]);

    EXPECT_EQ(0xFF000000u, CColor().ToARGB());
    // Separate channels are given as red, green, blue, alpha; 200 is 0xC8.
    EXPECT_EQ(CColor(0xC8102030), CColor(0x10, 0x20, 0x30, 200));
    // The byte form starts with blue and ends with alpha, and FromBytes must read that same order.
    unsigned char bytes[4];
    CColor(0x80FF2010).ToBytes(bytes);
    EXPECT_EQ(0x10, bytes[0]);
    EXPECT_EQ(0x20, bytes[1]);
    EXPECT_EQ(0xFF, bytes[2]);
    EXPECT_EQ(0x80, bytes[3]);
    EXPECT_EQ(CColor(0x80FF2010), CColor::FromBytes(bytes));
    CColor faded(0xFFFFFFFF);
    faded.SetAlpha(0x14);
    EXPECT_EQ(0x14FFFFFFu, faded.ToARGB());
}

TEST(Matrix4, PixelProjectionMapsTheCornersOfTheSurface)
{
    // Pixel y grows downwards and projected y upwards, so the top left corner maps to (-1, 1). For
    // x, 640 pixels cover a width of 2 starting from the offset -1 in the last row.
    const CMatrix4 m = CMatrix4::MakePixelProjection(640, 480);
    const struct
    {
        float X, Y, ExpectedX, ExpectedY;
    } cases[] = {{0, 0, -1, 1}, {640, 480, 1, -1}, {320, 240, 0, 0}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(c.ExpectedX, c.X * m(0, 0) + c.Y * m(1, 0) + m(3, 0)) << c.X << ", " << c.Y;
        EXPECT_FLOAT_EQ(c.ExpectedY, c.X * m(0, 1) + c.Y * m(1, 1) + m(3, 1)) << c.X << ", " << c.Y;
    }
    EXPECT_EQ(1.0f, m(2, 2));
    EXPECT_EQ(1.0f, m(3, 3));
}
