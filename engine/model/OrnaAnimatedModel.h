// CAnimatedModel: a model that keeps every key frame of its file and plays its animations by name.
//
// It is a CModel in every way that draws: the same declaration, texture, buffers and one indexed draw in Render.
// Built, it shows key frame 0, exactly as a CModel made from that frame; Play chooses an animation, Advance moves
// it on by elapsed time, and each change of pose writes the new vertices into the model's vertex buffer, so
// Render stays what it is. A pose between two key frames interpolates positions linearly and normals linearly,
// renormalised. The MD2 and MDL loaders make these models (as CModel pointers, with a count of 1 to adopt).
//
// The loaders name the animations as files name their frames, by a stem and a number ("stand01" ... "stand40"):
// consecutive frames of one stem are one animation named by the stem, a frame missing in the numbering does not
// split it; where the numbering starts again (a number not greater than the one before, or three-digit numbers
// whose leading digits change, "pain104" then "pain201") a new animation starts, named by the stem and its
// leading digits when that is what split them ("pain1", "pain2", "pain3"). A frame without a number, or whose
// stem appears once, is a one-frame animation. A name already taken by an earlier animation, as when a stem
// comes back later in the file, gets "_2", "_3", ... appended; a name that would be empty is "#" and the
// animation's first frame. Each MDL frame group is one animation, named by the stem of its first frame and timed
// by its intervals; single frames play at 10 a second.
//
// The key frames are kept as the files store them, 4 bytes a vertex and a frame (coordinates compressed to a
// byte per axis, an index into the formats' table of 162 normals) with a scale and a translation per frame; the
// MD2 loader hands over the file it read, whose frames stay where the file has them. Besides them the model keeps
// one decoded pose (its vertices as they are in the buffer) and, for each of its vertices, which key-frame vertex
// it shows.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaModel.h>
#include <Orna/OrnaVector3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Orna {

class CImage;

class ORNA_EXPORT CAnimatedModel : public CModel
{
public:
    // A key-frame vertex: position (X × Scale + Translate on each axis) and normal index, below 162 (an index
    // beyond the table takes its last entry). Built uninitialised, since arrays of them are sized before they
    // are filled.
    struct TPackedVertex
    {
        TPackedVertex() {}
        TPackedVertex(unsigned char x, unsigned char y, unsigned char z, unsigned char normal)
            : X(x), Y(y), Z(z), Normal(normal)
        {
        }

        unsigned char X, Y, Z;
        unsigned char Normal;
    };

    struct TKeyFrame
    {
        CVector3<float> Scale;
        CVector3<float> Translate;
        // Where the frame's vertices start in TKeyFrames::Vertices.
        unsigned long FirstVertex;
    };

    // Frames [FirstFrame, FirstFrame + FrameCount) played in order. Each lasts 1 / FramesPerSecond seconds,
    // unless the animation has Intervals (an MDL frame group): then frame i ends Intervals[i] seconds after the
    // animation's start, and FramesPerSecond is FrameCount / the last interval.
    struct TAnimation
    {
        std::string Name;
        unsigned long FirstFrame;
        unsigned long FrameCount;
        float FramesPerSecond;
        std::vector<float> Intervals;
    };

    struct TKeyFrames
    {
        unsigned long VertexCount; // of each key frame
        std::vector<TKeyFrame> Frames;
        // VertexCount of them for each frame, from the frame's FirstVertex on. Records that no frame covers are
        // never read: they are the rest of a file kept whole, as the MD2 loader keeps it.
        std::vector<TPackedVertex> Vertices;
        // For each vertex of the model, the key-frame vertex whose place and normal it takes.
        std::vector<std::uint32_t> CornerVertices;
        // At least one, each within the frames, with distinct names.
        std::vector<TAnimation> Animations;
    };

    // As the image form of CModel (`Texture` null for none), taking over the vertices: the model's vertices in
    // key frame 0, whose colours and texture coordinates every pose keeps. Key frames that do not fit the vertices
    // or the animations are an assertion failure.
    CAnimatedModel(std::vector<TVertex> Vertices, const unsigned short* pIndices, unsigned long NbIndices,
                   CImage* Texture, TKeyFrames KeyFrames);
    ~CAnimatedModel() override;

    // Every animation, in the order of their first frames in the file.
    const std::vector<TAnimation>& GetAnimations() const;
    unsigned long GetFrameCount() const;

    // Starts the animation of that name from its first frame, looping, or played once and then holding its last
    // frame. An unknown name raises CUnsupported naming it and every animation the model has, and changes nothing.
    void Play(const std::string& Name, bool Loop);
    // Back to key frame 0 with no animation: the model as it was built.
    void Stop();
    // Moves the animation on by that much time (nothing happens without one).
    void Advance(double ElapsedMilliseconds);

    // The animation being played, or null.
    const TAnimation* GetAnimation() const;
    bool IsLooping() const;
    // Whether an animation played once has reached its last frame.
    bool HasEnded() const;

private:
    // Two key frames (absolute indices) and how far the pose is from the first to the second, in [0, 1); a pose
    // of one frame has Blend 0 and that frame twice.
    struct TPose
    {
        unsigned long First;
        unsigned long Second;
        float Blend;
        bool operator==(const TPose& other) const;
    };

    TPose PoseAt(double seconds) const;
    // Writes the pose into the buffer, unless it is the one shown.
    void Show(const TPose& pose);
    void ShowFrame(unsigned long frame);
    void ShowBlend(const TPose& pose);

    TKeyFrames m_KeyFrames;
    std::vector<TVertex> m_Pose;
    TPose m_Shown;
    const TAnimation* m_pAnimation;
    bool m_Loop;
    double m_Seconds;
};

} // namespace Orna
