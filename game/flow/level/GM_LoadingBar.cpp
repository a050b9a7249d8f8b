/*
 * Draws a loading screen from inside file reads. Startup loads the pictures, lays out the
 * vertices, hooks Render into the file layer's byte count and draws the first frames; from then on
 * the reads themselves drive Render, which repaints the screen with the bar in proportion to the
 * bytes read and keeps the looping sounds going. Shutdown draws the bar full, unhooks Render,
 * frees the pictures and puts back the vertical-blank setting that Startup saved. The flag
 * s_started pairs the two, so a second Startup or a Shutdown without a Startup changes nothing.
 */
#include "game/flow/level/GM_LoadingBar.h"

#include "files/PK_File.h"
#include "foundation/support/QOR_TimeMark.h"
#include "game/render/renderstates/GM_RenderStateManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundSystem3.h"

#include <string>

namespace {

constexpr std::uint32_t kPictureWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBackgroundBlack = 0xFF000000u;
constexpr std::uint32_t kBarWhite = 0xFFFFFFFFu;
// Render state 6 at 3: the corner pictures clamp in both directions.
constexpr int kClampBoth = 3;
// While the loading screen is up the plain supersampling mode; the dual-field one in normal play.
constexpr int kSupersamplingLoading = 0;
constexpr int kSupersamplingPlay = 1;

gxRenderDeviceBase* Device() {
  return gxRenderDeviceBase::GetInstance();
}

// A loading screen draws its own audio frame; inside one that is already open it only adds to it. Without
// the sound system there is no frame to run.
bool BeginAudioFrame() {
  // True only when this call opened the frame. The result has to reach EndAudioFrame, or a frame
  // opened further out would be closed too early.
  return gmSoundSystem3::Instance() != nullptr && gmSoundSystem3::BeginFrameIfOutside();
}

void EndAudioFrame(bool opened) {
  if (opened) gmSoundSystem3::EndFrame();
}

}  // namespace

bool gmLoadingBar::s_started = false;
// Raised just around the forced calls in Startup and Shutdown. It takes Render past the throttle
// without touching the timer.
bool gmLoadingBar::s_forcerender = false;
gmLoadingBarSection gmLoadingBar::s_loadSection = 0;
std::int32_t gmLoadingBar::s_maxByteCount = c_section0Bytes;
// Created on first use and kept after Shutdown, so the next loading screen reuses it.
qorTimeMark* gmLoadingBar::s_timer = nullptr;
gxTexture* gmLoadingBar::s_screenTextureTL = nullptr;
gxTexture* gmLoadingBar::s_screenTextureTR = nullptr;
gxTexture* gmLoadingBar::s_screenTextureBL = nullptr;
gxTexture* gmLoadingBar::s_screenTextureBR = nullptr;
// Two opposite corners for each picture: picture i uses entries 2i and 2i + 1, so the bottom right
// one has 6 and 7.
gxScreenVertex gmLoadingBar::s_screenVertex[8] = {};
gxScreenVertex gmLoadingBar::s_backgroundVertex[2] = {};
bool gmLoadingBar::m_bVSyncWait = false;

// Reads s_loadSection, so Startup stores the section before calling it. A section outside 0 to 3
// gets c_otherSectionBytes instead of an error.
std::int32_t gmLoadingBar::LoadByteCount() {
  switch (s_loadSection) {
    case 0: return c_section0Bytes;
    case 1: return c_section1Bytes;
    case 2: return c_section2Bytes;
    case 3: return c_section3Bytes;
    default: return c_otherSectionBytes;
  }
}

gxTexture* gmLoadingBar::GetCornerTexture(int corner) {
  switch (corner) {
    case 0: return s_screenTextureTL;
    case 1: return s_screenTextureTR;
    case 2: return s_screenTextureBL;
    case 3: return s_screenTextureBR;
    default: return nullptr;
  }
}

