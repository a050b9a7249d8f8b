// The warp transition: while the game loads a level, enters or leaves the hub or passes a warp gate, the
// frame loop stops and the VU1 program "Zepha" plays a warp tunnel by itself from the VSync interrupt, shown
// how far loading has got through the file layer's byte counter. Only static members: there is one display.
#pragma once
#include "graphics/device/GX_PS2Interrupts.h"

#include <cstdint>

class gmWarpTransitionEffect {
 public:
  static constexpr const char* c_programName = "Zepha";
  // The file layer calls the progress back after each such count of bytes.
  static constexpr int c_bytesPerCallback = 32768;
  // The progress block's quadword in VU1 data memory: progress (0 to 1000), control value.
  static constexpr int c_progressQuadword = 1022;
  static constexpr int c_progressComplete = 1000;
  static constexpr std::uint32_t c_controlStarting = 1;
  static constexpr std::uint32_t c_controlLoading = 120;
  static constexpr std::uint32_t c_controlFinishing = 32;
  // The player's control word while the animation runs and once it is told to finish.
  static constexpr int c_controlWordRunning = 0xFFFF;
  static constexpr int c_controlWordFinishing = 0xBFFF;
  // Program frames Stop gives the animation to finish, and the platform time after which that wait is fatal.
  static constexpr int c_finishFrames = 32;
  static constexpr std::uint64_t c_finishWaitNanoseconds = 3000000000ull;

  // Loads the program files once (PAL frames when the broadcast standard is PAL). Without them the effect
  // stays uninitialised, saying so on the debug output, and the other calls do nothing.
  static void Startup();
  // When initialised and not started: the animation from the VSync interrupt, `totalBytes` read counting
  // as complete loading.
  static void Start(int totalBytes);
  // When started: tells the animation to finish, gives it its frames, hands the VSync user function, the
  // display and VU1 back as they were. A finish that never comes is fatal, naming it.
  static void Stop();
  // When initialised: frees the program player.
  static void Shutdown();

  static bool IsInitialized() { return s_initialized; }
  static bool IsStarted() { return s_started; }
  static int GetTotalBytesExpected() { return s_totalBytesExpected; }

 private:
  static bool s_initialized;
  static bool s_started;
  static std::int32_t s_totalBytesExpected;
  static gxPS2_RenderInterruptHandler g_oldRenderInterruptHandler;

  friend void gmWarpTransitionEffect_UpdateProgress(int bytesRead);
};

// The byte counter's callback: progress = 1000 x `bytesRead` / the expected total, truncated; not capped
// above 1000. A total of 0 or less counts the load as complete.
void gmWarpTransitionEffect_UpdateProgress(int bytesRead);
// The VSync user function while started: one frame of the program.
void gmWarpTransitionEffect_Interrupt();
