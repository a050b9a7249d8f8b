// The UI data converter's work, shared by the tool, the tests and the fuzz seeds: the serialised text form
// of a UI file (".tui") read through the game's own classes and written again in the binary form (".bui"),
// its "Includes" block naming the binary forms of the files it names; and the intro's textures.
#pragma once
#include <string>
#include <vector>

namespace tlUIData {

// The binary form of the text form; false with `error` set when the text does not read. A screen or item
// type the game does not register, or a block whose version the class rejects, stops the program as the
// game would.
bool ConvertTextToBinary(const std::string& text, std::string& binary, std::string& error);
// The name an include takes in the binary form: ".tui" (any case) becomes ".bui"; other names stay.
std::string BinaryIncludeName(const std::string& name);

// One texture of the intro: its path below the disc's root without ".qtf", and the file's bytes.
struct Texture {
  std::string path;
  std::vector<unsigned char> bytes;
};
// The backdrop layers, the held texture, the screen-position picture, the loading screen's corners, the logos
// and the menu arrow.
std::vector<Texture> IntroTextures();
// Stand-ins for the intro's movies (the movie player's stand-in plays any file that opens), by their paths
// below the disc's root: the attract movie for both broadcast standards.
std::vector<std::string> IntroMoviePlaceholders();
// Stand-ins for the level ring's silent preview movies, one per episode's name as the front end asks for it
// (upper case, as the movie paths are made).
std::vector<std::string> LevelMoviePlaceholders();

}  // namespace tlUIData
