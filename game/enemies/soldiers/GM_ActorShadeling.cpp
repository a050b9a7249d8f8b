/*
 * Runs the body shared by the soldiers: its main weapon, its commands and its choice of animation
 * path. The Add helpers each create a command, fill in its data and register it with the command
 * list, and the getters hand the stored pointers out. Each update gives the weapon its target,
 * advances the animations, runs the base update and then picks the move command from the alert
 * state. Animation calls depend on m_mixerAnimCount: above zero they go to the mixer, otherwise
 * fallbacks answer and finding a mixer stops the program.
 */
#include "game/enemies/soldiers/GM_ActorShadeling.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/actions/GM_Action_DropFromSky.h"
#include "game/actors/commands/GM_CommandTurn.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/commands/GM_SearchCommand_Animated.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AlertCommand.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_AttackSimpleGun.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/commands/GM_CrouchCommand.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/enemies/commands/GM_DropFromSkyCommand.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/commands/GM_MeleeComboCommand.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/enemies/commands/GM_ShadelingJump.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/enemies/commands/GM_ShadelingShield.h"
#include "game/enemies/commands/GM_ShadelingTurn.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "animation/AN_AnimationActor.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "graphics/scene/GX_SceneNode.h"
#include "sound/game/GM_SoundID.h"

gmActorShadeling::gmActorShadeling(const gmActorSimpleStaticData* staticData) : gmActorSimple(staticData) {}

gmActorShadeling::~gmActorShadeling() {
  // The commands go with the command list; the main weapon is the body's own.
  delete m_mainWeapon;
}

void gmActorShadeling::Startup() {
  gmActorSimple::Startup();
}

// The weapon's interest is refreshed before the base update, so whatever that runs finds this
// frame's target. The move command is chosen last, from the alert state the base update leaves
// behind.
void gmActorShadeling::Update(float dt) {
  if (m_mainWeapon != nullptr) {
    gmCreatureAI* creature = GetAICreature();
    gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
    // Passed on at each update, so the weapon follows a change of enemy. Without a creature or a
    // knowledge model it keeps the interest it was last given.
    if (knows != nullptr) m_mainWeapon->GetInterest()->SetInterest(knows->GetEnemyInterest());
  }
  UpdateAnimations(dt);
  gmActorSimple::Update(dt);
  CorrectMoveCommand();
}

// Only the hit animation is picked here, from the direction of the blow; starting the reaction
// command is left to others.
void gmActorShadeling::TakeDamage(const gmDamageDetails& details) {
  gmActorSimple::TakeDamage(details);
  const mlVector3D direction = details.direction;
  // Every soldier reacts to hits once its reaction is built; until then a type may have none.
  if (m_meleeHitReactionCommand != nullptr) m_meleeHitReactionCommand->ChooseHitAnimID(direction);
}

// The base goes first because the weapon's node, the animation actor and the scene node are all
// asked for afterwards.
void gmActorShadeling::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                    gmCreatureBase* creature) {
  gmActorSimple::DoInitialise(position, orientation, creature);
  if (m_mainWeapon != nullptr) {
    anAnimationActorNodeData* node = GetMainWeaponNode();
    const anAnimationActor* body = GetAnimationActor();
    const int index = m_mainWeapon->GetSetup()->muzzleNodeIndex;
    // The setup's index must lie inside the figure: with 40 nodes, 39 passes while 40 and -1 do
    // not.
    const bool named = body != nullptr && index >= 0 && index < body->GetNodeCount();
    // Either source of a muzzle is enough. With only a valid index the weapon receives a null node
    // and has the index in its setup to go by; with neither it is not initialised at all.
    if (node != nullptr || named) m_mainWeapon->Initialise(creature, node);
  }
  // CorrectPositionAboveGround works in mode 1 only, so this is what switches ground correction
  // on.
  SetGroundMode(1);
  // The size is held as a whole number of c_scaleRobotSizeUnit steps, so doubling the stored
  // number doubles the scale.
  m_robotScale = c_scaleRobotSizeUnit * static_cast<float>(gmCreatureDataManager::GetInteger(
                                            creature, DataElement_ScaleRobotSize, c_defaultScaleRobotSize));
  if (gxSceneNode* node = GetNode()) node->SetScale(m_robotScale);
}

