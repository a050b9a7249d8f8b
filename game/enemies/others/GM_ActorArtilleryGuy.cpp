/*
 * Builds a mortar-carrying body in stages and runs it each update. StaticStartup resolves the data
 * all bodies share, Startup makes one body's mixer, mortars and commands from it, and DoInitialise
 * resets the state of one use; StaticStartup has to come first for a body to get its figure and
 * muzzles. Update counts down the reload, turns the body, advances the animation and then
 * refreshes the parameters that the shield and smoke effects were made with. CanStartAttack reads
 * and pushes the same reload timer, and TakeDamage can end either effect.
 */
#include "game/enemies/others/GM_ActorArtilleryGuy.h"

#include "game/enemies/behaviours/GM_MoveHovercraft.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActor_Template2.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/commands/GM_SearchCommand_Animated.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/ai/commands/GM_AttackArtilleryGuyMortar.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/enemies/behaviours/GM_MoveHovercraft.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace gmActorArtilleryGuyImpl {

// Shared by all bodies and writable: the controller index starts unresolved, and StaticShutdown
// sets it back so that no index outlives the data it was found in.
gmProceduralAnimData s_artilleryProceduralTable[] = {
    {gmAnimationSourceDismember::c_name, gmActorArtilleryGuy::c_explosionSlot, gmProceduralAnimData::c_unresolved},
};
constexpr int c_artilleryProceduralCount = static_cast<int>(std::size(s_artilleryProceduralTable));

// The mortar shots' start: their own short fade-in.
constexpr gmStartAnimDesc c_artilleryShootStartDesc = {1.0f, false, gmActorArtilleryGuy::c_shootFadeIn, 1.0f};

float ArtilleryDraw01() {
  return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

}  // namespace gmActorArtilleryGuyImpl

using namespace gmActorArtilleryGuyImpl;

// Rows follow the Anim enum, because the commands and StartAnim pass those values as row indices:
// LSHOOT is row 3, Anim_LeftShoot. A new row needs its enum value at the same place.
const gmAnimData gmActorArtilleryGuy::c_animTable[gmActorArtilleryGuy::Anim_Count] = {
    {"IDLE", anAnimationPlaybackType_Loop, 2},   {"IMPACTFRONT", anAnimationPlaybackType_Once, 2},
    {"IMPACTREAR", anAnimationPlaybackType_Once, 2}, {"LSHOOT", anAnimationPlaybackType_Once, 2},
    {"RSHOOT", anAnimationPlaybackType_Once, 2}, {"TORTOISE", anAnimationPlaybackType_Hold, 1},
};

gmActorArtilleryGuyStaticData* gmActorArtilleryGuy::s_setupData = nullptr;
const gmDismemberSetup* gmActorArtilleryGuy::s_explosionSetup = nullptr;

void gmActorArtilleryGuy::StaticStartup() {
  if (s_setupData == nullptr) {
    s_setupData = new gmActorArtilleryGuyStaticData(c_typeName, c_prototypeName, c_sourceSetName, c_mixerSourceSet,
                                                    c_animTable, Anim_Count);
    s_setupData->m_shadowSpotSize = c_shadowSpotSize;
    // Everything is the body: where it fires from, senses from, is aimed at and is centred.
    s_setupData->SetNodes(c_bodyNodeName, c_bodyNodeName, c_bodyNodeName);
    // Node names are looked up once on the prototype; without one the indices keep their -1, and
    // the bodies check for that before using a node.
    if (anAnimationActor* prototype = s_setupData->GetPrototypeActor()) {
      s_setupData->m_bodyNode = prototype->GetNodeIndex(qorString(c_bodyNodeName));
      s_setupData->m_targetNode = s_setupData->m_bodyNode;
      s_setupData->m_leftGunNode = prototype->GetNodeIndex(qorString(c_leftGunNodeName));
      s_setupData->m_rightGunNode = prototype->GetNodeIndex(qorString(c_rightGunNodeName));
      s_setupData->m_animationActorTemplate = prototype->CreateTemplate();
    }
  }
  // Tested apart from the data above, so a call made before the explosion manager exists can be
  // followed by another that fetches the setup.
  if (s_explosionSetup == nullptr && gmShadelingExplosionManager::s_instance != nullptr)
    s_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(c_explosionSetupName, c_prototypeName,
                                                                                 c_explosionEffect, c_limbEffect);
}

