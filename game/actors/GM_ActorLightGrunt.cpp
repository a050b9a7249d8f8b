/*
 * Extends the grunt's body with a walk command and a looping attack, both made at startup and
 * handed to AddCommand, which makes the actor their owner. The walk's steering tuning is shared by
 * all light grunts, while the weapon is filled in at each initialisation.
 */
#include "game/actors/GM_ActorLightGrunt.h"

#include "game/actors/GM_ActorTypeStaticData.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/UT_SteeringPath.h"

#include <algorithm>

gmActorTypeStaticData* gmActorLightGrunt::s_staticData = nullptr;

void gmActorLightGrunt::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorLightGrunt");
}

void gmActorLightGrunt::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

const utSteeringPath_StaticData& gmActorLightGrunt::GetWalkTuning() {
  // The lambda fills the tuning once, at the first call; later calls return the same object, so
  // the pointer kept by each walk command stays valid.
  static const utSteeringPath_StaticData tuning = [] {
    utSteeringPath_StaticData t;
    t.maxSpeed = c_walkSpeed;
    t.maxTurnRate = c_walkTurnRate;
    // Other soldiers and the player push it aside.
    t.avoidCreatureTypes = utSteeringPath_StaticData::c_defaultAvoidTypes | utSteeringPath_StaticData::c_playerType;
    return t;
  }();
  return tuning;
}

void gmActorLightGrunt::Startup() {
  gmActorGruntForm::Startup();
  m_walk = new gmMoveBiped(this, &GetWalkTuning());
  gmMoveBipedStaticData& data = m_walk->GetStaticData();
  data.anims[gmMoveBipedStaticData::Anim_Walk] = Anim_Walk;
  data.footstepSound = c_footstepSound;
  // Must match the length of the array below and the two values copied from c_footFalls.
  data.footstepCountWalk = 2;
  data.footstepTimesWalk = new float[2];
  std::copy(c_footFalls, c_footFalls + 2, data.footstepTimesWalk);
  data.minAnimRate = 0.2f;
  AddCommand(m_walk);
  m_loop = new gmAttackLooping(this);
  gmAttackLoopingSetup& loop = *m_loop->GetSetup();
  // Without a mixer there is no animation to fire with, so the index is -1.
  loop.fireAnim = GetMixer() != nullptr ? Anim_Alert : -1;
  loop.releaseTime = c_loopReleaseTime;
  loop.aimAnim = -1;
  loop.aimHoldAnim = Anim_Idle;
  loop.idleAnim = Anim_Idle;
  loop.extraAnim = -1;
  AddCommand(m_loop);
}

gmCommandBase* gmActorLightGrunt::GetAttackCommand(int index) {
  // Only index 1 is the looping attack; any other goes to the grunt form, which gives null.
  return index == 1 ? m_loop : gmActorGruntForm::GetAttackCommand(index);
}

void gmActorLightGrunt::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorGruntForm::DoInitialise(position, orientation, creature);
  // Read again each time the body is lent, so the loop does not keep the weapon of an earlier use.
  if (m_loop != nullptr) m_loop->GetSetup()->weapons[0] = GetWeapon();
}

gmCommandBase* gmActorLightGrunt::GetMoveCommand() {
  return m_walk;
}
