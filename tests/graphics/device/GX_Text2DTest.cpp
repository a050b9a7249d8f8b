/*
 * Checks how 2-D text turns strings into rectangles: advance, measuring, alignment, wrapping,
 * buffer limits and the glyph callback. The fixture's five glyphs have whole-pixel sizes, so
 * expected positions can be added up by hand. Drawing goes through gxImmediate to a recording
 * device that keeps the corners, while GetLength is judged by its result and the size it fills in.
 * The device is installed before each test and withdrawn after it; tests that draw more than once
 * clear the rectangles in between.
 */
#include "graphics/device/GX_Text2D.h"

#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Texture.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A texture that only has a size.
class GlyphSheetTexture : public gxTexture {
 public:
  GlyphSheetTexture(int width, int height) : gxTexture("Glyphs", ""), m_width(width), m_height(height) {}
  int GetWidth() const override { return m_width; }
  int GetHeight() const override { return m_height; }

 private:
  int m_width;
  int m_height;
};

// Keeps the corners of every rectangle drawn.
class TextRectDevice : public tsRecordingDevice {
 public:
  TextRectDevice() {
    // Expected positions depend on this size: right-aligned text 100 px wide starts at 640 - 100 =
    // 540, and drawn y is 448 minus the text's y.
    displayModeInfo.width = 640;
    displayModeInfo.height = 448;
  }
  void RenderRect(const gxScreenVertex& a, const gxScreenVertex& b) override {
    rects.push_back({a, b});
    // The base class still has to see the call, so that its own record of the drawing stays
    // complete.
    tsRecordingDevice::RenderRect(a, b);
  }
  struct Rect {
    gxScreenVertex a;
    gxScreenVertex b;
  };
  std::vector<Rect> rects;
};

// On a 100 x 50 texture: 'A' 10 px, 'B' 12 px, 'i' 4 px, 'W' 50 px and the blank 5 px wide, all 12 px high.
class Text2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddGlyph('A', 0.0f, 0.10f);
    AddGlyph('B', 0.10f, 0.22f);
    AddGlyph('i', 0.22f, 0.26f);
    AddGlyph('W', 0.30f, 0.80f);
    AddGlyph(' ', 0.80f, 0.85f);
    font.SetTexture(&texture);
    gxImmediate::SetDevice(&device);
  }
  // The device is a member of the fixture and dies with it; gxImmediate must not keep pointing at
  // it.
  void TearDown() override { gxImmediate::SetDevice(nullptr); }
  // Edges are fractions of the texture: 'A' is 0.10 * 100 = 10 px wide, and (0.74 - 0.5) * 50
  // gives the common height of 12 px.
  void AddGlyph(char c, float left, float right) {
    gxxFontGlyph g;
    g.texLeft = left;
    g.texRight = right;
    g.texTop = 0.5f;
    g.texBottom = 0.74f;
    font.AddGlyph(&g, static_cast<unsigned char>(c));
  }
  gxxText2D Wrapped(int alignment) {
    gxxText2D text(&font);
    text.GetStyle().SetType(gxxText2DStyle::TextTypeWrapped);
    text.GetStyle().SetAlignment(alignment);
    return text;
  }

  TextRectDevice device;
  GlyphSheetTexture texture{100, 50};
  gxxFont font;
};

