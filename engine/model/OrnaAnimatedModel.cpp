/*
 * Plays key-frame animations by turning elapsed time into a pose and the pose into vertices. Play,
 * Stop and Advance change the current animation and its clock, then hand a pose to Show, which
 * decodes it into m_Pose and passes that array to ReplaceVertices. PoseAt picks the frames and the
 * blend from the time. The constructor checks all indices and timings once, so the later steps
 * index the arrays without testing again.
 */
#include <Orna/OrnaAnimatedModel.h>
#include <Orna/OrnaException.h>
#include <Orna/OrnaRaise.h>

#include "internal/AnimationTable.h"
#include "internal/PackedVertex.h"
#include "internal/ValueRanges.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orna {

namespace {

bool FitsFrames(const CAnimatedModel::TAnimation& animation, unsigned long frameCount)
{
    // The range test subtracts instead of adding, so a huge FrameCount cannot wrap round: with 10
    // frames, FirstFrame 8 allows a FrameCount of 2 but not 3. A rate of NaN fails the comparison
    // with 0, and isfinite refuses infinity.
    return animation.FrameCount > 0 && animation.FirstFrame < frameCount &&
           animation.FrameCount <= frameCount - animation.FirstFrame && animation.FramesPerSecond > 0 &&
           std::isfinite(animation.FramesPerSecond) &&
           (animation.Intervals.empty() ||
            (animation.Intervals.size() == animation.FrameCount && AreIncreasingTimes(animation.Intervals)));
}

// The checks of the constructor, which make every pose safe to compute.
bool Fits(const CAnimatedModel::TKeyFrames& keyFrames, unsigned long vertexCount)
{
    if (keyFrames.Frames.empty() || keyFrames.Animations.empty() || keyFrames.CornerVertices.size() != vertexCount)
        return false;
    for (const CAnimatedModel::TKeyFrame& frame : keyFrames.Frames)
        if (frame.FirstVertex > keyFrames.Vertices.size() ||
            keyFrames.VertexCount > keyFrames.Vertices.size() - frame.FirstVertex)
            return false;
    // A model without vertices has no largest index to look for, so the test is skipped.
    if (!keyFrames.CornerVertices.empty() &&
        LargestOf(keyFrames.CornerVertices.data(), keyFrames.CornerVertices.size()) >= keyFrames.VertexCount)
        return false;
    for (const CAnimatedModel::TAnimation& animation : keyFrames.Animations)
        if (!FitsFrames(animation, static_cast<unsigned long>(keyFrames.Frames.size())))
            return false;
    return true;
}

std::string NamesOf(const std::vector<CAnimatedModel::TAnimation>& animations)
{
    std::string names;
    for (const CAnimatedModel::TAnimation& animation : animations)
        names += (names.empty() ? "" : ", ") + animation.Name;
    return names;
}

// The time at which frame i of the animation starts, in seconds from its first frame.
double FrameStart(const CAnimatedModel::TAnimation& animation, unsigned long i)
{
    // Intervals hold end times, so a frame starts where the one before it ends: with intervals
    // 0.25 and 0.5, frame 0 starts at 0 and frame 1 at 0.25.
    if (animation.Intervals.empty())
        return i / static_cast<double>(animation.FramesPerSecond);
    return i == 0 ? 0.0 : animation.Intervals[i - 1];
}

// The time after which a looping animation starts again.
double LoopLength(const CAnimatedModel::TAnimation& animation)
{
    if (animation.Intervals.empty())
        return animation.FrameCount / static_cast<double>(animation.FramesPerSecond);
    return animation.Intervals.back();
}

// The frame of the animation (relative to its first) shown at `seconds`, which lies in [0, LoopLength).
unsigned long FrameAt(const CAnimatedModel::TAnimation& animation, double seconds)
{
    unsigned long frame;
    // With intervals, the frame is the number of end times not greater than `seconds`: for ends
    // 0.25, 0.5 and 1, the time 0.5 gives frame 2, since a frame's end already belongs to the
    // next.
    if (animation.Intervals.empty())
        frame = static_cast<unsigned long>(seconds * animation.FramesPerSecond);
    else
        frame = static_cast<unsigned long>(
            std::upper_bound(animation.Intervals.begin(), animation.Intervals.end(), seconds) -
            animation.Intervals.begin());
    // Rounding in the product can reach FrameCount, which would be one past the animation's last
    // frame.
    return std::min(frame, animation.FrameCount - 1);
}

CVector3<float> Blended(const CVector3<float>& first, const CVector3<float>& second, float blend)
{
    return first + (second - first) * blend;
}

// The blend of two unit normals, of unit length again; the first where they cancel out.
CVector3<float> BlendedNormal(const CVector3<float>& first, const CVector3<float>& second, float blend)
{
    const CVector3<float> normal = Blended(first, second, blend);
    const float length = normal.Length();
    // Opposite normals blended at 0.5 have length 0, and dividing by it would give no usable
    // direction.
    return length > 1e-6f ? normal * (1 / length) : first;
}

} // namespace

