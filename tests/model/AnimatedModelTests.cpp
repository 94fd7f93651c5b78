// Animated models loaded from MD2 and MDL files, on the recording render system: the animations that frame names
// and frame groups make, the poses shown as time goes by, and the buffer writes that change them.
#include "ModelFileWriter.h"
#include "ModelTestFixture.h"
#include "OrnaTestFailures.h"

#include <Orna/OrnaAnimatedModel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Orna;
using Tests::CMD2File;
using Tests::CMDLFile;
using Tests::MDL_GROUP;
using Tests::MDL_SINGLE;
using Tests::TFileVertex;
using Tests::TMD2Corner;
using Tests::TModelPtr;
using TNames = std::vector<std::string>;
using TAnimation = CAnimatedModel::TAnimation;

namespace {

// Corner 0 has the normal index 0 in frame 0; frames after it move every corner by their offset.
const TMD2Corner CORNERS[3] = {{{1, 2, 3, 0}, {0, 0}}, {{4, 5, 6, 5}, {32, 16}}, {{7, 8, 9, 161}, {64, 32}}};
// Has to equal the position of CORNERS[0], since the expected poses are computed from it.
const CVector3<float> FIRST_CORNER(1, 2, 3);

// One triangle with a frame of each name, frame i moved by i on every axis.
CMD2File NamedFrames(const TNames& names)
{
    // The file already holds one frame, which takes the first name; the loop adds the others. The
    // list must therefore not be empty.
    CMD2File file;
    file.AddTriangle(CORNERS);
    file.FrameName = names[0];
    for (std::size_t i = 1; i < names.size(); ++i)
        file.AddFrame(names[i], static_cast<int>(i));
    return file;
}

// Two frames, "move1" and "move2": the second is 10 units further on every axis, and corner 0's normal turns from
// table entry 0 to entry 5, (0, 0, 1).
CMD2File MovingTriangle()
{
    CMD2File file = NamedFrames({"move1"});
    file.AddFrame("move2", 10);
    // MoreFrames holds the frames after the first, so its entry 0 is "move2". The changed normal
    // lets the tests see that normals are blended as well as positions.
    file.MoreFrames[0].Vertices[0].Normal = 5;
    return file;
}

// The entries 0 and 5 of the format's normal table that corner 0 uses in the first and the second
// frame.
const CVector3<float> FIRST_NORMAL(-0.525731f, 0, 0.850651f), SECOND_NORMAL(0, 0, 1);

// The animation a test expects. Intervals is empty when the frames are evenly timed by
// FramesPerSecond; for a frame group it holds the time in seconds at which each frame ends,
// counted from the start of the group.
struct TExpectedAnimation
{
    std::string Name;
    unsigned long FirstFrame;
    unsigned long FrameCount;
    float FramesPerSecond;
    std::vector<float> Intervals;
};

// Floats are compared exactly, so an expected rate has to be written as the same calculation the
// loader makes, such as 3 / 0.6f.
bool Matches(const TExpectedAnimation& expected, const TAnimation& actual)
{
    return expected.Name == actual.Name && expected.FirstFrame == actual.FirstFrame &&
           expected.FrameCount == actual.FrameCount && expected.FramesPerSecond == actual.FramesPerSecond &&
           expected.Intervals == actual.Intervals;
}

std::string Describe(const TExpectedAnimation& animation)
{
    std::string text = animation.Name + " [" + std::to_string(animation.FirstFrame) + ", +" +
                       std::to_string(animation.FrameCount) + "] at " + std::to_string(animation.FramesPerSecond) +
                       " fps";
    for (float interval : animation.Intervals)
        text += " " + std::to_string(interval);
    return text;
}

std::string Describe(const TAnimation& animation)
{
    // Goes through the expected type so that both sides of a failure message have the same form.
    return Describe(TExpectedAnimation{animation.Name, animation.FirstFrame, animation.FrameCount,
                                       animation.FramesPerSecond, animation.Intervals});
}

class AnimatedModel : public Tests::CModelTest
{
protected:
    // The model loaded from the file, with the calls of its loading dropped.
    CAnimatedModel& LoadAnimated(const std::string& file, const std::vector<unsigned char>& bytes)
    {
        // The fixture's pointer holds the model whose reference is returned. The next load
        // replaces it, so a reference from an earlier call must not be used afterwards.
        m_Model = Load(file, bytes);
        CAnimatedModel* animated = dynamic_cast<CAnimatedModel*>(m_Model.Get());
        EXPECT_NE(nullptr, animated) << "the loader makes an animated model";
        // Reading the recorded calls also clears them, so the next Calls() in a test shows just
        // what happened after loading.
        Calls();
        return *animated;
    }