TEST_F(Text2DTest, GlyphsAdvanceByTheirScaledWidthAndMeasureTheSame) {
  gxxText2D text(&font);
  text.GetStyle().SetColor(gxColor(1.0f, 0.5f, 0.25f, 1.0f));
  // At scale 2 the glyphs advance 10 * 2 and 12 * 2, which leaves the cursor at 44. 'A' spans y
  // 100 down to 100 - 24 = 76.
  text.RenderImmediate("AB", mlVector2D(0.0f, 100.0f), 2.0f);
  EXPECT_FLOAT_EQ(text.GetContext().cursorX, 44.0f);
  ASSERT_EQ(device.rects.size(), 2u);
  const TextRectDevice::Rect& a = device.rects[0];
  EXPECT_FLOAT_EQ(a.a.x, 0.0f);
  EXPECT_FLOAT_EQ(a.b.x, 20.0f);
  // Drawn y grows upward from the display's bottom edge (448): the glyph hangs 24 px below the cursor.
  EXPECT_FLOAT_EQ(a.a.y, 448.0f - 100.0f);
  EXPECT_FLOAT_EQ(a.b.y, 448.0f - 76.0f);
  EXPECT_FLOAT_EQ(a.a.u, 0.0f);
  // v is flipped: the first corner takes 1 - texBottom = 0.26 and the second 1 - texTop = 0.5.
  EXPECT_FLOAT_EQ(a.a.v, 1.0f - 0.74f);
  EXPECT_FLOAT_EQ(a.b.v, 0.5f);
  // Channels are packed as alpha, red, green, blue and cut, not rounded: 0.5 * 255 = 127.5 gives
  // 7F, and 0.25 * 255 = 63.75 gives 3F.
  EXPECT_EQ(a.a.colour, 0xFFFF7F3Fu);
  EXPECT_FLOAT_EQ(device.rects[1].a.x, 20.0f);
  // Both glyphs share one texture, which is bound once for the string and not once per glyph.
  EXPECT_EQ(device.CallsNamed("SetTexture"),
            std::vector<std::string>{"SetTexture(0, " + tsRecordingDevice::Pointer(&texture) + ")"});

  device.rects.clear();
  mlVector2D size;
  // Measuring still uses the scale of the draw before it: (10 + 12) * 2 = 44.
  EXPECT_FLOAT_EQ(text.GetLength("AB", &size), 44.0f);
  EXPECT_FLOAT_EQ(size.x, 44.0f);
  EXPECT_FLOAT_EQ(size.y, 12.0f);
  EXPECT_TRUE(device.rects.empty());
  EXPECT_FLOAT_EQ(text.GetContext().cursorX, 44.0f) << "measuring leaves the cursor where drawing put it";
}

TEST_F(Text2DTest, NarrowGlyphsAdvanceHalfWayToTheSmallestAdvance) {
  gxxText2D text(&font);
  // 'i' is 4 px wide, below the minimum of 8, so it advances 4 + (8 - 4) / 2 = 6. 'A' is already
  // wider and keeps its 10.
  text.GetStyle().SetMinAdvance(8.0f);
  EXPECT_FLOAT_EQ(text.GetLength("i", nullptr), 6.0f);
  EXPECT_FLOAT_EQ(text.GetLength("A", nullptr), 10.0f);
}

TEST_F(Text2DTest, CharactersWithoutGlyphsAreSkippedWithoutAdvancing) {
  gxxText2D text(&font);
  // The '?' after \x01 also ends the hex escape; an 'A' there would be read as another digit. A
  // scale of 0 draws at natural size here, so 'B' starts at 30 + 10 = 40.
  text.RenderImmediate("\x01?A?B", mlVector2D(30.0f, 0.0f), 0.0f);
  ASSERT_EQ(device.rects.size(), 2u);
  EXPECT_FLOAT_EQ(device.rects[0].a.x, 30.0f);
  EXPECT_FLOAT_EQ(device.rects[1].a.x, 40.0f);
  EXPECT_EQ(text.GetLength("???", nullptr), 0.0f);
  device.rects.clear();
  text.RenderImmediate("??", mlVector2D(0.0f, 0.0f), 0.0f);
  EXPECT_TRUE(device.rects.empty());
}

TEST_F(Text2DTest, AlignmentPlacesTheLineInTheBox) {
  // A secondWordX of -1 means that only the first glyph is checked. "WW" is 100 px wide, hence 540
  // at the right and (640 - 100) / 2 = 270 in the centre. The four outer blanks do not count
  // towards the line's width; with them it would start at 520.
  const struct {
    int alignment;
    const char* text;
    float firstX;
    float secondWordX;
  } cases[] = {
      {gxxText2DStyle::TextAlignLeft, "WW", 0.0f, -1.0f},
      {gxxText2DStyle::TextAlignRight, "WW", 540.0f, -1.0f},
      {gxxText2DStyle::TextAlignCentre, "WW", 270.0f, -1.0f},
      {gxxText2DStyle::TextAlignRight, "  WW  ", 540.0f, -1.0f},
      // 400 of 640 is not above 0.6667 of the box: the blanks keep their own width.
      {gxxText2DStyle::TextAlignJustified, "WW WW WW WW", 0.0f, 105.0f},
      // 500: the gap is (640 - 500) / 4.
      {gxxText2DStyle::TextAlignJustified, "WW WW WW WW WW", 0.0f, 135.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + std::string(" alignment ") + std::to_string(c.alignment));
    device.rects.clear();
    gxxText2D text = Wrapped(c.alignment);
    text.RenderImmediate(c.text, mlVector2D(0.0f, 0.0f), 0.0f);
    ASSERT_GE(device.rects.size(), 2u);
    EXPECT_FLOAT_EQ(device.rects[0].a.x, c.firstX);
    if (c.secondWordX >= 0.0f) {
      float x = -1.0f;
      // Rectangles 0 and 1 are the first word. Blanks can leave rectangles too, so the second word
      // is found by the 50 px width of a 'W'. If none matches, x stays -1 and the comparison
      // fails.
      for (std::size_t i = 2; i < device.rects.size(); ++i) {
        if (device.rects[i].b.x - device.rects[i].a.x == 50.0f) {
          x = device.rects[i].a.x;
          break;
        }
      }
      EXPECT_FLOAT_EQ(x, c.secondWordX);
    }
  }
}

