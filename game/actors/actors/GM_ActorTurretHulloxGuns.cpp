/*
 * Sets up a turret body with two ballistic mortars and steers it by their aim. The base class's
 * Startup creates the mortars through SetupWeapons, after which the figure's nodes are looked up
 * for mounting at placement. On each turret update GetDesiredOrientation aims the first mortar,
 * and its muzzle rotation becomes what the pivot turns towards. Both mortars share one random
 * target offset, which ChangeRandomTargetOffsets draws and hands to them.
 */
#include "game/actors/actors/GM_ActorTurretHulloxGuns.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActor_Template2.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/animation/GM_AnimData.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>

namespace gmActorTurretHulloxGunsImpl {

const gmAnimData c_animTable[] = {{"SHOOT", anAnimationPlaybackType_Hold, 2}};

float Draw01() { return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax; }

// -a to a.
float Spread(float a) { return -a + 2.0f * a * Draw01(); }

}  // namespace gmActorTurretHulloxGunsImpl

using namespace gmActorTurretHulloxGunsImpl;

gmActorTypeStaticData* gmActorTurretHulloxGuns::s_staticData = nullptr;

// The shared data is passed on as it is at this moment, so StaticStartup has to run before a body
// is constructed.
gmActorTurretHulloxGuns::gmActorTurretHulloxGuns() : gmActorTurretBase(s_staticData) {}

gmActorTurretHulloxGuns::~gmActorTurretHulloxGuns() = default;

void gmActorTurretHulloxGuns::StaticStartup() {
  if (s_staticData != nullptr) return;
  s_staticData = new gmActorTypeStaticData(c_typeName, c_prototypeName, c_sourceSetName, c_mixerSourceSet, c_animTable, 1);
  s_staticData->m_shadowSpotSize = -1.0f;
  s_staticData->SetNodes(c_gunsNodeName, c_gunsNodeName, c_gunsNodeName);
  s_staticData->m_sensorNode = -1;
  s_staticData->m_targetOffset = mlVector3D(0.0f, 0.0f, 1.0f);
  // The template is made from the prototype actor, so without a prototype none is set.
  if (anAnimationActor* prototype = s_staticData->GetPrototypeActor())
    s_staticData->m_animationActorTemplate = prototype->CreateTemplate();
}

void gmActorTurretHulloxGuns::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

void gmActorTurretHulloxGuns::Startup() {
  gmActorTurretBase::Startup();
  FindTurretNodes(c_pivotNodeName, c_baseNodeName, c_shootName);
}

void gmActorTurretHulloxGuns::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                           gmCreatureBase* creature) {
  gmActorTurretBase::DoInitialise(position, orientation, creature);
  SetGroundMode(0);
}

// The unchecked cast holds as long as the slots are filled by SetupWeapons alone; putting another
// weapon type in one would break it.
gmActorWeaponBallistic* gmActorTurretHulloxGuns::Mortar(int n) const {
  return static_cast<gmActorWeaponBallistic*>(GetWeapon(n));
}

void gmActorTurretHulloxGuns::SetupWeapons() {
  for (int n = 0; n < c_weaponCount; ++n) {
    // A slot already filled is kept, so a second call neither replaces nor leaks a mortar.
    if (GetWeapon(n) != nullptr) continue;
    auto* mortar = new gmActorWeaponBallistic(this);
    gmActorWeaponSetup& setup = *mortar->GetSetup();
    setup.weaponType = gmWeaponTypes::WeaponType_HulloxMortar;
    setup.aimMode = gmActorWeaponSetup::AimMode_World;
    setup.muzzleOffset = c_gunOffsets[n];
    setup.minElevation = c_minPitch;
    setup.maxElevation = c_maxPitch;
    mortar->GetInterest()->SetPredictionEnabled(false);
    mortar->EnableAlternativeTargetOffset(true);
    mortar->SetLaunchSpeed(c_launchSpeed);
    SetWeapon(n, mortar);
  }
  // Must follow the loop, since the offset goes only to mortars already in their slots.
  ChangeRandomTargetOffsets();
}

// Although const, this aims the guns as a side effect, so both mortars follow the target as the
// turret updates. Until the first mortar is mounted, the base class's straight look at the target
// is used.
void gmActorTurretHulloxGuns::GetDesiredOrientation(const mlTransform& pivot, mlQuaternion& out) const {
  gmActorWeaponBallistic* first = Mortar(Weapon_Main);
  if (first == nullptr || !first->IsInitialised()) {
    gmActorTurretBase::GetDesiredOrientation(pivot, out);
    return;
  }
  first->CalculateTarget();
  first->Aim();
  // Read after Aim, since the muzzle's rotation is the result wanted here; the second mortar is
  // then aimed along the same rotation and does not work out a target of its own.
  out = first->GetMuzzleTransform().GetRotation();
  if (gmActorWeaponBallistic* second = Mortar(Weapon_Second); second != nullptr && second->IsInitialised())
    second->Aim(mlVector3DZero, out);
}

// Scales the offset by how near the target is. At distance 25 the square is 625, so k = 1 - 125 /
// 500 = 0.75: 150 towards the turret and up to 131.25 either way. At distance 40 the square 1600
// is clamped to 1000, k would be 0 and is raised to 0.25: 50 and up to 43.75.
void gmActorTurretHulloxGuns::ChangeRandomTargetOffsets() {
  gmActorWeaponBallistic* first = Mortar(Weapon_Main);
  const gmActorInterestPointInfo* interest = first != nullptr ? first->GetInterest() : nullptr;
  const gmCreatureBase* target = interest != nullptr && interest->GetKind() == gmActorInterestPointInfo::Kind_Creature
                                     ? interest->GetInterestCreature()
                                     : nullptr;
  bool drawn = false;
  if (target != nullptr) {
    mlVector3D d = GetPosition() - target->GetPosition();
    // The squared distance, not the distance, sets the scale: beyond about 31.6 it is the least.
    const float q = std::clamp(d.MagnitudeSquared(), c_nearSquared, c_farSquared);
    const float k = std::max(1.0f - (q - c_nearSquared) / (c_farSquared - c_nearSquared), c_minScale);
    // A target exactly at the turret's position has no direction, so nothing is drawn here and the
    // untargeted spread below is used.
    if (d.NormaliseSafe()) {
      const float a = c_spread * k;
      m_targetOffset = d * (c_towardsTurret * k);
      m_targetOffset.x += Spread(a);
      m_targetOffset.y += Spread(a);
      m_targetOffset.z += Spread(a);
      drawn = true;
    }
  }
  if (!drawn) {
    // Separate variables fix the order of the draws; as constructor arguments they could be
    // evaluated in any order.
    const float x = Spread(c_untargetedSpread);
    const float y = Spread(c_untargetedSpread);
    const float z = Spread(c_untargetedSpread);
    m_targetOffset = mlVector3D(x, y, z);
  }
  // Cleared last, which drops both the random height and the height difference between turret and
  // target, leaving a level offset.
  m_targetOffset.z = 0.0f;
  for (int n = 0; n < c_weaponCount; ++n)
    if (gmActorWeaponBallistic* mortar = Mortar(n)) mortar->SetAlternativeTargetOffset(m_targetOffset);
}
