#include "game/actors/actors/GM_ActorGruntForm.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/commands/GM_ActorIdleCommand.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AlertCommand.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_AttackSimpleGun.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/GM_PunchCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/scenes/GM_SceneTreeManager.h"

#include <algorithm>

namespace {

// The data of a type whose StaticStartup has not run: no prototype, no nodes.
const gmActorSimpleStaticData& NoTypeData() {
  static const gmActorSimpleStaticData data;
  return data;
}

}  // namespace

const gmAnimData gmActorGruntForm::c_animTable[Anim_Count] = {
    {"IDLE", anAnimationPlaybackType_Loop, 2},
    {"WALK", anAnimationPlaybackType_Loop, 2},
    {"DIE", anAnimationPlaybackType_Hold, 2},
    {"wave", anAnimationPlaybackType_Hold, 2},
};

gmActorGruntForm::gmActorGruntForm(const gmActorTypeStaticData* staticData)
    : gmActorSimple(staticData != nullptr ? static_cast<const gmActorSimpleStaticData*>(staticData) : &NoTypeData()),
      m_typeData(staticData) {}

gmActorGruntForm::~gmActorGruntForm() {
  // The commands go with the actor; the weapon is the actor's own.
  delete m_weapon;
}

gmActorTypeStaticData* gmActorGruntForm::MakeStaticData(const char* typeName, const char* prototypeName,
                                                        const char* sourceSetName, const char* mixerSourceSet) {
  return new gmActorTypeStaticData(typeName, prototypeName, sourceSetName, mixerSourceSet, c_animTable, Anim_Count);
}

utSteeringPath_StaticData gmActorGruntForm::WalkTuning(float speed, float turnRate) {
  utSteeringPath_StaticData t;
  t.maxSpeed = speed;
  t.maxTurnRate = turnRate;
  t.avoidCreatureTypes = utSteeringPath_StaticData::c_defaultAvoidTypes | utSteeringPath_StaticData::c_playerType;
  return t;
}

gmMoveBiped* gmActorGruntForm::AddWalk(const utSteeringPath_StaticData* tuning, int footstepSound) {
  // Its foot falls, in seconds of the one-second cycle.
  static constexpr float kFootFalls[2] = {0.0f, 0.5f};
  auto* walk = new gmMoveBiped(this, tuning);
  gmMoveBipedStaticData& data = walk->GetStaticData();
  data.anims[gmMoveBipedStaticData::Anim_Walk] = Anim_Walk;
  data.footstepSound = footstepSound;
  data.footstepCountWalk = 2;
  data.footstepTimesWalk = new float[2];
  std::copy(kFootFalls, kFootFalls + 2, data.footstepTimesWalk);
  data.minAnimRate = 0.2f;
  AddCommand(walk);
  return walk;
}

gmAttackLooping* gmActorGruntForm::AddLoopingAttack(float releaseTime) {
  auto* attack = new gmAttackLooping(this);
  gmAttackLoopingSetup& loop = *attack->GetSetup();
  loop.fireAnim = GetMixer() != nullptr ? Anim_Alert : -1;
  loop.releaseTime = releaseTime;
  loop.aimAnim = -1;
  loop.aimHoldAnim = Anim_Idle;
  loop.idleAnim = Anim_Idle;
  loop.extraAnim = -1;
  AddCommand(attack);
  return attack;
}

anAnimationActor* gmActorGruntForm::MakeAnimationActor() {
  if (m_typeData != nullptr && m_typeData->GetPrototypeActor() != nullptr) return gmActorSimple::MakeAnimationActor();
  // Without the model a bare node still keeps the body's place.
  const int saved = g_quillon_animationControllerArraySize;
  g_quillon_animationControllerArraySize = 1;
  auto* actor = new anAnimationActor();
  g_quillon_animationControllerArraySize = saved;
  return actor;
}

