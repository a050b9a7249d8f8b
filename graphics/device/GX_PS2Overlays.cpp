/*
 * Draws the on-screen performance overlays and runs the profiling and screen-capture steps.
 * UpdatePerformanceCounters stores timings in globals and counters, and RenderTimingText turns
 * them into text, so the text shows whatever was stored last. RenderDeviceInformation is the entry
 * for drawing: it settles the screen rectangle and depth, then draws the enabled overlays. The
 * statistical profiler and the capture are driven by request flags that their step functions
 * consume.
 */
#include "graphics/device/GX_PS2Overlays.h"

#include "foundation/support/QOR_Profiler.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "foundation/support/QOR_StatProfiler.h"
#include "graphics/device/GX_ConsoleText.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_FrameBufferPS2.h"
#include "graphics/device/GX_GSRenderEnvironment.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_PS2ScreenCaptureSupersampling.h"
#include "graphics/device/GX_PS2SurfaceReadBack.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderDeviceUtility.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_ResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr unsigned int kOverlayWhite = 0xFFFFFFFFu;
constexpr unsigned int kOverlayGrid = 0xFF808080u;
constexpr unsigned int kOverlayResourceColour = 0xFF0000FFu;
constexpr int kOverlayGridStep = 64;

// Device profiler tasks.
constexpr int kOverlayTaskGpuWait = 3;
constexpr int kOverlayTaskEndFrame = 4;
constexpr int kOverlayTaskVSyncWait = 6;

// The resource table: type name's type number and its console row.
struct ResourceRow {
  int type;
  int row;
};
constexpr ResourceRow kOverlayResourceRows[] = {
    {0, 3},   {1, 4},   {8, 5},   {5, 6},   {6, 7},   {7, 8},   {4, 9},   {19, 10},
    {22, 11}, {24, 12}, {13, 13}, {10, 14}, {18, 15}, {16, 16}, {15, 17}, {25, 18},
};

gxPS2_IOPTimeSource s_iopTimeSource = nullptr;

// A task number beyond the profiler's task count reads as 0 rather than being looked up.
float TaskTime(int task) {
  const qorProfiler& profiler = gxPerformanceManager::s_profiler;
  return task < profiler.GetTaskCount() ? profiler.GetTaskProfile(task, static_cast<qorProfiler::ProfileType>(0))
                                        : 0.0f;
}

}  // namespace

bool g_gxPS2_showResolutionTestPattern = false;
bool g_gxPS2_showTimingTextPercentages = true;
float g_gxPS2_timingTextWarningLevel = 0.98f;
unsigned int g_gxPS2_showTimingTextColorNormal = 0xFFFFFFFFu;
unsigned int g_gxPS2_showTimingTextColorWarning = 0xFFFF0000u;
bool g_showResourceManagerInfo = false;
bool g_gxPS2_statProfileStart = false;
int g_gxPS2_statProfileFrameMax = 200;
bool g_gxPS2_statProfileEnabled = false;
int g_gxPS2_statProfileFrameCount = 0;
bool g_ps2SaveScreenCaptureToFile = false;
bool g_gxPS2Internal_captureBackBuffer = false;
bool g_gxPS2_requestSupersamplingCapture = false;
int g_ps2ScreenCaptureCounter = 0;
gxDeviceRect g_ps2DeviceInfoRect(0.0f, 0.0f, 0.0f, 0.0f);
float g_gameTimeCPU = 0.0f;
float g_renderTimeCPU = 0.0f;
float g_DMARenderTime = 0.0f;
float g_renderTimeEndFrame = 0.0f;
float g_renderTimeGS = 0.0f;
float g_cpuWaitForDMATime = 0.0f;
float g_renderTimeWaitVsync = 0.0f;
float g_renderTotalTime = 0.0f;
float g_gpuRenderTimeHistory[kTimingHistoryLength] = {};
float g_iopRenderTimeHistory[kTimingHistoryLength] = {};