void gmLoadingBar::SetSupersamplingMode(int mode) {
  gxRenderDeviceBase* device = Device();
  // The mode stays as it is without a device, with the dual-field switch off, or when the device's
  // scheme is of another type and the cast gives null.
  if (device == nullptr || !g_gxPS2_easyDualFieldEnabled) return;
  if (auto* scheme = dynamic_cast<gxSupersamplingRenderScheme*>(device->GetRenderScheme())) {
    scheme->SetSupersamplingMode(static_cast<gxSupersamplingRenderScheme::SupersamplingMode>(mode));
  }
}

void gmLoadingBar::FlushAudioFrame() {
  if (gmSoundSystem3::Instance() == nullptr) return;
  const bool opened = BeginAudioFrame();
  gmSoundSystem3::ResetMicrophone(0);
  EndAudioFrame(opened);
}

void gmLoadingBar::Startup(gmLoadingBarSection section) {
  if (s_started) return;
  SetSupersamplingMode(kSupersamplingLoading);
  // Layout size when there is no device to ask for its display mode.
  float width = 640.0f;
  float height = 448.0f;
  if (const gxRenderDeviceBase* device = Device()) {
    const gxDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    width = static_cast<float>(mode.width);
    height = static_cast<float>(mode.height);
  }
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) {
    // The class setting is shared by whoever loads textures next, so it is put back once the four
    // pictures are in.
    const int previous = archive->GetClassForNewTextures();
    archive->SetClassForNewTextures(c_textureClass);
    s_screenTextureTL = archive->GetTexture(c_topLeftTexture);
    s_screenTextureTR = archive->GetTexture(c_topRightTexture);
    s_screenTextureBL = archive->GetTexture(c_bottomLeftTexture);
    s_screenTextureBR = archive->GetTexture(c_bottomRightTexture);
    archive->SetClassForNewTextures(previous);
  }
  const float halfW = width / 2.0f;
  const float halfH = height / 2.0f;
  const float corners[4][4] = {
      {0.0f, 0.0f, halfW, halfH}, {halfW, 0.0f, width, halfH}, {0.0f, halfH, halfW, height}, {halfW, halfH, width, height}};
  // At 640 x 448 the top left picture spans (0, 0) to (320, 224) and the bottom right one (320,
  // 224) to (640, 448), each showing its whole texture.
  for (int i = 0; i < 4; ++i) {
    s_screenVertex[2 * i] = gxScreenVertex{corners[i][0], corners[i][1], kPictureWhite, 0.0f, 0.0f};
    s_screenVertex[2 * i + 1] = gxScreenVertex{corners[i][2], corners[i][3], kPictureWhite, 1.0f, 1.0f};
  }
  s_backgroundVertex[0] = gxScreenVertex{0.0f, 0.0f, kBackgroundBlack, 0.0f, 0.0f};
  s_backgroundVertex[1] = gxScreenVertex{width, height, kBackgroundBlack, 1.0f, 1.0f};
  s_loadSection = section;
  s_maxByteCount = LoadByteCount();
  // Counting restarts at zero so that earlier reads do not fill the bar. The callback goes in only
  // after the vertices and the full-bar count are set, since from here on a file read may enter
  // Render.
  pkByteCountReset();
  pkByteCountSetCallback(&gmLoadingBar::Render, c_bytesPerCallback);
  s_started = true;
  if (s_timer == nullptr) s_timer = new qorTimeMark;
  s_timer->Set();
  FlushAudioFrame();
  for (int i = 0; i < c_forcedFrames; ++i) {
    s_forcerender = true;
    Render(0);
    s_forcerender = false;
  }
  // Saved after the forced frames, which therefore run under the caller's setting. Waiting is then
  // switched off so that a frame drawn inside a file read does not hold the read up until the next
  // blank.
  m_bVSyncWait = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_WaitForVerticalBlank);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
  g_hackDisableClear = true;
}

