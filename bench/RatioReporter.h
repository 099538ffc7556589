// A console reporter that keeps each benchmark's time per iteration, so that a program can print
// its figures as ratios to baselines measured in the same run.
#pragma once

#include "bench/BenchRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class CBenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !BenchRunFailed(run))
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // One line "name  ratio x baseline"; nothing when either did not run.
    void PrintRatio(const char* szName, const char* szBaseline) const
    {
        const auto it = m_times.find(szName);
        const auto base = m_times.find(szBaseline);
        if (it != m_times.end() && base != m_times.end() && base->second > 0)
            std::printf("%-36s %8.2f x %s\n", szName, it->second / base->second, szBaseline);
    }

    // The time of szName over that of szBaseline; 0 when either did not run.
    double Ratio(const char* szName, const char* szBaseline) const
    {
        const auto it = m_times.find(szName);
        const auto base = m_times.find(szBaseline);
        return it != m_times.end() && base != m_times.end() && base->second > 0 ? it->second / base->second : 0;
    }

private:
    std::map<std::string, double> m_times;
};

// The main of a benchmark program whose figures are ratios: runs the benchmarks the arguments
// select, then prints szTitle and one ratio line a pair (benchmark, its baseline).
inline int RunBenchmarksWithRatios(int argc, char** argv, const char* szTitle,
                                   std::initializer_list<std::pair<const char*, const char*>> ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%s\n", szTitle);
    for (const auto& [szName, szBaseline] : ratios)
        reporter.PrintRatio(szName, szBaseline);
    benchmark::Shutdown();
    return 0;
}