void gmActorArtilleryGuy::StaticShutdown() {
  delete s_setupData;
  s_setupData = nullptr;
  s_explosionSetup = nullptr;
  for (gmProceduralAnimData& entry : s_artilleryProceduralTable) entry.controllerIndex = gmProceduralAnimData::c_unresolved;
}

gmActorArtilleryGuy::gmActorArtilleryGuy() : gmActorSimple(gmActorGruntForm::DataOrNone(s_setupData)) {}

// Frees the mortars made in Startup and the effects made at first use; either may still be null.
// The commands went to AddCommand and are not deleted here.
gmActorArtilleryGuy::~gmActorArtilleryGuy() {
  delete m_leftMortar;
  delete m_rightMortar;
  delete m_shieldEffect;
  delete m_smokeEffect;
}

anAnimationActor* gmActorArtilleryGuy::MakeAnimationActor() {
  if (s_setupData != nullptr && s_setupData->GetPrototypeActor() != nullptr) return gmActorSimple::MakeAnimationActor();
  return gmActorGruntForm::MakeBareAnimationActor();
}

int gmActorArtilleryGuy::Id() const {
  return gmCreatureBase::ObjectIdOf(GetCreature());
}

void gmActorArtilleryGuy::Startup() {
  gmActorSimple::Startup();
  if (gmAnimationMixer* mixer = gmActorGruntForm::MakeMixer(GetAnimationActor(), s_setupData, c_animTable, Anim_Count)) {
    mixer->SetupProceduralAnimations(s_artilleryProceduralTable, c_artilleryProceduralCount);
    SetMixer(mixer);
  }
  const anAnimationActor* actor = GetAnimationActor();
  auto node = [actor](std::int16_t index) -> anAnimationActorNodeData* {
    return actor != nullptr && index >= 0 && index < actor->GetNodeCount() ? actor->GetNodeData(index) : nullptr;
  };
  for (int side = 0; side < 2; ++side) {
    auto* mortar = new gmActorWeaponBallistic(this);
    gmActorWeaponSetup& setup = *mortar->GetSetup();
    setup.weaponType = gmWeaponTypes::WeaponType_Mortar;
    // A missing node leaves -1 here; the mortar still exists, but DoInitialise will not initialise
    // it.
    setup.muzzleNodeIndex = s_setupData == nullptr ? -1 : side == 0 ? s_setupData->m_leftGunNode : s_setupData->m_rightGunNode;
    setup.muzzleConstraintAngle = c_mortarMuzzleAngle;
    (side == 0 ? m_leftMortar : m_rightMortar) = mortar;
  }
  // Comes after the mixer and the mortars: the glide and attack commands store the mortar
  // pointers, and the attack is made only if the mixer has both shooting animations.
  SetupCommands();
  m_bodyNode = s_setupData != nullptr ? node(s_setupData->m_bodyNode) : nullptr;
}