void gmActorShadeling::DoUninitialise() {
  // Reverse order of DoInitialise: the weapon lets go before the base takes down the body it was
  // attached to.
  if (m_mainWeapon != nullptr) m_mainWeapon->Uninitialise();
  gmActorSimple::DoUninitialise();
}

// Guards the fallbacks used when m_mixerAnimCount is zero. A mixer without a count would mean
// animation requests being dropped silently, so the program stops instead.
void gmActorShadeling::RequireNoMixer() const {
  if (GetMixer() != nullptr) qorFatalErrorMinimal();
}

float gmActorShadeling::GetMoveAnimWeight() {
  if (m_mixerAnimCount > 0) return 0.0f;
  RequireNoMixer();
  return GetAnimWeightForType(0);
}

// With a mixer an index maps to itself if it is in range: for a count of 41, 0 to 40 come back
// unchanged, and -1 or 41 give -1. Without one the answer is always -1.
int gmActorShadeling::GetAnim(int index) {
  if (m_mixerAnimCount > 0) return index >= 0 && index < m_mixerAnimCount ? index : -1;
  RequireNoMixer();
  return -1;
}

// Blend and loop are ignored and the default description is used, so a type that needs them must
// override this. The index is not range-checked here; GetAnim does that.
void gmActorShadeling::StartAnim(int index, float, bool) {
  if (m_mixerAnimCount > 0) {
    if (gmAnimationMixer* mixer = GetMixer()) mixer->StartAnim(index, c_defaultStartAnimDesc);
    return;
  }
  RequireNoMixer();
}

void gmActorShadeling::StopAnim(int index) {
  if (m_mixerAnimCount > 0) {
    if (gmAnimationMixer* mixer = GetMixer()) mixer->StopAnim(index);
    return;
  }
  RequireNoMixer();
}

void gmActorShadeling::UpdateAnimations(float dt) {
  // The mixer drives the model once initialised; the animation manager leaves it alone.
  if (m_mixerAnimCount > 0) {
    if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
    return;
  }
  RequireNoMixer();
}

// Slot 1 is reserved for the looping attack. The cast is unchecked, so nothing but a
// gmAttackLooping may be stored there.
gmAttackLooping* gmActorShadeling::GetLoopingAttack() const {
  return static_cast<gmAttackLooping*>(m_attackCommands[1]);
}

// At zero health the body counts as alive while its death command is active, and as dead once that
// ends. With no death command it is dead as soon as health reaches zero.
bool gmActorShadeling::DeadOnceItsDeathHasPlayed() const {
  if (gmActorSimple::IsDead()) return true;
  return GetHealth() <= 0.0f && (m_deathCommand == nullptr || !m_deathCommand->IsActive());
}

// A type without a loaded prototype still gets an actor, only a bare one, so the rest of the body
// has something to work on.
anAnimationActor* gmActorShadeling::MakeFigureOrBareNode(const gmActorTypeStaticData* typeData) {
  if (typeData != nullptr && typeData->GetPrototypeActor() != nullptr) return gmActorSimple::MakeAnimationActor();
  return gmActorGruntForm::MakeBareAnimationActor();
}

void gmActorShadeling::StandBreathing() {
  if (m_idleCommand == nullptr) return;
  m_idleCommand->SetIdleType(1);
  m_idleCommand->Start();
}

// Sets these seven fields and leaves any others at their defaults. The velocity look-ahead time is
// fixed at 0.1 for every caller; the lookAhead argument goes to the force look-ahead instead.
utSteeringPath_StaticData gmActorShadeling::MakeSteering(float maxSpeed, float maxTurnRate, float turnAcceleration,
                                                         float lookAhead, float slowFraction, float slowRadius) {
  utSteeringPath_StaticData t;
  t.maxSpeed = maxSpeed;
  t.maxTurnRate = maxTurnRate;
  t.maxTurnAcceleration = turnAcceleration;
  t.forceLookAhead = lookAhead;
  t.slowFraction = slowFraction;
  t.influenceRadius = slowRadius;
  t.velocityLookAheadTime = 0.1f;
  return t;
}

