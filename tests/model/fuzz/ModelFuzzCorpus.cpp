// Writes the seed files of the model fuzz targets: small MD2 and MDL files of each layout the decoders know.
//   ModelFuzzCorpus md2|mdl <folder>
#include "ModelFileWriter.h"

#include <iostream>
#include <string>

using namespace Orna::Tests;

namespace {

// Each triangle starts at the same corner at the origin, and its other two corners move by 10 in
// x: triangle 2 has them at x = 20. The byte holds that for up to 26 triangles; the callers ask
// for three at most.
CMD2File TriangleFan(int triangles)
{
    CMD2File file;
    for (int t = 0; t < triangles; ++t)
    {
        const std::uint8_t x = static_cast<std::uint8_t>(10 * t);
        file.AddTriangle({{{0, 0, 0, 0}, {0, 0}}, {{x, 40, 3, 7}, {16, 8}}, {{x, 80, 9, 161}, {63, 31}}});
    }
    return file;
}

// The first argument of AddTriangle alternates 0, 1, 0 and so on, so a file of one triangle has
// only the value 0 and a file of two has both.
CMDLFile SkinnedTriangles(int triangles)
{
    CMDLFile file;
    for (int t = 0; t < triangles; ++t)
    {
        const std::uint8_t x = static_cast<std::uint8_t>(10 * t);
        file.AddTriangle(t % 2, {{{0, 0, 0, 0}, {1, 0, 0}}, {{x, 40, 3, 7}, {0, 4, 2}}, {{x, 80, 9, 161}, {1, 7, 3}}});
    }
    // One single skin is the default, which the callers clear or replace after they take the file.
    file.Skins.push_back({MDL_SINGLE, {file.Picture(255)}});
    return file;
}

void Save(const std::string& folder, const std::string& name, const std::vector<unsigned char>& bytes)
{
    SaveBytes(folder + "/" + name, bytes);
}

void WriteMD2Seeds(const std::string& folder)
{
    Save(folder, "one.md2", TriangleFan(1).Bytes());
    CMD2File scaled = TriangleFan(3);
    scaled.SkinWidth = 256;
    scaled.SkinHeight = 128;
    scaled.Scale[0] = 0.5f;
    scaled.Translate[1] = -10;
    Save(folder, "scaled.md2", scaled.Bytes());
    // The first frame and the six added ones make seven. The name run1 comes back after stand,
    // while CheckAnimations requires distinct animation names, so this seed leads the decoder to a
    // repeated name.
    CMD2File animated = TriangleFan(2);
    animated.FrameName = "pain101";
    const char* const names[] = {"pain102", "pain201", "run1", "run2", "stand", "run1"};
    for (int i = 0; i < 6; ++i)
        animated.AddFrame(names[i], 3 * (i + 1));
    Save(folder, "animated.md2", animated.Bytes());
}

void WriteMDLSeeds(const std::string& folder)
{
    Save(folder, "one.mdl", SkinnedTriangles(1).Bytes());
    CMDLFile noSkin = SkinnedTriangles(2);
    noSkin.Skins.clear();
    Save(folder, "noskin.mdl", noSkin.Bytes());
    CMDLFile groups = SkinnedTriangles(2);
    groups.Skins = {{MDL_GROUP, {groups.Picture(1), groups.Picture(2)}}, {MDL_SINGLE, {groups.Picture(3)}}};
    // The argument is built from copies of the first pose before the list grows, so a reallocation
    // cannot invalidate it.
    groups.Frames.push_back({MDL_GROUP, {groups.Frames[0].Frames[0], groups.Frames[0].Frames[0]}});
    Save(folder, "groups.mdl", groups.Bytes());
    CMDLFile named = SkinnedTriangles(2);
    // A copy, because the next statement replaces the frames it is taken from.
    const std::vector<TFileVertex> pose = named.Frames[0].Frames[0];
    // Six poses in four entries: the flame group splits the walk frames, and its intervals, one
    // for each pose, increase as CheckAnimations demands.
    named.Frames = {{MDL_SINGLE, {pose}, {"walk1"}},
                    {MDL_SINGLE, {pose}, {"walk2"}},
                    {MDL_GROUP, {pose, pose, pose}, {"flame1", "flame2", "flame3"}, {0.1f, 0.25f, 0.5f}},
                    {MDL_SINGLE, {pose}, {"walk3"}}};
    Save(folder, "named.mdl", named.Bytes());
}

} // namespace

int main(int argc, char** argv)
{
    // Without exactly two arguments the format stays empty and matches neither name, so argv[2] is
    // read only when it exists.
    const std::string format = argc == 3 ? argv[1] : "";
    if (format == "md2")
        WriteMD2Seeds(argv[2]);
    else if (format == "mdl")
        WriteMDLSeeds(argv[2]);
    else
    {
        std::cerr << "usage: " << argv[0] << " md2|mdl <folder>\n";
        return 2;
    }
    return 0;
}
