#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fw {

// Where the program's typeface is looked for: the font files to try, best first.
using FontLookup = std::function<std::vector<std::string>()>;

// The desktop's own font lookup, fontconfig: the file of DejaVu Sans when it is installed, then
// the file of fontconfig's best match for a sans-serif face. Empty when fontconfig finds neither.
std::vector<std::string> FindDefaultFontFiles();

// Replaces the lookup that Font::Default uses, FindDefaultFontFiles unless set (tests script
// it), and returns the one it replaces. The typeface loaded so far is forgotten, so that its next
// use looks again; call it while no text is being drawn.
FontLookup SetFontLookup(FontLookup lookup);

}  // namespace fw
