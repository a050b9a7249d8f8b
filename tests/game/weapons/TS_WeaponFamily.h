// What a weapon family's tests start its manager over: the effect system's first phase, the sound layer
// with the family's sounds and the level's collision, shut down in reverse when the fixture ends (declare it
// before the managers, so that they go first); the manager's active projectiles, the looping slot of a voice and
// the lit scorches.
// Header-only.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/impacts/GM_SurfaceImpactScorch.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/sound/TS_SoundGame.h"

#include <vector>

namespace tsWeaponFamily {

class Services {
 public:
  explicit Services(const std::vector<tsSoundDefinition>& sounds) {
    effects.StartupPhase1();
    game.Start(tsSoundListFile(sounds));
    gmSoundSystem3::BeginFrame();
    gmCollisionManager::Startup();
  }
  ~Services() {
    gmCollisionManager::Shutdown();
    effects.Shutdown();
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  tsSoundGame game;
  gmDataDrivenEffectSystem effects;
};

// The manager's active projectiles, first to last.
template <class Projectile>
std::vector<Projectile*> Active(const gmWeaponManagerBase2& manager) {
  std::vector<Projectile*> active;
  const gmWeaponProjectile2Pool* pool = manager.GetProjectilePool();
  if (pool == nullptr) return active;
  for (gmWeaponProjectileBase2* p = pool->GetFirstActiveProjectile(); p != nullptr; p = pool->GetNextProjectile(p))
    active.push_back(static_cast<Projectile*>(p));
  return active;
}

// The looping player's slot holding the voice, or null.
inline const gmLoopingSoundPlayer::loopingSoundParams* LoopingSlot(unsigned int voice) {
  for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i) {
    const gmLoopingSoundPlayer::loopingSoundParams& slot = gmLoopingSoundPlayer::GetSlot(i);
    if (slot.node != nullptr && (slot.flags & gmLoopingSoundPlayer::Flag_InUse) != 0 &&
        slot.node->GetUniqueID() == voice)
      return &slot;
  }
  return nullptr;
}

inline int LitScorches(const gmSurfaceImpactManager& surfaces) {
  int lit = 0;
  for (int i = 0; i < gmSurfaceImpactManager::c_scorchCount; ++i)
    lit += surfaces.GetScorch(i).GetSprite()->IsEnabled() ? 1 : 0;
  return lit;
}

}  // namespace tsWeaponFamily
