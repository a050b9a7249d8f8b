/*
 * Gives the change-of-form commands their access to the actor, its creature, its node and the
 * sound player, so that they need not check for missing ones. Without an actor or creature the
 * readers return zero vectors; without a node or player the other calls do nothing.
 */
#include "game/enemies/commands/GM_ShadelingTransform.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

mlVector3D gmShadelingTransform::ActorPosition() const {
  return GetActor() != nullptr ? GetActor()->GetPosition() : mlVector3DZero;
}

mlVector3D gmShadelingTransform::CreatureVelocity() const {
  const gmCreatureBase* creature = GetActor() != nullptr ? GetActor()->GetCreature() : nullptr;
  return creature != nullptr ? creature->GetVelocity() : mlVector3DZero;
}

void gmShadelingTransform::PlaySound(int sound) const {
  if (sound == 0) return;
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
    player->PlayVoice(static_cast<gmSoundID>(sound), ActorPosition(), true, c_soundPriority, false, false);
}

void gmShadelingTransform::PlaceNode(const mlVector3D& position) const {
  if (anAnimationActor* node = GetAnimActor()) node->SetPosition(position);
}