void gmActorArtilleryGuy::SetupCommands() {
  m_idleCommand = new gmIdleCommand(this);
  m_idleCommand->SetAnimID(1, Anim_Idle);
  m_idleCommand->SetAnimID(2, Anim_Idle);
  AddCommand(m_idleCommand);
  m_moveCommand = new gmMoveHovercraft(this);
  gmMoveHovercraft::MoveData& glide = m_moveCommand->Data();
  glide.maxSpeed = c_glideSpeed;
  glide.turnRate = c_glideTurnRate;
  glide.word = 0;
  glide.object = m_leftMortar;
  glide.moveAnim = Anim_Idle;
  AddCommand(m_moveCommand);
  m_searchCommand = new gmSearchCommand_Animated(this);
  m_searchCommand->SetAnims(Anim_Idle, Anim_Idle, Anim_Idle);
  AddCommand(m_searchCommand);
  m_deathCommand = new gmShadelingDeath(this);
  m_deathCommand->deathAnimation = -1;
  m_deathCommand->ragdollSlot = -1;
  // The same slot number, 6, as the row in s_artilleryProceduralTable; the shared constant keeps
  // the two in step. The death animation and ragdoll slot get -1, which is no row of the animation
  // table.
  m_deathCommand->explosionSlot = c_explosionSlot;
  if (s_explosionSetup != nullptr) m_deathCommand->SetExplosionSource(s_explosionSetup->source, s_artilleryProceduralTable, c_artilleryProceduralCount);
  AddCommand(m_deathCommand);
  // The mortar's release instants need the figure's "LSHOOT" and "RSHOOT": a body without them has no attack.
  const gmAnimationMixer* mixer = GetMixer();
  if (mixer != nullptr && mixer->AnimExists(Anim_LeftShoot) && mixer->AnimExists(Anim_RightShoot)) {
    m_attackCommand = new gmAttackArtilleryGuyMortar(this);
    gmAttackArtilleryGuyMortar::Setup& mortar = *m_attackCommand->GetSetup();
    mortar.barrels[0].weapon = m_leftMortar;
    mortar.barrels[0].anim = Anim_LeftShoot;
    mortar.barrels[0].releaseTime = c_shootTriggerTime;
    mortar.barrels[1].weapon = m_rightMortar;
    mortar.barrels[1].anim = Anim_RightShoot;
    mortar.barrels[1].releaseTime = c_shootTriggerTime;
    mortar.value0 = 2;
    mortar.value1 = 0;
    AddCommand(m_attackCommand);
  }
  m_meleeHitReactionCommand = new gmShadelingMeleeHitReaction(this);
  gmShadelingMeleeHitReaction::HitReactionData& hit = *m_meleeHitReactionCommand->GetData();
  // The figure has only a front and a rear impact, so knock-backs and hits from either side play
  // the front one.
  hit.knockBackAnim = Anim_ImpactFront;
  hit.behindAnim = Anim_ImpactRear;
  hit.frontAnim = Anim_ImpactFront;
  hit.rightAnim = Anim_ImpactFront;
  hit.leftAnim = Anim_ImpactFront;
  AddCommand(m_meleeHitReactionCommand);
}

gmCommandBase* gmActorArtilleryGuy::GetMeleeHitReactionCommand() { return m_meleeHitReactionCommand; }
gmCommandBase* gmActorArtilleryGuy::GetDeathCommand() { return m_deathCommand; }
gmCommandBase* gmActorArtilleryGuy::GetIdleCommand() { return m_idleCommand; }
gmCommandBase* gmActorArtilleryGuy::GetMoveCommand() { return m_moveCommand; }
// Null when the figure lacks either shooting animation, so callers have to test it; the argument
// selects nothing, as there is one attack.
gmCommandBase* gmActorArtilleryGuy::GetAttackCommand(int) { return m_attackCommand; }
gmCommandBase* gmActorArtilleryGuy::GetSearchCommand() { return m_searchCommand; }

void gmActorArtilleryGuy::MakeEffects() {
  // Made at the body's first use, not with the pooled body (the effects keep lists of their instances).
  if (m_shieldEffect != nullptr) return;
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  const gmDataDrivenEffectHandle* shield =
      archive != nullptr ? archive->GetEffect(c_shieldEffectName, s_PositionalEffectParametersDescription) : nullptr;
  // Both instances are made even without an archive, on null handles, so m_shieldEffect alone can
  // tell that this has already run.
  m_shieldEffect = new gmDataDrivenEffectInstance(shield, m_shieldParameters, s_PositionalEffectParametersDescription);
  const gmDataDrivenEffectHandle* smoke =
      archive != nullptr ? archive->GetEffect(c_smokeEffectName, s_BossSmokeEffectParametersDescription) : nullptr;
  m_smokeEffect = new gmDataDrivenEffectInstance(smoke, m_smokeParameters, s_BossSmokeEffectParametersDescription);
}