void gxPS2_SetIOPTimeSource(gxPS2_IOPTimeSource source) {
  s_iopTimeSource = source;
}

// Lays four filled strips inward from the edges, so an outline of the whole screen stays visible.
// Two strips overlap at each corner, which shows if a translucent colour is blended.
void RenderRectangleOutline(const gxDeviceRect& r, float width, unsigned int colour) {
  gxRenderDeviceUtility::RenderRect(gxDeviceRect(r.left, r.top, r.left + width, r.bottom), colour);
  gxRenderDeviceUtility::RenderRect(gxDeviceRect(r.left, r.top, r.right, r.top + width), colour);
  gxRenderDeviceUtility::RenderRect(gxDeviceRect(r.right - width, r.top, r.right, r.bottom), colour);
  gxRenderDeviceUtility::RenderRect(gxDeviceRect(r.left, r.bottom - width, r.right, r.bottom), colour);
}

void RenderResolutionTestPattern() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  const gxRenderSurface* target = device->GetRenderTarget();
  const float w = static_cast<float>(target ? target->GetWidth() : device->GetDisplayModeInfo(-1).width);
  const float h = static_cast<float>(target ? target->GetHeight() : device->GetDisplayModeInfo(-1).height);
  device->SetTexture(0, nullptr);
  gxRenderDeviceUtility::SetTransparencyEnabled(false);
  // Lines fall at multiples of 64 from 0: a width of 640 gives ten, at 0 to 576, and the outline
  // drawn last marks the far edge.
  for (float x = 0.0f; x < w; x += kOverlayGridStep) gxRenderDeviceUtility::RenderRect(gxDeviceRect(x, 0, x + 1, h), kOverlayGrid);
  for (float y = 0.0f; y < h; y += kOverlayGridStep) gxRenderDeviceUtility::RenderRect(gxDeviceRect(0, y, w, y + 1), kOverlayGrid);
  RenderRectangleOutline(gxDeviceRect(0.0f, 0.0f, w, h), 1.0f, kOverlayWhite);
}

void RenderTimingText() {
  if (g_consoleText == nullptr) return;
  const float target = gxPerformanceManager::GetTarget(gxPerformanceTarget_FrameRate);
  // Times are in seconds and the target is in frames per second, so their product is the share of
  // the frame used. At 60, 0.015 s gives 0.9, printed as 90.0% in the normal colour; 0.0165 s
  // gives 0.99, above the default 0.98, and takes the warning colour.
  const float cpu = g_gameTimeCPU + g_renderTimeCPU;
  const float gpu = g_DMARenderTime;
  auto colour = [](float fraction) {
    return fraction > g_gxPS2_timingTextWarningLevel ? g_gxPS2_showTimingTextColorWarning
                                                     : g_gxPS2_showTimingTextColorNormal;
  };
  g_consoleText->SetColor(colour(cpu * target));
  if (g_gxPS2_showTimingTextPercentages) {
    g_consoleText->Print(0, 0, "CPU %5.1f%%", 100.0f * cpu * target);
  } else {
    g_consoleText->Print(0, 0, "CPU %5.2fms", 1000.0f * cpu);
  }
  g_consoleText->SetColor(colour(gpu * target));
  if (g_gxPS2_showTimingTextPercentages) {
    // Both texts start at the same position; the 13 leading blanks carry this one past the CPU
    // text, which normally takes 10 or 11 characters.
    g_consoleText->Print(0, 0, "             GPU %5.1f%%", 100.0f * gpu * target);
  } else {
    // UpdatePerformanceCounters fills this counter from g_DMARenderTime, the value the percentage
    // uses.
    g_consoleText->Print(0, 0, "             GPU %5.2fms",
                         1000.0f * gxPerformanceManager::GetCounter(gxPerformanceCounter_TransferTime));
  }
  g_consoleText->SetColor(kOverlayWhite);
}

