/*
 * Plays a movie full screen and lets its screen go on when the movie ends or is skipped. Moving in
 * saves the current render scheme, installs the item's own and asks gmUIIntro to play; moving out
 * puts the display settings back. In between, Update and ProcessInput share m_finished: either can
 * set it, and ProcessInput then stops the movie and holds back its answer until the stream has
 * gone. The stream belongs to the intro executor and is fetched afresh on each use, so no pointer
 * to it is kept here.
 */
#include "game/ui/items/GM_ItemIntroFMV.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Util.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/executor/GM_DisplayModeHooks.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/movie/FMV_Stream.h"
#include "game/ui/frontend/GM_UIIntro.h"
#include "game/ui/frontend/GM_UIIntroBackdropSystem.h"
#include "game/ui/framework/FE_Factory.h"
#include "game/ui/framework/FE_Screen.h"
#include "graphics/device/GX_DefaultRenderScheme.h"
#include "graphics/device/GX_DisplayMode.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_TextureRegion.h"

namespace {

constexpr std::uint32_t kIntroMovieWhite = 0xFFFFFFFFu;

fmvStream* IntroStream() {
  const gmUIIntro* intro = gmUIIntro::GetInstance();
  return intro != nullptr ? intro->GetFMVStream() : nullptr;
}

void ShowBackdrops(bool visible) {
  if (gmUIIntroBackdropSystem* backdrop = gmUIIntroBackdropSystem::GetInstance()) backdrop->m_Visible = visible;
}

bool AnyPressed(int command) {
  const gmInputManager* input = gmInputManager::GetInstance();
  return input != nullptr && input->WasPressed(-1, command);
}

}  // namespace

gmItemIntroFMV::~gmItemIntroFMV() {
  // Only the item's own scheme is deleted; the saved one was merely borrowed from the device.
  delete m_renderScheme;
}

bool gmItemIntroFMV::isAttract() const {
  const feScreen* screen = GetParentScreen();
  return screen != nullptr && screen->GetName() != nullptr && *screen->GetName() == c_attractScreen;
}

const char* gmItemIntroFMV::ProcessInput(feInput input, fePlayer) {
  if (input == feInput_Select || AnyPressed(c_startCommand)) {
    m_finished = true;
  } else if (isAttract()) {
    // The range from 17 to 33 holds 17 commands; leaving out the two axes makes 15 that skip,
    // start among them.
    for (int command = c_firstSkipCommand; command <= c_lastSkipCommand; ++command) {
      if (command == c_stickAxisX || command == c_stickAxisY) continue;
      if (AnyPressed(command)) {
        m_finished = true;
        break;
      }
    }
  }
  gmUIIntro* intro = gmUIIntro::GetInstance();
  // This repeats on each call while the flag is set, whether the flag came from a button here or
  // from Update noticing the end of the movie. With no intro instance there is no stream either,
  // and the select response is answered at once.
  if (m_finished && intro != nullptr) intro->StopFMV();
  // The executor drops a stopped stream in its next update: the answer comes one frame after the stop.
  if (IntroStream() != nullptr) return nullptr;
  return GetResponse(feInput_Select);
}

void gmItemIntroFMV::BrindleToMirelle() {
  feItemActive::BrindleToMirelle();
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  m_movieFilename = dbUtil::Get(object, "m_movieFilename", qorEmptyString).c_str();
  m_movieSubDir = dbUtil::Get(object, "m_movieSubDir", qorEmptyString).c_str();
  m_movieAudio = dbUtil::Get(object, "m_movieAudio", true);
}

void gmItemIntroFMV::serialiseData(pkSerialiser& s) {
  serialiseResponses(s);
  // The name passes through a qorString in both directions and is copied back only when reading.
  qorString name(m_movieFilename.c_str());
  s.StringData(name);
  if (s.Input()) {
    m_movieFilename = name.c_str();
  } else {
    s.TextNewLine();
  }
}

void gmItemIntroFMV::GetVersion(std::string& chain) const {
  feItem::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

bool gmItemIntroFMV::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version) && feItem::serialiseCheck(chain);
}

bool gmItemIntroFMV::LoadResources() {
  if (!feItem::LoadResources()) return false;
  m_broadcastStandard = utLocalisation::GetBroadcastStandard();
  // A negative index means there is no such setting, and the scheme is then 16 bits deep.
  const int index = utGameConfig::GetIndexForLabel(c_render24BitLabel);
  const bool deep = index >= 0 && utGameConfig::GetBoolean(index);
  // A repeated load replaces the scheme, so the old one has to go first or it would leak.
  delete m_renderScheme;
  // A standard not chosen yet reads as NTSC.
  const bool pal = m_broadcastStandard == utLocalisation::BroadcastStandard_PAL;
  m_renderScheme = new gxDefaultRenderScheme(c_schemeWidth, pal ? c_schemeHeightPAL : c_schemeHeightNTSC, deep ? 24 : 16, 0);
  m_renderScheme->SetName(c_schemeName);
  return true;
}

