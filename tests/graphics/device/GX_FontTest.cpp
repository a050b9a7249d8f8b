/*
 * Checks fonts at two levels: a single font's glyph slots, largest glyph size and file form, and
 * the manager that shares fonts by name and finds their files. Most font data is built in memory
 * by FontSetFile, in binary or text form, and then either parsed directly through ReadFont or
 * written under a temporary data root for the manager to load. The manager's state is static, so a
 * test calls Startup with a folder and a form before loading, and the fixture resets it
 * afterwards. Bad data ends the program, so those cases run in a child process.
 */
#include "graphics/device/GX_Font.h"

#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_FontSetFormat.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// Sets only the texture rectangle and the offsets; the other members keep their defaults.
gxxFontGlyph Glyph(float left, float top, float right, float bottom, float dx = 0.0f, float dy = 0.0f) {
  gxxFontGlyph g;
  g.texLeft = left;
  g.texTop = top;
  g.texRight = right;
  g.texBottom = bottom;
  g.xOffset = dx;
  g.yOffset = dy;
  return g;
}

// A font read from bytes in memory, in the form the bytes are in.
std::unique_ptr<gxxFont> ReadFont(const std::string& bytes, bool binary) {
  std::unique_ptr<pkStream> stream;
  if (binary) {
    stream = std::make_unique<pkBinaryMemoryInputStream>(bytes.data(), static_cast<int>(bytes.size()));
  } else {
    stream = std::make_unique<pkTextMemoryInputStream>(bytes.data(), static_cast<int>(bytes.size()), true);
  }
  pkSerialiser s(*stream);
  auto font = std::make_unique<gxxFont>();
  // Has to come before Serialise, so that reading does not go after the texture, which these bytes
  // only name.
  font->SetLoadTextures(false);
  font->Serialise(s);
  return font;
}

// A "FontSet" of the given version with one glyph entry per code (all 0.1-wide) and, above 1.0, one symbol.
std::string FontSetFile(bool binary, float version, std::initializer_list<unsigned> codes) {
  // Blocks nest inside one outer block, in the order version, textures, glyphs, symbols. A glyph
  // entry is its code, four texture edges, two offsets and a trailing short, here 7.
  ts::SerialiserWriter w(binary);
  w.BeginBlock(gxFontSetFormat::kBlock);
  w.Label(gxFontSetFormat::kVersionLabel).Float(version).NewLine();
  w.BeginBlock(gxFontSetFormat::kTextures);
  w.Short(0).String("Sample").NewLine();
  w.EndBlock();
  w.BeginBlock(gxFontSetFormat::kGlyphSet);
  for (unsigned code : codes) {
    w.Short(static_cast<std::int16_t>(code)).Float(0.1f).Float(0.2f).Float(0.2f).Float(0.4f).Float(1.0f).Float(-2.0f);
    w.Short(7).NewLine();
  }
  w.EndBlock();
  if (version != 1.0f) {
    w.BeginBlock(gxFontSetFormat::kSymbolSet);
    w.String("Cross").Short(200).NewLine();
    w.EndBlock();
  }
  w.EndBlock();
  return w.Bytes();
}

TEST(Font, GlyphsWidenTheLargestGlyphAndOnlyValidSlotsAnswer) {
  gxxFont font;
  EXPECT_EQ(font.GetGlyph('A'), nullptr);
  // The top lies above the bottom in value, so the height must come out as a magnitude: 0.3 - 0.5
  // gives 0.2. The width is 0.25 - 0.1 = 0.15.
  const gxxFontGlyph tall = Glyph(0.1f, 0.5f, 0.25f, 0.3f);
  font.AddGlyph(&tall, 'A');
  EXPECT_NEAR(font.GetMaxWidth(), 0.15f, 1e-6f);
  EXPECT_NEAR(font.GetMaxHeight(), 0.2f, 1e-6f);
  const gxxFontGlyph small = Glyph(0.0f, 0.0f, 0.05f, 0.05f);
  font.AddGlyph(&small, 'B');
  EXPECT_NEAR(font.GetMaxWidth(), 0.15f, 1e-6f);
  ASSERT_NE(font.GetGlyph('A'), nullptr);
  EXPECT_TRUE(font.GetGlyph('A')->valid);
  EXPECT_FLOAT_EQ(font.GetGlyph('A')->texRight, 0.25f);
  // Codes are 8-bit: a larger one has no slot and changes nothing.
  font.AddGlyph(&tall, 256);
  EXPECT_EQ(font.GetGlyph(256), nullptr);
}