bool CAnimatedModel::TPose::operator==(const TPose& other) const
{
    return First == other.First && Second == other.Second && Blend == other.Blend;
}

// The base class is built first and reads `Vertices` before m_Pose takes them over. m_Shown starts
// as frame 0 because the vertices passed in are that frame, so showing it first needs no write.
CAnimatedModel::CAnimatedModel(std::vector<TVertex> Vertices, const unsigned short* pIndices, unsigned long NbIndices,
                               CImage* Texture, TKeyFrames KeyFrames)
    : CModel(Vertices.data(), static_cast<unsigned long>(Vertices.size()), pIndices, NbIndices, Texture),
      m_KeyFrames(std::move(KeyFrames)), m_Pose(std::move(Vertices)), m_Shown{0, 0, 0}, m_pAnimation(nullptr),
      m_Loop(false), m_Seconds(0)
{
    // `Vertices` has been moved from by now, so the count comes from m_Pose.
    ORNA_ASSERT(Fits(m_KeyFrames, static_cast<unsigned long>(m_Pose.size())));
}

CAnimatedModel::~CAnimatedModel() = default;

const std::vector<CAnimatedModel::TAnimation>& CAnimatedModel::GetAnimations() const
{
    return m_KeyFrames.Animations;
}

unsigned long CAnimatedModel::GetFrameCount() const
{
    return static_cast<unsigned long>(m_KeyFrames.Frames.size());
}

void CAnimatedModel::Play(const std::string& Name, bool Loop)
{
    const auto found = std::find_if(m_KeyFrames.Animations.begin(), m_KeyFrames.Animations.end(),
                                    [&Name](const TAnimation& animation) { return animation.Name == Name; });
    if (found == m_KeyFrames.Animations.end())
        ORNA_THROW(CUnsupported("the animation '" + Name + "', which the model does not have (its animations: " +
                                    NamesOf(m_KeyFrames.Animations) + ")",
                                "CAnimatedModel::Play"));
    // Points into m_KeyFrames.Animations, which must therefore not be changed or reallocated while
    // the model lives.
    m_pAnimation = &*found;
    m_Loop = Loop;
    m_Seconds = 0;
    Show(PoseAt(0));
}

void CAnimatedModel::Stop()
{
    m_pAnimation = nullptr;
    m_Seconds = 0;
    Show(TPose{0, 0, 0});
}

void CAnimatedModel::Advance(double ElapsedMilliseconds)
{
    if (!m_pAnimation)
        return;
    m_Seconds += ElapsedMilliseconds / 1000;
    // Kept within one loop so that the time never grows past what a double resolves.
    if (m_Loop)
        m_Seconds = std::fmod(m_Seconds, LoopLength(*m_pAnimation));
    Show(PoseAt(m_Seconds));
}

const CAnimatedModel::TAnimation* CAnimatedModel::GetAnimation() const
{
    return m_pAnimation;
}

bool CAnimatedModel::IsLooping() const
{
    // Stop leaves m_Loop as it was, so the flag counts only while there is an animation.
    return m_pAnimation && m_Loop;
}

bool CAnimatedModel::HasEnded() const
{
    // The end is the start of the last frame, not the end of its duration: 10 frames at 10 a
    // second have ended at 0.9 seconds. PoseAt holds the last frame from the same moment.
    return m_pAnimation && !m_Loop && m_Seconds >= FrameStart(*m_pAnimation, m_pAnimation->FrameCount - 1);
}