// ExecTransition_MoveOut has to run before this if the item has moved in: it restores the saved
// scheme only while m_renderScheme is set, and the hooks were given that very pointer.
bool gmItemIntroFMV::UnloadResources() {
  if (!feItem::UnloadResources()) return false;
  delete m_renderScheme;
  m_renderScheme = nullptr;
  return true;
}

void gmItemIntroFMV::ExecTransition_MoveIn() {
  ShowBackdrops(false);
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // The device's scheme has to be read before the hooks install the new one, or moving out would
  // return to the movie's scheme.
  m_savedRenderScheme = device != nullptr ? device->GetRenderScheme() : nullptr;
  if (m_renderScheme != nullptr) {
    const int mode = utLocalisation::GetUIDisplayMode();
    m_renderScheme->SetDisplayMode(mode);
    gmDisplayModeHooks::SetCurrentRenderScheme(m_renderScheme);
    gmDisplayModeHooks::SetDisplayMode(mode, true);
  }
  // The memory sizes are set before PlayFMV so that they are already in force when the movie is
  // started.
  gxPS2Internal_SetDefaultTextureRegionSize(c_textureRegionBytes / gxTextureRegionBlockBytes);
  g_dmaBufferMemoryToSteal = c_dmaBufferBytes;
  g_dmaBuffer2MemoryToSteal = c_dmaBuffer2Bytes;
  if (gmUIIntro* intro = gmUIIntro::GetInstance()) intro->PlayFMV(m_movieFilename, m_movieSubDir, m_movieAudio);
  // Clears the flag left by an earlier showing, which would otherwise make ProcessInput stop the
  // new movie straight away.
  m_finished = false;
}

void gmItemIntroFMV::ExecTransition_MoveOut() {
  gxPS2Internal_UnsetDefaultTextureRegionSize();
  if (g_stolenDMABufferMemory != nullptr) g_dmaBufferMemoryToSteal = 1;
  // The same test as on moving in, so the scheme and display mode are put back only if they were
  // switched.
  if (m_renderScheme != nullptr) {
    gmDisplayModeHooks::SetCurrentRenderScheme(m_savedRenderScheme);
    gmDisplayModeHooks::SetDisplayMode(utLocalisation::GetGlintorDisplayMode(), true);
  }
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderState(gxRenderState_DitherMatrixType, c_ditherResend);
    device->SetRenderState(gxRenderState_DitherMatrixType, c_ditherStandard);
  }
  ShowBackdrops(true);
}

void gmItemIntroFMV::Update(float) {
  const fmvStream* stream = IntroStream();
  // A stream that has gone and one that has stopped playing both count as the end, so a movie that
  // runs out takes the same way out as a skipped one.
  if (stream == nullptr || !stream->IsPlaying()) m_finished = true;
}

void gmItemIntroFMV::Render() {
  fmvStream* stream = IntroStream();
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (stream == nullptr || stream->GetTexture() == nullptr || device == nullptr) return;
  // The instance cannot be null here, because IntroStream would have returned null and ended the
  // method above.
  gxTexture* texture = gmUIIntro::GetInstance()->GetFMVTexture();
  fmvStreamProperties properties;
  stream->GetProperties(properties);
  // These sizes serve only when the device reports no render target.
  float width = 640.0f;
  float height = 448.0f;
  if (const gxRenderSurface* target = device->GetRenderTarget()) {
    width = static_cast<float>(target->GetWidth());
    height = static_cast<float>(target->GetHeight());
  }
  gxDeviceViewport viewport{};
  device->GetViewport(viewport);
  // The viewport is read first and only its width and height are replaced, so its other fields
  // keep their values.
  viewport.width = static_cast<int>(width);
  viewport.height = static_cast<int>(height);
  device->SetViewport(viewport);
  // Off widescreen the movie keeps its own height and is centred: 384 lines on a 448 high target
  // leave a margin of 32 above and below. On widescreen it is stretched over the full height.
  const float margin = g_isWidescreen ? 0.0f : (height - static_cast<float>(properties.height)) / 2.0f;
  const gxScreenVertex topLeft{0.0f, margin, kIntroMovieWhite, 0.0f, c_topV};
  // The stream's scales are the far texture coordinates, so the rectangle samples only up to them
  // and not the whole texture.
  const gxScreenVertex bottomRight{width, height - margin, kIntroMovieWhite, properties.uScale, properties.vScale};
  device->SetTexture(0, texture);
  gxImmediate::SetBlendMode(gxImmediate::Opaque);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
  if (texture != nullptr) device->RenderRect(topLeft, bottomRight);
  // Unbinds the movie's texture so that the device does not hold on to it after the draw.
  device->SetTexture(0, nullptr);
}

void AddFactoryMethod_gmItemIntroFMV(feFactory<feItem>& factory) {
  factory.Register<gmItemIntroFMV>();
}