// Storing the command also enables the fall check: CorrectPositionAboveGround plans a drop only
// when m_dropFromSkyCommand is set.
void gmActorShadeling::AddDropFromSkyCommand(int fallAnim, int landingAnim, float soundTime) {
  m_dropFromSkyCommand = new gmDropFromSkyCommand(this);
  gmDropFromSkyCommand::DropData& drop = *m_dropFromSkyCommand->GetData();
  drop.sound = gmSoundID_BadBot_Jump_Land;
  drop.soundTime = soundTime;
  drop.fallAnim = fallAnim;
  drop.landingAnim = landingAnim;
  drop.surfaceSound = true;
  AddCommand(m_dropFromSkyCommand);
}

void gmActorShadeling::AddJumpCommand(int takeOffAnim, int inAirAnim, int landingAnim, float soundTime) {
  m_jumpCommand = new gmShadelingJump(this);
  gmShadelingJump::JumpData& jump = *m_jumpCommand->GetData();
  jump.takeOffAnim = takeOffAnim;
  jump.inAirAnim = inAirAnim;
  jump.landingAnim = landingAnim;
  jump.soundTime = soundTime;
  jump.sound = gmSoundID_BadBot_Jump_Land;
  jump.surfaceSound = true;
  AddCommand(m_jumpCommand);
}

void gmActorShadeling::AddTurnCommand(int leftAnim, int rightAnim) {
  auto* turn = new gmShadelingTurn(this);
  turn->Data().leftTurnAnim = leftAnim;
  turn->Data().rightTurnAnim = rightAnim;
  AddCommand(turn);
  m_turnCommand = turn;
}

// The mixer must already exist; called before that, this adds no command.
void gmActorShadeling::AddAlertCommand(int anim, gmSoundID sound) {
  if (GetMixer() == nullptr) return;
  m_alertCommand = new gmAlertCommand(this);
  m_alertCommand->GetStaticData()->anim = anim;
  m_alertCommand->GetStaticData()->sound = sound;
  AddCommand(m_alertCommand);
}

// All five animations are plain ints, so a swapped pair compiles unnoticed. Right comes before
// left here, while AddTurnCommand takes left first.
void gmActorShadeling::AddMeleeHitReactionCommand(int knockBackAnim, int behindAnim, int frontAnim, int rightAnim,
                                                  int leftAnim, float longestFlinch) {
  m_meleeHitReactionCommand = new gmShadelingMeleeHitReaction(this);
  gmShadelingMeleeHitReaction::HitReactionData& hit = *m_meleeHitReactionCommand->GetData();
  hit.knockBackAnim = knockBackAnim;
  hit.behindAnim = behindAnim;
  hit.frontAnim = frontAnim;
  hit.rightAnim = rightAnim;
  hit.leftAnim = leftAnim;
  hit.longestFlinch = longestFlinch;
  AddCommand(m_meleeHitReactionCommand);
}

// The procedural table is used only together with an explosion setup; when that is null, the table
// and its count are ignored.
void gmActorShadeling::AddDeathCommand(int anim, int ragdollSlot, int explosionSlot, const gmDismemberSetup* explosion,
                                       gmProceduralAnimData* proceduralTable, int proceduralCount) {
  m_deathCommand = new gmShadelingDeath(this);
  m_deathCommand->deathAnimation = anim;
  m_deathCommand->ragdollSlot = ragdollSlot;
  m_deathCommand->explosionSlot = explosionSlot;
  if (explosion != nullptr) m_deathCommand->SetExplosionSource(explosion->source, proceduralTable, proceduralCount);
  AddCommand(m_deathCommand);
}

void gmActorShadeling::AddKnockDownCommand(int knockDownAnim, int getUpFrontAnim, int getUpBackAnim, int ragdollSlot,
                                           int resetAnim) {
  m_knockDownCommand = new gmKnockDownCommand(this);
  gmKnockDownCommand::KnockDownData& down = *m_knockDownCommand->GetData();
  down.knockDownAnim = knockDownAnim;
  down.getUpFrontAnim = getUpFrontAnim;
  down.getUpBackAnim = getUpBackAnim;
  down.ragdollSlot = ragdollSlot;
  down.resetAnim = resetAnim;
  AddCommand(m_knockDownCommand);
}

// SetupWeapons must have run first, since the weapon pointer is copied into the gun's setup here.
// The gun only borrows it; the body's destructor deletes it.
void gmActorShadeling::AddSingleShotGun(int fireAnim, int shotCount, float releaseTime) {
  auto* gun = new gmAttackSimpleGun(this);
  gmAttackSimpleGunSetup& shot = *gun->GetSetup();
  shot.fireAnim = fireAnim;
  shot.shotCount = shotCount;
  shot.releaseTime = releaseTime;
  shot.weapons[0] = m_mainWeapon;
  shot.ownerValue = 0;
  AddCommand(gun);
  m_attackCommands[0] = gun;
}

