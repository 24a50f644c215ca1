// Counts the heap allocations this program makes, so a benchmark can report them per operation.
#pragma once

#include <benchmark/benchmark.h>

namespace jikaban::bench {

// Calls to malloc, calloc and realloc so far, from any code in the program (Qt's included).
long Allocations();

// Reports the allocations made between construction and Report() as a per-iteration counter.
class AllocationCounter {
public:
    AllocationCounter() : start_(Allocations()) {}
    void Report(benchmark::State& state) const {
        state.counters["allocs"] = benchmark::Counter(static_cast<double>(Allocations() - start_),
                                                      benchmark::Counter::kAvgIterations);
    }

private:
    long start_;
};

}  // namespace jikaban::bench
