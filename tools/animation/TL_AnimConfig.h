// The level's animation data file ("AnimConfig") in either form, made from its text form by the animation
// data's own reader and writer: the disc's binary "AnimConfig.gbin", the tests' and the fuzz seeds'.
#pragma once
#include <string>

namespace tl {

// The lists of `text` (an "AnimConfig.gtxt" of any version) written as version 3 in the binary (".gbin")
// or the text form. Text that does not read is fatal, as when the game reads it.
std::string ConvertAnimConfig(const std::string& text, bool binary);

}  // namespace tl