float gmActorShadeling::GetAnimWeightForType(gmShadelingAnimType) {
  RequireNoMixer();
  return 1.0f;
}

// True means the helper answered 1 or 2. An answer of 0 returns false and, if the type can drop
// and has a creature, replaces its plan with a drop from the sky.
bool gmActorShadeling::CorrectPositionAboveGround() {
  if (GetGroundMode() != 1) return false;
  gmSceneNodeHeightMapHelper* helper = GetHeightMapHelper();
  if (helper == nullptr) return false;
  const int answer = helper->NormaliseToGround();
  if (answer == 0 && m_dropFromSkyCommand != nullptr) {
    if (gmCreatureAI* creature = GetAICreature()) {
      creature->ClearPlan(true);
      // Leaving mode 1 makes the next call return at its first test, so the same fall does not
      // clear the plan and queue a second drop.
      SetGroundMode(0);
      creature->AddToPlan(gmAction_DropFromSky::GetAction(creature));
    }
  }
  return answer == 1 || answer == 2;
}

// The move command is chosen again at once, so GetMoveCommand is right even before the next
// update.
void gmActorShadeling::SetAlert(bool alert) {
  gmActorSimple::SetAlert(alert);
  CorrectMoveCommand();
}

void gmActorShadeling::CorrectMoveCommand() {
  m_currentMoveCommand = IsAlert() ? m_alertMoveCommand : m_patrolMoveCommand;
}

// Must come before DoInitialise, which reads the muzzle index set here, and before
// AddSingleShotGun, which copies the weapon pointer.
void gmActorShadeling::SetupWeapons() {
  m_mainWeapon = new gmActorWeapon(this);
  gmActorWeaponSetup* setup = m_mainWeapon->GetSetup();
  setup->weaponType = gmWeaponTypes::WeaponType_LaserLG;
  setup->muzzleNodeIndex = c_defaultMuzzleNode;
  setup->muzzleConstraintAngle = c_defaultMuzzleLimitAngle;
}

gmCommandBase* gmActorShadeling::GetAlertCommand() {
  return m_alertCommand;
}

gmCommandBase* gmActorShadeling::GetMeleeHitReactionCommand() {
  return m_meleeHitReactionCommand;
}

gmCommandBase* gmActorShadeling::GetDeathCommand() {
  return m_deathCommand;
}

gmCommandBase* gmActorShadeling::GetJumpCommand() {
  return m_jumpCommand;
}

gmCommandBase* gmActorShadeling::GetShieldCommand() {
  return m_shieldCommand;
}

// A type may hide its punch by overriding this: gmActorSarge returns null here and has it reached
// through GetCommand instead.
gmCommandBase* gmActorShadeling::GetPunchCommand() {
  return m_punchCommand;
}

gmCommandBase* gmActorShadeling::GetMeleeComboCommand() {
  return m_meleeComboCommand;
}

gmCommandBase* gmActorShadeling::GetKnockDownCommand() {
  return m_knockDownCommand;
}

gmCommandBase* gmActorShadeling::GetIdleCommand() {
  return m_idleCommand;
}

gmCommandBase* gmActorShadeling::GetCrouchCommand() {
  return m_crouchCommand;
}

gmCommandBase* gmActorShadeling::GetEvadeCommand() {
  return m_evadeCommand;
}

gmCommandBase* gmActorShadeling::GetDropFromSkyCommand() {
  return m_dropFromSkyCommand;
}

gmCommandBase* gmActorShadeling::GetMoveCommand() {
  return m_currentMoveCommand;
}

gmCommandBase* gmActorShadeling::GetTurnCommand() {
  return m_turnCommand;
}

gmCommandBase* gmActorShadeling::GetSearchCommand() {
  return m_searchCommand;
}

// Any index but 1 falls to slot 0, so 0, 2 and -1 all give the single-shot gun's slot and the
// array is not overrun.
gmCommandBase* gmActorShadeling::GetAttackCommand(int index) {
  return m_attackCommands[index == 1 ? 1 : 0];
}
