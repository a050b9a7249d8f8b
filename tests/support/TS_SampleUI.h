// The sample disc's game UI files in a test's data root, as the disc builder makes them: the UI fonts
// "6mill" and "deckfont" (drawn from the glyph table), the common dictionary and the in-game, post-game and
// front-end UI data from data/ (the front end's model list too, though not its models). Header-only; the
// test program links tools_font.
#pragma once
#include "tests/support/TS_TempDataRoot.h"
#include "tools/font/TL_FontImages.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace ts {

// A file of the repository, by its path below the source folder; empty when it cannot be read.
inline std::string SourceFile(const std::string& path) {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  std::ifstream in(std::string(source != nullptr ? source : ".") + "/" + path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The named fonts ("6mill", "deckfont", the ring labels' "6mill_col") under "fonts/", drawn from the glyph table.
inline void WriteSampleFonts(const tsTempDataRoot& root, std::initializer_list<const char*> names) {
  tlGlyphTable table;
  std::string error;
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  if (!tlReadGlyphTable(std::string(source != nullptr ? source : ".") + "/tools/font/misc-fixed-7x14.txt", table,
                        error)) {
    return;
  }
  for (const std::string name : names) {
    const tlSampleFont font = tlDrawSampleFont(table, "fonts/" + name);
    tlQtfOptions options;
    options.code = 0x8A;
    const std::vector<std::uint8_t> qtf = tlWriteQtf(tlEncodeQtf(font.image, options), false);
    root.Write("fonts/" + name + ".qtf", std::string(qtf.begin(), qtf.end()));
    root.Write("fonts/" + name + ".vbn", tlWriteFontSet(font.set, true, 2.0f));
  }
}

inline void WriteSampleUIFonts(const tsTempDataRoot& root) {
  WriteSampleFonts(root, {"6mill", "deckfont"});
}

// The UI data under the names the game asks for.
inline void WriteSampleUIData(const tsTempDataRoot& root) {
  for (const char* name : {"00Common.tmd", "InGame/00InGame.tmd", "InGame/00InGame.tdb", "PostGame/PostGame.tmd",
                           "PostGame/PostGame.tdb", "PreGame/00PreGame.tmd", "PreGame/00Main.tdb",
                           "PreGame/01Options.tdb", "PreGame/UIModels.tmd", "PreGame/UIModels_Heliants.tdb"}) {
    root.Write(std::string("UserInterface/UIData/") + name,
               SourceFile(std::string("data/userinterface/UIData/") + name));
  }
}

inline void WriteSampleUI(const tsTempDataRoot& root) {
  WriteSampleUIFonts(root);
  WriteSampleUIData(root);
}

}  // namespace ts
