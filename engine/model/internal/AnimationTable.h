// BuildAnimations: the animations of a model file, from the names of its frames and its frame groups.
//
// Files name their frames by a stem and a number ("stand01" ... "stand40", "run1" ... "run6"); the entries of
// the frames block (single frames, and in MDL files groups of frames with their own timing) become animations:
// - A group is one animation, named by the stem of its first frame's name, timed by its intervals.
// - Consecutive single frames with one stem and increasing numbers are one animation named by the stem; a frame
//   missing in the numbering ("death17", "death19") does not split it.
// - The numbering starts again, and a new animation with it, where a number is not greater than the one before,
//   or where two numbers written with the same three or more digits differ in their leading digits (all but
//   the last two) without following each other ("pain104", "pain201"). When a stem's frames are split in this
//   way by their leading digits, each part is named by the stem and its leading digits ("pain1", "pain2").
// - A frame whose name has no number, or whose stem appears once, is a one-frame animation named by its name or
//   stem.
// - A name already given to an earlier animation (a stem that comes back later in the file) gets "_2", "_3", ...
//   appended, the first free one in file order; a name that would be empty is "#" and its first frame's index.
// Single frames play at 10 frames a second, the formats' usual rate.
#pragma once

#include <Orna/OrnaAnimatedModel.h>

#include <string>
#include <string_view>
#include <vector>

namespace Orna {

// An entry of a frames block: one frame (no intervals), or a group of FrameCount frames whose intervals, checked
// to be increasing positive times, are given.
struct TFrameEntry
{
    std::string_view Name; // of the (first) frame, viewing the file being decoded
    unsigned long FrameCount;
    std::vector<float> Intervals;
};

// The animations of the entries, whose frames follow each other from frame 0.
std::vector<CAnimatedModel::TAnimation> BuildAnimations(const std::vector<TFrameEntry>& Entries);

// Whether the times are positive, finite and each greater than the one before: frame groups' intervals.
bool AreIncreasingTimes(const std::vector<float>& Times);

// A frame name as the files store it: the bytes up to the first zero of the field, viewed where they are.
std::string_view FrameName(const unsigned char* Field, std::size_t Size);

} // namespace Orna
