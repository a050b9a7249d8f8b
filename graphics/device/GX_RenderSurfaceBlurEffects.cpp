/*
 * Draws glowing light rays over the scene by copying the frame into a small work image, darkening
 * it, warping it so that the rays lie along one axis, blurring it, warping it back and adding it
 * to the screen. The first blur buffer holds the current image between steps and the second is
 * scratch space. Global variables steer every step, and some of them are recomputed from the
 * game's inputs on each run. Helper functions do the blur itself, and a start-up copy of the
 * settings lets them be put back.
 */
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"

#include "foundation/maths/ML_Scalar.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_PolarToRectangular.h"
#include "graphics/device/GX_RectangularToPolar.h"
#include "graphics/device/GX_RectangularToTrapezoidal.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"
#include "graphics/device/GX_RotateRightAngle.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "graphics/device/GX_TextureRenderSurface.h"
#include "graphics/device/GX_TrapezoidalToRectangular.h"

#include <algorithm>
#include <cmath>

namespace gxRenderSurfaceBlurEffects {

bool g_enableBlurEffects = false;
// How far the effect runs: 1 adds the bright pass, 2 the warp into blur space, 3 the turn and
// blur, 4 the turn back, 5 the warp out and 6 the composite. The default of 7 therefore runs
// everything, and lower values stop early with the intermediate image in the first blur buffer.
int g_effectStage = 7;
// 1 selects polar coordinates; any other value selects the trapezoidal warp.
int g_blurCoordinateSystem = 2;
// Overwritten on each run while automatic weighting is on, so a value set by hand lasts only with
// that switched off.
float g_feedbackEffectWeight = 1.4f;
float g_backgroundSceneBrightness = 1.0f;
// The number of times the finished rays are added to the scene.
int g_blurPassCount = 4;
bool g_radialUseFrontBuffer = true;
float g_trapezoidalScaleX = 1.5f;
float g_trapezoidalScaleY = 1.5f;
float g_trapezoidalWarp = 0.5f;
float g_trapezoidalRotate = 0.0f;
bool g_rotate90BeforeBlur = true;
// One level is a resample into the scratch buffer and one back, done in the downsample as well as
// in the final blur loop.
int g_blurLevelCount = 2;
bool g_resampleBothWays = false;
// 0 turns the spectral shift off. The sign picks whether red or blue is shifted first, and a
// magnitude of 2 picks a different pair of filters from other magnitudes.
int g_spectrumLevel = 0;
gxColor g_radialEffectColor(1.0f, 1.0f, 1.0f, 1.0f);
gxColor g_highlightLevel(0.67f, 0.58f, 0.54f, 1.0f);
gxViewport g_loresViewport(gxDeviceRect(0.0f, 0.0f, 512.0f, 448.0f));
float g_imageZoom = 1.0f;
bool g_showRadialBuffer = false;

}  // namespace gxRenderSurfaceBlurEffects

// Grid steps used along both axes for the warp into blur space; the warp back has its own count.
int g_gxInternal_convertToTrapezoidalSubdivisions = 6;
int g_gxInternal_convertFromTrapezoidalSubdivisions = 8;
float g_blurEffectOffset = 0.0f;
float g_radiusScale = 1.0f;
bool g_automaticTreeEffectWeighting = true;
bool g_automaticTreeEffectDirection = true;
bool g_automaticTreeEffectDirectionLighting = true;
float g_automaticTreeEffectWeightScale = 0.3f;
float g_automaticTreeEffectWeightMin = 0.2f;
float g_automaticTreeEffectWeightMax = 1.1f;
float g_trapezoidalWarpMax = 1.0f;
float g_gmEcoTreeEffectWeight = 0.0f;
float g_gmSunDirectionCameraSpace[3] = {0.0f, 0.0f, 1.0f};

