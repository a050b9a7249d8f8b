// The supersampled still: frames rendered with sub-pixel jitter, read back one by one, then interleaved into
// one image g_xFactor times as wide and g_yFactor times as high and written as a Targa file.
#pragma once
#include <cstdint>

class gxPS2ScreenCaptureSupersampling {
 public:
  static constexpr int kMaxImages = 64;

  static bool g_captureEnabled;
  static int g_xFactor;
  static int g_yFactor;
  static int g_imageTotal;
  static int g_imageCount;
  static std::uint32_t* g_imageArray[kMaxImages];
  static int g_imageWidth;
  static int g_imageHeight;
  static int g_imageLatencyCount;
  static float g_screenSpaceOffsetX;
  static float g_screenSpaceOffsetY;
  static int g_previousDitherDefault;
  // The number in the next file's name.
  static int s_fileCounter;

  // A request starts a capture when none runs: the dither default is remembered, sizes and jitter zeroed.
  static void Start();
  // Takes a read-back image (allocated with new[]) of w x h; the first one sets the size. When the total is
  // reached the images are combined. Images past the array's end are freed at once.
  static void AddImage(std::uint32_t* pixels, int width, int height);
  // Frees every held image without writing anything and resets the capture.
  static void Abandon();
};

// Once per frame while a capture runs: the frame's jitter, and from its second frame a read-back request.
void gxPS2Internal_SetupSupersampleFrame();
// Combines the held images, writes "SupersampledCaptureNN.tga" and frees them; the capture ends.
void gxPS2Internal_EndSupersampleCapture();
bool gxPS2Internal_IsSupersampleCaptureInProgress();
