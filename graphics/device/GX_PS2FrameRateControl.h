// Frame-rate control at the end of each frame: from the frame's CPU and GPU times it decides dual-field or
// single-field rendering, the load-balancing detail, the vertical-blank wait and the camera interpolation
// ratio, and draws the frame-rate indicator when a frame took more refreshes than the target allows.
#pragma once
#include <cstdint>

extern bool g_showFrameRateIndicator;
extern bool g_forceFrameRateIndicator;
extern bool g_gxPS2_showFrameRateOnDropFrames;
extern bool g_gxPS2_alwaysShowFrameRate;
// Also declared with the display environment (it paints BGCOLOR) and the VSync handler.
extern bool g_gxPS2_showDropFramesViaBorderColor;
extern bool g_gxPS2_loadBalancing_showIndicator;
extern bool g_gxPS2_enable40HzDropFrameStrategy;
extern float g_gxPS2_40HzMarginOn;
extern float g_gxPS2_40HzMarginOff;
extern bool g_gxPS2_disableDualFieldRenderingDuringDropFrames;
extern bool g_gxPS2_loadBalancingAndFrameTearingEnabled;
extern float g_gxPS2_TearStrategyMarginOn;
extern float g_gxPS2_TearStrategyMarginOnAlmost;
extern float g_gxPS2_TearStrategyMarginOff;
extern float g_gxPS2_loadBalancingDetail;
extern float g_gxPS2_loadBalancingDetailMin;
extern float g_gxPS2_loadBalancingDetailStepDown;
extern float g_gxPS2_loadBalancingDetailStepUp;
extern bool g_gxPS2_loadBalancing_isRunning60Hz;
extern int g_gxPS2_loadBalancing_switchDownSlowFrameCountRequired;
extern int g_gxPS2_loadBalancing_switchUpSafeFrameCountRequired;
extern bool g_gxPS2_smoothSingleDropFrames;
extern bool g_gxPS2_tearDuringDropFrames;
extern int g_gxPS2_loadBalancing_switchDownSlowFrameCount;
extern int g_gxPS2_loadBalancing_switchUpSafeFrameCount;
extern bool g_gxPS2Internal_40HzEnabled;
extern bool g_control20Hz;
extern std::uint32_t g_gxPS2_frameDropBorderColor;
// The display refresh count at the start of the frame; its bit 5 blinks the icon's outline.
extern int g_displayRefreshStart;

// Once per frame, from the overlays.
void RenderFrameRateIndicatorIfNecessary();
// Back to the start values: the modes, counters and detail, and the outputs the control writes.
void gxPS2Internal_ResetFrameRateControl();
