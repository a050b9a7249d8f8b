/*
 * Gives a creature a small working body with four animations, commands to idle, alert, punch and
 * shoot, and one weapon. Startup goes from model to mixer to commands, because each step looks at
 * what the one before has made. The weapon waits for the first DoInitialise and is then kept for
 * later placings. A type without a prototype model runs on a bare node with no mixer, and so
 * without alert and punch. The static helpers take the body as an argument, so they also serve
 * bodies that are not of this class.
 */
#include "game/actors/actors/GM_ActorGruntForm.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AlertCommand.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_AttackSimpleGun.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/scenes/GM_SceneTreeManager.h"

#include <algorithm>

namespace {

// The data of a type whose StaticStartup has not run: no prototype, no nodes.
const gmActorSimpleStaticData& NoTypeData() {
  // The actor keeps a pointer to its data, so this must outlive every body; a local static lasts
  // until the program ends.
  static const gmActorSimpleStaticData data;
  return data;
}

}  // namespace

// The Anim_ values are handed to the mixer as animation indices, so the rows must stay in the
// order of that enum.
const gmAnimData gmActorGruntForm::c_animTable[Anim_Count] = {
    {"IDLE", anAnimationPlaybackType_Loop, 2},
    {"WALK", anAnimationPlaybackType_Loop, 2},
    {"DIE", anAnimationPlaybackType_Hold, 2},
    {"wave", anAnimationPlaybackType_Hold, 2},
};

const gmActorSimpleStaticData* gmActorGruntForm::DataOrNone(const gmActorTypeStaticData* staticData) {
  return staticData != nullptr ? static_cast<const gmActorSimpleStaticData*>(staticData) : &NoTypeData();
}

// The base class gets usable data even for a null argument, while m_typeData keeps the null so
// that MakeAnimationActor and MakeMixer can tell that the type has no model.
gmActorGruntForm::gmActorGruntForm(const gmActorTypeStaticData* staticData)
    : gmActorSimple(DataOrNone(staticData)), m_typeData(staticData) {}

// The weapon is deleted before the base destructor frees the commands, so the gun command's
// destructor must not touch weapons[0].
gmActorGruntForm::~gmActorGruntForm() {
  // The commands go with the actor; the weapon is the actor's own.
  delete m_weapon;
}

// The caller owns the result; the boss types delete theirs in StaticShutdown.
gmActorTypeStaticData* gmActorGruntForm::MakeStaticData(const char* typeName, const char* prototypeName,
                                                        const char* sourceSetName, const char* mixerSourceSet) {
  return new gmActorTypeStaticData(typeName, prototypeName, sourceSetName, mixerSourceSet, c_animTable, Anim_Count);
}

utSteeringPath_StaticData gmActorGruntForm::WalkTuning(float speed, float turnRate) {
  utSteeringPath_StaticData t;
  t.maxSpeed = speed;
  t.maxTurnRate = turnRate;
  // Adds the player to the creature types that are avoided by default.
  t.avoidCreatureTypes = utSteeringPath_StaticData::c_defaultAvoidTypes | utSteeringPath_StaticData::c_playerType;
  return t;
}

gmMoveBiped* gmActorGruntForm::AddWalk(gmActorSimple& body, const utSteeringPath_StaticData* tuning, int footstepSound,
                                       int walkAnim) {
  // Its foot falls, in seconds of the one-second cycle.
  static constexpr float kFootFalls[2] = {0.0f, 0.5f};
  auto* walk = new gmMoveBiped(&body, tuning);
  gmMoveBipedStaticData& data = walk->GetStaticData();
  data.anims[gmMoveBipedStaticData::Anim_Walk] = walkAnim;
  data.footstepSound = footstepSound;
  // The count must match the length of the times array filled below.
  data.footstepCountWalk = 2;
  data.footstepTimesWalk = new float[2];
  std::copy(kFootFalls, kFootFalls + 2, data.footstepTimesWalk);
  data.minAnimRate = 0.2f;
  // AddCommand initialises the command at once, so its data is filled in before this call.
  body.AddCommand(walk);
  return walk;
}

