// A node name list ("NAME.bin" and "NAME.txt") written by the list's own Serialise from data/'s text source:
// one writer for the disc builder, the tests and the fuzz seeds.
#pragma once
#include <string>
#include <vector>

namespace tl {

// The names in the binary or the text form.
std::string WriteNodeNameList(const std::vector<std::string>& names, bool binary);
// The names read from `text` (the list's text form; none where it is empty), written again in either form.
std::string ConvertNodeNameList(const std::string& text, bool binary);

}  // namespace tl