void RenderResourceManagerInfo() {
  gxRenderDeviceUtility::SetTransparencyEnabled(true);
  for (const ResourceRow& r : kOverlayResourceRows) {
    if (g_consoleText == nullptr) continue;
    const auto type = static_cast<gxResourceType>(r.type);
    const gxResourceStatus& instance = *gxResourceManager::GetResourceStatus(type, gxResourceCounter_Instance);
    const gxResourceStatus& memory = *gxResourceManager::GetResourceStatus(type, gxResourceCounter_Memory);
    const gxResourceStatus& cull = *gxResourceManager::GetResourceStatus(type, gxResourceCounter_Cull);
    const gxResourceStatus& render = *gxResourceManager::GetResourceStatus(type, gxResourceCounter_Render);
    const gxResourceStatus& bytes = *gxResourceManager::GetResourceStatus(type, gxResourceCounter_FrameBytes);
    g_consoleText->SetColor(kOverlayResourceColour);
    // Instances and memory show their current values, while culls, renders and frame bytes show
    // the previous ones. The integer division drops part kilobytes: 1535 bytes print as 1K.
    g_consoleText->Print(1, r.row, "%-25s %6d %6dK %6d %6d %6dK", gxResourceManager::GetResourceName(type),
                         instance.current, memory.current / 1024, cull.previous, render.previous,
                         bytes.previous / 1024);
  }
}

void RenderDeviceInformation() {
  // Until the startup frames have passed nothing is drawn and g_ps2DeviceInfoRect keeps its
  // earlier value.
  if (g_newFrameCount < g_ps2StartupSequenceFrameCount) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  const gxDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
  const gxRenderSurface* target = device->GetRenderTarget();
  // The smaller of target and mode wins in each direction: a 640 by 512 target in a 640 by 448
  // mode gives 640 by 448.
  const int width = target ? std::min(target->GetWidth(), mode.width) : mode.width;
  const int height = target ? std::min(target->GetHeight(), mode.height) : mode.height;
  g_ps2DeviceInfoRect = gxDeviceRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  gxDeviceViewport viewport{};
  device->GetViewport(viewport);
  g_depthConstant = static_cast<std::uint32_t>(viewport.maxDepth);
  RenderFrameRateIndicatorIfNecessary();
  if (g_gxPS2_showResolutionTestPattern) RenderResolutionTestPattern();
  if (qorPerformanceManagerGetMode() == 0 && gxPerformanceManager::GetSwitch(gxPerformanceSwitch_TimingTextRender)) {
    gxRenderDeviceUtility::SetTransparencyEnabled(true);
    // The resource table appears only along with the timing text: its own flag is not enough
    // without mode 0, the switch and a console.
    if (g_consoleText != nullptr) {
      RenderTimingText();
      if (g_showResourceManagerInfo) RenderResourceManagerInfo();
    }
  }
}

// The caller supplies the DMA time and the profiler the other timings. g_renderTimeCPU is only
// passed on, so it must be up to date before this call.
void UpdatePerformanceCounters(float dmaTime) {
  g_DMARenderTime = dmaTime;
  g_renderTimeEndFrame = TaskTime(kOverlayTaskEndFrame);
  g_renderTimeGS = g_cpuWaitForDMATime = TaskTime(kOverlayTaskGpuWait);
  g_renderTimeWaitVsync = TaskTime(kOverlayTaskVSyncWait);
  gxPerformanceManager::SetCounter(gxPerformanceCounter_RenderTime, g_renderTimeCPU);
  gxPerformanceManager::SetCounter(gxPerformanceCounter_TransferTime, g_DMARenderTime);
  // abs keeps the index from going negative, and the modulo makes both histories rings where new
  // entries replace the oldest. With a length of 4, frame 6 would write slot 2.
  const int i = std::abs(g_newFrameCount) % kTimingHistoryLength;
  g_gpuRenderTimeHistory[i] = g_DMARenderTime;
  g_iopRenderTimeHistory[i] = s_iopTimeSource != nullptr ? s_iopTimeSource() : 0.0f;
}

