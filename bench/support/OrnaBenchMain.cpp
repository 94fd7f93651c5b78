// The main program of every benchmark executable: Google Benchmark's console output, then a table of each
// benchmark's ratio to its limit beside its target (the median when the run has repetitions).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct TRatio
{
    std::string Name;
    double Ratio;
    double Target;
};

class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            Keep(run);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_Ratios.empty())
            return;
        std::printf("\n%-64s %8s %8s\n", "Ratio to the limit", "ratio", "target");
        for (const auto& [name, ratio] : m_Ratios)
        {
            // A target of 0 marks a ratio reported for information.
            if (ratio.Target <= 0)
                std::printf("%-64s %8.2f %8s\n", name.c_str(), ratio.Ratio, "-");
            else
                std::printf("%-64s %8.2f %8.2f  %s\n", name.c_str(), ratio.Ratio, ratio.Target,
                            ratio.Ratio <= ratio.Target ? "ok" : "OVER");
        }
    }

private:
    // A median replaces the single runs of its benchmark; other aggregates are left out.
    void Keep(const Run& run)
    {
        const auto ratio = run.counters.find("ratio");
        const auto target = run.counters.find("target");
        if (ratio == run.counters.end() || target == run.counters.end() || run.error_occurred)
            return;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median)
            return;
        const std::string name = run.run_name.str();
        if (median)
            m_Medians.insert(name);
        else if (m_Medians.count(name))
            return;
        m_Ratios[name] = {name, ratio->second.value, target->second.value};
    }

    std::map<std::string, TRatio> m_Ratios;
    std::set<std::string> m_Medians;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
