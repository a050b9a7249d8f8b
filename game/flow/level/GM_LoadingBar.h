// The loading screen: four corner pictures on black and a thin white progress bar, drawn from inside file
// reads (the file layer calls Render back every 32768 bytes while it is up) at most 30 times a second. All
// static: there is never more than one loading screen.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"

#include <cstdint>

class gxTexture;
class qorTimeMark;

// Who loads, which chooses the byte count that fills the bar.
using gmLoadingBarSection = int;

class gmLoadingBar {
 public:
  static constexpr char c_topLeftTexture[] = "/userinterface/textures/background/LoadingScreenTopLeft";
  static constexpr char c_topRightTexture[] = "/userinterface/textures/background/LoadingScreenTopRight";
  static constexpr char c_bottomLeftTexture[] = "/userinterface/textures/background/LoadingScreenBottomLeft";
  static constexpr char c_bottomRightTexture[] = "/userinterface/textures/background/LoadingScreenBottomRight";
  // Full-bar byte counts: the front end's and the intro's start-up (0), the shell's loads (1), and the two
  // sections nobody starts.
  static constexpr std::int32_t c_section0Bytes = 0x600000;
  static constexpr std::int32_t c_section1Bytes = 0xF00000;
  static constexpr std::int32_t c_section2Bytes = 0x600000;
  static constexpr std::int32_t c_section3Bytes = 0xA00000;
  static constexpr std::int32_t c_otherSectionBytes = 0xF00000;
  // The file layer calls back after this many bytes.
  static constexpr int c_bytesPerCallback = 32768;
  // The bar, in the immediate 2-D space (y up from the foot of the display).
  static constexpr float c_barX = 398.0f;
  static constexpr float c_barY = 67.0f;
  static constexpr float c_barLength = 90.0f;
  static constexpr float c_barHeight = 7.0f;
  // Frames drawn whatever the throttle says: an empty bar at start-up, a full one at shut-down.
  static constexpr int c_forcedFrames = 8;
  static constexpr int c_blackFrames = 2;
  static constexpr float c_minFrameSeconds = 0.0333333f;
  // Texture class of the corner pictures while they load.
  static constexpr int c_textureClass = 2;

  // Puts the loading screen up; nothing when it is up already.
  static void Startup(gmLoadingBarSection section);
  // One frame for `bytesRead` bytes so far (the file layer's callback); skipped within 1/30 s of the last
  // unless forced.
  static void Render(int bytesRead);
  // Fills the bar, takes the screen down and frees its pictures; nothing when it is down.
  static void Shutdown(bool keepDisplayState);
  // The full-bar byte count of the current section.
  static std::int32_t LoadByteCount();

  static bool IsShowing() { return s_started; }
  static gmLoadingBarSection GetSection() { return s_loadSection; }
  static std::int32_t GetMaxByteCount() { return s_maxByteCount; }
  static gxTexture* GetCornerTexture(int corner);
  static const gxScreenVertex* GetScreenVertices() { return s_screenVertex; }
  static const gxScreenVertex* GetBackgroundVertices() { return s_backgroundVertex; }

 private:
  static void FlushAudioFrame();
  static void SetSupersamplingMode(int mode);

  static bool s_started;
  static bool s_forcerender;
  static gmLoadingBarSection s_loadSection;
  static std::int32_t s_maxByteCount;
  static qorTimeMark* s_timer;
  static gxTexture* s_screenTextureTL;
  static gxTexture* s_screenTextureTR;
  static gxTexture* s_screenTextureBL;
  static gxTexture* s_screenTextureBR;
  static gxScreenVertex s_screenVertex[8];
  static gxScreenVertex s_backgroundVertex[2];
  static bool m_bVSyncWait;
};
