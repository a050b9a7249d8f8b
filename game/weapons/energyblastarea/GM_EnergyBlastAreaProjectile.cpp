/*
 * Gives the cannon's shot its own launch sounds and a collision sphere whose handler deals the
 * area damage.
 */
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaProjectile.h"

#include "game/weapons/handlers/GM_WeaponAreaCollisionHandler.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

void gmEnergyBlastAreaProjectile::InitEffects(int) {
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) {
    player->PlayVoiceImmediate(gmSoundID_Gravmaul_Cannon_A, 0.0f, false);
    player->PlayVoiceImmediate(gmSoundID_Gravmaul_Cannon_B, 0.0f, false);
  }
  // StartTrail would stop a running trail and begin it anew, so one already playing is left alone.
  if (GetTrailVoice() == 0) StartTrail(gmSoundID_LightGrunt_WeaponTrail, c_trailPriority);
}

bool gmEnergyBlastAreaProjectile::CreateCollisionData(const qorString& materialName) {
  return CreateSphereCollision(materialName, c_collisionRadius, new gmWeaponAreaCollisionHandler(this));
}