TEST(Font, FilenameWithoutExtensionStopsAtTheFirstDot) {
  EXPECT_EQ(GetFilenameWithoutExtension("a.b.c"), "a");
  EXPECT_EQ(GetFilenameWithoutExtension("Title"), "Title");
  EXPECT_EQ(GetFilenameWithoutExtension(""), "");
}

TEST(Font, FilesOfBothVersionsAndFormsRead) {
  for (bool binary : {true, false}) {
    for (float version : {1.0f, 2.0f}) {
      SCOPED_TRACE(std::string(binary ? "binary " : "text ") + std::to_string(version));
      auto font = ReadFont(FontSetFile(binary, version, {'A', 255}), binary);
      // The texture entry is the one place where the file says "Sample", so the font takes its
      // name from there.
      EXPECT_EQ(font->GetName(), "Sample");
      ASSERT_NE(font->GetGlyph('A'), nullptr);
      ASSERT_NE(font->GetGlyph(255), nullptr);
      EXPECT_EQ(font->GetGlyph('B'), nullptr);
      const gxxFontGlyph& a = *font->GetGlyph('A');
      EXPECT_FLOAT_EQ(a.texLeft, 0.1f);
      EXPECT_FLOAT_EQ(a.texBottom, 0.4f);
      EXPECT_FLOAT_EQ(a.xOffset, 1.0f);
      EXPECT_FLOAT_EQ(a.yOffset, -2.0f);
      EXPECT_EQ(a.extra, 7);
      EXPECT_EQ(font->GetSymbols().size(), version == 1.0f ? 0u : 1u);
    }
  }
}

TEST(Font, WrittenFontReadsBackInBothForms) {
  gxxFont source;
  const gxxFontGlyph a = Glyph(0.125f, 0.25f, 0.5f, 0.75f, 1.5f, -1.0f);
  const gxxFontGlyph z = Glyph(0.0f, 0.0f, 1.0f, 1.0f);
  source.AddGlyph(&a, 'a');
  // Code 0 is an ordinary slot and must survive the round trip, not be taken for an empty entry.
  source.AddGlyph(&z, 0);
  source.AddSymbol("Circle", 0x81);
  source.AddSymbol("Arrow", 0x82);
  for (bool binary : {true, false}) {
    tsWritingSerialiser writer(binary);
    // The same Serialise method writes here and reads in ReadFont, so the two directions have to
    // agree on the layout.
    source.Serialise(writer);
    auto read = ReadFont(writer.Bytes(), binary);
    ASSERT_NE(read->GetGlyph('a'), nullptr) << binary;
    EXPECT_FLOAT_EQ(read->GetGlyph('a')->texRight, 0.5f);
    EXPECT_FLOAT_EQ(read->GetGlyph('a')->xOffset, 1.5f);
    EXPECT_NE(read->GetGlyph(0), nullptr);
    EXPECT_EQ(read->GetSymbols(), source.GetSymbols());
  }
}

TEST(FontDeathTest, AGlyphCodeAbove255IsFatalAndNamesTheCheck) {
  // A file is treated more strictly than AddGlyph, which ignores code 256: here it ends the
  // program. The bytes are built outside EXPECT_EXIT, so only the reading runs in the child.
  const std::string bytes = FontSetFile(true, 2.0f, {'A', 256});
  EXPECT_EXIT(ReadFont(bytes, true), ::testing::ExitedWithCode(1), "glyph character code below 256");
}

class FontManagerTest : public ::testing::Test {
 protected:
  // Shutdown drops the fonts a test left behind; Startup then leaves the manager running with no
  // folder and the binary form.
  void TearDown() override {
    gxxFontManager::Shutdown();
    gxxFontManager::Startup("", true);
  }
};

