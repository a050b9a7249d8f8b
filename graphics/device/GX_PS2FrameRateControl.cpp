/*
 * Compares the last frame's CPU and GPU times with the target period, draws the frame-rate
 * indicator and decides how the next frames are paced. The decisions leave through globals: the
 * tearing, vsync and 20 Hz flags, the load-balancing detail and the camera interpolation ratio.
 * They are made even when the indicator is hidden, so RenderFrameRateIndicatorIfNecessary has to
 * run each frame for pacing to follow the load. The frame counters and the detail carry over from
 * call to call until gxPS2Internal_ResetFrameRateControl.
 */
#include "graphics/device/GX_PS2FrameRateControl.h"

#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "graphics/device/GX_ConsoleText.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_GSDisplayEnvironment.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PS2Overlays.h"
#include "graphics/device/GX_PS2ScreenCaptureSupersampling.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceUtility.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "platform/ee/EE_Registers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kRateDefaultRefreshRate = 59.94006f;
constexpr std::uint32_t kRateBlack = 0xFF000000u;
constexpr std::uint32_t kRateWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRateDropCpu = 0xFF992299u;
constexpr std::uint32_t kRateDropGpu = 0xFFFFFF00u;
constexpr std::uint32_t kRateFast = 0xFF20A020u;
constexpr std::uint32_t kRateOneOver = 0x80B0B000u;
constexpr std::uint32_t kRateTwoOver = 0xFFF08000u;
constexpr std::uint32_t kRateMoreOver = 0xFFFF0000u;
constexpr std::uint32_t kRateDetailBar = 0xFF449944u;
constexpr int kRateBlinkBit = 0x20;
constexpr std::uint32_t kRateGS_BGCOLOR = 0x120000E0;

gxScreenVertex V(float x, float y, std::uint32_t colour) {
  return {x, y, colour, 0.0f, 0.0f};
}

void Untextured(gxRenderDeviceBase& device, bool transparency) {
  device.SetTexture(0, nullptr);
  gxRenderDeviceUtility::SetTransparencyEnabled(transparency);
}

}  // namespace

bool g_showFrameRateIndicator = true;
bool g_forceFrameRateIndicator = false;
bool g_gxPS2_showFrameRateOnDropFrames = false;
bool g_gxPS2_alwaysShowFrameRate = false;
bool g_gxPS2_loadBalancing_showIndicator = false;
bool g_gxPS2_enable40HzDropFrameStrategy = false;
// Margins are in seconds. The off margin is the wider one, so a load near the limit does not flip
// the strategy every frame.
float g_gxPS2_40HzMarginOn = 0.0002f;
float g_gxPS2_40HzMarginOff = 0.001f;
bool g_gxPS2_disableDualFieldRenderingDuringDropFrames = true;
bool g_gxPS2_loadBalancingAndFrameTearingEnabled = true;
float g_gxPS2_TearStrategyMarginOn = 0.0002f;
float g_gxPS2_TearStrategyMarginOnAlmost = 0.001f;
float g_gxPS2_TearStrategyMarginOff = 0.0003f;
float g_gxPS2_loadBalancingDetail = 1.0f;
float g_gxPS2_loadBalancingDetailMin = 0.5f;
float g_gxPS2_loadBalancingDetailStepDown = 0.005f;
float g_gxPS2_loadBalancingDetailStepUp = 0.005f;
bool g_gxPS2_loadBalancing_isRunning60Hz = true;
int g_gxPS2_loadBalancing_switchDownSlowFrameCountRequired = 2;
int g_gxPS2_loadBalancing_switchUpSafeFrameCountRequired = 3;
bool g_gxPS2_tearDuringDropFrames = true;
int g_gxPS2_loadBalancing_switchDownSlowFrameCount = 0;
int g_gxPS2_loadBalancing_switchUpSafeFrameCount = 0;
bool g_gxPS2Internal_40HzEnabled = false;
bool g_control20Hz = false;
std::uint32_t g_gxPS2_frameDropBorderColor = kRateBlack;
int g_displayRefreshStart = 0;

// Restores the running state only; the margins, step sizes and required frame counts keep whatever
// they were set to.
void gxPS2Internal_ResetFrameRateControl() {
  g_gxPS2_loadBalancingDetail = 1.0f;
  g_gxPS2_loadBalancing_isRunning60Hz = true;
  g_gxPS2_loadBalancing_switchDownSlowFrameCount = 0;
  g_gxPS2_loadBalancing_switchUpSafeFrameCount = 0;
  g_gxPS2Internal_40HzEnabled = false;
  g_control20Hz = false;
  g_gxPS2_frameDropBorderColor = kRateBlack;
  g_cameraInterpolationRatio = 0.5f;
  g_dualFieldBlurEven = true;
  g_gxPS2Internal_enableDisplayChangeOnVSync = false;
  g_force20Hz = false;
  g_fieldToWaitFor = 0;
  g_tearOnDropFrames = false;
}

