/*
 * Runs one full-screen movie at a time over the paused game. SetPlayMode saves the settings a
 * movie has to change and changes them, Play switches to the movie's render scheme and opens a
 * stream, Update takes the stream from pending through playing to its end, and Render shows the
 * current texture. At the end Update deletes the stream at once, but if render memory was lent,
 * ReenableEffects waits for a later Update that finds it returned. All state is static:
 * m_theStream tells whether a movie exists, m_requestsToHide whether a lending mode is still to be
 * undone. Startup must come first.
 */
#include "game/flow/GM_FMVSystem.h"

#include "files/PK_Directory.h"
#include "files/PK_FilenameParser.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/util/UT_Localisation.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/executor/GM_DisplayModeHooks.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/movie/FMV_StreamPS2.h"
#include "game/movie/FMV_System.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "graphics/device/GX_DefaultRenderScheme.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_TextureRegion.h"
#include "graphics/device/GX_TextureUpload.h"
#include "sound/game/GM_SoundSystem3.h"

#include <string>

bool gmFMVSystem::m_isInitialised = false;
fmvStream* gmFMVSystem::m_theStream = nullptr;
bool gmFMVSystem::m_isStreamPlayPending = false;
bool gmFMVSystem::m_requestsToHide = false;
gxTexture* gmFMVSystem::m_theTexture = nullptr;
int gmFMVSystem::m_thePlayMode = gmFMVSystem::PlayMode_FrameBuffer;
int gmFMVSystem::m_x0 = 0;
int gmFMVSystem::m_y0 = 0;
int gmFMVSystem::m_x1 = 0;
int gmFMVSystem::m_y1 = 0;
float gmFMVSystem::s_lastUpdateDisplayRefreshCount = -1.0f;
int gmFMVSystem::m_broadcastType = 0;
float gmFMVSystem::m_playbackRate = 0.0f;
// Owned by this class, unlike m_previousRenderScheme below, which is borrowed from the device and
// not deleted here.
gxDefaultRenderScheme* gmFMVSystem::m_fmvRenderScheme = nullptr;
gxRenderScheme* gmFMVSystem::m_previousRenderScheme = nullptr;
fmvStreamProperties gmFMVSystem::m_theProperties;
int gmFMVSystem::m_savedBackgroundColour = 0;
int gmFMVSystem::m_savedMaxWidth = 0;
int gmFMVSystem::m_savedMaxHeight = 0;
bool gmFMVSystem::m_savedBlur = false;

namespace {

constexpr gxFrameBufferStatus kBackBuffer = gxFrameBufferStatus_Back;
// Flushes the device twice over whole frames, so that the scheme change has reached the display.
constexpr unsigned int kFlushWholeFrames = 2;
// The GS block (256 bytes) of a video-memory byte address.
constexpr int kGsBlockBytes = 256;
std::string s_lastFileName;
// These two flags tell whether the saved picture size and blur switch are still to be given back,
// so that a repeated save cannot overwrite them with the movie's own settings.
bool s_maxSizeSaved = false;
bool s_blurSaved = false;

bool LendsMemory(int mode) {
  return mode == gmFMVSystem::PlayMode_Widescreen || mode == gmFMVSystem::PlayMode_FrameBuffer;
}

// A negative level or target leaves that part of the fader alone. Play sets both to 1, which is
// black; the first picture sets only the level, to 0; the end of a movie starts at 1 and fades to
// 0.
void SetFader(float level, float target, float seconds) {
  if (gmScreenFader* fader = gmScreenFader::GetInstance()) {
    if (level >= 0.0f) fader->SetFadeLevel(level);
    if (target >= 0.0f) fader->SetFadeTarget(target, seconds);
  }
}

void AdjustViews() {
  if (gmViewManager* views = gmViewManager::GetInstance()) {
    views->AdjustViewRects();
    views->ResetAllViews();
  }
}

// Forward slashes, none doubled; the letters as they are (the disc's reader folds case itself).
std::string FixSlashes(const std::string& name) {
  std::string fixed;
  for (char c : name) {
    if (c == '\\') c = '/';
    if (c == '/' && !fixed.empty() && fixed.back() == '/') continue;
    fixed += c;
  }
  return fixed;
}

// What the movie does, for the headless runs: "gmFMVSystem: <file> <what> at game frame N".
void Say(const std::string& file, const char* what) {
  const gmGame* game = gmGame::GetInstance();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmFMVSystem: %s %s at game frame %d\n", file.c_str(),
                                                              what, game != nullptr ? game->GetSimulationFrameCounter() : -1));
}