void gmActorArtilleryGuy::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorSimple::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  MakeEffects();
  // A body without the figure has no muzzles to carry the mortars on.
  const anAnimationActor* actor = GetAnimationActor();
  for (gmActorWeaponBallistic* mortar : {m_leftMortar, m_rightMortar})
    if (mortar != nullptr && actor != nullptr && mortar->GetSetup()->muzzleNodeIndex >= 0 &&
        mortar->GetSetup()->muzzleNodeIndex < actor->GetNodeCount())
      mortar->Initialise(creature, nullptr);
  // Both settings come from the creature's data, with 50 and 3 as defaults; the error is read as a
  // whole number and then widened, so a fraction in its default would be lost.
  m_weaponError = static_cast<float>(gmCreatureDataManager::GetInteger(creature, DataElement_WeaponError, static_cast<int>(c_defaultWeaponError)));
  m_weaponStrikes = gmCreatureDataManager::GetInteger(creature, DataElement_WeaponStrikes, c_defaultWeaponStrikes);
  // The body may be reused, so what the last use left in the timer, the smoke and the shield flag
  // is cleared. The shield starts off and needs a StartShield call.
  m_reloadTimer = 0.0f;
  m_smokeStarted = false;
  m_smokeParameters.particles = 0;
  m_tortoiseStartDesc.reverse = false;
  m_shieldOn = false;
}

// Effects and mortars end before the base's teardown. The effect objects stay for the next use,
// where MakeEffects finds them and returns early.
void gmActorArtilleryGuy::DoUninitialise() {
  EndShield();
  if (m_smokeEffect != nullptr) m_smokeEffect->EndEffect();
  m_smokeStarted = false;
  for (gmActorWeaponBallistic* mortar : {m_leftMortar, m_rightMortar})
    if (mortar != nullptr && mortar->IsInitialised()) mortar->Uninitialise();
  gmActorSimple::DoUninitialise();
  gmActorGruntForm::ReleaseBody(*this);
}

void gmActorArtilleryGuy::StartShield() {
  if (m_shieldEffect != nullptr) m_shieldEffect->StartEffect();
  m_shieldOn = true;
}

// The flag makes a second call do nothing to the effect, so a pulse hit and the teardown can both
// call this. It is cleared even when there is no effect.
void gmActorArtilleryGuy::EndShield() {
  if (m_shieldEffect != nullptr && m_shieldOn) m_shieldEffect->EndEffect();
  m_shieldOn = false;
}

void gmActorArtilleryGuy::TakeDamage(const gmDamageDetails& damage) {
  // The base goes first so that the health test below sees what this hit left.
  gmActorSimple::TakeDamage(damage);
  if ((damage.hitType & 0x100) != 0) EndShield();
  if (GetHealth() <= 0.0f && m_smokeEffect != nullptr) {
    m_smokeEffect->EndEffect();
    m_smokeStarted = false;
  }
}

// The given blend and loop are ignored: the index alone picks the start description, with
// m_tortoiseStartDesc letting the shell animation run backwards when its reverse flag was set
// beforehand.
void gmActorArtilleryGuy::StartAnim(int index, float, bool) {
  gmAnimationMixer* mixer = GetMixer();
  if (mixer == nullptr) return;
  if (index == Anim_LeftShoot || index == Anim_RightShoot)
    mixer->StartAnim(index, c_artilleryShootStartDesc);
  else if (index == Anim_Tortoise)
    mixer->StartAnim(index, m_tortoiseStartDesc);
  else
    mixer->StartAnim(index, c_defaultStartAnimDesc);
}

void gmActorArtilleryGuy::StopAnim(int index) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StopAnim(index);
}

