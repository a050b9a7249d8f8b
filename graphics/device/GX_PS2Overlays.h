// The device's development aids drawn over the finished frame (timing text, resource statistics, a
// resolution test pattern and the frame-rate indicator), the per-frame timing statistics, the statistical
// profiling run and the screen captures. Every switch that turns an aid on starts off.
#pragma once
#include "graphics/device/GX_DeviceRect.h"

extern bool g_gxPS2_showResolutionTestPattern;
extern bool g_gxPS2_showTimingTextPercentages;
extern float g_gxPS2_timingTextWarningLevel;
extern unsigned int g_gxPS2_showTimingTextColorNormal;
extern unsigned int g_gxPS2_showTimingTextColorWarning;
extern bool g_showResourceManagerInfo;
extern bool g_gxPS2_statProfileStart;
extern int g_gxPS2_statProfileFrameMax;
extern bool g_gxPS2_statProfileEnabled;
extern int g_gxPS2_statProfileFrameCount;
extern bool g_ps2SaveScreenCaptureToFile;
extern bool g_gxPS2Internal_captureBackBuffer;
extern bool g_gxPS2_requestSupersamplingCapture;
// The number in the next frame capture's name.
extern int g_ps2ScreenCaptureCounter;

// The area the overlays may use, rebuilt every frame.
extern gxDeviceRect g_ps2DeviceInfoRect;

// Timing statistics of the last frame (seconds).
extern float g_gameTimeCPU;
extern float g_renderTimeCPU;
extern float g_DMARenderTime;
extern float g_renderTimeEndFrame;
extern float g_renderTimeGS;
extern float g_cpuWaitForDMATime;
extern float g_renderTimeWaitVsync;
extern float g_renderTotalTime;
constexpr int kTimingHistoryLength = 60;
extern float g_gpuRenderTimeHistory[kTimingHistoryLength];
extern float g_iopRenderTimeHistory[kTimingHistoryLength];
// The I/O processor's time of a frame, from the sound layer when it registers one.
using gxPS2_IOPTimeSource = float (*)();
void gxPS2_SetIOPTimeSource(gxPS2_IOPTimeSource source);

// The overlays of one frame (nothing during the start-up frames).
void RenderDeviceInformation();
void RenderResolutionTestPattern();
void RenderResourceManagerInfo();
void RenderTimingText();
// Four filled rectangles `width` thick along the inside of rect.
void RenderRectangleOutline(const gxDeviceRect& rect, float width, unsigned int colour);
void UpdatePerformanceCounters(float dmaTime);

// Once per frame from BeginFrame: counts, stops and starts profiling runs (no batch file is written: the
// samples stay data).
void gxPS2Internal_UpdateStatisticalProfiler();
void gxPS2Internal_StartStatisticalProfiler();
void gxPS2Internal_StopStatisticalProfiler();
// Once per frame from BeginFrame after the GPU wait: supersample start and jitter, frame and video captures
// of the render scheme's front buffer to "GlintorCaptureNNNN.tga".
void gxPS2Internal_ScreenCaptureStep();
