/*
 * Holds the television settings as static state and answers questions from them. Startup sets the
 * region, derives the standard from it and asks the registered source for the aspect. The rate,
 * mode and offset queries go through EffectiveStandard, which applies PAL60 and yields only 0 or
 * 1, so its result can index the two-entry tables directly. PAL60 and half rate can be switched at
 * any time, because nothing computed from them is stored.
 */
#include "foundation/util/UT_Localisation.h"

#include "foundation/util/UT_Localisation_Testing.h"
#include "graphics/device/GX_DisplayMode.h"

namespace {

// Indexed by the effective standard: NTSC, PAL. 59.94 is held as the nearest float.
constexpr float c_utLocalisation_TargetFrameRate[2] = {59.94f, 50.0f};
constexpr float c_utLocalisation_DisplayUpdateRate[2] = {59.94f, 50.0f};
constexpr int c_utLocalisation_GlintorDisplayMode[2] = {gxPS2DisplayMode_512x448_NTSC, gxPS2DisplayMode_512x448_PAL};
constexpr int c_utLocalisation_UIDisplayMode[2] = {gxPS2DisplayMode_640x480_NTSC, gxPS2DisplayMode_640x480_PAL};

// The console's territory: 0 and 2 are NTSC territories, 1 is PAL. This program is the PAL release.
constexpr int kLocalisationRegion = 1;
// PAL picture offset: x 12, y 14 plus half of what the picture lacks of 536 lines.
constexpr float kLocalisationPalOffsetX = 12.0f;
constexpr float kLocalisationPalOffsetY = 14.0f;
constexpr float kLocalisationPalLines = 536.0f;

}  // namespace

int utLocalisation::s_region = -1;
// -1 means Startup has not run yet; GetBroadcastStandard tests for it.
int utLocalisation::s_broadcastStandard = -1;
bool utLocalisation::s_pal60 = false;
bool utLocalisation::s_halfFrameRate = false;
int utLocalisation::s_aspect = 0;
bool utLocalisation::s_startupCalled = false;
utLocalisation::AspectRatioSource utLocalisation::s_aspectRatioSource = nullptr;

void utLocalisation::SetAspectRatioSource(AspectRatioSource source) {
  s_aspectRatioSource = source;
}

void utLocalisation::Startup() {
  s_region = kLocalisationRegion;
  s_broadcastStandard = s_region == 1 ? BroadcastStandard_PAL : BroadcastStandard_NTSC;
  // The source is asked only here, so one registered after Startup has no effect on the aspect
  // until the next Startup.
  s_aspect = s_aspectRatioSource != nullptr ? s_aspectRatioSource() : 0;
  s_startupCalled = true;
}

void utLocalisation::Shutdown() {
  // The settings themselves stay, so queries go on answering as before.
  s_startupCalled = false;
}

int utLocalisation::GetRegion() {
  return s_region;
}

int utLocalisation::EffectiveStandard(BroadcastStandard standard) {
  int effective = standard == BroadcastStandard_Current ? s_broadcastStandard : standard;
  // This also overrides a standard the caller names: asking for PAL while PAL60 is on gives NTSC.
  if (effective == BroadcastStandard_PAL && s_pal60) effective = BroadcastStandard_NTSC;
  // Before start-up (or for a code that is no standard) the tables are read as NTSC, never out of range.
  return effective == BroadcastStandard_PAL ? BroadcastStandard_PAL : BroadcastStandard_NTSC;
}

utLocalisation::BroadcastStandard utLocalisation::GetBroadcastStandard() {
  // Callers can tell here that no standard is set, while the table queries answer as NTSC.
  if (s_broadcastStandard == -1) return BroadcastStandard_Current;
  return static_cast<BroadcastStandard>(EffectiveStandard(BroadcastStandard_Current));
}

void utLocalisation::SetPAL60Mode(bool on) {
  s_pal60 = on;
}

void utLocalisation::SetHalfFrameRate(bool on) {
  s_halfFrameRate = on;
}

float utLocalisation::GetDisplayUpdateRate() {
  // Half rate does not touch this figure, only the target frame rate.
  return c_utLocalisation_DisplayUpdateRate[EffectiveStandard(BroadcastStandard_Current)];
}

float utLocalisation::GetTargetFrameRate() {
  const float rate = c_utLocalisation_TargetFrameRate[EffectiveStandard(BroadcastStandard_Current)];
  // PAL at half rate gives 25 frames a second, and so a time step of 0.04 seconds.
  return s_halfFrameRate ? rate / 2.0f : rate;
}

float utLocalisation::GetTimeStep() {
  return 1.0f / GetTargetFrameRate();
}

int utLocalisation::GetGlintorDisplayMode(BroadcastStandard standard) {
  return c_utLocalisation_GlintorDisplayMode[EffectiveStandard(standard)];
}

int utLocalisation::GetUIDisplayMode(BroadcastStandard standard) {
  return c_utLocalisation_UIDisplayMode[EffectiveStandard(standard)];
}

mlVector2D utLocalisation::GetBroadcastDisplayOffset(BroadcastStandard standard) {
  if (EffectiveStandard(standard) == BroadcastStandard_NTSC) return mlVector2D(0.0f, 0.0f);
  int width = 0;
  int height = 0;
  int videoMode = 0;
  int flag = 0;
  // Only an effective PAL gets this far, so the PAL entry is read directly.
  DecodeDisplayMode(c_utLocalisation_GlintorDisplayMode[BroadcastStandard_PAL], width, height, videoMode, flag);
  // A mode 448 lines high gives y = 14 + 0.5 * (536 - 448) = 58.
  return mlVector2D(kLocalisationPalOffsetX,
                    kLocalisationPalOffsetY + 0.5f * (kLocalisationPalLines - static_cast<float>(height)));
}

int utLocalisation::GetDefaultAspect() {
  return s_aspect;
}

bool utLocalisation::NeedToShowFrequencySelectScreen() {
  return true;
}

void utLocalisation_SetRegion(int region) {
  utLocalisation::s_region = region;
}

void utLocalisation_ResetForTesting() {
  utLocalisation::s_region = -1;
  utLocalisation::s_broadcastStandard = -1;
  utLocalisation::s_pal60 = false;
  utLocalisation::s_halfFrameRate = false;
  utLocalisation::s_aspect = 0;
  utLocalisation::s_startupCalled = false;
  utLocalisation::s_aspectRatioSource = nullptr;
}
