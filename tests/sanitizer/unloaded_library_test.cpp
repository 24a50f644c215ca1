// A library loaded, made to keep memory, and closed before the process exits, as Qt's Wayland
// client does with Mesa's driver and libcanberra with its sound-server back end. Run under
// LeakSanitizer, the process must exit cleanly: what the library still holds is no leak.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    const auto hold = reinterpret_cast<int (*)()>(dlsym(library, "Hold"));
    if (hold == nullptr || hold() != 0) {
        std::fprintf(stderr, "the library kept nothing\n");
        return 2;
    }
    return dlclose(library) == 0 ? 0 : 2;
}
