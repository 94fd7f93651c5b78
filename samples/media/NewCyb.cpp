#include "NewCyb.h"

#include "Painter.h"
#include "Shapes.h"

namespace Orna::SampleMedia::NewCyb {

namespace {

using Vector = CVector3<float>;
using Vector2 = CVector2<float>;

constexpr int SKIN_SIZE = 256;
constexpr float PI = 3.14159265358979f;

// The head's ellipsoid; the face paint is placed by longitude and latitude on it.
const Vector HEAD_CENTRE(0, 0, 3);
const Vector HEAD_RADII(13, 11, 16);
// The eyes, the human one on the -y side and the lens on the +y side.
const Vector EYE_CENTRE(10.6f, -4.5f, 6.5f);
const Vector LENS_CENTRE(10.6f, 4.5f, 6.5f);

// Where a point of the head's surface lands in FACE, as (u, v) of the region.
Vector2 FaceMapOf(const Vector& point)
{
    const Vector local = point - HEAD_CENTRE;
    const float longitude = std::atan2(local.y / HEAD_RADII.y, local.x / HEAD_RADII.x);
    const float latitude = std::acos(std::clamp(local.z / HEAD_RADII.z, -1.0f, 1.0f));
    return Vector2(0.5f - longitude / (2 * PI), latitude / PI);
}

void AddNeck(CMesh& mesh)
{
    AddCylinder(mesh, CPlacement(Vector(0, 0, -25)), 10, 9, 3.5f, 24, METAL, METAL);
    AddCylinder(mesh, CPlacement(Vector(0, 0, -22)), 5.5f, 5, 12, 16, NECK, NECK);
    const Vector cables[][2] = {{{-3, 7.5f, -21.6f}, {-3.5f, 9.6f, -3}}, {{-6.5f, 4.5f, -21.8f}, {-8, 6, -2}}};
    for (const auto& cable : cables)
        AddCylinder(mesh, CPlacement(cable[0], cable[1] - cable[0]), 0.8f, 0.8f, (cable[1] - cable[0]).Length(), 8,
                    CABLE, METAL);
}

void AddFace(CMesh& mesh)
{
    AddEllipsoid(mesh, CPlacement(HEAD_CENTRE), HEAD_RADII, 24, 16, FACE);
    // The nose: a wedge in profile, as wide as the local z extrusion.
    const std::vector<Vector2> nose{{0, -3}, {2.2f, -2.2f}, {0, 3}};
    AddExtrusion(mesh, CPlacement(Vector(12.3f, 0, 3), Vector(0, -1, 0)), nose, 2.2f, SKIN, SKIN);
    AddEllipsoid(mesh, CPlacement(EYE_CENTRE), Vector(2.2f, 2.2f, 2.2f), 12, 8, EYE);
    AddEllipsoid(mesh, CPlacement(LENS_CENTRE), Vector(2.3f, 2.3f, 2.3f), 12, 8, LENS);
    AddCylinder(mesh, CPlacement(LENS_CENTRE - Vector(0.4f, 0, 0), Vector(1, 0, 0)), 3.2f, 3.0f, 2.3f, 16, METAL,
                METAL);
    AddEllipsoid(mesh, CPlacement(Vector(-1, -10.8f, 2)), Vector(1.5f, 0.8f, 2.8f), 8, 6, SKIN);
}

void AddImplants(CMesh& mesh)
{
    AddBox(mesh, CPlacement(Vector(-1, 10, 8)), Vector(4, 0.8f, 3.5f), TBoxSkin::All(METAL));
    AddCylinder(mesh, CPlacement(Vector(-1, 9.5f, 1), Vector(0, 1, 0)), 3, 2.6f, 2.5f, 16, METAL, LIGHT);
    AddCylinder(mesh, CPlacement(Vector(-2, 11.5f, 4)), 0.35f, 0.25f, 20.1f, 8, METAL, METAL);
    AddEllipsoid(mesh, CPlacement(Vector(-2, 11.5f, 24.1f)), Vector(0.9f, 0.9f, 0.9f), 8, 6, LIGHT);
}

TRGB SkinTone(float x, float y, unsigned int seed)
{
    return Rgb(222, 170, 138) * (0.92f + 0.12f * FractalNoise(x / 5, y / 5, 3, seed));
}

// A soft dark spot of radii (rx, ry) in texels around a centre: 1 in the middle, 0 outside.
float Spot(float x, float y, float centreX, float centreY, float rx, float ry)
{
    const float d = std::hypot((x - centreX) / rx, (y - centreY) / ry);
    return 1 - SmoothStep(0.6f, 1.0f, d);
}

// Where on FACE a point of the head lands, in texels of the region.
Vector2 FaceTexel(const Vector& point)
{
    const Vector2 uv = FaceMapOf(point);
    return FACE.At(uv.x, uv.y) - Vector2(FACE.Left, FACE.Top);
}

// The metal that covers the +y side of the skull, with a wavy seam towards the face.
TRGB MetalPlate(const TRGB& skin, float x, float y)
{
    const float seam = 0.46f * FACE.Width + 3 * std::sin(y * 0.25f);
    const float inside = SmoothStep(seam + 1, seam - 1, x) * SmoothStep(0.58f * FACE.Height, 0.54f * FACE.Height, y) *
                         SmoothStep(0.16f * FACE.Width, 0.2f * FACE.Width, x);
    TRGB metal = BrushedMetal(Rgb(150, 156, 166), x, y, 21);
    metal = metal * (1 - 0.5f * Groove(std::fmod(y, 18.0f) - 9, 2));
    metal = Rivet(metal, std::fmod(x, 14.0f), std::fmod(y, 18.0f), 7, 4, 1.4f);
    const TRGB scar = Rgb(150, 60, 60);
    const float edge = Groove(x - seam, 4) * SmoothStep(0.6f * FACE.Height, 0.5f * FACE.Height, y);
    return Mix(Mix(skin, scar, 0.7f * edge), metal, inside);
}

// Short hair over the human side and the back, reaching lower at the back than over the forehead.
TRGB Hair(const TRGB& skin, float x, float y)
{
    const float u = x / FACE.Width;
    const float back = std::fabs(u - 0.5f) * 2;
    const float hairline = (0.18f + 0.3f * back) * FACE.Height + 2 * std::sin(x * 0.3f);
    const float human = std::max(SmoothStep(0.47f, 0.5f, u), SmoothStep(0.16f, 0.12f, u));
    const TRGB hair = Rgb(60, 42, 30) * (0.8f + 0.4f * Hash(static_cast<int>(x), static_cast<int>(y), 22));
    return Mix(skin, hair, human * SmoothStep(hairline + 2, hairline - 2, y));
}

// A shaded socket and a brow around the human eye, and the mouth.
TRGB Features(const TRGB& skin, float x, float y)
{
    const Vector2 eye = FaceTexel(EYE_CENTRE), mouth = FaceTexel(Vector(12, 0, -4.5f));
    const TRGB colour =
        Mix(skin * (1 - 0.3f * Spot(x, y, eye.x, eye.y, 9, 7)), Rgb(70, 45, 30), Spot(x, y, eye.x, eye.y - 7, 9, 1.6f));
    const float lips = Spot(x, y, mouth.x, mouth.y - 0.006f * (x - mouth.x) * (x - mouth.x), 13, 2.2f);
    return Mix(colour, Rgb(150, 70, 70), lips);
}

TRGB Face(float x, float y)
{
    // Shade under the chin, and a dark socket in the metal around the lens.
    const TRGB skin = SkinTone(x, y, 20) * (1 - 0.35f * SmoothStep(0.8f * FACE.Height, FACE.Height, y));
    const Vector2 lens = FaceTexel(LENS_CENTRE);
    return Mix(MetalPlate(Features(Hair(skin, x, y), x, y), x, y), Rgb(40, 40, 46), Spot(x, y, lens.x, lens.y, 8, 7));
}

// How far, in degrees, the texel at (x, y) of an eye's map lies from the eye's front, the middle of the map.
float AngularDistance(float x, float y, float width, float height)
{
    const float degreesX = (x - width / 2) * 360 / width, degreesY = (y - height / 2) * 180 / height;
    return std::hypot(degreesX, degreesY);
}

TRGB Eye(float x, float y)
{
    const float angle = AngularDistance(x, y, EYE.Width, EYE.Height);
    TRGB colour = Mix(Rgb(245, 240, 232), Rgb(220, 150, 150), SmoothStep(40, 90, angle));
    const float streaks = 0.8f + 0.3f * Hash(static_cast<int>(std::atan2(y - 32, x - 32) * 12), 0, 23);
    colour = Mix(colour, Rgb(50, 120, 150) * streaks, 1 - SmoothStep(26, 29, angle));
    colour = Mix(colour, Rgb(10, 10, 12), 1 - SmoothStep(10, 13, angle));
    return Mix(colour, Rgb(255, 255, 255), Disc(x, y, 29, 29, 1.5f));
}

// A red lens glowing from its centre, behind dark glass rings.
TRGB Lens(float x, float y)
{
    const float angle = AngularDistance(x, y, LENS.Width, LENS.Height);
    TRGB colour = Mix(Rgb(255, 240, 200), Rgb(230, 20, 10), SmoothStep(0, 14, angle));
    colour = Mix(colour, Rgb(60, 0, 0), SmoothStep(14, 40, angle));
    return colour * (1 - 0.4f * Groove(std::fmod(angle, 12.0f) - 6, 2));
}

TRGB Metal(float x, float y)
{
    TRGB colour = BrushedMetal(Rgb(140, 146, 156), x, y, 24);
    colour = colour * (1 - 0.5f * std::max(Groove(std::fmod(x, 32.0f) - 16, 2), Groove(y - 32, 2)));
    return Rivet(colour, std::fmod(x, 32.0f), std::fmod(y, 32.0f), 6, 6, 1.8f);
}

// Black rubber with ribs across it and a yellow line along it.
TRGB Cable(float x, float y)
{
    TRGB colour = Rgb(34, 34, 38) * (0.7f + 0.3f * std::sin(y * 1.2f));
    return x > 12 && x < 18 ? Mix(colour, Rgb(230, 190, 40), 0.8f) : colour;
}

TRGB Neck(float x, float y)
{
    const TRGB colour = SkinTone(x, y, 25) * (0.9f - 0.1f * std::sin(x * 0.4f));
    return y > 24 ? BrushedMetal(Rgb(90, 95, 105), x, y, 26) : colour;
}

TRGB Skin(float x, float y)
{
    return SkinTone(x, y, 27);
}

TRGB Light(float x, float y)
{
    const float distance = std::hypot(x - LIGHT.Width / 2.0f, y - LIGHT.Height / 2.0f);
    return Mix(Rgb(255, 250, 220), Rgb(220, 30, 20), SmoothStep(2, 14, distance));
}

} // namespace

CMesh BuildMesh()
{
    CMesh mesh;
    AddNeck(mesh);
    AddFace(mesh);
    AddImplants(mesh);
    return mesh;
}

CImage PaintSkin()
{
    return PaintAtlas(SKIN_SIZE, {{FACE, Face},
                                  {EYE, Eye},
                                  {LENS, Lens},
                                  {METAL, Metal},
                                  {CABLE, Cable},
                                  {NECK, Neck},
                                  {SKIN, Skin},
                                  {LIGHT, Light}});
}

} // namespace Orna::SampleMedia::NewCyb
