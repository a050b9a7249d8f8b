/*
 * Checks how GS surfaces are read back to memory, converted to ARGB, saved as Targa files and
 * combined into a supersampled image. The surface tests upload known pixels to GS memory, describe
 * the surface with a render environment and compare the returned buffers or the saved file.
 * Captures go to a temporary folder per process, which the fixture creates and removes. The
 * capture flags and supersampling counters are global, so tests that change them also put them
 * back.
 */
#include "graphics/device/GX_PS2SurfaceReadBack.h"

#include "graphics/device/GX_GSRenderEnvironment.h"
#include "graphics/device/GX_PS2Overlays.h"
#include "graphics/device/GX_PS2ScreenCaptureSupersampling.h"
#include "platform/host/HOST_Captures.h"
#include "tests/support/TS_GsPackets.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

gxGSRenderEnvironment Environment(int fbp, int fbw, int psm) {
  gxGSRenderEnvironment env{};
  // Packs a FRAME register value with the page number at bit 0, the width in units of 64 pixels at
  // bit 16 and the format at bit 24.
  env.context[0][gxGSRenderEnvironment::kFrame].value =
      static_cast<std::uint64_t>(fbp) | static_cast<std::uint64_t>(fbw) << 16 | static_cast<std::uint64_t>(psm) << 24;
  return env;
}

class ReadBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    folder = std::filesystem::temp_directory_path() / ("readback-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    platform::host::SetCaptureFolder(folder.c_str());
  }
  void TearDown() override {
    platform::host::SetCaptureFolder(nullptr);
    std::filesystem::remove_all(folder);
    g_ps2SaveVideoCapture = g_ps2SaveVideoOddField = false;
    tsResetPlatform();
  }
  std::vector<unsigned char> ReadCapture(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path folder;
};

TEST(ReadBackChunks, TransfersStayNearAMillionBytesInWholePages) {
  const struct {
    int width, height, bytes;
    std::vector<int> rows;
  } cases[] = {
      {640, 448, 4, {256, 192}},
      {640, 448, 2, {448}},
      {64, 64, 4, {64}},
      {640, 1, 4, {1}},
      {1024, 1024, 4, {256, 256, 256, 256}},
      {640, 0, 4, {}},
  };
  // 640 x 448 at 4 bytes is 1,146,880 bytes, so it splits into 256 rows (655,360 bytes) and the
  // 192 left over; at 2 bytes it fits in one transfer. A height of 0 gives no transfers.
  for (const auto& c : cases) {
    EXPECT_EQ(gxPS2Internal_GetReadBackChunkRows(c.width, c.height, c.bytes), c.rows)
        << c.width << "x" << c.height << "x" << c.bytes;
  }
}

TEST(ReadBackPixels, GsFormatsBecomeArgb) {
  const struct {
    int psm;
    std::uint32_t gs;
    std::uint32_t argb;
  } cases[] = {
      {0x00, 0x80112233, 0x80332211}, {0x01, 0x00AABBCC, 0x00CCBBAA}, {0x30, 0x00123456, 0x00563412},
      {0x02, 0x801F, 0xFFF80000},     {0x0A, 0x7C00, 0x000000F8},     {0x02, 0x03E0, 0x0000F800},
      {0x32, 0x1234, 0x00341200},     {0x3A, 0xFF00, 0x0000FF00},     {0x13, 0x12345678, 0},
  };
  // Red and blue change places. Five-bit channels shift up by three, so 0x1F becomes 0xF8, and the
  // one-bit alpha becomes 0xFF or 0. The 24-bit formats give alpha 0, and 0x13, an indexed format,
  // gives 0 altogether.
  for (const auto& c : cases) {
    EXPECT_EQ(gxPS2Internal_ConvertPixel(c.psm, c.gs), c.argb) << std::hex << c.psm << " " << c.gs;
  }
}

TEST_F(ReadBackTest, ASurfaceComesBackBottomRowFirst) {
  // 64 x 64 PSMCT32 at block 64 (FBP 2): each pixel's red is its column, green its row.
  std::vector<std::uint32_t> pixels(64 * 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) pixels[y * 64 + x] = 0x80000000u | static_cast<std::uint32_t>(y) << 8 | x;
  }
  tsGsUpload(0, 64, 1, 0, 0, 64, 64, pixels.data(), pixels.size() * 4);
  std::vector<std::uint32_t> raw(64 * 64);
  std::vector<std::uint32_t> out(64 * 48, 0xDEADBEEF);
  // Only 48 rows are asked for, yet raw receives 64, because the transfer covers whole pages of 32
  // rows. The raw buffer must have room for the rounded-up height.
  EXPECT_EQ(gxPS2Internal_TransferRenderSurfaceToMemory(64, 48, Environment(2, 1, 0), raw.data(), out.data()), 0);
  EXPECT_EQ(raw, pixels);
  // Output row 0 is the bottom row (47) of the surface.
  EXPECT_EQ(out[0], 0x80000000u | 47u << 8);
  EXPECT_EQ(out[5], 0x80000000u | 5u << 16 | 47u << 8);
  EXPECT_EQ(out[47 * 64 + 9], 0x80000000u | 9u << 16 | 0u << 8);

  // Video capture of the odd field: rows 1, 3, 5 ... into image rows 0, 1, 2 ..., flipped into the bottom half.
  g_ps2SaveVideoCapture = g_ps2SaveVideoOddField = true;
  // Refilled so that pixels left from the first transfer cannot pass for written ones.
  std::fill(out.begin(), out.end(), 0xDEADBEEF);
  gxPS2Internal_TransferRenderSurfaceToMemory(64, 48, Environment(2, 1, 0), raw.data(), out.data());
  EXPECT_EQ(out[47 * 64 + 2], 0x80000000u | 2u << 16 | 1u << 8) << "image row 0 holds surface row 1";
  // Surface row 47 is image row 23, the last of the 24 odd rows, and flipping puts it at 47 - 23 =
  // 24.
  EXPECT_EQ(out[24 * 64 + 2], 0x80000000u | 2u << 16 | 47u << 8);
  EXPECT_EQ(out[23 * 64 + 2], 0xDEADBEEFu) << "the top half is not written";
}