// Needs a current animation, since it follows m_pAnimation without a test. At 10 frames a second,
// 0.25 seconds falls in frame 2, which runs from 0.2 to 0.3, so the pose is halfway between frames
// 2 and 3, both offset by FirstFrame.
CAnimatedModel::TPose CAnimatedModel::PoseAt(double seconds) const
{
    const TAnimation& animation = *m_pAnimation;
    const unsigned long last = animation.FrameCount - 1;
    if (!m_Loop && seconds >= FrameStart(animation, last))
        return TPose{animation.FirstFrame + last, animation.FirstFrame + last, 0};
    const unsigned long frame = FrameAt(animation, seconds);
    // The last frame of a loop blends towards the first, which closes the cycle without a jump.
    const unsigned long next = frame < last ? frame + 1 : 0;
    // Only a one-frame animation gets here, and it has nothing to blend with.
    if (next == frame)
        return TPose{animation.FirstFrame + frame, animation.FirstFrame + frame, 0};
    const double start = FrameStart(animation, frame);
    const double end = frame < last ? FrameStart(animation, next) : LoopLength(animation);
    // The clamp absorbs rounding that puts `seconds` slightly outside the chosen frame.
    const float blend = static_cast<float>(std::clamp((seconds - start) / (end - start), 0.0, 1.0));
    // A pose that falls on a single frame is written in one form, that frame twice with blend 0,
    // so Show can recognise it as already shown and decode one frame instead of two. Conversion to
    // float can round a blend up to 1.
    if (blend == 0 || blend == 1)
    {
        const unsigned long shown = animation.FirstFrame + (blend == 0 ? frame : next);
        return TPose{shown, shown, 0};
    }
    return TPose{animation.FirstFrame + frame, animation.FirstFrame + next, blend};
}

void CAnimatedModel::Show(const TPose& pose)
{
    if (pose == m_Shown)
        return;
    if (pose.Blend == 0)
        ShowFrame(pose.First);
    else
        ShowBlend(pose);
    ReplaceVertices(m_Pose.data());
    // Recorded only after the write, so a write that raises does not leave the new pose marked as
    // shown.
    m_Shown = pose;
}

void CAnimatedModel::ShowFrame(unsigned long frame)
{
    const TKeyFrame& keyFrame = m_KeyFrames.Frames[frame];
    const TPackedVertex* vertices = m_KeyFrames.Vertices.data() + keyFrame.FirstVertex;
    for (std::size_t i = 0; i < m_Pose.size(); ++i)
    {
        // Several model vertices may take the same key-frame vertex, for instance where they
        // differ only in texture coordinates.
        const TPackedVertex& vertex = vertices[m_KeyFrames.CornerVertices[i]];
        m_Pose[i].Position = UnpackPosition(keyFrame, vertex);
        m_Pose[i].Normal = UnpackNormal(vertex);
    }
}

void CAnimatedModel::ShowBlend(const TPose& pose)
{
    const TKeyFrame& first = m_KeyFrames.Frames[pose.First];
    const TKeyFrame& second = m_KeyFrames.Frames[pose.Second];
    const TPackedVertex* firstVertices = m_KeyFrames.Vertices.data() + first.FirstVertex;
    const TPackedVertex* secondVertices = m_KeyFrames.Vertices.data() + second.FirstVertex;
    for (std::size_t i = 0; i < m_Pose.size(); ++i)
    {
        const std::uint32_t vertex = m_KeyFrames.CornerVertices[i];
        const TPackedVertex& a = firstVertices[vertex];
        const TPackedVertex& b = secondVertices[vertex];
        // Each position is unpacked with its own frame's scale and translation before blending,
        // because equal bytes in two frames can mean different places.
        m_Pose[i].Position = Blended(UnpackPosition(first, a), UnpackPosition(second, b), pose.Blend);
        m_Pose[i].Normal = BlendedNormal(UnpackNormal(a), UnpackNormal(b), pose.Blend);
    }
}

} // namespace Orna
