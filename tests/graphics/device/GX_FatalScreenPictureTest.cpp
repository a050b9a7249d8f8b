// What a fatal error leaves on the television of a headless run with the fatal screen on: the program ends with
// status 1 and the screenshot asked for shows the dialog, in its type's colour, with the message's rows.
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "graphics/device/GX_FatalErrorScreen.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_ConsoleGlyphs.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fatalScreenPicture {

// Far past the frames the run gets to: the dialog's picture goes to it when the run ends early.
constexpr const char* kScreenshotFrame = "100000";
constexpr const char* kScreenshotFile = "screenshot-100000.png";
// The console text's 0xCCCCCC at alpha 0xFF: blended a little over itself.
constexpr std::uint32_t kTextColour = 0xCDCDCD;
// The console's cells on a 640 x 448 frame: 9 x 14 from (20, 20); the dialog prints from column 1.
constexpr int kFirstTextX = 20 + ts::kConsoleCellWidth;

// True where the cell at (x, y) shows the glyph: text on every pixel of the glyph's ink, and the dialog's
// colour on most of the rest (the font's texels are filtered, so ink bleeds a little into its neighbours).
bool GlyphAt(const tlImage& image, const ts::ConsoleGlyph& glyph, int x, int y, std::uint32_t background) {
  int clear = 0;
  int blank = 0;
  for (int row = 0; row < ts::kConsoleCellHeight; ++row) {
    for (int column = 0; column < ts::kConsoleCellWidth; ++column) {
      const bool ink = column > 0 && column <= 7 && glyph.rows[row][column - 1] == '#';
      const bool shown = (image.At(x + column, y + row) & 0xFFFFFF) != background;
      if (ink && !shown) return false;
      blank += !ink;
      clear += !ink && !shown;
    }
  }
  return 2 * clear > blank;
}

class FatalScreenPicture : public CubeScreenshot {
 protected:
  void SetUp() override {
    // Primitives take their attributes (texturing) from PRIM, as after the performance manager's start-up.
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    CubeScreenshot::SetUp();
  }
  // The run's folder, the same in the test and in the child that dies (it starts in the same folder).
  static std::filesystem::path Folder() { return std::filesystem::current_path() / "fatal-screen-picture"; }

  // In the child: the headless flags, the fatal screen on, then the fatal error.
  [[noreturn]] void Fail(qorMessageDialogType type, const char* text) {
    std::filesystem::current_path(Folder());
    char program[] = "game";
    char headless[] = "--headless";
    char screenshot[] = "--screenshot";
    char frame[16];
    std::snprintf(frame, sizeof frame, "%s", kScreenshotFrame);
    char* argv[] = {program, headless, screenshot, frame, nullptr};
    int argc = 4;
    platform::host::TakeOptions(argc, argv);
    g_qorDisplayFatalError = true;
    g_qorMessageDialogType = type;
    qorFatalError(text);
    std::_Exit(3);  // never here: the dialog ends the program
  }
};

TEST_F(FatalScreenPicture, HeadlessFatalErrorLeavesTheDialogOnTheScreenshot) {
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directories(Folder());
  EXPECT_EXIT(Fail(qorMessageDialogType_FatalError, "Assertion failed\nA g"), ::testing::ExitedWithCode(1),
              "Exiting program...");
  tlImage picture;
  ASSERT_TRUE(tlReadPng((Folder() / kScreenshotFile).string(), picture));
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 448);
  // The whole screen in the fatal error's colour, where there is no text.
  const std::uint32_t colour = gxPS2Internal_DialogColour(qorMessageDialogType_FatalError) & 0xFFFFFF;
  for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 0}, std::pair{0, 440}, std::pair{639, 440}, std::pair{600, 40}}) {
    EXPECT_EQ(picture.At(x, y) & 0xFFFFFF, colour) << x << "," << y;
  }
  // The report's first row (its title) from row 2; the message's own row "A g" further down, glyph for glyph.
  int titleInk = 0;
  for (int y = 20 + 2 * ts::kConsoleCellHeight; y < 20 + 3 * ts::kConsoleCellHeight; ++y)
    for (int x = kFirstTextX; x < kFirstTextX + 10 * ts::kConsoleCellWidth; ++x)
      titleInk += (picture.At(x, y) & 0xFFFFFF) == kTextColour;
  EXPECT_GT(titleInk, 20);
  // The picture starts one line into the frame: a row of the console lands one line higher.
  int messageRow = -1;
  for (int row = 3; row < 30 && messageRow < 0; ++row) {
    const int y = 20 + row * ts::kConsoleCellHeight - 1;
    if (GlyphAt(picture, ts::kConsoleGlyphA, kFirstTextX, y, colour) &&
        GlyphAt(picture, ts::kConsoleGlyphG, kFirstTextX + 2 * ts::kConsoleCellWidth, y, colour)) {
      messageRow = row;
    }
  }
  EXPECT_GT(messageRow, 2) << "no row shows the message's \"A g\"";
  if (!HasFailure()) std::filesystem::remove_all(Folder());
}

}  // namespace fatalScreenPicture
