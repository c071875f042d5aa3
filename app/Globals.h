#pragma once

#include <string>

// Application-wide values.
namespace strobelle::Globals {

// The version text: "1.0" from class registration on, emptied at the stop.
extern std::string Version;

}  // namespace strobelle::Globals
