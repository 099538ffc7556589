// What a benchmark run reports, read the same way with every Google Benchmark release the
// project builds with: 1.7 marks a failed run with `error_occurred`, later releases with
// `skipped`.
#pragma once

#include <benchmark/benchmark.h>

// True when the run stopped with an error or was skipped, so that its time means nothing.
template <class TRun>
bool BenchRunFailed(const TRun& run)
{
    if constexpr (requires { run.skipped; })
        return run.skipped != decltype(run.skipped){};
    else
        return run.error_occurred;
}
