// The television settings the rest of the system reads: NTSC or PAL, PAL60, half rate, and the frame rate,
// fixed time step, display modes and picture offset that follow. All static.
#pragma once
#include "foundation/maths/ML_Vector2D.h"

class utLocalisation {
 public:
  // -1 in a query means the current standard.
  enum BroadcastStandard {
    BroadcastStandard_Current = -1,
    BroadcastStandard_NTSC = 0,
    BroadcastStandard_PAL = 1,
  };

  // The aspect ratio a demo-disc launcher asked for, offered by the game layer, which registers it at
  // start-up; without it the default aspect is 0.
  using AspectRatioSource = int (*)();
  static void SetAspectRatioSource(AspectRatioSource source);

  static void Startup();
  static void Shutdown();

  static int GetRegion();
  // The standard in force: PAL counts as NTSC while PAL60 mode is on.
  static BroadcastStandard GetBroadcastStandard();
  static void SetPAL60Mode(bool on);
  static void SetHalfFrameRate(bool on);

  static float GetDisplayUpdateRate();
  static float GetTargetFrameRate();
  static float GetTimeStep();
  static int GetGlintorDisplayMode(BroadcastStandard standard = BroadcastStandard_Current);
  static int GetUIDisplayMode(BroadcastStandard standard = BroadcastStandard_Current);
  static mlVector2D GetBroadcastDisplayOffset(BroadcastStandard standard = BroadcastStandard_Current);
  static int GetDefaultAspect();
  static bool NeedToShowFrequencySelectScreen();

 private:
  friend void utLocalisation_SetRegion(int region);
  friend void utLocalisation_ResetForTesting();
  static int EffectiveStandard(BroadcastStandard standard);

  static int s_region;
  static int s_broadcastStandard;
  static bool s_pal60;
  static bool s_halfFrameRate;
  static int s_aspect;
  static bool s_startupCalled;
  static AspectRatioSource s_aspectRatioSource;
};