namespace gxRenderSurfaceBlurEffectsSettings {

// Every setting a screen or a level may change, as one record.
struct Settings {
  int effectStage, blurCoordinateSystem, blurPassCount, blurLevelCount, spectrumLevel;
  float feedbackEffectWeight, backgroundSceneBrightness;
  bool radialUseFrontBuffer, rotate90BeforeBlur, resampleBothWays, showRadialBuffer;
  float trapezoidalScaleX, trapezoidalScaleY, trapezoidalWarp, trapezoidalRotate, imageZoom;
  gxColor radialEffectColor, highlightLevel;
  gxViewport loresViewport;
  int toTrapezoidalSubdivisions, fromTrapezoidalSubdivisions;
  float blurEffectOffset, radiusScale;
  bool automaticWeighting, automaticDirection, automaticDirectionLighting;
  float automaticWeightScale, automaticWeightMin, automaticWeightMax, trapezoidalWarpMax;
};

// The values are matched to the members by position, so both lists must keep the same order; two
// swapped neighbours of one type would still compile. A new setting needs a member, an entry here
// and a line in RestoreDefaultSettings.
Settings Current() {
  using namespace gxRenderSurfaceBlurEffects;
  return Settings{g_effectStage,
                  g_blurCoordinateSystem,
                  g_blurPassCount,
                  g_blurLevelCount,
                  g_spectrumLevel,
                  g_feedbackEffectWeight,
                  g_backgroundSceneBrightness,
                  g_radialUseFrontBuffer,
                  g_rotate90BeforeBlur,
                  g_resampleBothWays,
                  g_showRadialBuffer,
                  g_trapezoidalScaleX,
                  g_trapezoidalScaleY,
                  g_trapezoidalWarp,
                  g_trapezoidalRotate,
                  g_imageZoom,
                  g_radialEffectColor,
                  g_highlightLevel,
                  g_loresViewport,
                  g_gxInternal_convertToTrapezoidalSubdivisions,
                  g_gxInternal_convertFromTrapezoidalSubdivisions,
                  g_blurEffectOffset,
                  g_radiusScale,
                  g_automaticTreeEffectWeighting,
                  g_automaticTreeEffectDirection,
                  g_automaticTreeEffectDirectionLighting,
                  g_automaticTreeEffectWeightScale,
                  g_automaticTreeEffectWeightMin,
                  g_automaticTreeEffectWeightMax,
                  g_trapezoidalWarpMax};
}

// The values above as the program starts (this file's variables are set before this line runs).
const Settings c_startSettings = Current();

}  // namespace gxRenderSurfaceBlurEffectsSettings

// Also puts back the weight, rotation and warp that an effect run overwrites in its automatic
// modes. g_enableBlurEffects and the g_gm inputs are not part of the record and keep their values.
void gxRenderSurfaceBlurEffects::RestoreDefaultSettings() {
  const gxRenderSurfaceBlurEffectsSettings::Settings& s = gxRenderSurfaceBlurEffectsSettings::c_startSettings;
  g_effectStage = s.effectStage;
  g_blurCoordinateSystem = s.blurCoordinateSystem;
  g_blurPassCount = s.blurPassCount;
  g_blurLevelCount = s.blurLevelCount;
  g_spectrumLevel = s.spectrumLevel;
  g_feedbackEffectWeight = s.feedbackEffectWeight;
  g_backgroundSceneBrightness = s.backgroundSceneBrightness;
  g_radialUseFrontBuffer = s.radialUseFrontBuffer;
  g_rotate90BeforeBlur = s.rotate90BeforeBlur;
  g_resampleBothWays = s.resampleBothWays;
  g_showRadialBuffer = s.showRadialBuffer;
  g_trapezoidalScaleX = s.trapezoidalScaleX;
  g_trapezoidalScaleY = s.trapezoidalScaleY;
  g_trapezoidalWarp = s.trapezoidalWarp;
  g_trapezoidalRotate = s.trapezoidalRotate;
  g_imageZoom = s.imageZoom;
  g_radialEffectColor = s.radialEffectColor;
  g_highlightLevel = s.highlightLevel;
  g_loresViewport = s.loresViewport;
  g_gxInternal_convertToTrapezoidalSubdivisions = s.toTrapezoidalSubdivisions;
  g_gxInternal_convertFromTrapezoidalSubdivisions = s.fromTrapezoidalSubdivisions;
  g_blurEffectOffset = s.blurEffectOffset;
  g_radiusScale = s.radiusScale;
  g_automaticTreeEffectWeighting = s.automaticWeighting;
  g_automaticTreeEffectDirection = s.automaticDirection;
  g_automaticTreeEffectDirectionLighting = s.automaticDirectionLighting;
  g_automaticTreeEffectWeightScale = s.automaticWeightScale;
  g_automaticTreeEffectWeightMin = s.automaticWeightMin;
  g_automaticTreeEffectWeightMax = s.automaticWeightMax;
  g_trapezoidalWarpMax = s.trapezoidalWarpMax;
}