bool SkipPressed() {
  const gmInputManager* input = gmInputManager::GetInstance();
  return input != nullptr &&
         (input->WasPressed(-1, gmFMVSystem::c_skipCommand1) || input->WasPressed(-1, gmFMVSystem::c_skipCommand2));
}

}  // namespace

void gmFMVSystem::Startup() {
  fmvSystem::Startup(true);
  m_theStream = nullptr;
  m_theTexture = nullptr;
  m_isStreamPlayPending = false;
  m_isInitialised = true;
  m_x0 = 0;
  m_y0 = 0;
  m_x1 = 0;
  m_y1 = 0;
  if (const gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    const gxDisplayModeInfo info = device->GetDisplayModeInfo(-1);
    m_x1 = info.width;
    m_y1 = info.height;
  }
  m_broadcastType = utLocalisation::GetBroadcastStandard() == utLocalisation::BroadcastStandard_PAL ? 1 : 0;
  m_playbackRate = utLocalisation::GetTargetFrameRate();
  // A negative index must not reach GetBoolean; the scheme is then 16 bits deep instead of 24.
  const int index = utGameConfig::GetIndexForLabel(c_render24BitLabel);
  const bool deep = index >= 0 && utGameConfig::GetBoolean(index);
  delete m_fmvRenderScheme;
  m_fmvRenderScheme = new gxDefaultRenderScheme(c_schemeWidth, m_broadcastType != 0 ? c_schemeHeightPAL : c_schemeHeightNTSC,
                                                deep ? 24 : 16, 0);
  m_fmvRenderScheme->SetName(c_renderSchemeName);
  m_requestsToHide = false;
  s_lastUpdateDisplayRefreshCount = -1.0f;
}

void gmFMVSystem::StopMovie() {
  if (m_theStream == nullptr) return;
  Say(s_lastFileName, "stops");
  m_theStream->Stop();
  fmvSystem::DeleteStream(m_theStream);
  m_theStream = nullptr;
  m_theTexture = nullptr;
  m_isStreamPlayPending = false;
  if (gmGame* game = gmGame::GetInstance()) game->UnPause(gmGame::PauseState_Movie);
  // The stream has to be gone by now, as the decoder's picture may lie in the lent block, and the
  // memory has to be back before ReenableEffects switches to the game's scheme.
  TakeBackLentMemory();
  ReenableEffects();
}

void gmFMVSystem::Shutdown() {
  // Comes first: an open movie's stream is deleted while fmvSystem still runs, and the display
  // leaves the movie's scheme before that is deleted below.
  StopMovie();
  fmvSystem::Shutdown();
  m_isInitialised = false;
  m_isStreamPlayPending = false;
  m_theTexture = nullptr;
  delete m_fmvRenderScheme;
  m_fmvRenderScheme = nullptr;
}