bool gmActorArtilleryGuy::CanStartAttack() {
  gmCreatureAI* creature = GetAICreature();
  gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  if (knows != nullptr && knows->OpponentInState(c_robotRagdollState)) {
    // Each call during the ragdoll draws afresh and overwrites the timer, so the wait runs from
    // the last such call: a draw of 0.5 gives 3 + 2 * 0.5 = 4 s.
    m_reloadTimer = c_ragdollReloadBase + c_ragdollReloadRandom * ArtilleryDraw01();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmActorArtilleryGuy: %d reload pushed to %.2f s (player ragdolling)\n", Id(), static_cast<double>(m_reloadTimer)));
    return false;
  }
  if (m_reloadTimer > 0.0f || knows == nullptr) return false;
  const float range =
      static_cast<float>(gmCreatureDataManager::GetInteger(creature, DataElement_ArtilleryAttackRange, c_defaultAttackRange));
  return knows->m_distanceToEnemySq <= range * range;
}

void gmActorArtilleryGuy::UpdateTurret(float) {
  gmCreatureAI* creature = GetAICreature();
  gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  // Runs before the goal checks, so the mortars keep following the enemy even while the body does
  // not turn.
  for (gmActorWeaponBallistic* mortar : {m_leftMortar, m_rightMortar})
    if (mortar != nullptr && mortar->GetInterest() != nullptr && knows != nullptr)
      if (gmCreatureBase* enemy = knows->GetEnemyInterest()) mortar->GetInterest()->SetInterest(enemy);
  if (knows == nullptr) return;
  const gmAiGoalType goal = creature->GetCurrentGoalType();
  const bool knowsWhere = knows->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN);
  // Calling reinforcements turns the body whether or not the opponent was seen; the kamikaze goal
  // keeps it from turning even if it was.
  if (goal != AIGOAL_CALL_REINFORCEMENTS && !(knowsWhere && goal != AIGOAL_KAMIKAZE)) return;
  mlVector3D d = knows->GetOpponentPosition() - GetPosition();
  d.NormaliseSafe();
  const float yaw = std::atan2(d.y, d.x);
  const mlQuaternion target(mlAxis::Z, yaw);
  // The share is taken per call, not per second, so the turn slows as it closes: 80 degrees off
  // becomes 60, then 45. A different update rate changes the turning speed.
  SetOrientation(mlQuaternionInterpolate(c_turnFraction, GetOrientation(), target, 0));
}

void gmActorArtilleryGuy::UpdateSmoke() {
  const float maxHealth = GetMaxHealth();
  // A maximum of zero or less counts as no health left, which avoids a division by zero and gives
  // full smoke.
  const float h = std::clamp(maxHealth > 0.0f ? GetHealth() / maxHealth : 0.0f, 0.0f, 1.0f);
  if (h < c_smokeBelow) {
    if (!m_smokeStarted) {
      m_smokeStarted = true;
      if (m_smokeEffect != nullptr) m_smokeEffect->StartEffect();
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorArtilleryGuy: %d smoke on\n", Id()));
    }
    // At a quarter health this is 300 * (1 - 0.25 / 0.5) = 150; the count is rewritten each
    // update, so regained health thins the smoke.
    m_smokeParameters.particles = static_cast<int>(static_cast<float>(c_smokeMaxParticles) * (1.0f - h / c_smokeBelow));
  } else {
    if (m_smokeStarted)
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorArtilleryGuy: %d smoke off\n", Id()));
    m_smokeStarted = false;
    m_smokeParameters.particles = 0;
    if (m_smokeEffect != nullptr) m_smokeEffect->EndEffect();
  }
  const anAnimationActor* actor = GetAnimationActor();
  if (m_bodyNode != nullptr && actor != nullptr) {
    mlTransform world;
    actor->BuildLocalToWorldTransform(world, m_bodyNode);
    m_smokeParameters.position = world.GetTranslation();
  } else {
    m_smokeParameters.position = GetPosition();
  }
}

void gmActorArtilleryGuy::Update(float dt) {
  gmActorSimple::Update(dt);
  // Stops at exactly zero, which CanStartAttack takes as ready.
  m_reloadTimer = std::max(m_reloadTimer - dt, 0.0f);
  // The turn precedes the copying of the orientation, so the shield gets this update's facing, and
  // the animation advances before UpdateSmoke reads the body node.
  UpdateTurret(dt);
  if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
  m_shieldParameters.position = GetPosition();
  m_shieldParameters.orientation = GetOrientation();
  UpdateSmoke();
}
