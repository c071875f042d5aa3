#include "FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace fw {

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const noexcept { FcConfigDestroy(config); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

struct PatternDeleter {
    void operator()(FcPattern* pattern) const noexcept { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct Match {
    std::string file;
    std::string family;
};

// fontconfig's best match for a font name such as "DejaVu Sans" or "sans-serif", after the
// desktop's substitutions, as it would serve any program on this desktop.
std::optional<Match> BestMatch(FcConfig* config, const char* name) {
    const PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name)));
    if (!pattern) return std::nullopt;
    if (!FcConfigSubstitute(config, pattern.get(), FcMatchPattern)) return std::nullopt;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(config, pattern.get(), &result));
    if (!match || result != FcResultMatch) return std::nullopt;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return std::nullopt;
    FcChar8* family = nullptr;
    FcPatternGetString(match.get(), FC_FAMILY, 0, &family);
    return Match{reinterpret_cast<const char*>(file), family ? reinterpret_cast<const char*>(family) : ""};
}

}  // namespace

std::vector<std::string> FindDefaultFontFiles() {
    // A configuration of its own, released after the lookup: the font is looked up once per
    // process and nothing of fontconfig is kept.
    const ConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config) return {};
    std::vector<std::string> files;
    if (const std::optional<Match> dejaVu = BestMatch(config.get(), "DejaVu Sans"); dejaVu && dejaVu->family == "DejaVu Sans") {
        files.push_back(dejaVu->file);
    }
    if (const std::optional<Match> sans = BestMatch(config.get(), "sans-serif")) {
        if (std::find(files.begin(), files.end(), sans->file) == files.end()) files.push_back(sans->file);
    }
    return files;
}

}  // namespace fw