namespace {

using namespace gxRenderSurfaceBlurEffects;

constexpr int kPolarSteps = 20;
constexpr int kRotateSteps = 15;
// The write masks hold red in the low byte and blue in bits 16 to 23, the reverse of the vertex
// colours packed by Colour below.
constexpr unsigned int kRedOnly = 0x000000FF;
constexpr unsigned int kBlueOnly = 0x00FF0000;
constexpr unsigned int kAllChannels = 0xFFFFFFFF;

gxRenderDeviceBase& BlurDevice() {
  return gxInternal_GetRenderDevice("gxRenderSurfaceInternal_ApplyBlurEffects");
}

// Clamped before the conversion, because converting an out-of-range float to an unsigned integer
// is undefined. The fraction is dropped, so 84.15 becomes 84.
unsigned int Byte(float value) {
  return static_cast<unsigned int>(std::clamp(value, 0.0f, 255.0f));
}

// Alpha comes first in the arguments and lands in the top byte: Colour(255, 84, 107, 117) is
// 0xFF546B75.
unsigned int Colour(float a, float r, float g, float b) {
  return Byte(a) << 24 | Byte(r) << 16 | Byte(g) << 8 | Byte(b);
}

// The corners carry texture coordinates 0 and 1, so the whole bound texture is stretched over the
// rectangle; with no texture bound it is a flat fill.
void FillRect(gxRenderDeviceBase& device, const gxDeviceRect& rect, unsigned int colour) {
  const gxScreenVertex a{rect.left, rect.top, colour, 0.0f, 0.0f};
  const gxScreenVertex b{rect.right, rect.bottom, colour, 1.0f, 1.0f};
  device.RenderRect(a, b);
}

void Copy(gxRenderSurface* from, gxRenderSurface* to) {
  gxRenderSurfaceUtility::CopySurface(from, to);
}

// Texture clamp for the blur passes: 2 while the image is turned, else 1; gives back the previous value.
int SetBlurClamp(gxRenderDeviceBase& device) {
  const int previous = device.GetRenderState(gxRenderState_TextureClamp);
  const int clamp = g_rotate90BeforeBlur ? 2 : 1;
  if (previous != clamp) device.SetRenderState(gxRenderState_TextureClamp, clamp);
  return previous;
}

// Pairs with SetBlurClamp and, like it, skips the device call when the state already matches.
void RestoreClamp(gxRenderDeviceBase& device, int previous) {
  if (device.GetRenderState(gxRenderState_TextureClamp) != previous) {
    device.SetRenderState(gxRenderState_TextureClamp, previous);
  }
}

// The vertical filter and scale of a pass: the horizontal ones when blurring both ways, else none and same.
int OtherFilter(int filter) {
  return g_resampleBothWays ? filter : 0;
}

int OtherScale(int scale) {
  return g_resampleBothWays ? scale : 1;
}

// Fills the target's whole device rectangle with no offset. The filter and scale given are the
// horizontal ones, and the vertical ones follow from g_resampleBothWays.
void Resample(gxRenderSurface* from, gxRenderSurface* to, int filter, int scale) {
  gxRenderSurfaceUtility::ResampleSurfaceRect(from, to, filter, OtherFilter(filter), scale, OtherScale(scale),
                                              to->GetDeviceRect(), mlVector2D(0.0f, 0.0f));
}

}  // namespace

