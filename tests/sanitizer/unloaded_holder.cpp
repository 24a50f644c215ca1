// A library that keeps a buffer for the life of the process, as a driver or a sound server's
// client keeps its own tables: only the library's data points to it.
#include <cstdlib>

namespace {

void* volatile held = nullptr;

}  // namespace

extern "C" int Hold() {
    held = std::realloc(held, 128);
    return held != nullptr ? 0 : 1;
}
