#include "AnimationTable.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory_resource>
#include <set>
#include <string_view>

namespace Orna {

namespace {

const float FRAMES_PER_SECOND = 10;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A frame name cut before its trailing digits, both parts viewing the entry's name, and the number they write.
struct TNumberedName
{
    std::string_view Stem;
    std::string_view Digits;
    // Names are at most 16 bytes, so the number fits.
    unsigned long long Number;
};

TNumberedName Split(std::string_view name)
{
    std::size_t end = name.size();
    while (end > 0 && IsDigit(name[end - 1]))
        --end;
    TNumberedName split{name.substr(0, end), name.substr(end), 0};
    for (char digit : split.Digits)
        split.Number = 10 * split.Number + static_cast<unsigned long long>(digit - '0');
    return split;
}

// Frame names are at most 16 bytes: compared byte by byte, they cost less than a call to the library's comparison.
bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// All but the last two digits of a number of three digits or more.
std::string_view Leading(std::string_view digits)
{
    return digits.size() >= 3 ? digits.substr(0, digits.size() - 2) : std::string_view();
}

// Whether the frame numbered `next` goes on with the run that the frame numbered `previous` ends. Numbers written
// with as many digits have the same leading digits when they have the same hundreds.
bool Continues(const TNumberedName& previous, const TNumberedName& next)
{
    if (next.Number <= previous.Number)
        return false;
    const bool newLeading = previous.Digits.size() == next.Digits.size() && next.Digits.size() >= 3 &&
                            previous.Number / 100 != next.Number / 100;
    return !newLeading || next.Number == previous.Number + 1;
}

// Entries [First, First + Count) as one animation, before it is named: by Stem followed by Leading.
struct TCut
{
    std::size_t First;
    std::size_t Count;
    std::string_view Stem;
    std::string_view Leading;
};

// Whether the runs are parts of a stem split by the leading digits of their numbers.
bool SplitByLeadingDigits(const std::vector<TNumberedName>& names, const TCut* runs, std::size_t count)
{
    if (count < 2)
        return false;
    const std::string_view first = Leading(names[runs[0].First].Digits);
    bool differ = false;
    for (std::size_t r = 0; r < count; ++r)
    {
        const std::string_view leading = Leading(names[runs[r].First].Digits);
        if (leading.empty())
            return false;
        differ = differ || !SameText(leading, first);
    }
    return differ;
}

// Cuts the runs of numbered single frames with the stem of entry `first` that start there; returns the entry after
// them.
std::size_t CutRunsOfStem(const std::vector<TFrameEntry>& entries, const std::vector<TNumberedName>& names,
                          std::size_t first, std::vector<TCut>& cuts)
{
    const std::size_t runs = cuts.size();
    const std::string_view stem = names[first].Stem;
    cuts.push_back({first, 1, stem, {}});
    std::size_t end = first + 1;
    for (; end < entries.size() && entries[end].Intervals.empty(); ++end)
    {
        if (!SameText(names[end].Stem, stem) || names[end].Digits.empty())
            break;
        if (Continues(names[end - 1], names[end]))
            ++cuts.back().Count;
        else
            cuts.push_back({end, 1, stem, {}});
    }
    if (SplitByLeadingDigits(names, &cuts[runs], cuts.size() - runs))
        for (std::size_t r = runs; r < cuts.size(); ++r)
            cuts[r].Leading = Leading(names[cuts[r].First].Digits);
    return end;
}

// The entries cut into animations, in file order.
std::vector<TCut> Cut(const std::vector<TFrameEntry>& entries)
{
    std::vector<TNumberedName> names;
    names.reserve(entries.size());
    for (const TFrameEntry& entry : entries)
        names.push_back(Split(entry.Name));
    std::vector<TCut> cuts;
    cuts.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size();)
    {
        if (entries[i].Intervals.empty() && !names[i].Digits.empty())
        {
            i = CutRunsOfStem(entries, names, i, cuts);
            continue;
        }
        cuts.push_back({i, 1, names[i].Digits.empty() ? entries[i].Name : names[i].Stem, {}});
        ++i;
    }
    return cuts;
}

// The names given so far, and the first free one for the next animation. For each name that comes back it keeps
// the number to try next, so that a file of many frames of one name costs a lookup per frame, not one per frame
// before it.
class CNames
{
public:
    CNames() : m_Pool(m_Buffer, sizeof(m_Buffer)), m_Names(&m_Pool), m_Next(&m_Pool) {}

    std::string Free(std::string name)
    {
        if (m_Names.emplace(name).second)
            return name;
        unsigned long& next = m_Next.emplace(std::string_view(name), 2).first->second;
        for (;; ++next)
        {
            std::string numbered = name + "_" + std::to_string(next);
            if (m_Names.emplace(numbered).second)
            {
                ++next;
                return numbered;
            }
        }
    }

private:
    // Room for the nodes of a usual model's few dozen names without a call to the allocator; more come from it.
    alignas(std::max_align_t) unsigned char m_Buffer[4096];
    std::pmr::monotonic_buffer_resource m_Pool;
    std::pmr::set<std::pmr::string, std::less<>> m_Names;
    std::pmr::map<std::pmr::string, unsigned long, std::less<>> m_Next;
};

// Whether no two animations have a name of the same hash, and so no two the same name. Sorting the hashes costs
// less than a lookup of each name, and is as bounded whatever the names.
bool HaveDistinctNames(const std::vector<CAnimatedModel::TAnimation>& animations)
{
    std::vector<std::size_t> hashes;
    hashes.reserve(animations.size());
    for (const CAnimatedModel::TAnimation& animation : animations)
        hashes.push_back(std::hash<std::string>()(animation.Name));
    std::sort(hashes.begin(), hashes.end());
    return std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end();
}

// Gives each animation the first free name for its own, in file order; names that are all different stay as
// they are.
void MakeNamesDistinct(std::vector<CAnimatedModel::TAnimation>& animations)
{
    if (HaveDistinctNames(animations))
        return;
    CNames names;
    for (CAnimatedModel::TAnimation& animation : animations)
        animation.Name = names.Free(std::move(animation.Name));
}

} // namespace

std::vector<CAnimatedModel::TAnimation> BuildAnimations(const std::vector<TFrameEntry>& Entries)
{
    const std::vector<TCut> cuts = Cut(Entries);
    std::vector<CAnimatedModel::TAnimation> animations;
    animations.reserve(cuts.size());
    unsigned long firstFrame = 0;
    for (const TCut& cut : cuts)
    {
        unsigned long frameCount = 0;
        for (std::size_t e = cut.First; e < cut.First + cut.Count; ++e)
            frameCount += Entries[e].FrameCount;
        std::string name(cut.Stem);
        name += cut.Leading;
        if (name.empty())
            name = "#" + std::to_string(firstFrame);
        const std::vector<float>& intervals = Entries[cut.First].Intervals;
        const float framesPerSecond =
            intervals.empty() ? FRAMES_PER_SECOND : static_cast<float>(frameCount / intervals.back());
        animations.push_back({std::move(name), firstFrame, frameCount, framesPerSecond, intervals});
        firstFrame += frameCount;
    }
    MakeNamesDistinct(animations);
    return animations;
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
