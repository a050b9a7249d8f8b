// The input manager's symbol-map file in either form, made from its text form by the input manager's own
// reader and writer (SerialiseSymbolMaps): the disc's "/inputmap/ps2.bsm", the tests' and the fuzz seeds'.
#pragma once
#include <string>

namespace tl {

// The configurations of `text` (a ".tsm" file) written in the binary (".bsm") or the text form. Bad text is
// fatal, as when the game reads it.
std::string ConvertSymbolMaps(const std::string& text, bool binary);

}  // namespace tl
