// Builds the game's fontconfig configuration in memory and makes it the current one.
#include "font_setup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "puzzle/glyph_sets.h"
#include "ui/appearance.h"
#include "window/layout.h"

namespace jikaban::ui {
namespace {

// Makes the fontconfig configuration the game's text is drawn with. UseGameFontsOnly tries a
// configuration built in memory: GameFontsConfig's XML reads only the game's font directory,
// accepts only kSubstituteFamily, and includes the conf.d files KeepsConfFile keeps; if it parses,
// builds and holds that family, it becomes current. Where that fails, or FONTCONFIG_FILE is set,
// SetUpGameFont loads fontconfig's ordinary configuration instead and makes that current. It then
// picks the best-ranked Japanese family covering every character of GameCharacters and returns it
// with a warning unless it is kSubstituteFamily. XmlText escapes every text put into that XML.
std::string XmlText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // Quotes are left alone: every escaped text goes into element content, never into an
            // attribute.
            default:
                out += c;
        }
    }
    return out;
}

// Lets every early return drop this code's reference to a configuration it created or loaded.
struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

// The conf.d directory fontconfig itself would read (FONTCONFIG_PATH is honoured by it), and
// the files of it the game keeps, in fontconfig's order.
std::vector<std::string> KeptConfFiles(FcConfig* config) {
    std::vector<std::string> files;
    // The returned name is allocated by fontconfig and freed with FcStrFree once copied into the
    // path.
    FcChar8* dir = FcConfigGetFilename(config, reinterpret_cast<const FcChar8*>("conf.d"));
    if (dir == nullptr) {
        return files;
    }
    const std::filesystem::path confd(reinterpret_cast<const char*>(dir));
    FcStrFree(dir);
    std::error_code ec;
    // The error_code forms mean a missing or unreadable directory ends the list instead of
    // throwing.
    for (std::filesystem::directory_iterator it(confd, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (KeepsConfFile(name)) {
            files.push_back(it->path().string());
        }
    }
    // The directory iterator gives no order, so sorting by full path restores name order within
    // the one directory.
    std::sort(files.begin(), files.end());
    return files;
}

// Calls f with each family name of each font the configuration lists, and the font's pattern.
template <typename F>
void ForEachFamily(FcConfig* config, F f) {
    const FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    if (fonts == nullptr) {
        return;
    }
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        // A font can carry several family names; k walks them until fontconfig reports no more.
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch;
             ++k) {
            f(std::string_view(reinterpret_cast<const char*>(name)), fonts->fonts[i]);
        }
    }
}

bool CoversJapanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    // FcLangEqual asks for full Japanese coverage, not just a related language.
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

bool CoversAll(FcPattern* font, std::u32string_view characters) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) {
        return false;
    }
    // A font with no character set never qualifies; an empty list of characters is covered by any
    // font that has one.
    return std::all_of(characters.begin(), characters.end(), [charset](char32_t c) {
        return FcCharSetHasChar(charset, static_cast<FcChar32>(c)) == FcTrue;
    });
}

// Appends the code points of UTF-8 text; the texts are the game's own, so well formed.
void AppendCharacters(std::u32string& out, std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // A lead byte picks the length and keeps its payload bits. For U+FF10, lead 0xEF gives
        // length 3 and payload 0x0F. With continuation bytes 0xBC and 0x90, this gives (0x0F << 6)
        // | 0x3C = 0x3FC, then (0x3FC << 6) | 0x10 = 0xFF10.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // The bound stops a sequence cut off at the end from reading past the text.
        for (int k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out += c;
        i += static_cast<size_t>(length);
    }
}

bool HasFamily(FcConfig* config, std::string_view family) {
    bool found = false;
    ForEachFamily(config,
                  [&](std::string_view name, FcPattern*) { found = found || name == family; });
    return found;
}

}  // namespace

bool KeepsConfFile(std::string_view name) {
    constexpr std::string_view kSuffix = ".conf";
    // Only names of at least 8 characters like "10-hinting.conf" pass: two digits, a dash,
    // ".conf". Of these, ones beginning with 1 are kept, so "60-latin.conf" is dropped but
    // "50-user.conf" and "51-local.conf" stay.
    if (name.size() < 3 + kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix ||
        name[0] < '0' || name[0] > '9' || name[1] < '0' || name[1] > '9' || name[2] != '-') {
        return false;
    }
    return name[0] == '1' || name == "50-user.conf" || name == "51-local.conf";
}

std::string GameFontsConfig(std::string_view family, std::string_view fontDir,
                            std::string_view cacheDir, const std::vector<std::string>& includes) {
    std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig>\n";
    xml += "  <dir>" + XmlText(fontDir) + "</dir>\n";
    // Only the family itself: a neighbour in its directory would be one more file to map.
    xml += "  <selectfont>\n";
    xml += "    <acceptfont><pattern><patelt name=\"family\"><string>" + XmlText(family) +
           "</string></patelt></pattern></acceptfont>\n";
    // The empty pattern matches every font, so this rejects everything in the directory except
    // what acceptfont lets through.
    xml += "    <rejectfont><pattern/></rejectfont>\n";
    xml += "  </selectfont>\n";
    xml += "  <cachedir>" + XmlText(cacheDir) + "</cachedir>\n";
    // The game's cache directory comes before the player's own fontconfig cache under the XDG
    // cache directory.
    xml += "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n";
    for (const std::string& file : includes) {
        // ignore_missing keeps a file that vanished after listing from failing the whole parse.
        xml += "  <include ignore_missing=\"yes\">" + XmlText(file) + "</include>\n";
    }
    xml += "</fontconfig>\n";
    return xml;
}

