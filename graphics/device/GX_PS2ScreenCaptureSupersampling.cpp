/*
 * Builds a large still from many jittered frames. Start opens the capture, then
 * gxPS2Internal_SetupSupersampleFrame shifts each frame by a fraction of a pixel and requests its
 * read-back. AddImage collects the results and, at the total, calls
 * gxPS2Internal_EndSupersampleCapture, which interleaves and saves them and frees them through
 * Abandon. All of it shares the static members, so one capture can run at a time.
 */
#include "graphics/device/GX_PS2ScreenCaptureSupersampling.h"

#include "graphics/device/GX_PS2Overlays.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PS2SurfaceReadBack.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "platform/host/HOST_Captures.h"

#include <algorithm>
#include <cstdio>

namespace {
// Dithering off while jittered frames are read back.
constexpr int kCaptureDitherOff = 2;
}  // namespace

using Capture = gxPS2ScreenCaptureSupersampling;

bool Capture::g_captureEnabled = false;
int Capture::g_xFactor = 4;
int Capture::g_yFactor = 4;
// Combining uses the first g_xFactor * g_yFactor images, 16 with the defaults, so the total must
// not be smaller or cells of the output stay 0.
int Capture::g_imageTotal = 64;
int Capture::g_imageCount = 0;
std::uint32_t* Capture::g_imageArray[Capture::kMaxImages] = {};
int Capture::g_imageWidth = 0;
int Capture::g_imageHeight = 0;
int Capture::g_imageLatencyCount = 0;
float Capture::g_screenSpaceOffsetX = 0.0f;
float Capture::g_screenSpaceOffsetY = 0.0f;
int Capture::g_previousDitherDefault = 0;
int Capture::s_fileCounter = 1;

// Call it only when no capture runs: a second call would remember the capture's own dither setting
// as the one to restore. Held images are not cleared here.
void Capture::Start() {
  g_captureEnabled = true;
  g_previousDitherDefault = g_ditherDefault;
  g_imageWidth = g_imageHeight = g_imageLatencyCount = 0;
  g_screenSpaceOffsetX = g_screenSpaceOffsetY = 0.0f;
}

// Takes ownership of pixels in every case. They may already be freed on return, so the caller must
// not touch them again.
void Capture::AddImage(std::uint32_t* pixels, int width, int height) {
  if (g_imageCount == 0) {
    g_imageWidth = width;
    g_imageHeight = height;
  }
  // A frame of another size is dropped without being counted, so the capture waits for a further
  // one.
  if (g_imageCount >= kMaxImages || width != g_imageWidth || height != g_imageHeight) {
    delete[] pixels;
  } else {
    g_imageArray[g_imageCount++] = pixels;
  }
  if (g_imageCount >= std::min(g_imageTotal, static_cast<int>(kMaxImages))) gxPS2Internal_EndSupersampleCapture();
}

void Capture::Abandon() {
  for (int i = 0; i < g_imageCount; ++i) {
    delete[] g_imageArray[i];
    g_imageArray[i] = nullptr;
  }
  g_imageCount = 0;
  // The save the capture asked of the next frame goes with it: no stray file after it.
  if (g_captureEnabled) g_ps2SaveScreenCaptureToFile = false;
  g_captureEnabled = false;
  // No jitter outlives the capture: later frames draw at whole pixels again.
  g_screenSpaceOffsetX = g_screenSpaceOffsetY = 0.0f;
}

void gxPS2Internal_SetupSupersampleFrame() {
  g_dualFieldBlurEven = false;
  const int n = ++Capture::g_imageLatencyCount;
  // At least 1, as both factors are divisors below.
  const int xf = std::max(Capture::g_xFactor, 1);
  const int yf = std::max(Capture::g_yFactor, 1);
  // With factors of 4, frame 5 gets -0.25 in x and in y, and frame 16 gets 0 in both; then the
  // pattern repeats.
  Capture::g_screenSpaceOffsetY = -(static_cast<float>((n / xf) % yf) / static_cast<float>(yf));
  Capture::g_screenSpaceOffsetX = -(static_cast<float>(n % xf) / static_cast<float>(xf));
  if (n >= 2) {
    g_ps2SaveScreenCaptureToFile = true;
    g_ditherDefault = kCaptureDitherOff;
  }
}

void gxPS2Internal_EndSupersampleCapture() {
  // Cleared before Abandon runs, which therefore leaves a pending save request alone.
  Capture::g_captureEnabled = false;
  g_ditherDefault = Capture::g_previousDitherDefault;
  const int xf = std::max(Capture::g_xFactor, 1);
  const int yf = std::max(Capture::g_yFactor, 1);
  const int w = Capture::g_imageWidth;
  const int h = Capture::g_imageHeight;
  const int outW = w * xf;
  const int outH = h * yf;
  std::vector<std::uint32_t> output(static_cast<std::size_t>(std::max(outW, 0)) * std::max(outH, 0));
  if (!output.empty()) {
    for (int j = 0; j < yf; ++j) {
      for (int i = 0; i < xf; ++i) {
        // With factors of 4, image 6 has i = 2 and j = 1, so its pixel (x, y) lands in column 4x +
        // 2 and row 4y + 2.
        const int k = i + j * xf;
        if (k >= Capture::g_imageCount) continue;
        const std::uint32_t* image = Capture::g_imageArray[k];
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            const int column = std::clamp(x * xf + i, 0, outW - 1);
            const int row = std::clamp(y * yf + (yf - 1 - j), 0, outH - 1);
            output[static_cast<std::size_t>(row) * outW + column] = image[static_cast<std::size_t>(y) * w + x];
          }
        }
      }
    }
  }
  char name[64];
  // The number advances even when the file cannot be opened; the images are then freed unsaved.
  std::snprintf(name, sizeof name, "SupersampledCapture%02d.tga", Capture::s_fileCounter++);
  if (std::FILE* file = platform::host::OpenCaptureFile(name)) {
    gxPS2Internal_SavePixelArrayToTargaFile(file, outW, outH, output.data());
    std::fclose(file);
  }
  const bool wasEnabled = Capture::g_captureEnabled;
  Capture::Abandon();
  Capture::g_captureEnabled = wasEnabled;
}

bool gxPS2Internal_IsSupersampleCaptureInProgress() {
  return Capture::g_captureEnabled;
}
