// Start-up font configuration: fontconfig is told about the game's own font files only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jikaban::ui {

// Call before the application object exists. Every caption is drawn in one family, so instead
// of fontconfig's full configuration (every font on the system, and every rule for them) the
// current configuration becomes one with only the directory of that family, the system's
// rendering defaults and the player's own fontconfig files. Returns false and changes nothing
// when the environment names a fontconfig configuration or the family is not found there;
// fontconfig then loads the full configuration as it always does.
bool UseGameFontsOnly();
// The same with the family's directory and the system cache directory given.
bool UseGameFontsOnly(std::string_view fontDir, std::string_view cacheDir);

// The configuration text the above loads: the family, its directory, the system's cache
// directory and the files of conf.d to include (absolute paths).
std::string GameFontsConfig(std::string_view family, std::string_view fontDir,
                            std::string_view cacheDir, const std::vector<std::string>& includes);

// Which files of a conf.d directory the game's configuration keeps: by fontconfig's numbering,
// 10-19 (system rendering defaults: antialiasing, hinting, sub-pixel order, LCD filter), and
// the files that load the player's and the local configuration. The 20s only tune hinting for
// particular families, and the game draws its family unhinted.
bool KeepsConfFile(std::string_view name);

}  // namespace jikaban::ui