void gxPS2Internal_StartStatisticalProfiler() {
  // Clearing the request here makes one request give one run, and the count restarts so that each
  // run gets the full limit.
  g_gxPS2_statProfileStart = false;
  g_gxPS2_statProfileEnabled = true;
  g_gxPS2_statProfileFrameCount = 0;
  const std::string path =
      std::string(g_Host0.c_str()) + (g_qorProgramFullFilename ? g_qorProgramFullFilename : "") + ".profile";
  // A profiler that cannot start still has its run counted and stopped at the limit.
  qorStatProfiler::StartProfiler(path.c_str());
}

void gxPS2Internal_StopStatisticalProfiler() {
  qorStatProfiler::StopProfiler();
  g_gxPS2_statProfileEnabled = false;
}

// A call either counts or starts, never both. With the limit at 200, a run started on call n stops
// on call n + 200. A request raised during a run stays pending and starts another on the call
// after the stop.
void gxPS2Internal_UpdateStatisticalProfiler() {
  if (g_gxPS2_statProfileEnabled) {
    if (++g_gxPS2_statProfileFrameCount >= g_gxPS2_statProfileFrameMax) gxPS2Internal_StopStatisticalProfiler();
  } else if (g_gxPS2_statProfileStart) {
    gxPS2Internal_StartStatisticalProfiler();
  }
}

void gxPS2Internal_ScreenCaptureStep() {
  using Capture = gxPS2ScreenCaptureSupersampling;
  // A request made while a supersampling capture is running stays set until that capture has
  // ended.
  if (g_gxPS2_requestSupersamplingCapture && !Capture::g_captureEnabled) {
    Capture::Start();
    g_gxPS2_requestSupersamplingCapture = false;
  }
  if (Capture::g_captureEnabled) gxPS2Internal_SetupSupersampleFrame();
  // Video capture raises the save flag again on each call, so it saves at every step until
  // switched off; a single request is cleared after one save.
  if (g_ps2SaveVideoCapture) g_ps2SaveScreenCaptureToFile = true;
  if (!g_ps2SaveScreenCaptureToFile) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxRenderScheme* scheme = device != nullptr ? device->GetRenderScheme() : nullptr;
  // Without a device or scheme the surface stays null: no file is written, but the counter still
  // advances.
  gxFrameBuffer* surface = scheme != nullptr ? scheme->GetFrameBuffer(gxFrameBufferStatus_Front) : nullptr;
  if (g_gxPS2Internal_captureBackBuffer && g_gxInternal_dualFieldRenderingEnabled && Capture::g_captureEnabled &&
      scheme != nullptr) {
    surface = scheme->GetFrameBuffer(gxFrameBufferStatus_Back);
  }
  // The surface is fixed when the lambda is made, but the counter is read at each call, so a
  // second save gets a new name.
  auto save = [surface]() {
    char name[64];
    std::snprintf(name, sizeof name, "GlintorCapture%04d.tga", g_ps2ScreenCaptureCounter);
    // A PS2 frame buffer is saved together with its render environment, while another kind of
    // surface saves itself. Casting null gives null, so a missing surface falls through both
    // branches.
    if (auto* ps2 = dynamic_cast<const gxFrameBufferPS2*>(surface)) {
      gxPS2Internal_SaveRenderSurfaceToDisk(*ps2, ps2->GetRenderEnvironment(), name);
    } else if (surface != nullptr) {
      surface->SaveToFile(name);
    }
  };
  save();
  g_ps2SaveScreenCaptureToFile = false;
  if (g_ps2SaveVideoCapture) {
    // A video step saves twice, the second time with this flag set. Starting at 10, it uses
    // numbers 0010 and 0011 and leaves the counter at 12. The flag is cleared straight after, so
    // the next step's first save runs without it.
    g_ps2SaveVideoOddField = true;
    ++g_ps2ScreenCaptureCounter;
    save();
    g_ps2SaveVideoOddField = false;
  }
  ++g_ps2ScreenCaptureCounter;
}