    void ExpectAnimations(const CAnimatedModel& model, const std::vector<TExpectedAnimation>& expected,
                          const std::string& what)
    {
        const std::vector<TAnimation>& animations = model.GetAnimations();
        // Stops here when the counts differ, because the loop indexes both lists with one counter.
        ASSERT_EQ(expected.size(), animations.size()) << what;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(Matches(expected[i], animations[i]))
                << what << ": " << Describe(animations[i]) << ", not " << Describe(expected[i]);
    }

    // Corner 0 of the triangle the model draws now: on the segment from its place in frame 0 to its place 10 units
    // further, `along` of the way, with the normal in between renormalised.
    void ExpectFirstCorner(const CModel& model, float along, const std::string& what)
    {
        const TDrawnMesh mesh = Drawn(model);
        ASSERT_EQ(3u, mesh.Vertices.size()) << what;
        const CVector3<float> position = FIRST_CORNER + CVector3<float>(10, 10, 10) * along;
        Tests::ExpectVector(position, mesh.Vertices[0].Position, (what + ": position").c_str());
        // A blend of two unit vectors is shorter than 1: half way it is (-0.263, 0, 0.925) with
        // length 0.962. It therefore has to be normalised again before the comparison.
        const CVector3<float> normal = (FIRST_NORMAL * (1 - along) + SECOND_NORMAL * along).Normalized();
        Tests::ExpectVector(normal, mesh.Vertices[0].Normal, (what + ": normal").c_str());
    }

    TModelPtr m_Model;
};

} // namespace

// Neighbouring frames whose names share a stem form one animation that starts at the first of
// them. Each case gives the frame names, then the expected name, first frame, frame count and
// rate; MD2 animations run at 10 frames a second with no intervals.
TEST_F(AnimatedModel, FrameNamesMakeTheAnimations)
{
    // With three digits the first can belong to the stem: pain101 and pain102 make "pain1", but
    // attack001 makes "attack". Two digits are just a number, so death15 to death19 stay together
    // despite the gap. walk099 to walk100 also stays in one animation, because the numbers count
    // on although the leading digit changes. A number that falls back, as in run2 to run1, starts
    // a new animation.
    const struct
    {
        const char* Name;
        TNames Frames;
        std::vector<TExpectedAnimation> Animations;
    } cases[] = {
        {"the player layout",
         {"stand01", "stand02", "stand03", "run1", "run2", "attack001", "attack002", "pain101", "pain102", "pain201",
          "pain202", "pain301", "death101", "death102", "death201", "death301", "death302"},
         {{"stand", 0, 3, 10, {}},
          {"run", 3, 2, 10, {}},
          {"attack", 5, 2, 10, {}},
          {"pain1", 7, 2, 10, {}},
          {"pain2", 9, 2, 10, {}},
          {"pain3", 11, 1, 10, {}},
          {"death1", 12, 2, 10, {}},
          {"death2", 14, 1, 10, {}},
          {"death3", 15, 2, 10, {}}}},
        {"a frame missing in the numbering", {"death15", "death16", "death17", "death19"}, {{"death", 0, 4, 10, {}}}},
        {"numbers counting on past their leading digits",
         {"walk098", "walk099", "walk100", "walk101"},
         {{"walk", 0, 4, 10, {}}}},
        {"unnumbered frames and a stem seen once",
         {"base", "jump1", "wave1", "wave2", "base"},
         {{"base", 0, 1, 10, {}}, {"jump", 1, 1, 10, {}}, {"wave", 2, 2, 10, {}}, {"base_2", 4, 1, 10, {}}}},
        {"stems coming back later",
         {"stand1", "stand2", "run1", "stand3", "stand4", "run2", "stand5"},
         {{"stand", 0, 2, 10, {}},
          {"run", 2, 1, 10, {}},
          {"stand_2", 3, 2, 10, {}},
          {"run_2", 5, 1, 10, {}},
          {"stand_3", 6, 1, 10, {}}}},
        {"numbering that starts again",
         {"run1", "run2", "run1", "run2"},
         {{"run", 0, 2, 10, {}}, {"run_2", 2, 2, 10, {}}}},
        {"names without a stem", {"", "007", "008"}, {{"#0", 0, 1, 10, {}}, {"#1", 1, 2, 10, {}}}},
        {"names that frames took before they came back",
         {"x_201", "x_301", "x", "x"},
         {{"x_2", 0, 1, 10, {}}, {"x_3", 1, 1, 10, {}}, {"x", 2, 1, 10, {}}, {"x_4", 3, 1, 10, {}}}},
        {"one frame", {"frame001"}, {{"frame", 0, 1, 10, {}}}},
    };
    // A stem that comes back gets the first free suffix, counting from 2. For x_201, x_301, x, x
    // the names "x_2" and "x_3" are taken by the first two frames, so the second "x" becomes
    // "x_4". Frames without a stem are named by "#" and a number.
    for (const auto& c : cases)
    {
        const CAnimatedModel& model = LoadAnimated("named.md2", NamedFrames(c.Frames).Bytes());
        EXPECT_EQ(c.Frames.size(), model.GetFrameCount()) << c.Name;
        ExpectAnimations(model, c.Animations, c.Name);
    }
}

