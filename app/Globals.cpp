/*
 * Defines the version text that class registration sets and the stop empties.
 */
#include "app/Globals.h"

namespace strobelle::Globals {

std::string Version;

}  // namespace strobelle::Globals