void gxRenderSurfaceBlurEffects::DownsampleSurface(gxRenderSurface* a, gxRenderSurface* b) {
  gxRenderDeviceBase& device = BlurDevice();
  const int clamp = SetBlurClamp(device);
  // Each round goes to b and back, so the result is always in a and b is overwritten. Two levels
  // make four resamples, and a count of 0 leaves both surfaces alone.
  for (int level = 0; level < g_blurLevelCount; ++level) {
    Resample(a, b, 4, 0);
    Resample(b, a, 3, 0);
  }
  RestoreClamp(device, clamp);
}

void gxRenderSurfaceBlurEffects::BlurSurface(gxRenderSurface* a, gxRenderSurface* b) {
  gxRenderDeviceBase& device = BlurDevice();
  // A global switch that has to stay on for all the resamples below and is cleared before
  // returning, so that later drawing is not affected.
  g_hackForceBilinear = true;
  // Sets and restores the texture clamp by itself, which is why this function saves the clamp
  // separately further down.
  DownsampleSurface(a, b);
  Resample(a, b, 4, 1);
  Resample(b, a, 3, 1);
  const int clamp = SetBlurClamp(device);
  ApplySpectralShift(a, b);
  // Like the passes above, these come in pairs that end in a, so the blurred image is where the
  // caller expects it. With two levels and no spectral shift the function makes 4 + 2 + 4 = 10
  // resamples.
  for (int level = 0; level < g_blurLevelCount; ++level) {
    Resample(a, b, 3, 2);
    Resample(b, a, 4, 2);
  }
  g_hackForceBilinear = false;
  RestoreClamp(device, clamp);
}

// Resamples the surface onto itself twice with different filters, each time with only one colour
// channel writable, so red and blue are treated differently and green is untouched. A level of 1
// filters red with 4 and then blue with 3; a level of -2 filters blue with 2 and then red with 1.
// The second surface is not used.
void gxRenderSurfaceBlurEffects::ApplySpectralShift(gxRenderSurface* a, gxRenderSurface*) {
  if (g_spectrumLevel == 0) return;
  gxRenderDeviceBase& device = BlurDevice();
  const int level = std::abs(g_spectrumLevel);
  const bool swapped = g_spectrumLevel < 0;
  device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(swapped ? kBlueOnly : kRedOnly));
  gxRenderSurfaceUtility::ResampleSurfaceRect(a, a, level == 2 ? 2 : 4, 0, 1, 1, a->GetDeviceRect(),
                                              mlVector2D(0.0f, 0.0f));
  device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(swapped ? kRedOnly : kBlueOnly));
  gxRenderSurfaceUtility::ResampleSurfaceRect(a, a, level == 2 ? 1 : 3, 0, 1, 1, a->GetDeviceRect(),
                                              mlVector2D(0.0f, 0.0f));
  // Opens all channels rather than restoring an earlier mask, so a caller's own write mask does
  // not survive a shift.
  device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(kAllChannels));
}

