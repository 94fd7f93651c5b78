#include "TekkBlade.h"

#include "Painter.h"
#include "Shapes.h"

namespace Orna::SampleMedia::TekkBlade {

namespace {

using Vector = CVector3<float>;
using Vector2 = CVector2<float>;

constexpr int SKIN_SIZE = 256;
constexpr int ROUND = 12;      // segments of the cylinders, slices of the spheres
constexpr int SMALL_ROUND = 8; // for the small ones

// Where the right hand holds the blade, and the blade's direction (mostly up, a little forward).
const Vector HAND(6.2f, -10.6f, 2.6f);
const Vector BLADE_DIRECTION = Vector(0.12f, 0, 1).Normalized();

void AddSphere(CMesh& mesh, const Vector& centre, float radius, int slices, const TRegion& region)
{
    AddEllipsoid(mesh, CPlacement(centre), Vector(radius, radius, radius), slices, slices * 2 / 3, region);
}

// A limb segment from one joint to the next.
void AddLimb(CMesh& mesh, const Vector& from, const Vector& to, float radiusFrom, float radiusTo, const TRegion& region)
{
    AddCylinder(mesh, CPlacement(from, to - from), radiusFrom, radiusTo, (to - from).Length(), ROUND, region, DARK);
}

void AddLegs(CMesh& mesh)
{
    for (float side : {1.0f, -1.0f})
    {
        const float y = 4.5f * side;
        AddBox(mesh, CPlacement(Vector(1.5f, y, -23.5f)), Vector(3.5f, 2.0f, 1.5f), TBoxSkin::All(DARK));
        AddTaperedBox(mesh, CPlacement(Vector(0, y, -22)), Vector2(1.6f, 1.6f), Vector2(2.2f, 2.1f), 9.5f,
                      TBoxSkin::All(LIMB));
        TBoxSkin shin = TBoxSkin::All(DARK);
        shin.PosX = ACCENT;
        AddBox(mesh, CPlacement(Vector(2.3f, y, -16.5f)), Vector(0.5f, 1.5f, 3.5f), shin);
        AddSphere(mesh, Vector(0.4f, y, -12), 2.2f, ROUND, JOINT);
        AddTaperedBox(mesh, CPlacement(Vector(0, y, -11.5f)), Vector2(2.0f, 2.0f), Vector2(2.6f, 2.5f), 8,
                      TBoxSkin::All(LIMB));
        AddSphere(mesh, Vector(0, y, -3), 2.4f, ROUND, JOINT);
    }
}

void AddBody(CMesh& mesh)
{
    AddBox(mesh, CPlacement(Vector(0, 0, -2)), Vector(3, 6.5f, 2), TBoxSkin::All(DARK));
    AddCylinder(mesh, CPlacement(Vector(0, 0, -0.5f)), 3.4f, 3.2f, 2, ROUND, JOINT, DARK);
    TBoxSkin torso = TBoxSkin::All(LIMB);
    torso.PosX = TORSO;
    torso.PosZ = DARK;
    torso.NegZ = DARK;
    AddTaperedBox(mesh, CPlacement(Vector(0, 0, 1)), Vector2(3.5f, 5.5f), Vector2(4.5f, 8.5f), 12.5f, torso);
    TBoxSkin plate = TBoxSkin::All(DARK);
    plate.PosX = ACCENT;
    AddBox(mesh, CPlacement(Vector(4.6f, 0, 11.2f)), Vector(0.6f, 4.5f, 1.2f), plate);
    AddBox(mesh, CPlacement(Vector(-5.2f, 0, 8)), Vector(1.5f, 4, 4), TBoxSkin::All(DARK));
    for (float side : {1.0f, -1.0f})
        AddCylinder(mesh, CPlacement(Vector(-5.2f, 2.5f * side, 12)), 0.8f, 0.6f, 2.5f, SMALL_ROUND, JOINT, GUARD);
}

void AddHead(CMesh& mesh)
{
    AddCylinder(mesh, CPlacement(Vector(0, 0, 13.5f)), 1.6f, 1.5f, 2, ROUND, JOINT, DARK);
    TBoxSkin head = TBoxSkin::All(HEAD);
    head.NegZ = DARK;
    AddTaperedBox(mesh, CPlacement(Vector(0, 0, 15)), Vector2(3.2f, 2.8f), Vector2(3.6f, 3.0f), 6.5f, head);
    TBoxSkin visor = TBoxSkin::All(DARK);
    visor.PosX = VISOR;
    AddBox(mesh, CPlacement(Vector(3.75f, 0, 18.8f)), Vector(0.4f, 2.6f, 0.9f), visor);
    for (float side : {1.0f, -1.0f})
        AddCylinder(mesh, CPlacement(Vector(0, 2.8f * side, 18.5f), Vector(0, side, 0)), 1.2f, 1.0f, 1.0f, ROUND, DARK,
                    ACCENT);
    AddCylinder(mesh, CPlacement(Vector(-1, 2, 21.5f)), 0.35f, 0.2f, 3, SMALL_ROUND, DARK, DARK);
    AddSphere(mesh, Vector(-1, 2, 24.5f), 0.5f, SMALL_ROUND, ACCENT);
}

void AddArms(CMesh& mesh)
{
    for (float side : {1.0f, -1.0f})
    {
        const Vector shoulder(0, 10 * side, 12), elbow(0.5f, 10.8f * side, 4.5f);
        AddSphere(mesh, shoulder, 3, ROUND, ACCENT);
        AddLimb(mesh, Vector(0, 10.3f * side, 11), elbow, 1.7f, 1.5f, LIMB);
        AddSphere(mesh, elbow, 1.8f, ROUND, JOINT);
    }
    // The left arm hangs, the right one holds the blade forward.
    AddLimb(mesh, Vector(0.5f, 10.8f, 4.5f), Vector(1.5f, 11.2f, -2.5f), 1.5f, 1.3f, LIMB);
    AddBox(mesh, CPlacement(Vector(1.7f, 11.3f, -3.8f)), Vector(1.3f, 1.1f, 1.4f), TBoxSkin::All(DARK));
    AddLimb(mesh, Vector(0.5f, -10.8f, 4.5f), HAND - Vector(1.2f, 0, -0.2f), 1.5f, 1.3f, LIMB);
    AddBox(mesh, CPlacement(HAND), Vector(1.3f, 1.2f, 1.3f), TBoxSkin::All(DARK));
}

void AddBlade(CMesh& mesh)
{
    const Vector& d = BLADE_DIRECTION;
    AddCylinder(mesh, CPlacement(HAND - d * 2.2f, d), 0.55f, 0.55f, 3.8f, ROUND, GRIP, GUARD);
    AddSphere(mesh, HAND - d * 2.5f, 0.8f, SMALL_ROUND, GUARD);
    AddBox(mesh, CPlacement(HAND + d * 1.9f, d), Vector(0.7f, 2.8f, 0.4f), TBoxSkin::All(GUARD));
    // The blade's flat sides face the front and the back. Its local z points backwards, which puts local -y,
    // the cutting edge, on the outer (-y) side, the edge sweeping up to the point at the spine.
    const Vector backwards(-d.z, 0, d.x);
    const std::vector<Vector2> outline{{0, -1.3f}, {14, -1.1f}, {17, 0.9f}, {0, 1.3f}};
    AddExtrusion(mesh, CPlacement(HAND + d * 2.3f, backwards, d), outline, 0.5f, BLADE, BLADE);
}

// Four steel plates with grooves between them and rivets in their corners.
TRGB TorsoPlates(float x, float y)
{
    const float split = 40;
    TRGB colour = BrushedMetal(Rgb(78, 92, 112), x, y, 11);
    colour = colour * (1 - 0.55f * std::max(Groove(x - TORSO.Width / 2, 3), Groove(y - split, 3)));
    const float plateX = std::fmod(x, TORSO.Width / 2.0f), plateY = y < split ? y : y - split;
    const float plateHeight = y < split ? split : TORSO.Height - split;
    for (float cx : {6.0f, TORSO.Width / 2 - 6.0f})
        for (float cy : {6.0f, plateHeight - 6})
            colour = Rivet(colour, plateX, plateY, cx, cy, 2.2f);
    return colour;
}

// The plates, three vent slits across the upper ones and a glowing power core in the lower middle.
TRGB Torso(float x, float y)
{
    TRGB colour = TorsoPlates(x, y);
    const float fromMiddle = std::fabs(x - TORSO.Width / 2);
    if (fromMiddle > 10 && fromMiddle < 50)
        for (float slit : {14.0f, 20.0f, 26.0f})
            colour = colour * (1 - 0.6f * Groove(y - slit, 2.5f));
    const float core = std::hypot(x - TORSO.Width / 2, y - 68);
    colour = Mix(colour, Rgb(30, 30, 36), 1 - SmoothStep(15, 16, core));
    return Mix(colour, Mix(Rgb(255, 140, 20), Rgb(255, 250, 210), 1 - SmoothStep(0, 8, core)),
               1 - SmoothStep(10, 12, core));
}

// Lighter steel in bands, rivets along the seams, a hazard stripe at the bottom.
TRGB Limb(float x, float y)
{
    TRGB colour = BrushedMetal(Rgb(104, 112, 126), x, y, 12);
    const float band = std::fmod(y, 16.0f);
    colour = colour * (1 - 0.5f * Groove(band - 0.5f, 2.5f));
    colour = Rivet(colour, std::fmod(x, 16.0f), band, 8, 4, 1.6f);
    if (y > 54)
        colour = std::fmod(x + y, 12.0f) < 6 ? Rgb(230, 190, 30) : Rgb(25, 25, 25);
    return colour;
}

TRGB Head(float x, float y)
{
    TRGB colour = BrushedMetal(Rgb(66, 70, 82), x, y, 13);
    if (y > 20 && std::fmod(x, 6.0f) < 2.5f)
        colour = colour * 0.45f;
    for (float cx : {4.0f, 60.0f})
        colour = Rivet(colour, x, y, cx, 4, 1.5f);
    return colour;
}

// A red glow, brightest on its middle line, with scanlines.
TRGB Visor(float x, float y)
{
    const float glow = std::exp(-std::pow((y - 16) / 6, 2.0f));
    const float sweep = 0.85f + 0.15f * std::sin(x * 0.3f);
    TRGB colour = Mix(Rgb(90, 0, 0), Rgb(255, 230, 200), glow * sweep);
    return static_cast<int>(y) % 3 == 0 ? colour * 0.8f : colour;
}

TRGB Dark(float x, float y)
{
    const TRGB colour = BrushedMetal(Rgb(50, 54, 62), x, y, 14);
    return colour * (1 - 0.4f * Groove(std::fmod(y, 8.0f) - 4, 1.5f));
}

// Rubbery rings, which the spheres' latitude turns into bellows.
TRGB Joint(float x, float y)
{
    const float ring = 0.6f + 0.4f * std::sin(y * 1.6f);
    return Rgb(44, 44, 50) * (0.7f + 0.5f * ring) +
           Rgb(10, 10, 10) * Hash(static_cast<int>(x), static_cast<int>(y), 15);
}

// Orange paint with scratches of bare metal.
TRGB Accent(float x, float y)
{
    const float wear = FractalNoise(x / 6, y / 6, 4, 16);
    TRGB colour = Mix(Rgb(215, 120, 25), Rgb(150, 150, 155), SmoothStep(0.68f, 0.72f, wear));
    return colour * (1 - 0.5f * Groove(std::fmod(x, 32.0f) - 1, 2));
}

// Bright steel: the spine (top) darker, a groove along it, the edge (bottom) almost white with a cyan glow.
TRGB Blade(float x, float y)
{
    const float across = y / BLADE.Height;
    TRGB colour = Mix(Rgb(150, 160, 175), Rgb(235, 240, 250), SmoothStep(0.1f, 0.7f, across));
    colour = BrushedMetal(colour, x, y, 17) * 1.05f;
    colour = colour * (1 - 0.35f * Groove(across - 0.35f, 0.06f));
    colour = Mix(colour, Rgb(110, 240, 255), 0.6f * SmoothStep(0.8f, 0.97f, across));
    return Mix(colour, Rgb(255, 255, 255), SmoothStep(0.93f, 1.0f, across));
}

// Dark wrapping around the grip.
TRGB Grip(float x, float y)
{
    const float wrap = std::fmod(x + 2 * y, 10.0f);
    return Rgb(60, 34, 26) * (wrap < 7 ? 1.0f : 0.45f);
}

TRGB Guard(float x, float y)
{
    return BrushedMetal(Mix(Rgb(230, 190, 90), Rgb(150, 110, 40), y / GUARD.Height), x, y, 18);
}

} // namespace

CMesh BuildMesh()
{
    CMesh mesh;
    AddLegs(mesh);
    AddBody(mesh);
    AddHead(mesh);
    AddArms(mesh);
    AddBlade(mesh);
    return mesh;
}

CImage PaintSkin()
{
    return PaintAtlas(SKIN_SIZE, {{TORSO, Torso},
                                  {LIMB, Limb},
                                  {HEAD, Head},
                                  {VISOR, Visor},
                                  {DARK, Dark},
                                  {JOINT, Joint},
                                  {ACCENT, Accent},
                                  {BLADE, Blade},
                                  {GRIP, Grip},
                                  {GUARD, Guard}});
}

} // namespace Orna::SampleMedia::TekkBlade
