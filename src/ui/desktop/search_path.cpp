// Keeps the current folder out of the search path the game's libraries start programs from.
#include "search_path.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace jikaban::ui {

std::string SafeSearchPath(std::optional<std::string_view> path, std::string_view fallback) {
    std::string kept;
    if (path) {
        for (size_t start = 0; start <= path->size();) {
            const size_t end = std::min(path->find(':', start), path->size());
            const std::string_view entry = path->substr(start, end - start);
            start = end + 1;
            if (entry.empty() || entry.front() != '/') {
                continue;
            }
            if (!kept.empty()) {
                kept += ':';
            }
            kept += entry;
        }
    }
    return kept.empty() ? std::string(fallback) : kept;
}

void MakeSearchPathSafe() {
    // What the C library searches where PATH is not set: no relative entry there.
    constexpr std::string_view kSystemSearchPath = "/bin:/usr/bin";
    const char* path = std::getenv("PATH");
    const std::string safe = SafeSearchPath(
        path != nullptr ? std::optional<std::string_view>(path) : std::nullopt, kSystemSearchPath);
    if (path == nullptr || safe != path) {
        ::setenv("PATH", safe.c_str(), 1);
    }
}

}  // namespace jikaban::ui