void gmActorGruntForm::Startup() {
  gmActorSimple::Startup();
  anAnimationActor* actor = GetAnimationActor();
  if (actor != nullptr && m_typeData != nullptr && m_typeData->GetPrototypeActor() != nullptr) {
    // Built from the type's template, the mixer finds the source set's controllers already on the actor, in
    // the prototype's order.
    const gmAnimationMixer_Template* t = m_typeData->GetMixerTemplate();
    auto* mixer = new gmAnimationMixer;
    mixer->Startup(actor, m_typeData->GetMixerSourceSet(), t);
    mixer->SetupAnimations(c_animTable, Anim_Count, t);
    SetMixer(mixer);
  }
  m_idle = new gmActorIdleCommand(this, GetMixer());
  AddCommand(m_idle);
  if (GetMixer() != nullptr) {
    m_alert = new gmAlertCommand(this);
    m_alert->GetStaticData()->anim = Anim_Alert;
    AddCommand(m_alert);
    m_punch = new gmPunchCommand(this);
    m_punch->SetAnim(Anim_Alert);
    const float length = GetMixer()->GetLength(Anim_Alert);
    m_punch->SetRunTime(length > 0.0f ? length : c_punchTime);
    AddCommand(m_punch);
  }
  m_gun = new gmAttackSimpleGun(this);
  m_gun->GetSetup()->shotCount = c_gunShots;
  AddCommand(m_gun);
}

gmCommandBase* gmActorGruntForm::GetAlertCommand() {
  return m_alert;
}

gmCommandBase* gmActorGruntForm::GetPunchCommand() {
  return m_punch;
}

gmCommandBase* gmActorGruntForm::GetAttackCommand(int) {
  return m_gun;
}

void gmActorGruntForm::Update(float dt) {
  // The mixer drives the model once initialised; the animation manager leaves it alone.
  if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
  gmActorSimple::Update(dt);
}

gmCommandBase* gmActorGruntForm::GetIdleCommand() {
  return m_idle;
}

void gmActorGruntForm::StartAnim(int index, float, bool) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StartAnim(index, c_defaultStartAnimDesc);
}

void gmActorGruntForm::StopAnim(int index) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StopAnim(index);
}

void gmActorGruntForm::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                    gmCreatureBase* creature) {
  gmActorSimple::DoInitialise(position, orientation, creature);
  if (creature->GetInitialData() == nullptr) {
    // A creature made without level data takes its kind's health.
    SetMaxHealth(static_cast<float>(gmCreatureDataManager::GetInteger(creature, DataElement_Health, c_defaultHealth)));
    SetHealth(GetMaxHealth());
  }
  if (gmAnimationMixer* mixer = GetMixer()) mixer->DoInitialise();
  // Hung under the creature partition, unless the level-of-detail manager's switcher (in that partition)
  // took it already.
  anAnimationActor* actor = GetAnimationActor();
  if (actor != nullptr && actor->GetParent() == nullptr) {
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
      tree->AttachNode(actor, gmManagedNodeType_Creature);
  }
  if (m_weapon == nullptr && m_gun != nullptr) {
    // Made when the body is first placed: its aim reads the level's exclusion zones, which are no part of
    // what a pooled body costs.
    m_weapon = new gmActorWeapon(this);
    m_weapon->GetSetup()->weaponType = static_cast<gmWeaponTypes::WeaponType>(m_gunType);
    m_gun->GetSetup()->weapons[0] = m_weapon;
  }
  if (m_weapon != nullptr) {
    anAnimationActor* body = GetAnimationActor();
    anAnimationActorNodeData* muzzle = body != nullptr ? body->GetNodeData(qorString(c_muzzleNodeName)) : nullptr;
    if (muzzle == nullptr && body != nullptr && body->GetNodeCount() > 0) muzzle = body->GetNodeData(0);
    // A bare node has nothing to carry the weapon on.
    if (muzzle != nullptr) m_weapon->Initialise(creature, muzzle);
  }
  if (m_idle != nullptr) m_idle->StartCommand();
}

void gmActorGruntForm::DoUninitialise() {
  gmActorSimple::DoUninitialise();
  if (m_weapon != nullptr) m_weapon->Uninitialise();
  SetActiveCommand(nullptr);
  if (anAnimationActor* actor = GetAnimationActor()) actor->SetParent(nullptr, 0);
}
