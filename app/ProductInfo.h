#pragma once

#include <string>

namespace strobelle {

// The program's name as its windows show it: the main window's title, and the title of every
// message and question box.
inline constexpr char kProgramTitle[] = "Strobelle 1.0";

// The product's web page: the one address that every web action of the program opens.
inline constexpr char kProductWebPage[] = "https://strobelle.app/";
// Who develops the program, as the credit lines name them.
inline constexpr char kDeveloperName[] = "the Strobelle team";
// Where users send fault reports and suggestions.
inline constexpr char kContactEmail[] = "feedback@strobelle.app";

// The credit line of the start-up and main windows, one text for both.
inline std::string CreditLine() {
    return std::string("Developed by ") + kDeveloperName + " " + kProductWebPage;
}

}  // namespace strobelle