void RenderFrameRateIndicatorIfNecessary() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // Without a device the pacing decisions are skipped too, and their globals keep their last
  // values.
  if (device == nullptr) return;
  Untextured(*device, false);

  const float target = gxPerformanceManager::GetTarget(gxPerformanceTarget_FrameRate);
  // A target of zero gives an endless period, so no load ever counts as over it.
  const float period = target != 0.0f ? 1.0f / target : std::numeric_limits<float>::infinity();
  float refresh = device->GetDisplayModeInfo(-1).refreshRate;
  if (refresh == 0.0f) refresh = kRateDefaultRefreshRate;
  const float bottom = g_ps2DeviceInfoRect.bottom;
  float& detail = g_gxPS2_loadBalancingDetail;

  if (g_gxPS2_loadBalancing_showIndicator && detail < 1.0f) {
    Untextured(*device, false);
    gxRenderDeviceUtility::RenderRect(gxDeviceRect(60.0f, bottom - 220.0f, 60.0f + 100.0f * detail, bottom - 210.0f),
                                      kRateDetailBar);
    Untextured(*device, true);
    if (g_consoleText != nullptr) {
      g_consoleText->SetColor(kRateWhite);
      g_consoleText->Print(0, 16, "Load balancing detail %5.0f%%", 100.0f * detail);
    }
  }

  const float cpu = g_gameTimeCPU + g_renderTimeCPU;
  const float gpu = g_DMARenderTime;
  // Display refreshes per frame, rounded to nearest: at 59.94 Hz a target of 60 gives 1 and a
  // target of 30 gives 2.
  const int n = target == 0.0f ? 1 : static_cast<int>(0.5f + refresh / target);
  const float expected = refresh / static_cast<float>(n);
  float measured = g_renderTotalTime > 0.0f ? 1.0f / g_renderTotalTime : expected;
  const int s = static_cast<int>(0.99f + 2.0f * expected / measured);
  measured *= 2.0f;
  const bool cpuOver = cpu > period;
  const bool gpuOver = gpu > period;

  if (g_gxPS2_enable40HzDropFrameStrategy) {
    // With a target of 60 the period is 0.016667 s, so either time above 0.016467 turns the
    // strategy on, and both must fall below 0.015667 to turn it off. In between, the state stays
    // as it was.
    if (cpu + g_gxPS2_40HzMarginOn > period || gpu + g_gxPS2_40HzMarginOn > period) {
      g_dualFieldBlurEven = false;
      g_gxPS2Internal_40HzEnabled = true;
      g_control20Hz = g_gxPS2Internal_enableDisplayChangeOnVSync = g_force20Hz = true;
    }
  }
  // With the strategy disabled this runs on every call, which also clears a state left on from
  // before.
  if (!g_gxPS2_enable40HzDropFrameStrategy ||
      (cpu + g_gxPS2_40HzMarginOff < period && gpu + g_gxPS2_40HzMarginOff < period)) {
    g_gxPS2Internal_40HzEnabled = false;
    g_dualFieldBlurEven = true;
    g_control20Hz = g_gxPS2Internal_enableDisplayChangeOnVSync = g_force20Hz = false;
    g_fieldToWaitFor = 0;
  }

  const bool shown = ((qorPerformanceManagerGetMode() == 0 && g_showFrameRateIndicator) || g_forceFrameRateIndicator) &&
                     !gxPS2Internal_IsSupersampleCaptureInProgress();
  if (shown) {
    // Both sides carry the factor 2, so this is true when the measured rate is more than 1% away
    // from the expected one.
    const bool off = std::fabs(measured / (2.0f * expected) - 1.0f) > 0.01f;
    if ((g_gxPS2_showFrameRateOnDropFrames && off) || g_gxPS2_alwaysShowFrameRate) {
      Untextured(*device, true);
      if (g_consoleText != nullptr) {
        g_consoleText->SetColor(kRateWhite);
        g_consoleText->Print(0, 18, "%5.1fHz", measured);
      }
      device->SetTexture(0, nullptr);
    }
    if (s != n) {
      // The colour names the side that ran over: CPU, GPU, white for both, and black when neither
      // did.
      std::uint32_t drop = kRateBlack;
      if (cpuOver) drop = kRateDropCpu;
      if (gpuOver) drop = kRateDropGpu;
      if (cpuOver && gpuOver) drop = kRateWhite;
      g_gxPS2_frameDropBorderColor = drop;
      if (g_gxPS2_showDropFramesViaBorderColor) {
        // BGCOLOR wants red in the low byte, so the GPU colour 0xFFFFFF00 is written as 0x00FFFF.
        const std::uint32_t rgb = ((drop >> 16) & 0xFF) | (drop & 0xFF00) | ((drop & 0xFF) << 16);
        platform::ee::Write64(kRateGS_BGCOLOR, rgb);
      }
      std::uint32_t outline = kRateBlack;
      std::uint32_t fill = kRateWhite;
      // Bit 5 of the refresh counter flips every 32 counts, which makes the outline blink.
      const std::uint32_t blink = (g_displayRefreshStart & kRateBlinkBit) ? kRateWhite : kRateBlack;
      if (s < n) {
        fill = kRateFast;
      } else if (s == n + 1) {
        fill = kRateOneOver;
      } else if (s == n + 2) {
        fill = kRateTwoOver;
        outline = blink;
      } else {
        fill = kRateMoreOver;
        outline = blink;
      }
      const float x = 60.0f;
      const float y0 = bottom - 90.0f;
      // The larger triangle goes first and the fill covers all but its rim; two small black bars
      // then form an exclamation mark, and the square beside it shows the drop colour.
      device->RenderTriangle2D(V(x, y0 - 7.2f, outline), V(x + 7.2f, y0 + 7.2f, outline),
                               V(x - 7.2f, y0 + 7.2f, outline));
      device->RenderTriangle2D(V(x, y0 - 5.8f, fill), V(x + 5.8f, y0 + 5.8f, fill), V(x - 5.8f, y0 + 5.8f, fill));
      gxRenderDeviceUtility::RenderRect(gxDeviceRect(59.0f, y0 - 2.0f, 61.0f, y0 + 2.0f), kRateBlack);
      gxRenderDeviceUtility::RenderRect(gxDeviceRect(59.0f, y0 + 3.0f, 61.0f, y0 + 4.0f), kRateBlack);
      gxRenderDeviceUtility::RenderRect(gxDeviceRect(72.0f, y0 - 4.0f, 80.0f, y0 + 4.0f), drop);
    }
  }

  // This value lasts only when load balancing is off or a performance mode is active; the other
  // branch replaces it.
  bool dual = !(s > n && g_gxPS2_disableDualFieldRenderingDuringDropFrames);
  if (qorPerformanceManagerGetMode() != 0 || !g_gxPS2_loadBalancingAndFrameTearingEnabled) {
    g_tearOnDropFrames = false;
    g_waitForEvenVsync = true;
    detail = 1.0f;
  } else {
    const bool over = cpu + g_gxPS2_TearStrategyMarginOn > period || gpu + g_gxPS2_TearStrategyMarginOn > period;
    const bool almost =
        cpu + g_gxPS2_TearStrategyMarginOnAlmost > period || gpu + g_gxPS2_TearStrategyMarginOnAlmost > period;
    // For a target of 60, over begins above 0.016467 s, almost above 0.015667, and safe needs both
    // times below 0.016367.
    const bool safe = cpu + g_gxPS2_TearStrategyMarginOff < period && gpu + g_gxPS2_TearStrategyMarginOff < period;
    const float low = g_gxPS2_loadBalancingDetailMin;
    if (g_gxPS2_loadBalancing_isRunning60Hz) {
      // Detail gives way before the limit is reached. At the default step of 0.005 it takes 100
      // calls to go from 1.0 to the minimum of 0.5.
      detail += almost ? -g_gxPS2_loadBalancingDetailStepDown : g_gxPS2_loadBalancingDetailStepUp;
      detail = std::clamp(detail, low, 1.0f);
      if (over) {
        ++g_gxPS2_loadBalancing_switchDownSlowFrameCount;
        // With smoothing on, a single slow frame is forgiven: the default asks for 2 in a row, as
        // a frame within the limit clears the count. Without smoothing the first slow frame
        // switches down.
        if (!g_gxPS2_smoothSingleDropFrames ||
            g_gxPS2_loadBalancing_switchDownSlowFrameCount >= g_gxPS2_loadBalancing_switchDownSlowFrameCountRequired) {
          g_gxPS2_loadBalancing_switchUpSafeFrameCount = 0;
          g_gxPS2_loadBalancing_isRunning60Hz = false;
        }
      } else {
        g_gxPS2_loadBalancing_switchDownSlowFrameCount = 0;
      }
    } else {
      // Detail keeps falling at the lower rate, whatever the load, which helps frames become safe
      // again.
      detail = std::clamp(detail - g_gxPS2_loadBalancingDetailStepDown, low, 1.0f);
      // The count grows only on safe frames and is cleared on switching down, so it totals the
      // safe frames since then; the default of 3 need not be consecutive.
      if (safe &&
          ++g_gxPS2_loadBalancing_switchUpSafeFrameCount >= g_gxPS2_loadBalancing_switchUpSafeFrameCountRequired) {
        g_gxPS2_loadBalancing_switchDownSlowFrameCount = 0;
        g_gxPS2_loadBalancing_isRunning60Hz = true;
      }
    }
    dual = g_gxPS2_loadBalancing_isRunning60Hz;
    g_waitForEvenVsync = dual;
    // Tearing is allowed only at the lower rate; at full rate the display waits for the even vsync
    // instead.
    g_tearOnDropFrames = g_gxPS2_tearDuringDropFrames && !dual;
  }
  // Half way between updates when each field shows its own moment, and the current update when
  // both show the same one.
  g_cameraInterpolationRatio = dual ? 0.5f : 1.0f;
  // Comes last because the 40 Hz strategy overrides the ratio just chosen and ties the display
  // change and the 20 Hz force to frames without dual fields.
  if (g_gxPS2Internal_40HzEnabled) {
    g_cameraInterpolationRatio = 0.5f;
    g_gxPS2Internal_enableDisplayChangeOnVSync = !dual;
    if (g_control20Hz) g_force20Hz = !dual;
  }
}
