// The order in which both per-event benchmarks fill problem 1.
#pragma once

#include <algorithm>
#include <vector>

#include "puzzle/problems.h"

namespace jikaban::bench {

// The cells problem 1 leaves empty, grouped by answer so one palette choice serves a run of them.
inline std::vector<int> EmptyCellsBySlot() {
    const puzzle::Problem& p = puzzle::kProblem1;
    std::vector<int> cells;
    for (int i = 0; i < kCellCount; ++i) {
        if (p.givens[i] == 0) {
            cells.push_back(i);
        }
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [&p](int a, int b) { return p.solution[a] < p.solution[b]; });
    return cells;
}

}  // namespace jikaban::bench