std::u32string GameCharacters() {
    std::u32string all;
    AppendCharacters(all, layout::kForm.caption);
    for (const layout::ControlDesign& d : layout::Controls()) {
        AppendCharacters(all, d.text);
    }
    for (const puzzle::GlyphSet& set : puzzle::kGlyphSets) {
        for (const puzzle::GlyphInfo& g : set) {
            AppendCharacters(all, g.kanji);
            AppendCharacters(all, g.readings);
        }
    }
    AppendCharacters(all, "０１２３４５６７８９");
    std::sort(all.begin(), all.end());
    // Duplicates are removed so CoversAll tests each character once.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    // Control characters and spaces are never drawn from the font.
    std::erase_if(all, [](char32_t c) { return c <= U' ' || c == U'\u3000'; });
    return all;
}

std::string BestJapaneseFace(FcConfig* config, std::u32string_view characters) {
    // Gothics rank first in list order, then minchos. Any other name ranks gothics + minchos, the
    // same as the starting best, so the strict comparison never picks it.
    const auto rank = [](std::string_view name) {
        const auto g = std::find(kJapaneseGothics.begin(), kJapaneseGothics.end(), name);
        if (g != kJapaneseGothics.end()) {
            return static_cast<size_t>(g - kJapaneseGothics.begin());
        }
        const auto m = std::find(kJapaneseMinchos.begin(), kJapaneseMinchos.end(), name);
        return kJapaneseGothics.size() + static_cast<size_t>(m - kJapaneseMinchos.begin());
    };
    size_t best = kJapaneseGothics.size() + kJapaneseMinchos.size();
    std::string_view bestName;
    ForEachFamily(config, [&](std::string_view name, FcPattern* font) {
        const size_t r = rank(name);
        // Coverage is checked only for a family that would beat the current best, so most fonts
        // cost one list search.
        if (r < best && CoversJapanese(font) && CoversAll(font, characters)) {
            best = r;
            bestName = name;
        }
    });
    // bestName points into the configuration's font patterns, so it is copied while the
    // configuration is still alive.
    return std::string(bestName);
}

GameFont SetUpGameFont() {
    return SetUpGameFont(JIKABAN_FONT_DIR, JIKABAN_FONTCONFIG_CACHEDIR);
}

GameFont SetUpGameFont(std::string_view fontDir, std::string_view cacheDir) {
    if (UseGameFontsOnly(fontDir, cacheDir)) {
        // The game-only configuration was built around that family, so no search and no warning
        // are needed.
        return {kSubstituteFamily, {}};
    }
    ConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config) {
        return {{}, "jikaban: fontconfig could not load its configuration"};
    }
    GameFont font{BestJapaneseFace(config.get(), GameCharacters()), {}};
    // The configuration becomes current even when a warning follows, so the texts use the best
    // family found; the current configuration holds its own reference after config releases this
    // one.
    FcConfigSetCurrent(config.get());
    if (font.family == kSubstituteFamily) {
        return font;  // the player's configuration has it elsewhere
    }
    const bool gothic = std::find(kJapaneseGothics.begin(), kJapaneseGothics.end(), font.family) !=
                        kJapaneseGothics.end();
    // An empty family means no ranked family passed both coverage tests.
    if (font.family.empty()) {
        font.warning =
            "jikaban: no Japanese font with every character of the game's texts is installed, "
            "so the window's texts will not show as designed; install the Debian package "
            "fonts-ipafont-gothic";
    } else if (!gothic) {
        font.warning =
            "jikaban: no Japanese Gothic font is installed, so the window's texts are drawn in " +
            font.family + ", not as designed; install the Debian package fonts-ipafont-gothic";
    } else {
        font.warning =
            "jikaban: the font IPAPGothic is missing (Debian package fonts-ipafont-gothic); the "
            "texts are drawn in " +
            font.family + " instead";
    }
    return font;
}

bool UseGameFontsOnly() {
    return UseGameFontsOnly(JIKABAN_FONT_DIR, JIKABAN_FONTCONFIG_CACHEDIR);
}

bool UseGameFontsOnly(std::string_view fontDir, std::string_view cacheDir) {
    // A configuration named in the environment is the player's (or a test's) choice.
    if (std::getenv("FONTCONFIG_FILE") != nullptr) {
        return false;
    }
    ConfigPtr config(FcConfigCreate());
    if (!config) {
        // Each false here sends SetUpGameFont on to fontconfig's ordinary configuration.
        return false;
    }
    const std::string xml =
        GameFontsConfig(kSubstituteFamily, fontDir, cacheDir, KeptConfFiles(config.get()));
    // FcFalse keeps fontconfig quiet about parse errors; a game font directory lacking the family
    // also gives false through HasFamily.
    if (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(xml.c_str()),
                                        FcFalse) ||
        !FcConfigBuildFonts(config.get()) || !HasFamily(config.get(), kSubstituteFamily)) {
        return false;
    }
    // The current configuration holds its own reference; ours goes with the pointer.
    return FcConfigSetCurrent(config.get()) == FcTrue;
}

}  // namespace jikaban::ui
