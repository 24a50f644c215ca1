// A shared library the game opens at run time instead of linking it.
#pragma once

#include <dlfcn.h>

#include <string>

namespace jikaban::ui {

// Opened at run time because the game does not link it: a start that never needs it never maps
// it, and a machine without it still runs the game. Once loaded it stays: GIO registers types that
// cannot be unregistered, and a sound server's client keeps threads.
class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname)
        : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
        if (handle_ == nullptr) {
            const char* error = dlerror();
            error_ = error != nullptr ? error : soname;
        }
    }

    bool Loaded() const { return handle_ != nullptr; }
    // Why it could not be opened, as the dynamic loader says.
    const std::string& Error() const { return error_; }

    // The symbol as a function of type F, or nullptr (also when the library is not there).
    template <typename F>
    F Get(const char* name) const {
        return handle_ != nullptr ? reinterpret_cast<F>(dlsym(handle_, name)) : nullptr;
    }

private:
    void* handle_;
    std::string error_;
};

}  // namespace jikaban::ui
