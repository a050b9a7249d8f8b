// The program's registry of fonts: a font is loaded once under its lower-cased name and shared with a
// reference count; the last unload deletes it. Fonts are read from "<directory>\<name>.vbn" (or ".vtx").
#pragma once
#include <map>
#include <string>

class gxxFont;

class gxxFontManager {
 public:
  using FontMap = std::map<std::string, gxxFont*>;

  // Whether fonts are converted to lower case as they load: the shell sets it false before any font loads,
  // and no conversion exists in this build.
  static bool s_convertFontsToLowercase;

  // The game calls it with "/fonts" and true (binary files).
  static void Startup(const char* path, bool binary);
  // The registered font with one more reference; else a new one read from its file (a file that cannot be
  // read gives a font without glyphs or texture, registered all the same).
  static gxxFont* LoadFont(const char* name);
  static gxxFont* LoadFont(const std::string& name);
  // Reference counts stay as they are; null when the name is not registered.
  static gxxFont* GetFont(const char* name);
  static void UnloadFont(const char* name);
  static void UnloadFont(const std::string& name);
  // One reference (or, with `all`, every reference) less; a name that is not registered is fatal.
  static void ReleaseFont(const char* name, bool all);
  // Deletes every font whatever its count.
  static void Shutdown();

  static const FontMap& GetFonts() { return s_fonts; }
  static const std::string& ListGetName(FontMap::const_iterator position) { return position->first; }
  // The file LoadFont reads for a name, as given to the file layer: the directory, "\", the name and the
  // extension, with the separators mapped and the path simplified. Empty when the name would leave the data
  // folder (a ".." above the root, or a device such as "host0:").
  static std::string GetFontPath(const std::string& name);

 private:
  static const std::string& MakeKey(const std::string& name);

  static std::string s_path;
  static bool s_binary;
  static FontMap s_fonts;
  static std::string s_key;
};
