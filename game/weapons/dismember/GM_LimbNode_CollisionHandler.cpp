/*
 * Records each contact with the scene for the limb's rolling, then plays impact sounds if it was
 * hard enough.
 */
#include "game/weapons/dismember/GM_LimbNode_CollisionHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "game/weapons/dismember/GM_LimbNode.h"
#include "game/weapons/dismember/GM_LimbType.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>

void gmLimbNode_CollisionHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  // Stored before the sound test, since the soft contacts that return early are the ones rolling
  // needs.
  lastImpulse = event.GetImpulse();
  lastNormal = event.GetNormal();
  if (lastImpulse < c_soundImpulse) return;
  // The threshold of 450 already gives 1.35, clamped to 1.
  const float volume = std::clamp(lastImpulse * c_volumePerImpulse, 0.0f, 1.0f);
  gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance();
  if (sounds == nullptr) return;
  const auto play = [&](gmSoundID id) {
    if (const unsigned int voice = sounds->PlayVoice(id, event.GetPosition(), false, c_soundPriority, false, false))
      sounds->SetVoiceVolume(voice, volume, false);
  };
  play(gmSoundID_Gib_Hard);
  // Heavy limbs layer two thuds over the common sound.
  if (owner != nullptr && gmLimbTypeInfo::IsHeavy(owner->limbType)) {
    play(gmSoundID_Impact_Thud);
    play(gmSoundID_Impact_Thud);
  }
}