void gmLoadingBar::Render(int bytesRead) {
  if (s_timer == nullptr) s_timer = new qorTimeMark;
  float passed = 0.0f;
  // A skipped call leaves the timer running, so short gaps add up: callbacks 0.02 s and 0.04 s
  // after the last drawn frame give one skip and one draw. A forced frame keeps `passed` at 0.
  if (!s_forcerender) {
    passed = s_timer->SecondsPast();
    if (passed < c_minFrameSeconds) return;
    s_timer->Set();
  }
  const bool audioFrame = BeginAudioFrame();
  gxRenderDeviceBase* device = Device();
  if (device != nullptr) {
    device->BeginFrame();
    gxImmediate::Begin();
    if (gmRenderStateManager* states = gmRenderStateManager::GetInstance()) states->ApplyBaseState();
    device->SetTexture(0, nullptr);
    device->RenderRect(s_backgroundVertex[0], s_backgroundVertex[1]);
    device->SetRenderState(gxRenderState_TextureClamp, kClampBoth);
    // Same order as the vertex pairs built in Startup: top left, top right, bottom left, bottom
    // right.
    gxTexture* const corners[4] = {s_screenTextureTL, s_screenTextureTR, s_screenTextureBL, s_screenTextureBR};
    for (int i = 0; i < 4; ++i) {
      device->SetTexture(0, corners[i]);
      device->RenderRect(s_screenVertex[2 * i], s_screenVertex[2 * i + 1]);
    }
    gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
    gxImmediate::SetTexture(nullptr);
    gxImmediate::SetBlendMode(gxImmediate::Alpha);
    // Section 0 fills at 6291456 bytes, so 3145728 bytes give 0.5 and a bar from x 398 to 443.
    // Reads beyond the expected count are clamped to a full bar, and a count of zero or less also
    // shows it full instead of dividing by it.
    float fraction = s_maxByteCount > 0 ? static_cast<float>(bytesRead) / static_cast<float>(s_maxByteCount) : 1.0f;
    if (fraction < 0.0f) fraction = 0.0f;
    if (fraction > 1.0f) fraction = 1.0f;
    const gxScreenVertex barFrom{c_barX, c_barY, kBarWhite, 0.0f, 0.0f};
    const gxScreenVertex barTo{c_barX + c_barLength * fraction, c_barY + c_barHeight, kBarWhite, 1.0f, 1.0f};
    gxImmediate::RenderRect(barFrom, barTo);
    gxImmediate::End();
    device->EndFrame();
  }
  // Runs without a device too, so the loops advance even when nothing can be drawn. Forced frames
  // advance them by 0 seconds.
  if (gmLoopingSoundPlayer* looping = gmLoopingSoundPlayer::Instance()) looping->Update(passed);
  EndAudioFrame(audioFrame);
}

void gmLoadingBar::Shutdown(bool keepDisplayState) {
  if (!s_started) return;
  // The closing frames wait for the vertical blank whatever the saved setting is; that setting
  // returns right after them.
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, true);
  for (int i = 0; i < c_forcedFrames; ++i) {
    s_forcerender = true;
    Render(s_maxByteCount);
    s_forcerender = false;
  }
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, m_bVSyncWait);
  g_hackDisableClear = false;
  if (!keepDisplayState) SetSupersamplingMode(kSupersamplingPlay);
  if (gmRenderStateManager* states = gmRenderStateManager::GetInstance()) states->ApplyBaseState();
  // Unhooked before the pictures are deleted, so that no later file read can draw with them.
  pkByteCountSetCallback(nullptr, 0);
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) {
    for (gxTexture* texture : {s_screenTextureTL, s_screenTextureTR, s_screenTextureBL, s_screenTextureBR}) {
      if (texture != nullptr) archive->DeleteTexture(texture);
    }
  }
  s_screenTextureTL = s_screenTextureTR = s_screenTextureBL = s_screenTextureBR = nullptr;
  s_started = false;
  // A caller that keeps the display state gets neither the play supersampling mode above nor the
  // black frames below, and the last full-bar picture is the last thing drawn here.
  if (keepDisplayState) return;
  if (gxRenderDeviceBase* device = Device()) {
    for (int i = 0; i < c_blackFrames; ++i) {
      device->BeginFrame();
      device->SetTexture(0, nullptr);
      device->RenderRect(s_backgroundVertex[0], s_backgroundVertex[1]);
      device->EndFrame();
    }
  }
}