TEST_F(Text2DTest, WrappedTextBreaksAtLineFeedsAndBeforeWordsThatPassTheBox) {
  gxxText2D text = Wrapped(gxxText2DStyle::TextAlignLeft);
  mlVector2D size;
  // The size covers both lines: two heights of 12, and the wider line's 100 px rather than the 22
  // px of "AB".
  text.GetLength("AB\nWW", &size);
  EXPECT_FLOAT_EQ(size.y, 24.0f);
  EXPECT_FLOAT_EQ(size.x, 100.0f);

  gxxText2DContext narrow;
  narrow.Init(0.0f, 0.0f, 100.0f, 100.0f);
  text.SetContext(narrow);
  // A word wider than the box stays on its own line; the next word goes below it.
  text.GetLength("WWW W", &size);
  EXPECT_FLOAT_EQ(size.y, 24.0f);
  // "W " fits (55), a second "W" would reach 105: three lines.
  text.GetLength("W W W", &size);
  EXPECT_FLOAT_EQ(size.y, 36.0f);

  // The blank that ends a line is drawn as well, so the lines hold 2, 2 and 1 rectangles. Indices
  // 2 and 4 are therefore the second and third 'W', at y 200 - 12 and 200 - 24.
  text.RenderImmediate("W W W", mlVector2D(0.0f, 200.0f), 0.0f);
  ASSERT_EQ(device.rects.size(), 5u);
  EXPECT_FLOAT_EQ(device.rects[2].a.x, 0.0f);
  EXPECT_FLOAT_EQ(device.rects[2].a.y, 448.0f - 188.0f) << "each line is one line height lower";
  EXPECT_FLOAT_EQ(device.rects[4].a.y, 448.0f - 176.0f);
}

TEST_F(Text2DTest, WordsAndLinesLongerThanTheBuffersAreCut) {
  gxxText2D text = Wrapped(gxxText2DStyle::TextAlignLeft);
  gxxText2DContext wide;
  // The box is far wider than any line here, so only the buffers can limit the text.
  wide.Init(0.0f, 0.0f, 100000.0f, 100.0f);
  text.SetContext(wide);
  const std::string word(400, 'i');
  mlVector2D size;
  EXPECT_FLOAT_EQ(text.GetLength(word.c_str(), &size), 299.0f * 4.0f);
  // Two words of 200 characters each stay below the 299 of a word, but together with the blank
  // they pass the 299 of a line. The height of 12 shows that the rest is dropped, not wrapped.
  std::string words(401, 'i');
  words[200] = ' ';
  text.GetLength(words.c_str(), &size);
  EXPECT_EQ(std::strlen(gxxText2D::GetLineBuffer()), 299u);
  EXPECT_FLOAT_EQ(size.y, 12.0f);
}

TEST_F(Text2DTest, AGlyphCallbackDrawsInsteadOfTheDevice) {
  // A lambda without captures can use static locals. They outlive the test, so the count is reset
  // in case it runs again in the same process.
  static int calls;
  static float lastX0;
  calls = 0;
  gxxText2D text(&font);
  text.SetGlyphCallback(
      [](gxxText2D*, mlVector2D&, const gxxFontGlyph&, float x0, float, float, float, float, float, float, float) {
        ++calls;
        lastX0 = x0;
      });
  text.RenderImmediate("AB", mlVector2D(5.0f, 0.0f), 1.0f);
  EXPECT_EQ(calls, 2);
  // The last call is for 'B', which starts after the 10 px of 'A': 5 + 10.
  EXPECT_FLOAT_EQ(lastX0, 15.0f);
  EXPECT_TRUE(device.rects.empty());
}

}  // namespace
