#pragma once

#include <string>

namespace strobelle {

// The start-up window's notice: five paragraphs in English, then the same five in French. Each
// paragraph is one line beginning with a bullet; one empty line follows each paragraph, and one
// more separates the two blocks. Lines end with a carriage return.
std::string IntroductoryNotice();

}  // namespace strobelle
