#include "AnimationTable.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

namespace Orna {

namespace {

const float FRAMES_PER_SECOND = 10;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A frame name cut before its trailing digits, both parts viewing the entry's name.
struct TNumberedName
{
    std::string_view Stem;
    std::string_view Digits;
};

TNumberedName Split(std::string_view name)
{
    std::size_t end = name.size();
    while (end > 0 && IsDigit(name[end - 1]))
        --end;
    return {name.substr(0, end), name.substr(end)};
}

// Names are at most 16 bytes, so the value fits.
unsigned long long Value(std::string_view digits)
{
    unsigned long long value = 0;
    for (char digit : digits)
        value = 10 * value + static_cast<unsigned long long>(digit - '0');
    return value;
}

// All but the last two digits of a number of three digits or more.
std::string_view Leading(std::string_view digits)
{
    return digits.size() >= 3 ? digits.substr(0, digits.size() - 2) : std::string_view();
}

// Whether the frame numbered `next` goes on with the run that the frame numbered `previous` ends.
bool Continues(std::string_view previous, std::string_view next)
{
    if (Value(next) <= Value(previous))
        return false;
    const bool newLeading = previous.size() == next.size() && Leading(previous) != Leading(next);
    return !newLeading || Value(next) == Value(previous) + 1;
}

struct TRun
{
    std::size_t First; // entry
    std::size_t Count; // entries
};

// The runs of numbered single frames with the stem of entry `first` that start there, and the entry after them.
std::vector<TRun> RunsOfStem(const std::vector<TFrameEntry>& entries, const std::vector<TNumberedName>& names,
                             std::size_t first, std::size_t& end)
{
    std::vector<TRun> runs{{first, 1}};
    for (end = first + 1; end < entries.size() && entries[end].Intervals.empty(); ++end)
    {
        if (names[end].Stem != names[first].Stem || names[end].Digits.empty())
            break;
        if (Continues(names[end - 1].Digits, names[end].Digits))
            ++runs.back().Count;
        else
            runs.push_back({end, 1});
    }
    return runs;
}

// Whether the runs are parts of a stem split by the leading digits of their numbers.
bool SplitByLeadingDigits(const std::vector<TNumberedName>& names, const std::vector<TRun>& runs)
{
    if (runs.size() < 2)
        return false;
    const std::string_view first = Leading(names[runs[0].First].Digits);
    bool differ = false;
    for (const TRun& run : runs)
    {
        const std::string_view leading = Leading(names[run.First].Digits);
        if (leading.empty())
            return false;
        differ = differ || leading != first;
    }
    return differ;
}

class CAnimationList
{
public:
    explicit CAnimationList(const std::vector<TFrameEntry>& entries) : m_Entries(entries)
    {
        m_FirstFrames.reserve(entries.size() + 1);
        unsigned long frame = 0;
        for (const TFrameEntry& entry : entries)
        {
            m_FirstFrames.push_back(frame);
            frame += entry.FrameCount;
        }
        m_FirstFrames.push_back(frame);
    }

    // The entries [first, first + count) as one animation.
    void Add(std::string name, std::size_t first, std::size_t count)
    {
        const TFrameEntry& entry = m_Entries[first];
        const unsigned long firstFrame = m_FirstFrames[first];
        const unsigned long frameCount = m_FirstFrames[first + count] - firstFrame;
        if (name.empty())
            name = "#" + std::to_string(firstFrame);
        const float framesPerSecond =
            entry.Intervals.empty() ? FRAMES_PER_SECOND : static_cast<float>(frameCount / entry.Intervals.back());
        m_Animations.push_back({FreeName(name), firstFrame, frameCount, framesPerSecond, entry.Intervals});
    }

    std::vector<CAnimatedModel::TAnimation> Take() { return std::move(m_Animations); }

private:
    std::string FreeName(const std::string& name)
    {
        std::string free = name;
        for (unsigned long k = 2; !m_Names.insert(free).second; ++k)
            free = name + "_" + std::to_string(k);
        return free;
    }

    const std::vector<TFrameEntry>& m_Entries;
    std::vector<unsigned long> m_FirstFrames;
    std::set<std::string> m_Names;
    std::vector<CAnimatedModel::TAnimation> m_Animations;
};

} // namespace

std::vector<CAnimatedModel::TAnimation> BuildAnimations(const std::vector<TFrameEntry>& Entries)
{
    CAnimationList animations(Entries);
    std::vector<TNumberedName> names;
    names.reserve(Entries.size());
    for (const TFrameEntry& entry : Entries)
        names.push_back(Split(entry.Name));
    for (std::size_t i = 0; i < Entries.size();)
    {
        const TNumberedName& name = names[i];
        if (!Entries[i].Intervals.empty() || name.Digits.empty())
        {
            animations.Add(std::string(name.Digits.empty() ? Entries[i].Name : name.Stem), i, 1);
            ++i;
            continue;
        }
        std::size_t end;
        const std::vector<TRun> runs = RunsOfStem(Entries, names, i, end);
        const bool byLeadingDigits = SplitByLeadingDigits(names, runs);
        for (const TRun& run : runs)
            animations.Add(std::string(name.Stem) +
                               std::string(byLeadingDigits ? Leading(names[run.First].Digits) : ""),
                           run.First, run.Count);
        i = end;
    }
    return animations.Take();
}

bool AreIncreasingTimes(const std::vector<float>& Times)
{
    float previous = 0;
    for (float time : Times)
    {
        if (!(time > previous) || !std::isfinite(time))
            return false;
        previous = time;
    }
    return true;
}

std::string_view FrameName(const unsigned char* Field, std::size_t Size)
{
    const unsigned char* end = std::find(Field, Field + Size, 0);
    return std::string_view(reinterpret_cast<const char*>(Field), static_cast<std::size_t>(end - Field));
}

} // namespace Orna