void gmFMVSystem::SetPlayMode(int mode) {
  m_thePlayMode = mode;
  if (LendsMemory(mode)) {
    // Saved once until given back: a second lending mode before the return must not save the lowered size.
    if (!s_maxSizeSaved) {
      m_savedMaxWidth = g_fmvPS2_MaxPSSVideoWidth;
      m_savedMaxHeight = g_fmvPS2_MaxPSSVideoHeight;
      s_maxSizeSaved = true;
    }
    g_fmvPS2_MaxPSSVideoWidth = c_lentPictureWidth;
    g_fmvPS2_MaxPSSVideoHeight = c_lentPictureHeight;
    // A block already lent is kept and not asked for again. Otherwise two sizes are requested: 640
    // * 384 * 4 = 983040 bytes, and half the partition less 0x20000, so a partition of 0x100000
    // gives 0x80000 - 0x20000 = 0x60000.
    if (g_stolenDMABufferMemory == nullptr) {
      int partition = qorMemoryManager::GetPartitionSize(qorMemoryManager::MemoryType_Partition1);
      // Before the heap has its layout, the partition the device sized its lists from (8 bytes a list word).
      if (partition <= 0) partition = gxPS2Internal_sizeofStolenDMABuffer() * 8;
      g_dmaBufferMemoryToSteal = c_lentBytes;
      g_dmaBuffer2MemoryToSteal = partition / 2 - c_keptOfPartition1;
      m_requestsToHide = true;
    }
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, false);
    if (mode == PlayMode_Widescreen)
      gxPS2Internal_SetDefaultTextureRegionSize(c_widescreenTextureRegionBytes / gxTextureRegionBlockBytes);
  }
  if (gmWeaponSystem2::s_instance != nullptr) gmWeaponSystem2::s_instance->Reset();
  gmCreatureSystem::SuspendForFMV(c_suspendedCreatures);
  // Saved only once, since a second call would read the false set below and the level would lose
  // its blur.
  if (!s_blurSaved) {
    m_savedBlur = gxRenderSurfaceBlurEffects::g_enableBlurEffects;
    s_blurSaved = true;
  }
  gxRenderSurfaceBlurEffects::g_enableBlurEffects = false;
}

bool gmFMVSystem::Play(const pkFilenameParser& file) {
  if (!m_isInitialised || m_theStream != nullptr) return false;
  // The variant letter goes between path and file name: movies/ and intro.pss give
  // movies/pintro.pss for PAL and movies/nintro.pss for the rest.
  const char standard = m_broadcastType != 0 ? 'p' : 'n';
  const std::string name = std::string(file.Path().c_str()) + standard + file.Filename().c_str();
  const std::string fixed = FixSlashes(name);
  // A name outside the data root makes no stream: nothing is paused or blacked out for it.
  if (!pkDirectory::Instance().StaysBelowRoot(qorString(fixed.c_str()))) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmFMVSystem: the movie %s lies outside the data root\n", fixed.c_str()));
    return false;
  }
  s_lastFileName = fixed;
  // Black from here until the first picture is ready, so that the change of scheme and display
  // mode is not seen.
  SetFader(1.0f, 1.0f, 0.0f);
  if (gmGame* game = gmGame::GetInstance()) game->Pause(gmGame::PauseState_Movie);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    // The colour and the scheme are both read before they are replaced; read afterwards, they
    // would make ReenableEffects restore the movie's own.
    m_savedBackgroundColour = device->GetRenderState(gxRenderState_BackgroundColor);
    device->SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(c_black));
    m_previousRenderScheme = device->GetRenderScheme();
  }
  gmDisplayModeHooks::SetCurrentRenderScheme(m_fmvRenderScheme);
  gmDisplayModeHooks::SetDisplayMode(utLocalisation::GetUIDisplayMode(), false);
  g_motionBlurWeightOffset = -1.0f;
  AdjustViews();
  // The volume is read once, as the stream is made; this class does not pass a later change of the
  // option on to it.
  m_theStream = fmvSystem::CreateStream(s_lastFileName, m_playbackRate, GetVolume(), c_ringBytes, 0);
  m_isStreamPlayPending = true;
  Say(s_lastFileName, "opens");
  return true;
}