TEST_F(AnimatedModel, MDLFrameGroupsAreAnimationsWithTheirIntervalsAndSingleFramesFollowTheirNames)
{
    CMDLFile file;
    // Three single frames and groups of three and two make 8 frames in all. A group is an
    // animation of its own, so stand3 and stand4 become "stand_2" instead of joining the "stand"
    // at the start.
    file.Frames = {{MDL_SINGLE, {{}}, {"stand1"}},
                   {MDL_SINGLE, {{}}, {"stand2"}},
                   {MDL_GROUP, {{}, {}, {}}, {"flame1", "flame2", "flame3"}, {0.1f, 0.3f, 0.6f}},
                   {MDL_SINGLE, {{}}, {"death"}},
                   {MDL_GROUP, {{}, {}}, {"stand3", "stand4"}, {0.5f, 1}}};
    file.AddTriangle(1, {{{0, 0, 0, 0}, {0, 0, 0}}, {{1, 0, 0, 0}, {0, 1, 0}}, {{0, 1, 0, 0}, {0, 0, 1}}});
    const CAnimatedModel& model = LoadAnimated("groups.mdl", file.Bytes());
    EXPECT_EQ(8u, model.GetFrameCount());
    // A group's rate is its frame count divided by its last interval: 3 frames in 0.6 s give 5 a
    // second, and 2 frames in 1 s give 2. The single frames have no intervals and keep the rate of
    // 10.
    ExpectAnimations(model,
                     {{"stand", 0, 2, 10, {}},
                      {"flame", 2, 3, 3 / 0.6f, {0.1f, 0.3f, 0.6f}},
                      {"death", 5, 1, 10, {}},
                      {"stand_2", 6, 2, 2, {0.5f, 1}}},
                     "groups");
}

TEST_F(AnimatedModel, PoseIsInterpolatedBetweenFramesAsTimeGoesByLoopingOrHoldingTheLastFrame)
{
    // Two frames at 10 a second: a loop lasts 200 ms and goes back from the second frame to the first; played
    // once, the animation ends on its second frame after 100 ms.
    const struct
    {
        bool Loop;
        double Milliseconds;
        float Along;
        bool Ended;
    } cases[] = {
        {true, 0, 0, false},       {true, 50, 0.5f, false}, {true, 100, 1, false},    {true, 150, 0.5f, false},
        {true, 225, 0.25f, false}, {true, 1000, 0, false},  {false, 50, 0.5f, false}, {false, 100, 1, true},
        {false, 150, 1, true},     {false, 10000, 1, true},
    };
    // When looping, 150 ms is half way back from the second frame to the first, 225 ms is 25 ms
    // into the second round and gives 0.25, and 1000 ms is exactly five rounds. Played once, the
    // pose stays at 1 from 100 ms on, and HasEnded turns true at that very moment.
    for (const auto& c : cases)
    {
        // Each case loads a fresh model, so neither time nor pose carries over from the previous
        // one.
        CAnimatedModel& model = LoadAnimated("moving.md2", MovingTriangle().Bytes());
        model.Play("move", c.Loop);
        // In two steps, so that the time adds up.
        model.Advance(c.Milliseconds / 2);
        model.Advance(c.Milliseconds / 2);
        const std::string what = std::string(c.Loop ? "looping" : "once") + " after " + std::to_string(c.Milliseconds);
        ExpectFirstCorner(model, c.Along, what);
        EXPECT_EQ(c.Ended, model.HasEnded()) << what;
        EXPECT_EQ(c.Loop, model.IsLooping()) << what;
    }
}