// Needs a current render scheme and both blur buffers, and otherwise returns before touching any
// setting. A full run ends with additive blending set and the first blur buffer bound as texture
// 0; neither is put back.
void gxRenderSurfaceInternal_ApplyBlurEffects() {
  gxRenderDeviceBase& device = BlurDevice();
  gxRenderScheme* scheme = device.GetRenderScheme();
  if (scheme == nullptr || g_blurBuffer1 == nullptr || g_blurBuffer2 == nullptr) return;
  gxRenderSurface* blur1 = g_blurBuffer1;
  gxRenderSurface* blur2 = g_blurBuffer2;

  // 0. Strength and direction from the game.
  if (g_automaticTreeEffectWeighting) {
    g_feedbackEffectWeight = std::clamp(g_gmEcoTreeEffectWeight / g_automaticTreeEffectWeightScale,
                                        g_automaticTreeEffectWeightMin, g_automaticTreeEffectWeightMax);
  }
  if (g_automaticTreeEffectDirection) {
    const float* sun = g_gmSunDirectionCameraSpace;
    // The angle of the sun in the camera's y-z plane: a direction of (0, 0, 1) gives 0 and (0, 1,
    // 0) gives minus a quarter turn.
    g_trapezoidalRotate = -std::atan2(sun[1], sun[2]);
    // Maps the sun's x from -1..1 to 0..1, so 0 gives 0.5. The warp is capped by its maximum,
    // while the weight is scaled by the uncapped value.
    const float s = 0.5f + 0.5f * sun[0];
    g_trapezoidalWarp = std::min(s, g_trapezoidalWarpMax);
    if (g_automaticTreeEffectDirectionLighting) g_feedbackEffectWeight *= s;
  }

  // 1. The frame into the first blur buffer.
  gxRenderSurface* source =
      scheme->GetFrameBuffer(g_radialUseFrontBuffer ? gxFrameBufferStatus_Front : gxFrameBufferStatus_Back);
  // A scheme may give null for a buffer; the steps below then work on whatever the first blur
  // buffer already held.
  if (source) Copy(source, blur1);

  // 2. Bright pass: every channel below its threshold becomes 0.
  if (g_effectStage >= 1) {
    blur1->BeginFrame();
    // No texture, so that the subtraction uses one flat colour over the whole buffer.
    device.SetTexture(0, nullptr);
    device.SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Subtract);
    FillRect(device, blur1->GetDeviceRect(),
             Colour(255.0f, 255.0f * (1.0f - g_highlightLevel.r), 255.0f * (1.0f - g_highlightLevel.g),
                    255.0f * (1.0f - g_highlightLevel.b)));
    blur1->EndFrame();
  }
  // One angle for both warps, so the way out in step 6 turns back by exactly what step 3 turned.
  const float theta = mlAngleNormalise(g_trapezoidalRotate);
  const gxDeviceRect rect1 = blur1->GetDeviceRect();
  const gxDeviceRect rect2 = blur2->GetDeviceRect();
  const gxPixelBlendMode opaque = gxPixelBlend_Opaque;

  // 3. Into blur space, where the rays run along one axis.
  if (g_effectStage >= 2) {
    if (g_blurCoordinateSystem == 1) {
      gxePolarToRectangular polar;
      gxRenderSurfaceUtility::TransformSurfaceInverseRect(blur1, blur2, polar, kPolarSteps, kPolarSteps, opaque, rect1,
                                                          rect2);
    } else {
      gxeTrapezoidalToRectangular warp;
      // Two axes at right angles, turned by theta and as long as the scales. At angle 0 and scale
      // 1.5 they are (1.5, 0) and (0, 1.5).
      warp.SetXAxis(g_trapezoidalScaleX * std::cos(theta), g_trapezoidalScaleX * std::sin(theta));
      warp.SetYAxis(-g_trapezoidalScaleY * std::sin(theta), g_trapezoidalScaleY * std::cos(theta));
      const int steps = g_gxInternal_convertToTrapezoidalSubdivisions;
      gxRenderSurfaceUtility::TransformSurfaceInverseRect(blur1, blur2, warp, steps, steps, opaque, rect1, rect2);
    }
    // Each transform writes to the second buffer, so its result is copied back for the next step
    // to read from the first.
    Copy(blur2, blur1);
  }

  // 4. Turned a quarter, blurred along x.
  if (g_effectStage >= 3) {
    if (g_rotate90BeforeBlur) {
      // The false here and the true in step 5 are opposite quarter turns; stopping at stage 3
      // leaves the image turned.
      gxeRotateRightAngle rotate(false);
      gxRenderSurfaceUtility::TransformSurface(blur1, blur2, rotate, kRotateSteps, kRotateSteps, opaque);
      Copy(blur2, blur1);
    }
    // A global read by the resampling code, set just for this blur and cleared at once so that
    // other resamples are not shifted.
    g_newFilterOffsetX = g_blurEffectOffset;
    BlurSurface(blur1, blur2);
    g_newFilterOffsetX = 0.0f;
  }

  // 5. Turned back.
  if (g_effectStage >= 4 && g_rotate90BeforeBlur) {
    gxeRotateRightAngle rotate(true);
    gxRenderSurfaceUtility::TransformSurface(blur1, blur2, rotate, kRotateSteps, kRotateSteps, opaque);
    Copy(blur2, blur1);
  }

  // 6. Out of blur space.
  if (g_effectStage >= 5) {
    if (g_blurCoordinateSystem == 1) {
      gxeRectangularToPolar polar;
      // Switched on for this transform alone, since the way into polar space does not use it.
      g_hackFixPolarWrapU = true;
      gxRenderSurfaceUtility::TransformSurfaceInverseRect(blur1, blur2, polar, kPolarSteps, kPolarSteps, opaque, rect1,
                                                          rect2);
      g_hackFixPolarWrapU = false;
      Copy(blur2, blur1);
    } else {
      gxeRectangularToTrapezoidal warp;
      // Uses the opposite angle and the reciprocal scales of step 3: at angle 0 and scale 1.5 the
      // axes are (0.667, 0) and (0, 0.667). Neither scale may be 0.
      const float phi = mlAngleNormalise(-theta);
      warp.SetXAxis(std::cos(phi) / g_trapezoidalScaleX, std::sin(phi) / g_trapezoidalScaleX);
      warp.SetYAxis(-std::sin(phi) / g_trapezoidalScaleY, std::cos(phi) / g_trapezoidalScaleY);
      const int steps = g_gxInternal_convertFromTrapezoidalSubdivisions;
      gxRenderSurfaceUtility::TransformSurfaceInverseRect(blur1, blur2, warp, steps, steps, opaque, rect1, rect2);
      Copy(blur2, blur1);
    }
    // A plain copy has left the first buffer holding the second's pixels: copying again would redraw them as
    // they are. Only a blended copy changes them a second time.
    if (g_forceResampleOffset) Copy(blur2, blur1);
  }

  // 7. Bound for the composite.
  device.SetTexture(0, blur1->GetTexture());

  // 8. The scene dimmed, then the rays added a few times.
  if (g_effectStage >= 6) {
    const gxDeviceRect rect = g_loresViewport.GetScreenRect();
    const float w = g_feedbackEffectWeight;
    // The ray colour grows with the weight only up to 1. Any weight beyond that shows up as a
    // darker scene instead, through the brightness below.
    const float wc = std::min(w, 1.0f);
    float brightness = g_backgroundSceneBrightness;
    // A weight of 1.1 with full scene brightness gives 1 * (2 - 1.1) = 0.9. Above 2 the brightness
    // turns negative, and the clamp in Byte then makes the black overlay fully opaque.
    if (w > 1.0f) brightness *= 2.0f - w;
    if (brightness < 1.0f) {
      device.SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
      device.SetTexture(0, nullptr);
      // A black rectangle whose alpha is the share of light to remove: brightness 0.9 gives 25.5,
      // cut to 25. At a brightness of 1 or more the step is skipped, so this setting can only
      // darken.
      FillRect(device, rect, Colour(255.0f * (1.0f - brightness), 0.0f, 0.0f, 0.0f));
    }
    device.SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Add);
    // Bound again because the dimming step may have cleared the texture.
    device.SetTexture(0, blur1->GetTexture());
    const unsigned int rays = Colour(255.0f, 255.0f * g_radialEffectColor.r * wc, 255.0f * g_radialEffectColor.g * wc,
                                     255.0f * g_radialEffectColor.b * wc);
    // Each pass adds the same rays once more, so their strength rises with the count; a count of 0
    // leaves just the dimmed scene.
    for (int pass = 0; pass < g_blurPassCount; ++pass) FillRect(device, rect, rays);
  }
}