TEST_F(ReadBackTest, SavingWritesTheTargaHeaderAndThePixels) {
  const std::uint32_t colour = 0x80104020;  // GS order: red 0x20, green 0x40, blue 0x10
  std::vector<std::uint32_t> pixels(64 * 64, colour);
  tsGsUpload(0, 0, 1, 0, 0, 64, 64, pixels.data(), pixels.size() * 4);
  gxPS2Internal_SaveRenderSurfaceToDisk(64, 2, Environment(0, 1, 0), "Shot.tga");
  const std::vector<unsigned char> file = ReadCapture("Shot.tga");
  // Type 2 is uncompressed true colour, followed by width 64, height 2, 32 bits and 8 alpha bits.
  // The origin bit is clear, which means bottom row first, as the read-back delivers it.
  const std::vector<unsigned char> header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 2, 0, 32, 8};
  ASSERT_EQ(file.size(), 18u + 64u * 2u * 4u);
  EXPECT_EQ(std::vector<unsigned char>(file.begin(), file.begin() + 18), header);
  // Blue, green, red, alpha.
  EXPECT_EQ(std::vector<unsigned char>(file.begin() + 18, file.begin() + 22),
            (std::vector<unsigned char>{0x10, 0x40, 0x20, 0x80}));
}

TEST_F(ReadBackTest, CaptureNamesMustBePlain) {
  std::vector<std::uint32_t> pixels(64 * 64, 0);
  tsGsUpload(0, 0, 1, 0, 0, 64, 64, pixels.data(), pixels.size() * 4);
  for (const char* name : {"../Out.tga", "sub/Out.tga", "host0:Out.tga", "..", ""}) {
    gxPS2Internal_SaveRenderSurfaceToDisk(64, 1, Environment(0, 1, 0), name);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // The parent folder is checked too, since that is where a name starting with ../ would land.
  EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "Out.tga"));
}

TEST_F(ReadBackTest, SupersampledImagesInterleaveIntoOneLargerImage) {
  using Capture = gxPS2ScreenCaptureSupersampling;
  Capture::Start();
  const int total = Capture::g_imageTotal;
  // Sixteen images make a 4 x 4 grid per pixel, and the sixteenth AddImage ends the capture and
  // writes the file. The total is a static, so it is restored after the loop.
  Capture::g_imageTotal = 16;
  // Sixteen 2 x 1 images; image k holds k in every pixel.
  for (int k = 0; k < 16; ++k) Capture::AddImage(new std::uint32_t[2]{static_cast<std::uint32_t>(k), 100u + k}, 2, 1);
  Capture::g_imageTotal = total;
  EXPECT_FALSE(Capture::g_captureEnabled);
  EXPECT_EQ(Capture::g_imageCount, 0);
  const std::vector<unsigned char> file = ReadCapture("SupersampledCapture01.tga");
  ASSERT_EQ(file.size(), 18u + 8u * 4u * 4u);
  EXPECT_EQ(file[12], 8) << "four times as wide";
  EXPECT_EQ(file[14], 4) << "four times as high";
  // Reads the lowest byte of a pixel, with rows in file order. Image k goes to column k % 4 and
  // row 3 - k / 4 of a cell, so image 4 is at (0, 2). The second source pixel holds 100 + k and
  // starts at column 4.
  auto at = [&](int column, int row) { return file[18 + 4 * (row * 8 + column)]; };
  // Image 0 fills the bottom row of each 4 x 4 cell's first column; image 15 the top row's last column.
  EXPECT_EQ(at(0, 3), 0);
  EXPECT_EQ(at(4, 3), 100);
  EXPECT_EQ(at(3, 0), 15);
  EXPECT_EQ(at(1, 3), 1);
  EXPECT_EQ(at(0, 2), 4);
}

TEST(SupersampleJitter, FramesStepThroughTheSubPixelPositions) {
  using Capture = gxPS2ScreenCaptureSupersampling;
  Capture::Start();
  // Step k gives x = -(k % 4) / 4 and y = -(k / 4) / 4 with whole-number k / 4. The first call is
  // already step 1, so step 4 wraps x to 0 and moves y to -0.25.
  const float expected[][2] = {{-0.25f, 0.0f}, {-0.5f, 0.0f}, {-0.75f, 0.0f}, {0.0f, -0.25f}, {-0.25f, -0.25f}};
  for (const auto& e : expected) {
    gxPS2Internal_SetupSupersampleFrame();
    EXPECT_FLOAT_EQ(Capture::g_screenSpaceOffsetX, e[0]);
    EXPECT_FLOAT_EQ(Capture::g_screenSpaceOffsetY, e[1]);
  }
  EXPECT_TRUE(g_ps2SaveScreenCaptureToFile) << "from the third frame on, each frame is saved";
  Capture::Abandon();
  EXPECT_FALSE(gxPS2Internal_IsSupersampleCaptureInProgress());
  EXPECT_FALSE(g_ps2SaveScreenCaptureToFile) << "no frame after the capture writes a file";
  // The last frame's jitter goes with the capture: 2-D drawing afterwards lands on whole pixels.
  EXPECT_EQ(Capture::g_screenSpaceOffsetX, 0.0f);
  EXPECT_EQ(Capture::g_screenSpaceOffsetY, 0.0f);
}

}  // namespace
