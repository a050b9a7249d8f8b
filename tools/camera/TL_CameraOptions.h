// The camera options file "Camera/DefaultOptions.txt" in the text form the game reads, written by the
// options' own Serialise from data/'s source (the same blocks): one writer for the disc builder, the tests
// and the fuzz seeds.
#pragma once
#include <string>

namespace tl {

// The options read from `text` (the construction defaults where it is empty), written again.
std::string ConvertCameraOptions(const std::string& text);

}  // namespace tl