TEST_F(FontManagerTest, NamesDifferingInCaseShareOneFontUntilTheLastUnload) {
  gxxFontManager::Startup("/fonts", true);
  // No font file is written for this test; a font is registered even when its file is missing.
  // Each LoadFont adds a reference and GetFont adds none, so two unloads are needed before the
  // name is gone.
  gxxFont* menu = gxxFontManager::LoadFont("Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(gxxFontManager::LoadFont(std::string("MENU")), menu);
  EXPECT_EQ(menu->GetReferenceCount(), 2);
  EXPECT_EQ(gxxFontManager::GetFont("mEnU"), menu);
  EXPECT_EQ(menu->GetReferenceCount(), 2);
  EXPECT_EQ(gxxFontManager::ListGetName(gxxFontManager::GetFonts().begin()), "menu");
  gxxFontManager::UnloadFont("menu");
  EXPECT_EQ(gxxFontManager::GetFont("Menu"), menu);
  gxxFontManager::UnloadFont(std::string("menu"));
  EXPECT_EQ(gxxFontManager::GetFont("Menu"), nullptr);
}

TEST_F(FontManagerTest, ShutdownDeletesFontsWhateverTheirCounts) {
  gxxFontManager::LoadFont("One");
  gxxFontManager::LoadFont("One");
  gxxFontManager::LoadFont("Two");
  gxxFontManager::Shutdown();
  EXPECT_TRUE(gxxFontManager::GetFonts().empty());
}

TEST_F(FontManagerTest, PathsKeepTheNameCaseAndStayInTheDataFolder) {
  // The form picks the extension, .vbn for binary and .vtx for text. "../Title" climbs out of
  // /fonts but still lies within the data root, so it resolves to "/Title.vbn". "../../etc/passwd"
  // climbs one level too many and gives an empty path, as do a backslash climb from the root and a
  // name with a device prefix.
  const struct {
    const char* directory;
    bool binary;
    const char* name;
    const char* path;
  } cases[] = {
      {"/fonts", true, "Title", "/fonts/Title.vbn"},
      {"", false, "Title", "Title.vtx"},
      {"/fonts", true, "sub/Small", "/fonts/sub/Small.vbn"},
      {"/fonts", true, "../Title", "/Title.vbn"},
      {"/fonts", true, "../../etc/passwd", ""},
      {"", true, "..\\secret", ""},
      {"/fonts", true, "host0:/tmp/x", ""},
  };
  for (const auto& c : cases) {
    gxxFontManager::Startup(c.directory, c.binary);
    EXPECT_EQ(gxxFontManager::GetFontPath(c.name), c.path) << c.directory << " + " << c.name;
  }
}

TEST_F(FontManagerTest, ABinaryFontIsReadFromTheFontsFolderOfTheDataRoot) {
  tsTempDataRoot root;
  root.Write("fonts/Title.vbn", FontSetFile(true, 2.0f, {'T'}));
  root.Write("fonts/Body.vtx", FontSetFile(false, 1.0f, {'b'}));
  gxxFontManager::Startup("/fonts", true);
  gxxFont* title = gxxFontManager::LoadFont("Title");
  EXPECT_NE(title->GetGlyph('T'), nullptr);
  EXPECT_EQ(title->GetSymbols().count("Cross"), 1u);
  // A second Startup without a Shutdown switches the form, so "Body" is now looked up as a .vtx
  // file.
  gxxFontManager::Startup("/fonts", false);
  EXPECT_NE(gxxFontManager::LoadFont("Body")->GetGlyph('b'), nullptr);
  // A missing file and a name that leaves the folder give empty fonts, registered all the same.
  gxxFont* missing = gxxFontManager::LoadFont("Missing");
  EXPECT_EQ(missing->GetTexture(), nullptr);
  EXPECT_EQ(missing->GetMaxWidth(), 0.0f);
  gxxFont* outside = gxxFontManager::LoadFont("../../Outside");
  EXPECT_EQ(gxxFontManager::GetFont("../../outside"), outside);
  EXPECT_EQ(outside->GetMaxWidth(), 0.0f);
}

// A glyph whose values are not finite numbers, or whose corners lie so far apart that its width or height is
// not, would make the font's largest glyph size infinite: the file is refused, and the report names the
// file, where the field starts and the field. The bad glyph follows a good one.
TEST_F(FontManagerTest, AGlyphMetricThatIsNotAFiniteNumberRefusesTheFile) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Stands for a value the text form cannot come from a float: replaced in the text by `text`.
  constexpr float kMarker = 12345.5f;
  struct Case {
    bool binary;
    float values[6];  // texLeft, texTop, texRight, texBottom, xOffset, yOffset
    int field;        // the field the report names (its offset is checked in the binary form)
    const char* check;
    const char* text = nullptr;
  };
  // In the width case both edges are finite, but 3e38 - (-3e38) = 6e38 exceeds the largest float,
  // about 3.4e38. It is reported at field 2 because the width is known only once texRight is read;
  // the height likewise waits for texBottom, field 3.
  const Case cases[] = {
      {true, {0, 0, nan, 1, 0, 0}, 2, "glyph texRight a finite number"},
      {true, {-inf, 0, 0.5f, 1, 0, 0}, 0, "glyph texLeft a finite number"},
      {true, {0, 0, 0.5f, 1, 0, inf}, 5, "glyph yOffset a finite number"},
      {true, {-3e38f, 0, 3e38f, 1, 0, 0}, 2, "glyph width (texRight - texLeft) a finite number"},
      {false, {0, -3e38f, 0.5f, 3e38f, 0, 0}, 3, "glyph height (texBottom - texTop) a finite number"},
      {false, {0, 0, 0.5f, 1, kMarker, 0}, 4, "glyph xOffset a finite number", "1e39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    ts::SerialiserWriter w(c.binary);
    w.BeginBlock(gxFontSetFormat::kBlock);
    w.Label(gxFontSetFormat::kVersionLabel).Float(1.0f).NewLine();
    w.BeginBlock(gxFontSetFormat::kTextures).EndBlock();
    w.BeginBlock(gxFontSetFormat::kGlyphSet);
    w.Short('A').Float(0).Float(0).Float(0.5f).Float(1).Float(0).Float(0).Short(0).NewLine();
    w.Short('B');
    std::size_t offset = 0;
    for (int i = 0; i < 6; ++i) {
      // The size before the field is written is the offset at which the field starts.
      if (i == c.field) offset = w.Bytes().size();
      w.Float(c.values[i]);
    }
    w.Short(0).NewLine();
    w.EndBlock();
    w.EndBlock();
    std::string bytes = w.Bytes();
    // The 7 is the length of "12345.5". Its replacement "1e39" is shorter and shifts later text,
    // which is harmless because exact offsets are compared only in the binary form.
    if (c.text != nullptr) bytes.replace(bytes.find("12345.5"), 7, c.text);
    tsTempDataRoot root;
    root.Write(c.binary ? "fonts/Bad.vbn" : "fonts/Bad.vtx", bytes);
    gxxFontManager::Startup("/fonts", c.binary);
    const std::string file = c.binary ? "fonts/Bad.vbn" : "fonts/Bad.vtx";
    std::string check;
    // The expected output is a regular expression, so the parentheses in "(texRight - texLeft)"
    // are escaped to match literally.
    for (const char* at = c.check; *at != '\0'; ++at) {
      if (*at == '(' || *at == ')') check += '\\';
      check += *at;
    }
    const std::string where = c.binary ? " at offset " + std::to_string(offset) + ": " : " at offset [0-9]+: ";
    EXPECT_EXIT(gxxFontManager::LoadFont("Bad"), ::testing::ExitedWithCode(1), "Bad data in /?" + file + where + check);
  }
}

TEST_F(FontManagerTest, ReleasingAFontThatIsNotLoadedIsFatal) {
  // Looking up an unknown name with GetFont just returns null, whereas releasing one ends the
  // program with status 1.
  EXPECT_EXIT(gxxFontManager::ReleaseFont("Nowhere", false), ::testing::ExitedWithCode(1),
              "font \"Nowhere\" is not loaded");
}

}  // namespace
