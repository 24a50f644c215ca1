// Where the libraries the game loads look for the programs they start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace jikaban::ui {

// PATH with only the entries that name a folder by itself. An empty entry means the current
// folder and a relative one a folder under it, so a library that starts a helper by its bare name
// would run a program of that name lying where the game was started: libdbus does so with
// `dbus-launch` when no session bus is known, through Qt's accessibility bridge. Where nothing is
// left, or PATH is not set (GLib then searches the current folder last), `fallback`: the
// system's own search path.
std::string SafeSearchPath(std::optional<std::string_view> path, std::string_view fallback);

// Rewrites PATH by SafeSearchPath with the C library's default search path. Call first thing,
// before any thread or library can start a program.
void MakeSearchPathSafe();

}  // namespace jikaban::ui
