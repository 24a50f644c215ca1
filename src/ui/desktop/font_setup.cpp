// Builds the game's fontconfig configuration in memory and makes it the current one.
#include "font_setup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "ui/appearance.h"

namespace jikaban::ui {
namespace {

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
            default:
                out += c;
        }
    }
    return out;
}

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

// The conf.d directory fontconfig itself would read (FONTCONFIG_PATH is honoured by it), and
// the files of it the game keeps, in fontconfig's order.
std::vector<std::string> KeptConfFiles(FcConfig* config) {
    std::vector<std::string> files;
    FcChar8* dir = FcConfigGetFilename(config, reinterpret_cast<const FcChar8*>("conf.d"));
    if (dir == nullptr) {
        return files;
    }
    const std::filesystem::path confd(reinterpret_cast<const char*>(dir));
    FcStrFree(dir);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(confd, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (KeepsConfFile(name)) {
            files.push_back(it->path().string());
        }
    }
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
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch;
             ++k) {
            f(std::string_view(reinterpret_cast<const char*>(name)), fonts->fonts[i]);
        }
    }
}

bool CoversJapanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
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
    xml += "    <rejectfont><pattern/></rejectfont>\n";
    xml += "  </selectfont>\n";
    xml += "  <cachedir>" + XmlText(cacheDir) + "</cachedir>\n";
    xml += "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n";
    for (const std::string& file : includes) {
        xml += "  <include ignore_missing=\"yes\">" + XmlText(file) + "</include>\n";
    }
    xml += "</fontconfig>\n";
    return xml;
}

std::string BestJapaneseGothic(FcConfig* config) {
    auto best = kJapaneseGothics.end();
    ForEachFamily(config, [&](std::string_view name, FcPattern* font) {
        const auto it = std::find(kJapaneseGothics.begin(), best, name);
        if (it != best && CoversJapanese(font)) {
            best = it;
        }
    });
    return best != kJapaneseGothics.end() ? std::string(*best) : std::string();
}

GameFont SetUpGameFont() {
    return SetUpGameFont(JIKABAN_FONT_DIR, JIKABAN_FONTCONFIG_CACHEDIR);
}

GameFont SetUpGameFont(std::string_view fontDir, std::string_view cacheDir) {
    if (UseGameFontsOnly(fontDir, cacheDir)) {
        return {kSubstituteFamily, {}};
    }
    ConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config) {
        return {{}, "jikaban: fontconfig could not load its configuration"};
    }
    GameFont font{BestJapaneseGothic(config.get()), {}};
    FcConfigSetCurrent(config.get());
    if (font.family == kSubstituteFamily) {
        return font;  // the player's configuration has it elsewhere
    }
    font.warning =
        font.family.empty()
            ? "jikaban: no Japanese Gothic font is installed, so the window's texts "
              "will not show as designed; install the Debian package fonts-ipafont-gothic"
            : "jikaban: the font IPAPGothic is missing (Debian package "
              "fonts-ipafont-gothic); the texts are drawn in " +
                  font.family + " instead";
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
        return false;
    }
    const std::string xml =
        GameFontsConfig(kSubstituteFamily, fontDir, cacheDir, KeptConfFiles(config.get()));
    if (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(xml.c_str()),
                                        FcFalse) ||
        !FcConfigBuildFonts(config.get()) || !HasFamily(config.get(), kSubstituteFamily)) {
        return false;
    }
    // The current configuration holds its own reference; ours goes with the pointer.
    return FcConfigSetCurrent(config.get()) == FcTrue;
}

}  // namespace jikaban::ui
