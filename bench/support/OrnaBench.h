// What every benchmark of the engine reports: the engine's cost as a ratio to its limit, measured in one run.
//
// The machine is shared and noisy, so a time alone says little; the engine's work and the limit's (raw OpenGL,
// memcpy, a plain read, a peer library) are timed in turns inside the same benchmark, and the benchmark reports
// the counters "ratio" (engine time / limit time) and "target" (the ratio it must stay at or under). The main
// program of the benchmarks (OrnaBenchMain.cpp) prints every ratio beside its target at the end of the run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace Orna::Bench {

// Records a ratio measured some other way (a frame loop timed against a raw program, say). A target of 0 reports
// the ratio for information only.
inline void ReportRatio(benchmark::State& state, double engineSeconds, double limitSeconds, double target)
{
    state.counters["ratio"] = limitSeconds > 0 ? engineSeconds / limitSeconds : 0;
    state.counters["target"] = target;
}

// Runs engine() and limit() in turns, one pair an iteration, starting with each in turn so neither always finds
// the caches warm, and reports their ratio. The benchmark's own time is the pair's.
template <class TEngine, class TLimit>
void MeasureAgainstLimit(benchmark::State& state, double target, TEngine&& engine, TLimit&& limit)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, limitTime{};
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
        engineTime += engineFirst ? middle - start : end - middle;
        limitTime += engineFirst ? end - middle : middle - start;
        engineFirst = !engineFirst;
    }
    ReportRatio(state, std::chrono::duration<double>(engineTime).count(),
                std::chrono::duration<double>(limitTime).count(), target);
}

} // namespace Orna::Bench
