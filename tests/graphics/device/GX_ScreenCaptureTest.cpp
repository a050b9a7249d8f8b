// A screen capture of a running device against the picture the television shows at the same time: the
// Targa file holds the displayed frame buffer (bottom row first, blue, green, red).
#include "graphics/device/GX_ConsoleText_Generic.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_PS2Overlays.h"
#include "platform/host/HOST_Captures.h"
#include "tests/support/TS_CubeScreenshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace screenCapture {

constexpr int kTargaHeaderBytes = 18;

class ScreenCapture : public CubeScreenshot {
 protected:
  void SetUp() override {
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    CubeScreenshot::SetUp();
    folder = std::filesystem::temp_directory_path() / ("capture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    platform::host::SetCaptureFolder(folder.c_str());
  }
  void TearDown() override {
    g_ps2SaveScreenCaptureToFile = false;
    platform::host::SetCaptureFolder(nullptr);
    std::filesystem::remove_all(folder);
    CubeScreenshot::TearDown();
    // The frames drawn under the frame-rate switch leave its control's state (the camera's interpolation
    // ratio among it) to the tests after this one.
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), false);
    gxPS2Internal_ResetFrameRateControl();
  }
  std::filesystem::path folder;
};

TEST_F(ScreenCapture, ACaptureHoldsThePictureOnTheScreen) {
  gxxConsoleText_Generic console(device.get());
  const auto frame = [&] {
    device->BeginFrame();
    device->RenderRect({40, 60, 0xFFFF0000, 0, 0}, {200, 90, 0xFFFF0000, 0, 0});
    console.SetColor(0xFF80FF40);
    console.Print(3, 8, "Capture %d", 7);
    device->EndFrame();
  };
  frame();
  frame();
  g_ps2SaveScreenCaptureToFile = true;
  frame();
  platform::gs::Picture picture;
  platform::gs::ComposeDisplay(picture, false);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 448);

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename().string().rfind("GlintorCapture", 0), 0u) << files[0];
  std::ifstream in(files[0], std::ios::binary);
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(file.size(), static_cast<std::size_t>(kTargaHeaderBytes + 640 * 448 * 4));
  EXPECT_EQ(file[12] | file[13] << 8, 640);
  EXPECT_EQ(file[14] | file[15] << 8, 448);

  // The television blends each line with the next (the two read circuits one line apart); wherever a line and
  // the next agree, the screen shows exactly the captured pixel. The last lines lie past the shorter circuit's
  // display height.
  const auto captured = [&](int x, int y) {
    const unsigned char* p = &file[kTargaHeaderBytes + ((447 - y) * 640 + x) * 4];
    return static_cast<std::uint32_t>(p[2] | p[1] << 8 | p[0] << 16);
  };
  int compared = 0;
  int differing = 0;
  int coloured = 0;
  for (int y = 0; y < 445; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t shown = picture.pixels[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF;
      if (captured(x, y) != captured(x, y + 1)) continue;
      ++compared;
      differing += captured(x, y) != shown;
      coloured += shown != (kBackground & 0xFFFFFF);
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(compared, 600 * 440);
  EXPECT_GT(coloured, 160 * 28) << "the rectangle and the text are on the screen";
  EXPECT_EQ(captured(100, 75), 0x0000FFu) << "the red rectangle, red in the low byte";
}

}  // namespace screenCapture