gmAttackLooping* gmActorGruntForm::AddLoopingAttack(gmActorSimple& body, float releaseTime, int fireAnim, int holdAnim,
                                                    int idleAnim) {
  auto* attack = new gmAttackLooping(&body);
  gmAttackLoopingSetup& loop = *attack->GetSetup();
  // Here -1 stands for no animation. A body without a mixer has nothing to play the firing on, so
  // its fireAnim becomes -1 whatever was passed.
  loop.fireAnim = body.GetMixer() != nullptr ? fireAnim : -1;
  loop.releaseTime = releaseTime;
  loop.aimAnim = -1;
  loop.aimHoldAnim = holdAnim;
  loop.idleAnim = idleAnim;
  loop.extraAnim = -1;
  body.AddCommand(attack);
  return attack;
}

// The array size is a global, so it is lowered to 1 for this one construction and then put back;
// otherwise actors made later would get the small size too.
anAnimationActor* gmActorGruntForm::MakeBareAnimationActor() {
  const int saved = g_quillon_animationControllerArraySize;
  g_quillon_animationControllerArraySize = 1;
  auto* actor = new anAnimationActor();
  g_quillon_animationControllerArraySize = saved;
  return actor;
}

anAnimationActor* gmActorGruntForm::MakeAnimationActor() {
  if (m_typeData != nullptr && m_typeData->GetPrototypeActor() != nullptr) return gmActorSimple::MakeAnimationActor();
  // Without the model a bare node still keeps the body's place.
  return MakeBareAnimationActor();
}

gmAnimationMixer* gmActorGruntForm::MakeMixer(anAnimationActor* actor, const gmActorTypeStaticData* typeData,
                                              const gmAnimData* table, int count) {
  // A null result is normal for a body without a model, and Startup then sets no mixer.
  if (actor == nullptr || typeData == nullptr || typeData->GetPrototypeActor() == nullptr) return nullptr;
  // Built from the type's template, the mixer finds the source set's controllers already on the actor, in
  // the prototype's order.
  const gmAnimationMixer_Template* t = typeData->GetMixerTemplate();
  auto* mixer = new gmAnimationMixer;
  mixer->Startup(actor, typeData->GetMixerSourceSet(), t);
  mixer->SetupAnimations(table, count, t);
  return mixer;
}

// Hands back a command that is not yet listed, so the caller must pass it to AddCommand, as
// AddCommands does.
gmPunchCommand* gmActorGruntForm::MakePunch(gmActorSimple& body) {
  auto* punch = new gmPunchCommand(&body);
  gmPunchCommand::PunchData& data = *punch->GetData();
  data.punchAnim = Anim_Alert;
  data.followOnAnim = Anim_Idle;
  // The raised right arm strikes with its hand, at the forearm's far end.
  const anAnimationActor* model = body.GetAnimationActor();
  // Without a model the node is -1. The lookup needs the model, so the punch is made only after
  // the base Startup.
  data.hit.strikingNode = model != nullptr ? model->GetNodeIndex(qorString(c_strikingNodeName)) : -1;
  data.hit.strikeOffset = c_strikeOffset;
  return punch;
}

gmActorGruntForm::Commands gmActorGruntForm::AddCommands(gmActorSimple& body) {
  Commands made;
  made.idle = new gmIdleCommand(&body);
  // Every idle type stands on "IDLE".
  for (int type = 0; type < gmIdleCommand::c_typeCount; ++type) made.idle->SetAnimID(type, Anim_Idle);
  body.AddCommand(made.idle);
  // Alert and punch are both played through the mixer's animations, so a body without one gets
  // neither; idle and gun are added in either case.
  if (gmAnimationMixer* mixer = body.GetMixer()) {
    made.alert = new gmAlertCommand(&body);
    made.alert->GetStaticData()->anim = Anim_Alert;
    body.AddCommand(made.alert);
    made.punch = MakePunch(body);
    body.AddCommand(made.punch);
  }
  made.gun = new gmAttackSimpleGun(&body);
  made.gun->GetSetup()->shotCount = c_gunShots;
  body.AddCommand(made.gun);
  return made;
}

void gmActorGruntForm::Startup() {
  gmActorSimple::Startup();
  if (gmAnimationMixer* mixer = MakeMixer(GetAnimationActor(), m_typeData)) SetMixer(mixer);
  // Must follow SetMixer, or AddCommands would find no mixer and leave out alert and punch. The
  // members below are only shortcuts: the command list owns the objects.
  const Commands made = AddCommands(*this);
  m_idle = made.idle;
  m_alert = made.alert;
  m_punch = made.punch;
  m_gun = made.gun;
}

gmCommandBase* gmActorGruntForm::GetAlertCommand() {
  return m_alert;
}

gmCommandBase* gmActorGruntForm::GetPunchCommand() {
  return m_punch;
}

