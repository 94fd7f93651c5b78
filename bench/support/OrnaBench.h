// What every benchmark of the engine reports: the engine's cost as a ratio to its limit, measured in one run.
//
// The machine is shared and noisy, so a time alone says little; the engine's work and the limit's (raw OpenGL,
// memcpy, a plain read, a peer library) are timed in turns inside the same benchmark, and the benchmark reports
// the counters "ratio" (engine time / limit time) and "target" (the ratio it must stay at or under). The main
// program of the benchmarks (OrnaBenchMain.cpp) prints every ratio beside its target at the end of the run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace Orna::Bench {

// Records a ratio measured some other way (a frame loop timed against a raw program, say). A target of 0 reports
// the ratio for information only.
inline void ReportRatio(benchmark::State& state, double engineSeconds, double limitSeconds, double target)
{
    state.counters["ratio"] = limitSeconds > 0 ? engineSeconds / limitSeconds : 0;
    state.counters["target"] = target;
}

// Runs engine() and limit() in turns, one pair an iteration, starting with each in turn so neither always finds
// the caches warm, and reports the median of the pairs' ratios: a burst of other work on the machine lands on one
// pair and moves the median little, where it would move a ratio of sums. The benchmark's own time is the pair's.
template <class TEngine, class TLimit>
void MeasureAgainstLimit(benchmark::State& state, double target, TEngine&& engine, TLimit&& limit)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    ratios.reserve(static_cast<std::size_t>(state.max_iterations));
    bool engineFirst = true;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (engineFirst)
            engine();
        else
            limit();
        const Clock::time_point middle = Clock::now();
        if (engineFirst)
            limit();
        else
            engine();
        const Clock::time_point end = Clock::now();
        const std::chrono::duration<double> first = middle - start;
        const std::chrono::duration<double> second = end - middle;
        ratios.push_back(engineFirst ? first / second : second / first);
        engineFirst = !engineFirst;
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["target"] = target;
}

} // namespace Orna::Bench
