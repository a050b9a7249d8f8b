/*
 * Plays a movie that the front end owns and draws its current texture over the screen. Moving in
 * starts the stream, Update notes when it has ended, and ProcessInput stops it and gives the
 * response that leads on. The item keeps no stream pointer; it asks the front end each time, so a
 * stream that has gone is seen as null.
 */
#include "game/ui/items/GM_ItemFullScreenFMV.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Util.h"
#include "foundation/maths/ML_Vector2D.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/movie/FMV_Stream.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/framework/FE_Factory.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_TextureRegion.h"

namespace {

constexpr std::uint32_t kFullScreenMovieWhite = 0xFFFFFFFFu;

// Null means either no front end or no stream, and the callers treat both alike.
fmvStream* FrontEndStream() {
  const gmUIPreGame* preGame = gmUIPreGame::GetInstance();
  return preGame != nullptr ? preGame->GetFMVStream() : nullptr;
}

}  // namespace

const char* gmItemFullScreenFMV::ProcessInput(feInput input, fePlayer) {
  if (input == feInput_Select) {
    m_finished = true;
  } else if (const gmInputManager* pad = gmInputManager::GetInstance(); pad != nullptr && pad->WasPressed(-1, c_startCommand)) {
    m_finished = true;
  }
  gmUIPreGame* preGame = gmUIPreGame::GetInstance();
  // m_finished may come from Update as well as from a button, so a call with another input also
  // stops a movie that has ended.
  if (m_finished && preGame != nullptr) preGame->StopFMV();
  // The answer depends on the stream being gone, not on m_finished, so the item holds its response
  // while the front end still has one.
  if (FrontEndStream() != nullptr) return nullptr;
  return GetResponse(feInput_Select);
}

void gmItemFullScreenFMV::BrindleToMirelle() {
  feItemActive::BrindleToMirelle();
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  m_movieFilename = dbUtil::Get(object, "m_movieFilename", qorEmptyString).c_str();
}

void gmItemFullScreenFMV::serialiseData(pkSerialiser& s) {
  serialiseResponses(s);
  // The name passes through a local string in both directions and is copied back only when
  // reading.
  qorString name(m_movieFilename.c_str());
  s.StringData(name);
  if (s.Input()) {
    m_movieFilename = name.c_str();
  } else {
    s.TextNewLine();
  }
}

void gmItemFullScreenFMV::GetVersion(std::string& chain) const {
  feItem::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

bool gmItemFullScreenFMV::serialiseCheck(std::string& chain) const {
  // The check runs in the reverse order of GetVersion: this class's number first, then the base's.
  return serialiseCheckTest(chain, c_version) && feItem::serialiseCheck(chain);
}

void gmItemFullScreenFMV::ExecTransition_MoveIn() {
  LoadResources();
  // The region size is set before the movie starts, and ExecTransition_MoveOut must undo it.
  gxPS2Internal_SetDefaultTextureRegionSize(c_textureRegionBytes / gxTextureRegionBlockBytes);
  if (gmUIPreGame* preGame = gmUIPreGame::GetInstance()) preGame->PlayFMV(m_movieFilename, "", true, false);
  m_verticesReady = false;
  m_finished = false;
}

void gmItemFullScreenFMV::ExecTransition_MoveOut() {
  gxPS2Internal_UnsetDefaultTextureRegionSize();
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    // Two different values in a row make the second a real change, even if the state already held
    // it.
    device->SetRenderState(gxRenderState_DitherMatrixType, c_ditherResend);
    device->SetRenderState(gxRenderState_DitherMatrixType, c_ditherStandard);
  }
}

void gmItemFullScreenFMV::ExecTransition_Inactive() {
  UnloadResources();
}

void gmItemFullScreenFMV::Update(float) {
  const fmvStream* stream = FrontEndStream();
  // A stream that never started counts as finished too, so the item can't wait for it forever.
  if (stream == nullptr || !stream->IsPlaying()) m_finished = true;
}

void gmItemFullScreenFMV::Render() {
  fmvStream* stream = FrontEndStream();
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (stream == nullptr || stream->GetTexture() == nullptr || device == nullptr) return;
  // The corners need the stream's properties, so they are made at the first drawing with a texture
  // and kept until the next move in.
  if (!m_verticesReady) {
    float width = 640.0f;
    float height = 448.0f;
    if (const gxRenderSurface* target = device->GetRenderTarget()) {
      width = static_cast<float>(target->GetWidth());
      height = static_cast<float>(target->GetHeight());
    }
    mlVector2D offset(0.0f, 0.0f);
    const feScreen* screen = GetParentScreen();
    if (screen != nullptr && screen->GetParentSystem() != nullptr) screen->GetParentSystem()->GetVideoModeOffset(offset);
    fmvStreamProperties properties;
    stream->GetProperties(properties);
    // With a 640 by 448 target and an offset of (0, 16), the corners are (0, -16) and (640, 432).
    m_topLeft = gxScreenVertex{-offset.x, -offset.y, kFullScreenMovieWhite, 0.0f, c_topV};
    m_bottomRight = gxScreenVertex{width - offset.x, height - offset.y, kFullScreenMovieWhite, properties.uScale, properties.vScale};
    m_verticesReady = true;
  }
  // The instance can't be null here, because the stream was obtained through it.
  gxTexture* texture = gmUIPreGame::GetInstance()->GetFMVTexture();
  device->SetTexture(0, texture);
  gxImmediate::SetBlendMode(gxImmediate::Opaque);
  if (texture != nullptr) device->RenderRect(m_topLeft, m_bottomRight);
}

void AddFactoryMethod_gmItemFullScreenFMV(feFactory<feItem>& factory) {
  factory.Register<gmItemFullScreenFMV>();
}