void gmFMVSystem::Update() {
  if (!m_isInitialised) return;
  // The decoder steps once per change of the refresh counter, however often the game calls Update
  // in between.
  const float refreshes = gxPerformanceManager::GetCounter(gxPerformanceCounter_DisplayRefreshCount);
  if (refreshes != s_lastUpdateDisplayRefreshCount) {
    fmvSystem::Update();
    s_lastUpdateDisplayRefreshCount = refreshes;
  }
  // Stands before the check for a stream below, because the stream is already gone when the memory
  // comes back. All three must be clear: a request not yet taken up is still nonzero, and without
  // that test the effects would return before the memory was even lent.
  if (m_requestsToHide && g_dmaBufferMemoryToSteal == 0 && g_dmaBuffer2MemoryToSteal == 0 &&
      g_stolenDMABufferMemory == nullptr)
    ReenableEffects();
  if (m_theStream == nullptr) return;
  // While the stream is pending the method returns early, so a skip press has no effect before the
  // first picture.
  if (m_isStreamPlayPending) {
    if (m_theStream->GetTexture() != nullptr) {
      m_theStream->GetProperties(m_theProperties);
      m_theTexture = m_theStream->GetTexture();
      m_theStream->Play(false);
      m_isStreamPlayPending = false;
      SetFader(0.0f, -1.0f, 0.0f);
      Say(s_lastFileName, "shows its first picture");
    }
    return;
  }
  m_theTexture = m_theStream->GetTexture();
  gmGame* game = gmGame::GetInstance();
  const bool playing = m_theStream->IsPlaying();
  if (playing && !SkipPressed()) {
    if (game != nullptr) game->Pause(gmGame::PauseState_Movie);
    return;
  }
  Say(s_lastFileName, playing ? "is skipped" : "ends");
  if (gmSoundSystem3* sound = gmSoundSystem3::Instance()) sound->MuteSFX(true, c_muteFramesAfterMovie);
  if (game != nullptr) game->UnPause(gmGame::PauseState_Movie);
  SetFader(1.0f, 0.0f, c_fadeInSeconds);
  m_theStream->Stop();
  fmvSystem::DeleteStream(m_theStream);
  // With both pointers null, IsPlaying turns false and Render draws nothing, even while the lent
  // memory is still out.
  m_theStream = nullptr;
  m_theTexture = nullptr;
  // The lent memory goes back at the device's next list boundaries; the game shows again after that. A mode
  // that borrowed nothing has nothing to wait for: the creatures and effects come back now.
  if (g_stolenDMABufferMemory != nullptr) g_dmaBufferMemoryToSteal = 1;
  if (!m_requestsToHide) ReenableEffects();
}

// Waits on the spot, unlike Update, which leaves the return of the memory to later calls. The
// number of flushes is limited, so a block that does not come back cannot hold up the caller for
// good.
void gmFMVSystem::TakeBackLentMemory() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // The device gives the memory back at its list boundaries; whole frames of the movie's scheme pass meanwhile.
  for (int frame = 0; frame < c_framesToTakeBackMemory && g_stolenDMABufferMemory != nullptr; ++frame) {
    g_dmaBufferMemoryToSteal = 1;
    device->Flush(kFlushWholeFrames);
  }
}

// Called by StopMovie, and by Update either at once when nothing was lent or later when the memory
// is back. Blur and picture size are restored only if their flags are set, so a second call leaves
// them alone.
void gmFMVSystem::ReenableEffects() {
  gmCreatureSystem::ResumeForFMV();
  if (s_blurSaved) gxRenderSurfaceBlurEffects::g_enableBlurEffects = m_savedBlur;
  s_blurSaved = false;
  // Both lending modes lowered the decoder's largest picture; both give it back, or a later front-end movie
  // of 448 lines would no longer fit.
  if (s_maxSizeSaved) {
    g_fmvPS2_MaxPSSVideoWidth = m_savedMaxWidth;
    g_fmvPS2_MaxPSSVideoHeight = m_savedMaxHeight;
    s_maxSizeSaved = false;
  }
  if (m_previousRenderScheme != nullptr) gmDisplayModeHooks::SetCurrentRenderScheme(m_previousRenderScheme);
  gmDisplayModeHooks::SetDisplayMode(utLocalisation::GetGlintorDisplayMode(), false);
  AdjustViews();
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    // The flushed frames clear in the movie's black, which the fade back in starts from; the level's own
    // background colour comes back for its first frame (cleared in it, they would show as flat frames).
    device->Flush(kFlushWholeFrames);
    device->Flush(kFlushWholeFrames);
    device->SetRenderState(gxRenderState_BackgroundColor, m_savedBackgroundColour);
  }
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, true);
  // Goes by the current mode, so m_thePlayMode must still be the mode the region size was set for.
  if (m_thePlayMode == PlayMode_Widescreen) gxPS2Internal_UnsetDefaultTextureRegionSize();
  g_motionBlurWeightOffset = 0.0f;
  m_requestsToHide = false;
}