// The gun is the only attack, so it answers for any index.
gmCommandBase* gmActorGruntForm::GetAttackCommand(int) {
  return m_gun;
}

void gmActorGruntForm::Update(float dt) {
  // The mixer drives the model once initialised; the animation manager leaves it alone.
  if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
  // The base update runs the active command after the mixer has advanced, so an animation started
  // there first moves on in the next frame.
  gmActorSimple::Update(dt);
}

gmCommandBase* gmActorGruntForm::GetIdleCommand() {
  return m_idle;
}

// The blend and loop arguments are ignored: looping comes from the row in c_animTable, and
// blending from the default start description.
void gmActorGruntForm::StartAnim(int index, float, bool) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StartAnim(index, c_defaultStartAnimDesc);
}

void gmActorGruntForm::StopAnim(int index) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StopAnim(index);
}

// Must run after the base DoInitialise, which may already have hung the model under the
// level-of-detail switcher; the parent test below relies on that. The creature must not be null.
void gmActorGruntForm::PlaceBody(gmActorSimple& body, gmCreatureBase* creature) {
  if (creature->GetInitialData() == nullptr) {
    // A creature made without level data takes its kind's health.
    body.SetMaxHealth(static_cast<float>(gmCreatureDataManager::GetInteger(creature, DataElement_Health, c_defaultHealth)));
    // Follows SetMaxHealth because it reads the new maximum back, so the creature starts at full
    // health.
    body.SetHealth(body.GetMaxHealth());
  }
  if (gmAnimationMixer* mixer = body.GetMixer()) mixer->DoInitialise();
  // Hung under the creature partition, unless the level-of-detail manager's switcher (in that partition)
  // took it already.
  anAnimationActor* actor = body.GetAnimationActor();
  if (actor != nullptr && actor->GetParent() == nullptr) {
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
      tree->AttachNode(actor, gmManagedNodeType_Creature);
  }
}

// Falls back to node 0 when the model has no muzzle node, so the result is null only for a missing
// model or one without usable nodes.
anAnimationActorNodeData* gmActorGruntForm::FindMuzzleNode(const gmActorSimple& body) {
  anAnimationActor* actor = body.GetAnimationActor();
  if (actor == nullptr) return nullptr;
  anAnimationActorNodeData* muzzle = actor->GetNodeData(qorString(c_muzzleNodeName));
  if (muzzle == nullptr && actor->GetNodeCount() > 0) muzzle = actor->GetNodeData(0);
  return muzzle;
}

void gmActorGruntForm::StartIdle(gmIdleCommand* idle) {
  if (idle == nullptr) return;
  idle->SetIdleType(0);
  idle->Start();
}

void gmActorGruntForm::ReleaseBody(gmActorSimple& body) {
  // The commands outlive the placing, so the active one is dropped here to keep a later Update
  // from running it.
  body.SetActiveCommand(nullptr);
  // Taking the model off its parent also lets PlaceBody attach it again, since that skips a model
  // which still has one.
  if (anAnimationActor* actor = body.GetAnimationActor()) actor->SetParent(nullptr, 0);
}

void gmActorGruntForm::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                    gmCreatureBase* creature) {
  gmActorSimple::DoInitialise(position, orientation, creature);
  PlaceBody(*this, creature);
  if (m_weapon == nullptr && m_gun != nullptr) {
    // Made when the body is first placed: its aim reads the level's exclusion zones, which are no part of
    // what a pooled body costs.
    m_weapon = new gmActorWeapon(this);
    // m_gunType is read only when the weapon is made, so changing it later does not alter a weapon
    // that exists.
    m_weapon->GetSetup()->weaponType = static_cast<gmWeaponTypes::WeaponType>(m_gunType);
    m_gun->GetSetup()->weapons[0] = m_weapon;
  }
  // A bare node has nothing to carry the weapon on.
  if (m_weapon != nullptr)
    if (anAnimationActorNodeData* muzzle = FindMuzzleNode(*this)) m_weapon->Initialise(creature, muzzle);
  // Comes last, so the idle starts on a body that is already placed and has its mixer set up.
  StartIdle(m_idle);
}

void gmActorGruntForm::DoUninitialise() {
  // The base class goes first: it stops the commands, the gun among them, before the weapon is
  // shut down, and it still needs the model's place in the scene that ReleaseBody gives up.
  gmActorSimple::DoUninitialise();
  if (m_weapon != nullptr) m_weapon->Uninitialise();
  ReleaseBody(*this);
}
