// The graphics library's performance figures and feature switches: the frame rate the device works to, the
// timings it fills in every frame, and 21 switches that turn renderer stages off one by one.
#pragma once

class qorProfiler;

enum gxPerformanceCounter : int {
  gxPerformanceCounter_RenderTime = 0,
  gxPerformanceCounter_TransferTime = 1,
  gxPerformanceCounter_DisplayRefreshCount = 6,
  gxPerformanceCounter_FrameDuration = 7,
  gxPerformanceCounter_Count = 9,
};

enum gxPerformanceTarget : int {
  gxPerformanceTarget_FrameRate = 0,
  gxPerformanceTarget_Count = 2,
};

enum gxPerformanceSwitch : int {
  gxPerformanceSwitch_SceneDisplayRender = 0,
  gxPerformanceSwitch_DisplayListRender = 1,
  gxPerformanceSwitch_PushBufferExecute = 8,
  gxPerformanceSwitch_WaitForVerticalBlank = 9,
  gxPerformanceSwitch_TimingTextRender = 14,
  gxPerformanceSwitch_TimingGraphRender = 15,
  gxPerformanceSwitch_Count = 21,
};

namespace gxPerformanceManagerInternal {
// One byte per switch, non-zero when on; readers test it directly.
extern unsigned char g_performanceSwitchArray[gxPerformanceSwitch_Count];
}  // namespace gxPerformanceManagerInternal

class gxPerformanceManager {
 public:
  // Counters and targets 0.0, target 0 30.0 (frames per second), every switch on except 14 and 16-20.
  static void Startup();
  static void Shutdown();

  // Support library's performance mode: 0 while a level runs normally.
  static int GetMode();

  // Counter 6: the display refresh count; others: the stored value. An index out of range is fatal, here
  // as for targets and switches.
  static float GetCounter(gxPerformanceCounter counter);
  static void SetCounter(gxPerformanceCounter counter, float value);
  static float GetTarget(gxPerformanceTarget target);
  static void SetTarget(gxPerformanceTarget target, float value);
  static bool GetSwitch(gxPerformanceSwitch performanceSwitch);
  static void SetSwitch(gxPerformanceSwitch performanceSwitch, bool on);
  static const char* GetSwitchName(gxPerformanceSwitch performanceSwitch);

  // Called by the VSync interrupt handler once per display refresh.
  static void CountDisplayRefresh();
  // The display refresh count as the exact integer (the float of GetCounter rounds past 2^24 refreshes).
  static unsigned GetDisplayRefreshCount();

  // The render device's profiler, 3 tasks: culling, drawing, the rest.
  static qorProfiler s_profiler;
};
