// The font tool.
//   tl_make_fonts GLYPH_TABLE --embed OUT.cpp
//       draws the console's built-in font "CONSOLE.qtf", zips it and writes the archive's bytes as a C++
//       source the program is built with
//   tl_make_fonts GLYPH_TABLE --disc OUT_DIR
//       writes the sample disc's fonts: for each of "Sample", the game UI's "6mill" (menus), "6mill_col" (the
//       front end's ring labels) and
//       "deckfont" (the pop-up box) and the debug markers' "UT_debug", OUT_DIR/fonts/NAME.vbn and NAME.vtx
//       ("FontSet" 2.0) and its texture OUT_DIR/fonts/NAME.qtf, all drawn from the same glyph table;
//       "deckfont" with the controller's button glyphs at 0x7B-0x85
#include "tools/font/TL_FontImages.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
  return static_cast<bool>(out);
}

std::string EmbeddedSource(const std::string& archive) {
  std::ostringstream out;
  out << "// Made by tl_make_fonts from the glyph table: the console's built-in font archive.\n"
      << "#include \"graphics/device/GX_ConsoleFontArchive.h\"\n\n"
      << "const unsigned char g_gxConsoleFontArchive[] = {";
  for (std::size_t i = 0; i < archive.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(archive[i])) << ',';
  }
  out << "\n};\nconst int g_gxConsoleFontArchiveSize = " << archive.size() << ";\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s GLYPH_TABLE --embed OUT.cpp | --disc OUT_DIR\n", argv[0]);
    return 2;
  }
  tlGlyphTable table;
  std::string error;
  if (!tlReadGlyphTable(argv[1], table, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::string mode = argv[2];
  if (mode == "--embed") {
    const std::vector<std::uint8_t> qtf = tlConsoleFontQtf(table);
    return WriteFile(argv[3], EmbeddedSource(tlConsoleFontArchive(qtf))) ? 0 : 1;
  }
  if (mode == "--disc") {
    const std::filesystem::path folder = std::filesystem::path(argv[3]) / "fonts";
    std::filesystem::create_directories(folder);
    for (const std::string name : {"Sample", "6mill", "6mill_col", "deckfont", "UT_debug"}) {
      tlSampleFont font = tlDrawSampleFont(table, "fonts/" + name);
      // The HUD's font carries the controller's buttons.
      if (name == "deckfont") tlAddButtonGlyphs(font);
      tlQtfOptions options;
      options.code = 0x8A;
      const std::vector<std::uint8_t> qtf = tlWriteQtf(tlEncodeQtf(font.image, options), false);
      const bool ok = WriteFile(folder / (name + ".qtf"), std::string(qtf.begin(), qtf.end())) &&
                      WriteFile(folder / (name + ".vbn"), tlWriteFontSet(font.set, true, 2.0f)) &&
                      WriteFile(folder / (name + ".vtx"), tlWriteFontSet(font.set, false, 2.0f));
      if (!ok) return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "%s: unknown mode %s\n", argv[0], mode.c_str());
  return 2;
}
