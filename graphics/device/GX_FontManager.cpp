/*
 * Keeps the map from lower-cased names to reference-counted fonts and builds the file paths they
 * load from. LoadFont either adds a reference to a registered font or creates one, reads its file
 * and registers it. Unloading and Shutdown both go through ReleaseFont, the one place that deletes
 * a font and erases its entry. Startup sets the directory and file kind, so it has to come before
 * the loads that rely on them.
 */
#include "graphics/device/GX_FontManager.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Directory.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_FontSetFormat.h"

#include <cctype>
#include <memory>

std::string gxxFontManager::s_path;
bool gxxFontManager::s_binary = true;
gxxFontManager::FontMap gxxFontManager::s_fonts;
bool gxxFontManager::s_convertFontsToLowercase = false;
// Holds the latest MakeKey result; each call overwrites it.
std::string gxxFontManager::s_key;

namespace {

// True when the path, taken from the data root, stays inside it: no device prefix and no ".." that climbs
// above the root.
bool StaysInDataRoot(const std::string& path) {
  // Tracks the folder depth part by part: "/fonts\..\..\x" goes 1, 0, -1 and is refused. Empty
  // parts and "." leave the depth alone.
  if (path.find(':') != std::string::npos) return false;
  int depth = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

void gxxFontManager::Startup(const char* path, bool binary) {
  s_path = path != nullptr ? path : "";
  s_binary = binary;
}

const std::string& gxxFontManager::MakeKey(const std::string& name) {
  s_key = name;
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : s_key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s_key;
}

std::string gxxFontManager::GetFontPath(const std::string& name) {
  std::string path = s_path.empty() ? name : s_path + "\\" + name;
  path += s_binary ? gxFontSetFormat::kBinaryExtension : gxFontSetFormat::kTextExtension;
  // Checked on the joined path, before Simplify rewrites it.
  if (!StaysInDataRoot(path)) return std::string();
  qorString simple = pkDirectory::Simplify(qorString(path.c_str()));
  if (!simple.empty() && simple.back() == '/') simple.pop_back();
  return std::string(simple.c_str(), simple.size());
}

gxxFont* gxxFontManager::LoadFont(const char* name) {
  return LoadFont(std::string(name != nullptr ? name : ""));
}

gxxFont* gxxFontManager::LoadFont(const std::string& name) {
  // A copy, because the reference MakeKey returns changes with the next call and the key is needed
  // again after the file is read.
  const std::string key = MakeKey(name);
  auto found = s_fonts.find(key);
  if (found != s_fonts.end()) {
    found->second->AddReference();
    return found->second;
  }
  auto* font = new gxxFont();
  font->AddReference();
  // Uses the name as given, not the key, so the spelling of the first load goes into the path.
  const std::string path = GetFontPath(name);
  if (path.empty()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxxFontManager::LoadFont: font name \"%s\" leaves the data folder; the font stays empty\n", name.c_str()));
  } else {
    std::unique_ptr<pkStream> stream;
    // Must agree with the extension GetFontPath chose from the same flag.
    if (s_binary) {
      stream = std::make_unique<pkBinaryFileInputStream>(path.c_str());
    } else {
      stream = std::make_unique<pkTextFileInputStream>(path.c_str());
    }
    if (stream->Good()) {
      pkSerialiser serialiser(*stream);
      if (serialiser.Good()) font->Serialise(serialiser);
    }
  }
  // Registered even if nothing was read, so later loads of the name share this font and do not try
  // the file again.
  s_fonts[key] = font;
  return font;
}

gxxFont* gxxFontManager::GetFont(const char* name) {
  auto found = s_fonts.find(MakeKey(name != nullptr ? name : ""));
  return found != s_fonts.end() ? found->second : nullptr;
}

void gxxFontManager::UnloadFont(const char* name) {
  ReleaseFont(name, false);
}

void gxxFontManager::UnloadFont(const std::string& name) {
  ReleaseFont(name.c_str(), false);
}

void gxxFontManager::ReleaseFont(const char* name, bool all) {
  auto found = s_fonts.find(MakeKey(name != nullptr ? name : ""));
  if (found == s_fonts.end()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxxFontManager::ReleaseFont: font \"%s\" is not loaded\n", name != nullptr ? name : ""));
    qorFatalErrorMinimal();
  }
  gxxFont* font = found->second;
  // Stops at one reference so that the removal below does the deleting in both cases: a count of 3
  // drops to 1 here, then to 0.
  if (all) {
    while (font->GetReferenceCount() > 1) font->RemoveReference();
  }
  if (font->RemoveReference() <= 0) {
    delete font;
    s_fonts.erase(found);
  }
}

void gxxFontManager::Shutdown() {
  while (!s_fonts.empty()) {
    // Keys are already lower-case, so MakeKey maps this one to itself and ReleaseFont finds the
    // entry.
    const std::string key = s_fonts.begin()->first;
    ReleaseFont(key.c_str(), true);
  }
  s_fonts.clear();
}