TEST_F(AnimatedModel, FramesAnywhereInTheFileGiveTheSamePoses)
{
    // Writers put the frames at a multiple of 4 bytes into the file, where the model keeps them in the bytes it
    // read; frames elsewhere are copied out of them.
    const CMD2File file = MovingTriangle();
    // The frames follow the header, the texture coordinates of 4 bytes and the triangles of 12
    // bytes each, so this is where they begin in the written file.
    const std::size_t frames = CMD2File::HEADER_SIZE + 4 * file.TexCoords.size() + 12 * file.Triangles.size();
    // Padding 0 is the aligned case; 1 to 3 cover every misalignment, for which the frames have to
    // be copied.
    for (std::size_t padding = 0; padding < 4; ++padding)
    {
        std::vector<unsigned char> bytes = file.Bytes();
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(frames), padding, 0);
        // The header's frame offset must move along with the inserted bytes, or the loader would
        // read the padding as the start of a frame.
        bytes = Tests::Patched(bytes, CMD2File::OFS_FRAMES, static_cast<std::int32_t>(frames + padding));
        CAnimatedModel& model = LoadAnimated("padded.md2", bytes);
        const std::string what = "frames " + std::to_string(padding) + " bytes further";
        ExpectFirstCorner(model, 0, what + ", built");
        model.Play("move", true);
        model.Advance(50);
        ExpectFirstCorner(model, 0.5f, what + ", half way");
        // The two steps add up to 100 ms, the moment at which the second frame is shown unblended.
        model.Advance(50);
        ExpectFirstCorner(model, 1, what + ", second frame");
    }
}

// The intervals 0.1 and 0.3 are end times, so a round lasts 300 ms. At 250 ms the second frame is
// 150 of its 200 ms old, three quarters of the way back to the first, which gives 0.25. At 350 ms
// the loop is 50 ms into its second round and gives 0.5.
TEST_F(AnimatedModel, FrameGroupIsTimedByItsIntervals)
{
    // The first frame lasts 100 ms, the second 200 ms.
    CMDLFile file;
    file.Frames = {{MDL_GROUP, {{}, {}}, {"move1", "move2"}, {0.1f, 0.3f}}};
    // The frames have to be listed before the triangle is added, because its corners are put into
    // each of them; the loop below relies on the vertices being there.
    file.AddTriangle(1, {{{1, 2, 3, 0}, {0, 0, 0}}, {{4, 5, 6, 5}, {0, 4, 2}}, {{7, 8, 9, 161}, {1, 7, 3}}});
    // Moves every corner of the second frame by 10, as MovingTriangle does, so that
    // ExpectFirstCorner works for both formats. The largest coordinate becomes 19, far from
    // overflowing a byte.
    for (TFileVertex& vertex : file.Frames[0].Frames[1])
        for (std::uint8_t* coordinate : {&vertex.X, &vertex.Y, &vertex.Z})
            *coordinate = static_cast<std::uint8_t>(*coordinate + 10);
    file.Frames[0].Frames[1][0].Normal = 5;

    const struct
    {
        bool Loop;
        double Milliseconds;
        float Along;
    } cases[] = {
        {true, 50, 0.5f}, {true, 100, 1}, {true, 250, 0.25f}, {true, 350, 0.5f}, {false, 200, 1}, {false, 50, 0.5f},
    };
    for (const auto& c : cases)
    {
        CAnimatedModel& model = LoadAnimated("group.mdl", file.Bytes());
        model.Play("move", c.Loop);
        model.Advance(c.Milliseconds);
        ExpectFirstCorner(model, c.Along,
                          std::string(c.Loop ? "looping" : "once") + " after " + std::to_string(c.Milliseconds));
    }
}

