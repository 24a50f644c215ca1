// Start-up font choice: the game's own font files only, or the best Japanese Gothic in their place.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

using FcConfig = struct _FcConfig;

namespace jikaban::ui {

// The family the captions are drawn in, and what the player is told about it.
struct GameFont {
    std::string family;   // empty when no Japanese face has every character of the texts
    std::string warning;  // one line for standard error; empty when IPAPGothic is there
};

// Call before the application object exists, then pass the family to InstallFontSubstitution.
// With IPAPGothic where the build expects it, the game's own configuration (below). Otherwise the
// configuration fontconfig loads itself (FONTCONFIG_FILE honoured) becomes the current one, and
// the family is the best Japanese Gothic in it, with a warning naming the missing package.
GameFont SetUpGameFont();
// The same with IPAPGothic's directory and the system cache directory given.
GameFont SetUpGameFont(std::string_view fontDir, std::string_view cacheDir);

// Families that can stand in for the designed proportional Gothic, best first: proportional
// Gothics before fixed-width ones. Brush, Mincho and other serif faces are never among them,
// however much of Japanese they cover.
inline constexpr std::array<std::string_view, 13> kJapaneseGothics{
    "IPAPGothic",      "IPAexGothic",  "VL PGothic",  "Noto Sans CJK JP", "Source Han Sans JP",
    "Source Han Sans", "TakaoPGothic", "UmePGothic",  "IPAGothic",        "VL Gothic",
    "TakaoGothic",     "Ume Gothic",   "Noto Sans JP"};

// Mincho faces, best first, for a system with no Japanese Gothic: plainer than a brush face and,
// unlike the brush faces, holding every character of JIS X 0208, full-width digits included.
inline constexpr std::array<std::string_view, 8> kJapaneseMinchos{
    "IPAPMincho",   "IPAexMincho", "Noto Serif CJK JP", "Source Han Serif JP",
    "TakaoPMincho", "IPAMincho",   "TakaoMincho",       "Noto Serif JP"};

// Every character of the game's fixed texts: the captions and the rules, the title, the kanji
// and their readings, and the full-width digits the messages count misses in.
std::u32string GameCharacters();

// The first of kJapaneseGothics, then of kJapaneseMinchos, that the configuration lists with
// every one of `characters`; empty when there is none. A face claiming Japanese may still lack
// some: the brush faces have no full-width digits.
std::string BestJapaneseFace(FcConfig* config, std::u32string_view characters);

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