void gmFMVSystem::Render() {
  if (!m_isInitialised || m_theTexture == nullptr) return;
  if (m_thePlayMode < PlayMode_Widescreen || m_thePlayMode > PlayMode_FrameBuffer) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmFMVSystem: play mode %d is none of 0 to 3\n", m_thePlayMode));
    qorFatalErrorMinimal();
  }
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  gxRenderScheme* scheme = device->GetRenderScheme();
  gxFrameBuffer* frameBuffer = scheme != nullptr ? scheme->GetFrameBuffer(kBackBuffer) : nullptr;
  const float bufferWidth = frameBuffer != nullptr ? static_cast<float>(frameBuffer->GetWidth()) : 640.0f;
  const float bufferHeight = frameBuffer != nullptr ? static_cast<float>(frameBuffer->GetHeight()) : 448.0f;
  switch (m_thePlayMode) {
    case PlayMode_None:
      return;
    // The picture is uploaded into the back buffer's video memory instead of being drawn, and the
    // display is set to show just its lines. A 384-line picture in a 448-line buffer is offset by
    // (448 - 384) / 2 = 32 lines, with a window height of 384 / 448, about 0.86.
    case PlayMode_FrameBuffer: {
      if (frameBuffer == nullptr) return;
      const float pictureHeight = static_cast<float>(m_theProperties.height);
      frameBuffer->SetDisplayScale(mlVector2D(1.0f, 1.0f));
      frameBuffer->SetDisplayOffset(mlVector2D(0.0f, (bufferHeight - pictureHeight) / 2.0f));
      frameBuffer->SetDisplayWindow(mlVector2D(0.0f, 0.0f), mlVector2D(1.0f, pictureHeight / bufferHeight));
      auto* texture = static_cast<gxTexturePS2*>(m_theTexture);
      gxTextureUploadList upload;
      // The target is given as a block number, not in bytes: a start of 0x46000 gives 0x46000 /
      // 256 = 0x460.
      upload.QueueLevel(*texture, texture->ImageData(0), frameBuffer->GetMemoryRange().start / kGsBlockBytes);
      upload.QueueFlush(*texture, false);
      upload.AppendToDisplayList();
      return;
    }
    case PlayMode_Widescreen:
    case PlayMode_DisplayRect: {
      device->SetRenderState(gxRenderState_TextureStage, 0);
      device->SetRenderState(gxRenderState_PixelBlend, 0);
      device->SetRenderState(gxRenderState_TextureBlend, 0);
      device->SetTexture(0, m_theTexture);
      device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
      device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
      float v0 = 0.0f;
      float v1 = m_theProperties.vScale;
      gxScreenVertex topLeft{};
      gxScreenVertex bottomRight{};
      if (m_thePlayMode == PlayMode_DisplayRect) {
        topLeft = {static_cast<float>(m_x0), static_cast<float>(m_y0), c_white, 0.0f, v0};
        bottomRight = {static_cast<float>(m_x1), static_cast<float>(m_y1), c_white, m_theProperties.uScale, v1};
      } else {
        // Cuts 24 lines, half at the top and half at the bottom. The step is 24 / 1024 =
        // 0.0234375, so with a vScale of 0.75 the picture runs from v 0.0234375 to 0.7265625.
        // Pictures of other heights are stretched whole.
        if (m_theProperties.height == c_croppedPictureHeight) {
          const float crop = static_cast<float>(c_croppedPictureHeight - c_croppedHeight) / c_cropDivisor;
          v0 += crop;
          v1 -= crop;
        }
        topLeft = {0.0f, 0.0f, c_white, 0.0f, v0};
        bottomRight = {bufferWidth, bufferHeight, c_white, m_theProperties.uScale, v1};
      }
      device->RenderRect(topLeft, bottomRight);
      return;
    }
    default:
      return;
  }
}

bool gmFMVSystem::IsPlaying() {
  if (!m_isInitialised) return false;
  // A pending stream counts as playing, or a caller waiting for the end would take the movie for
  // finished before its first picture.
  if (m_isStreamPlayPending) return true;
  return m_theStream != nullptr && m_theStream->IsPlaying();
}

float gmFMVSystem::GetVolume() {
  if (!gmOptions::IsStarted()) return 1.0f;
  return gmOptions::GetOptionFloat(gmOptions::NameFloat_EffectsVolume);
}

// The pointer is good only until the next successful Play, which assigns a new name to the string;
// before the first one the name is empty.
const char* gmFMVSystem::GetLastFileName() {
  return s_lastFileName.c_str();
}
