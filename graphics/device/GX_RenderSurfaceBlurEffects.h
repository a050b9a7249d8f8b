// The light-shaft effect: the bright parts of the finished frame, warped into a space where rays from the sun
// run along one axis, blurred along it, warped back and added over the frame. Its tuning lives in the
// namespace below; the supersampling scheme runs it after its downsample while it is switched on.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Viewport.h"

class gxRenderSurface;

namespace gxRenderSurfaceBlurEffects {

extern bool g_enableBlurEffects;
// How far the pipeline runs: 0 only copies the frame into the blur buffer, 7 runs everything.
extern int g_effectStage;
// 1 polar, 2 trapezoidal.
extern int g_blurCoordinateSystem;
extern float g_feedbackEffectWeight;
extern float g_backgroundSceneBrightness;
extern int g_blurPassCount;
extern bool g_radialUseFrontBuffer;
extern float g_trapezoidalScaleX;
extern float g_trapezoidalScaleY;
extern float g_trapezoidalWarp;
extern float g_trapezoidalRotate;
extern bool g_rotate90BeforeBlur;
extern int g_blurLevelCount;
extern bool g_resampleBothWays;
extern int g_spectrumLevel;
extern gxColor g_radialEffectColor;
extern gxColor g_highlightLevel;
extern gxViewport g_loresViewport;
extern float g_imageZoom;
extern bool g_showRadialBuffer;

// Blur passes along x on the two blur buffers.
void BlurSurface(gxRenderSurface* a, gxRenderSurface* b);
void DownsampleSurface(gxRenderSurface* a, gxRenderSurface* b);
// A chromatic fringe: red and blue moved apart (the second surface is not used).
void ApplySpectralShift(gxRenderSurface* a, gxRenderSurface* b);

// Every tuning setting, and the automatic control's, back to its value at start (not the switch, nor the
// inputs from the game): a level starts from these, whatever a screen before it left.
void RestoreDefaultSettings();

}  // namespace gxRenderSurfaceBlurEffects

// Warp grid steps into and out of trapezoidal blur space.
extern int g_gxInternal_convertToTrapezoidalSubdivisions;
extern int g_gxInternal_convertFromTrapezoidalSubdivisions;
extern float g_blurEffectOffset;
extern float g_radiusScale;
// Control from the game: the effect's strength from the ecosystem's tree-effect weight, its direction from
// the sun.
extern bool g_automaticTreeEffectWeighting;
extern bool g_automaticTreeEffectDirection;
extern bool g_automaticTreeEffectDirectionLighting;
extern float g_automaticTreeEffectWeightScale;
extern float g_automaticTreeEffectWeightMin;
extern float g_automaticTreeEffectWeightMax;
extern float g_trapezoidalWarpMax;
extern float g_gmEcoTreeEffectWeight;
// The sun direction in camera space: x, y, z.
extern float g_gmSunDirectionCameraSpace[3];

// The whole effect into the device's current render target.
void gxRenderSurfaceInternal_ApplyBlurEffects();