TEST_F(AnimatedModel, ModelShowsFrameZeroUntilPlayedAndStopGoesBackToIt)
{
    CAnimatedModel& model = LoadAnimated("moving.md2", MovingTriangle().Bytes());
    const TDrawnMesh built = Drawn(model);
    EXPECT_EQ(nullptr, model.GetAnimation());
    // Without an animation the time has nothing to move, so no buffer may be locked.
    model.Advance(50);
    EXPECT_EQ(std::vector<std::string>{}, Calls()) << "no animation, nothing to write";

    model.Play("move", true);
    model.Advance(50);
    ExpectFirstCorner(model, 0.5f, "playing");
    ASSERT_NE(nullptr, model.GetAnimation());
    EXPECT_EQ("move", model.GetAnimation()->Name);

    model.Stop();
    EXPECT_EQ(nullptr, model.GetAnimation());
    EXPECT_FALSE(model.IsLooping());
    const TDrawnMesh stopped = Drawn(model);
    ASSERT_EQ(built.Vertices.size(), stopped.Vertices.size());
    // The comparison is byte for byte, without a tolerance: Stop must restore the vertices of
    // frame 0 themselves and not a blend that comes close to them.
    EXPECT_EQ(0, std::memcmp(built.Vertices.data(), stopped.Vertices.data(), sizeof(CModel::TVertex) * 3))
        << "frame 0 exactly as loaded";
}

TEST_F(AnimatedModel, EachNewPoseIsOneWriteOnlyLockAndAnUnchangedPoseNone)
{
    CAnimatedModel& model = LoadAnimated("moving.md2", MovingTriangle().Bytes());
    model.Play("move", false);
    // Play shows the first frame, which is the pose the model was built with, so there is nothing
    // to write yet.
    EXPECT_EQ(std::vector<std::string>{}, Calls()) << "the first frame is shown already";
    model.Advance(50);
    EXPECT_EQ((std::vector<std::string>{"Lock(VB2, 0, 0, 2)", "Unlock(VB2)"}), Calls());
    // The time is now 150 ms, beyond the end at 100 ms. The pose still changes once, from half way
    // to the last frame, and that costs one more lock.
    model.Advance(100);
    EXPECT_EQ((std::vector<std::string>{"Lock(VB2, 0, 0, 2)", "Unlock(VB2)"}), Calls()) << "the last frame";
    model.Advance(100);
    EXPECT_EQ(std::vector<std::string>{}, Calls()) << "holding the last frame";

    // This load replaces the fixture's model, so `model` must not be used from here on.
    CAnimatedModel& still = LoadAnimated("one.md2", NamedFrames({"frame001"}).Bytes());
    ExpectAnimations(still, {{"frame", 0, 1, 10, {}}}, "a model of one frame");
    still.Play("frame", true);
    still.Advance(1234);
    EXPECT_EQ(std::vector<std::string>{}, Calls()) << "a one-frame animation never changes the pose";
}

// The model is half way through "run" when the unknown name arrives. Play has to look the name up
// before it changes anything, so that animation, looping and pose stay as they were.
TEST_F(AnimatedModel, UnknownNameRaisesWithTheKnownNamesAndChangesNothing)
{
    CAnimatedModel& model = LoadAnimated("named.md2", NamedFrames({"stand1", "stand2", "run1", "run2"}).Bytes());
    model.Play("run", true);
    model.Advance(50);
    const TDrawnMesh before = Drawn(model);
    // Drops the lock that Advance made, so that the check after the failure sees only calls made
    // by Play.
    Calls();
    const std::string message = Tests::FailureMessage<CUnsupported>([&] { model.Play("walk", false); });
    // The message lists the animations in file order, which tells the caller which names would
    // have worked.
    EXPECT_EQ(0u, message.find("EXCEPTION CUnsupported in CAnimatedModel::Play\nUnsupported feature : the animation "
                               "'walk', which the model does not have (its animations: stand, run)"))
        << message;
    EXPECT_EQ(std::vector<std::string>{}, Calls());
    ASSERT_NE(nullptr, model.GetAnimation());
    EXPECT_EQ("run", model.GetAnimation()->Name);
    EXPECT_TRUE(model.IsLooping());
    const TDrawnMesh after = Drawn(model);
    EXPECT_EQ(0, std::memcmp(before.Vertices.data(), after.Vertices.data(), sizeof(CModel::TVertex) * 3));
}
