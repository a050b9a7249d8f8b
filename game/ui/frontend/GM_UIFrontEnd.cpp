/*
 * Gives the front end's screens static helpers for sound, display mode and picture position. Where
 * the sound player, the device or the registered callback is absent, the helpers that need it do
 * nothing or answer a zero offset. The picture's position is kept in the frame buffers alone, and
 * the player's offset is worked out from it on demand.
 */
#include "game/ui/frontend/GM_UIFrontEnd.h"

#include "files/ST_StringTable.h"
#include "files/ST_StringTableString.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/metagame/GM_Options.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"

// Null until the shell registers its switch; until then SetDisplayMode has no effect.
gmUIFrontEnd::DisplayModeSetter gmUIFrontEnd::s_displayModeSetter = nullptr;

void gmUIFrontEnd::PlaySound(gmSoundID id, bool unscaledPitch) {
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
    player->PlayVoiceImmediate(id, 0.0f, unscaledPitch);
}

void gmUIFrontEnd::FlushSoundFrame() {
  const auAudioDeviceBase* device = gmSoundSystem3::GetAudioDevice();
  // Only a frame that is open can be ended and opened again.
  if (!gmSoundSystem3::IsWarblixEnabled() || device == nullptr || !device->IsInFrame()) return;
  // The frame is reopened at once because the caller was inside one and will still end it.
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::BeginFrame();
}

void gmUIFrontEnd::SetDisplayMode(int mode, bool showBlankFrames) {
  if (s_displayModeSetter != nullptr) s_displayModeSetter(mode, showBlankFrames);
}

void gmUIFrontEnd::ApplyDisplayMode() {
  SetDisplayMode(utLocalisation::GetGlintorDisplayMode(utLocalisation::GetBroadcastStandard()), false);
}

namespace {

gxRenderScheme* FrontEndCurrentScheme() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  return device != nullptr ? device->GetRenderScheme() : nullptr;
}

}  // namespace

void gmUIFrontEnd::SetDisplayOffset(const mlVector2D& offset) {
  gxRenderScheme* scheme = FrontEndCurrentScheme();
  if (scheme == nullptr) return;
  // Both buffers get the same offset, so the picture does not jump as they alternate, and
  // GetDisplayOffset need read only the front one.
  for (gxFrameBufferStatus status : {gxFrameBufferStatus_Front, gxFrameBufferStatus_Back}) {
    if (gxFrameBuffer* buffer = scheme->GetFrameBuffer(status)) buffer->SetDisplayOffset(offset);
  }
}

mlVector2D gmUIFrontEnd::GetDisplayOffset() {
  gxRenderScheme* scheme = FrontEndCurrentScheme();
  const gxFrameBuffer* buffer = scheme != nullptr ? scheme->GetFrameBuffer(gxFrameBufferStatus_Front) : nullptr;
  return buffer != nullptr ? buffer->GetDisplayOffset() : mlVector2D(0.0f, 0.0f);
}

mlVector2D gmUIFrontEnd::GetPlayerOffset() {
  const mlVector2D display = GetDisplayOffset();
  const mlVector2D standard = utLocalisation::GetBroadcastDisplayOffset();
  return mlVector2D(display.x - standard.x, display.y - standard.y);
}

void gmUIFrontEnd::SetPlayerOffset(const mlVector2D& offset) {
  // The inverse of GetPlayerOffset: with a standard offset of (0, 16), a player offset of (4, -2)
  // is stored as (4, 14) and read back as (4, -2).
  const mlVector2D standard = utLocalisation::GetBroadcastDisplayOffset();
  SetDisplayOffset(mlVector2D(offset.x + standard.x, offset.y + standard.y));
}

void gmUIFrontEnd::SetWidescreen(bool on) {
  gmOptions::SetOptionBool(gmOptions::NameBool_Widescreen, on);
}
