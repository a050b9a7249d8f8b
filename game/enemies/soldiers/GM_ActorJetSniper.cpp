/*
 * Builds and drives the body of a flying soldier that carries either a laser bolt weapon or a
 * sniping weapon. StaticStartup must come first, because it makes the type data, aim animation and
 * starting chest turn that the bodies share. Startup then gives a body its effects, mixer, weapons
 * and commands, and DoInitialise picks the weapon and settles health for one creature. The getters
 * hand those commands out to whoever runs them. In each Update the aim is set before the mixer
 * poses the figure, and the chest is read afterwards so that smoke, explosion and thrusters follow
 * the new pose. DoUninitialise ends what that life started, leaving the body ready for another
 * DoInitialise.
 */
#include "game/enemies/soldiers/GM_ActorJetSniper.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationControllerProcedural.h"
#include "animation/AN_AnimationProcedural.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponSniping.h"
#include "game/ai/commands/GM_AttackSimpleGun.h"
#include "game/ai/commands/GM_FlyAircraft.h"
#include "game/ai/commands/GM_FlyCircleStrafeAttack.h"
#include "game/ai/commands/GM_FlyFormation.h"
#include "game/ai/commands/GM_FlyToPosition.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/enemies/soldiers/GM_ActorJetSniperStaticData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponState.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "sound/game/GM_SoundID.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Stays -1 until a Startup has run, which writes Anim_Shoot here.
int g_gmActorJetSniper_ShootAnimID = -1;

namespace gmActorJetSniperImpl {

// Shared by all jet snipers and not const: the controller indices begin unresolved, and
// StaticShutdown puts them back to that. The mixer and the death command's explosion source are
// both given this same table.
gmProceduralAnimData s_proceduralTable[] = {
    {gmRagDollManager::c_sourceName, gmActorJetSniper::c_ragdollSlot, gmProceduralAnimData::c_unresolved},
    {gmAnimationSourceDismember::c_name, gmActorJetSniper::c_explosionSlot, gmProceduralAnimData::c_unresolved},
    {gmActorJetSniper::c_aimNodeName, gmActorJetSniper::c_aimSlot, gmProceduralAnimData::c_unresolved},
};
// Taken from the table itself, so adding a row needs no second edit.
constexpr int c_proceduralCount = static_cast<int>(std::size(s_proceduralTable));

using gmShadelingPlayback::kLoop;
using gmShadelingPlayback::kOnce;
constexpr anAnimationPlaybackType kStop = static_cast<anAnimationPlaybackType>(0);

constexpr int c_brake = gmSoundID_JetSniper_Brake;
constexpr int c_launch = gmSoundID_JetSniper_Launch;
constexpr int c_move = gmSoundID_JetSniper_Move;

// The smoke's particles: 20 at no health, nearly 60 at half.
constexpr float c_smokeBase = 20.0f;
constexpr float c_smokeRange = 80.0f;
// Share of maximum health at or below which the laser weapon's aim gets the wounded error and
// projectile speed: with a maximum of 200, that is from 60 down.
constexpr float c_woundedLaser = 0.3f;
// Applied equally to x, y and z, before the difficulty scale multiplies it.
constexpr float c_woundedError = 15.0f;
constexpr float c_woundedProjectileSpeed = 1000.0f;

// Makes an instance even when there is no archive, handing it a null effect. The block goes in by
// address as an array of parameter slots, so its layout must match the description; the members
// passed here are the ones Update and UpdateThrusters write to later. The caller owns the result.
gmDataDrivenEffectInstance* MakeEffect(const char* name, const gmParameterDescription* description, bool flag,
                                       void* block) {
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  const gmDataDrivenEffectArchive::Effect* effect = archive != nullptr ? archive->GetEffect(name, description, flag) : nullptr;
  return new gmDataDrivenEffectInstance(effect, reinterpret_cast<gmParameterSlot*>(block), description);
}

float Length(const mlVector3D& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace gmActorJetSniperImpl


// Rows must stay in the order of the Anim_ constants, because commands name an animation by its
// index here. IDLEAIR is the one row that loops, and SHOOTAIR the one with playback type zero.
const gmAnimData gmActorJetSniper::c_animTable[gmActorJetSniper::Anim_Count] = {
    {"IDLEAIR", gmActorJetSniperImpl::kLoop, 2},   {"FORWARDAIR", gmActorJetSniperImpl::kOnce, 2}, {"BACKAIR", gmActorJetSniperImpl::kOnce, 2},     {"UPAIR", gmActorJetSniperImpl::kOnce, 2},
    {"DOWNAIR", gmActorJetSniperImpl::kOnce, 2},   {"LEFTAIR", gmActorJetSniperImpl::kOnce, 2},    {"RIGHTAIR", gmActorJetSniperImpl::kOnce, 2},    {"SHOOTAIR", gmActorJetSniperImpl::kStop, 1},
    {"SURPRISED", gmActorJetSniperImpl::kOnce, 2}, {"RELAX", gmActorJetSniperImpl::kOnce, 2},      {"SHOOT", gmActorJetSniperImpl::kOnce, 2},       {"GETUPFRONT", gmActorJetSniperImpl::kOnce, 2},
    {"GETUPBACK", gmActorJetSniperImpl::kOnce, 2}, {"LAND", gmActorJetSniperImpl::kOnce, 2},       {"LAUNCH", gmActorJetSniperImpl::kOnce, 2},      {"LAUNCHSNIPE", gmActorJetSniperImpl::kOnce, 2},
    {"FORWARDAIRFAST", gmActorJetSniperImpl::kOnce, 2},
};

// Rows must stay in the order of the Flight_ constants: Startup builds command i from row i, and
// the getters pick commands by those constants. Landing differs from the rest in its sounds,
// having a brake sound and neither a launch nor a move sound.
const gmFlyingCommandStaticData gmActorJetSniper::c_flyingData[gmActorJetSniper::c_flyingCommandCount] = {
    {Anim_ForwardAir, 0.125f, 0.375f, 300.0f, 50.0f, 50.0f, mlTwoPi, 0.0f, gmActorJetSniperImpl::c_launch, 0, gmActorJetSniperImpl::c_move, 0.0f},
    {Anim_ForwardAir, 0.125f, 0.375f, 300.0f, 50.0f, 50.0f, 0.0f, 0.0f, gmActorJetSniperImpl::c_launch, 0, gmActorJetSniperImpl::c_move, 0.3f},
    {Anim_BackAir, 0.125f, 0.375f, 300.0f, 30.0f, 30.0f, 0.0f, 0.0f, gmActorJetSniperImpl::c_launch, 0, gmActorJetSniperImpl::c_move, 0.3f},
    {Anim_UpAir, 0.125f, 0.375f, 300.0f, 30.0f, 30.0f, 0.0f, 0.0f, gmActorJetSniperImpl::c_launch, 0, gmActorJetSniperImpl::c_move, 0.3f},
    {Anim_DownAir, 0.125f, 0.375f, 300.0f, 30.0f, 30.0f, 0.0f, 0.0f, gmActorJetSniperImpl::c_launch, 0, gmActorJetSniperImpl::c_move, 0.3f},
    {Anim_LeftAir, 0.125f, 0.375f, 300.0f, 30.0f, 30.0f, 0.0f, 0.0f, gmActorJetSniperImpl::c_launch, 0, gmActorJetSniperImpl::c_move, 0.3f},
    {Anim_RightAir, 0.125f, 0.375f, 300.0f, 30.0f, 30.0f, 0.0f, 0.0f, gmActorJetSniperImpl::c_launch, 0, gmActorJetSniperImpl::c_move, 0.3f},
    {Anim_Launch, 0.25f, 0.75f, 200.0f, 30.0f, 30.0f, 0.0f, 0.0f, gmActorJetSniperImpl::c_launch, 0, gmActorJetSniperImpl::c_move, 0.0f},
    {Anim_Land, 0.0f, 0.1666667f, 100.0f, 40.0f, 40.0f, 0.0f, 0.0f, 0, gmActorJetSniperImpl::c_brake, 0, 0.0f},
    {Anim_ForwardAirFast, 0.125f, 0.375f, 500.0f, 100.0f, 100.0f, mlTwoPi, 0.0f, gmActorJetSniperImpl::c_launch, 0, gmActorJetSniperImpl::c_move, 0.0f},
};

// The first row is the flight that GetMoveCommand returns; the second uses the fast forward
// animation.
const gmFlyingCommandStaticData gmActorJetSniper::c_flyAircraftData[gmActorJetSniper::c_flyAircraftCount] = {
    {Anim_ForwardAir, 0.125f, 0.375f, 100.0f, 50.0f, 30.0f, mlPi / 2.0f, 1.2566371f, gmActorJetSniperImpl::c_launch, 0, gmActorJetSniperImpl::c_move, 0.0f},
    {Anim_ForwardAirFast, 0.125f, 0.375f, 100.0f, 50.0f, 60.0f, 3.0f * mlPi / 4.0f, 1.8849556f, gmActorJetSniperImpl::c_launch, 0, gmActorJetSniperImpl::c_move, 0.0f},
};

// Left must come before right, since Startup files entry n under Attack_StrafeLeft + n. Each entry
// points into c_flyingData for the sideways flight it uses.
const gmFlyCircleStrafeAttackStaticData gmActorJetSniper::c_circleStrafeData[2] = {
    {Anim_ShootAir, 0.5f, 0.0f, true, 2.0f, 4.0f, &c_flyingData[Flight_Left]},
    {Anim_ShootAir, 0.5f, 0.0f, false, 2.0f, 4.0f, &c_flyingData[Flight_Right]},
};

const gmFlyFormationStaticData gmActorJetSniper::c_formationData = {Anim_ForwardAir, 0.375f, 0.2f, mlVector3D(0.0f, 1.0f, 1.0f)};

// In the chest's space, where X is forward: one nozzle straight behind and four around it at the
// corners, all 1.5 back. The one on the axis must stay at index 0, because ThrusterOrientation
// treats that index apart.
const mlVector3D gmActorJetSniper::c_thrusterPositions[gmActorJetSniper::c_thrusterCount] = {
    mlVector3D(-1.5f, 0.0f, 0.0f),   mlVector3D(-1.5f, -0.5f, -0.5f), mlVector3D(-1.5f, -0.5f, 0.5f),
    mlVector3D(-1.5f, 0.5f, -0.5f),  mlVector3D(-1.5f, 0.5f, 0.5f),
};

// Turns X to the way the exhaust blows, which is outwards from the chest through the nozzle. For
// thruster 1 at (-1.5, -0.5, -0.5) the length is about 1.66, so X ends near (-0.90, -0.30, -0.30).
mlQuaternion gmActorJetSniper::ThrusterOrientation(int i) {
  // Nozzle 0 lies exactly opposite X, where the shortest turn between the two vectors has no
  // single axis, so a half turn about Y is given outright.
  if (i <= 0) return mlQuaternion(mlAxis::Y, mlPi);
  const mlVector3D p = c_thrusterPositions[i];
  return mlQuaternionFromVectorRotation(mlVectorX, p * (1.0f / gmActorJetSniperImpl::Length(p)));
}

gmActorJetSniperStaticData* gmActorJetSniper::s_setupData = nullptr;
// Borrowed from the explosion manager: StaticShutdown forgets it without deleting it.
gmDismemberSetup* gmActorJetSniper::s_explosionSetup = nullptr;
anAnimationProcedural* gmActorJetSniper::s_aimAnimation = nullptr;
float gmActorJetSniper::s_aimMaxSpeed = 0.0f;
// The chest's actor-space turn at the end of SURPRISED, which Update multiplies into each aim
// rotation. It stays the identity if the prototype, the animation or the aim node is absent.
mlQuaternion gmActorJetSniper::s_initialNodeOrientation = mlQuaternionIdentity;

// Does its work once; later calls return at the first test until StaticShutdown clears
// s_setupData. It has to run before a body is constructed, because the constructor passes
// s_setupData to the base.
void gmActorJetSniper::StaticStartup() {
  if (s_setupData != nullptr) return;
  s_setupData = new gmActorJetSniperStaticData(c_typeName, c_prototypeName, c_sourceSetName, c_mixerSourceSet,
                                               c_animTable, Anim_Count);
  // With no manager yet this stays null, and Startup then gives the death command no explosion
  // source.
  if (s_explosionSetup == nullptr && gmShadelingExplosionManager::s_instance != nullptr)
    s_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(c_explosionSetupName, c_prototypeName,
                                                                                 c_explosionEffect, c_limbEffect);
  s_aimAnimation = new anAnimationProcedural(qorString(c_aimNodeName));
  // The aim sets the chest's rotation in world space and leaves its translation alone, so the
  // chest turns to the target without being moved.
  s_aimAnimation->rotationMode = anAnimationProcedural::kModeSetWorld;
  s_aimAnimation->translationMode = anAnimationProcedural::kModeNone;
  s_aimMaxSpeed = c_defaultAimMaxSpeed;
  // The default speed is replaced only if both the game data and its first robot record exist.
  // Update multiplies it by dt, so it is a distance per second covered by the aim point, not an
  // angle.
  if (const gmMetaGameStaticData* game = gmMetaGame::GetStaticData())
    if (const gmMetaGameHeliantStaticData* robot = game->GetHeliantStaticData(0)) s_aimMaxSpeed = robot->m_maxRunSpeed;
  s_initialNodeOrientation = mlQuaternionIdentity;
  anAnimationActor* prototype = s_setupData->GetPrototypeActor();
  // Without a prototype there are no nodes to look up, so the indices keep their defaults; Startup
  // and MakeAnimationActor test for the same case.
  if (prototype == nullptr) return;
  gmRagDollManager::ApplySource(prototype);
  s_setupData->SetNodes(c_centreNodeName, c_centreNodeName, c_sensorNodeName);
  s_setupData->m_targetNode = static_cast<std::int16_t>(prototype->GetNodeIndex(qorString(c_targetNodeName)));
  s_setupData->m_aimNode = static_cast<std::int16_t>(prototype->GetNodeIndex(qorString(c_aimNodeName)));
  s_setupData->m_fireNodeIndex = static_cast<std::int16_t>(prototype->GetNodeIndex(qorString(c_fireNodeName)));
  // The chest's turn in the last frame of its surprise is where its aim starts from.
  if (anAnimationController* surprised = prototype->GetController(qorString("SURPRISED"))) {
    // The prototype is posed at the animation's full length and updated by zero seconds, which
    // applies the pose without moving time on. The chest's orientation can be read only after that
    // update.
    surprised->SetPlaybackType(anAnimationPlaybackType_Hold);
    surprised->SetPlaying(true);
    surprised->SetTime(surprised->GetLength());
    prototype->UpdateAnimation(0.0f);
    if (s_setupData->m_aimNode >= 0)
      s_initialNodeOrientation = prototype->GetActorSpaceOrientation(prototype->GetNodeData(s_setupData->m_aimNode));
    // Stopped again so that the prototype is not left playing its surprise.
    surprised->SetPlaying(false);
  }
}

// Clears s_setupData, which lets StaticStartup run again. Bodies were constructed on that data, so
// they should be gone before this is called.
void gmActorJetSniper::StaticShutdown() {
  s_aimMaxSpeed = 0.0f;
  delete s_aimAnimation;
  s_aimAnimation = nullptr;
  delete s_setupData;
  s_setupData = nullptr;
  s_explosionSetup = nullptr;
  // The indices belong to the setup being thrown away, so a later startup must begin from
  // unresolved ones.
  for (gmProceduralAnimData& entry : gmActorJetSniperImpl::s_proceduralTable) entry.controllerIndex = gmProceduralAnimData::c_unresolved;
}

gmActorJetSniper::gmActorJetSniper() : gmFlyingActor(gmActorGruntForm::DataOrNone(s_setupData)) {}

// Deletes the weapons and effects that Startup made with new. The commands went to AddCommand and
// are not deleted here, and the node and controller pointers are borrowed from the animation actor
// and mixer.
gmActorJetSniper::~gmActorJetSniper() {
  delete m_snipingWeapon;
  delete m_laserBoltWeapon;
  delete m_thrusterEffect;
  delete m_smokeEffect;
  delete m_explosionEffect;
}

// The base's way is taken only when there is a prototype; otherwise the body gets a bare animation
// actor, and Startup skips whatever needs named nodes.
anAnimationActor* gmActorJetSniper::MakeAnimationActor() {
  if (s_setupData != nullptr && s_setupData->GetPrototypeActor() != nullptr) return gmFlyingActor::MakeAnimationActor();
  return gmActorGruntForm::MakeBareAnimationActor();
}

// The order matters: the weapons must exist before the attacks that take their pointers, and the
// mixer must be set before the attacks ask whether there is one.
void gmActorJetSniper::Startup() {
  gmFlyingActor::Startup();
  g_gmActorJetSniper_ShootAnimID = Anim_Shoot;
  anAnimationActor* actor = GetAnimationActor();
  // True only for an actor with a prototype behind it; the stored node indices mean nothing on a
  // bare one.
  const bool figure = actor != nullptr && s_setupData != nullptr && s_setupData->GetPrototypeActor() != nullptr;
  if (figure && s_setupData->m_aimNode >= 0) m_chestNode = actor->GetNodeData(s_setupData->m_aimNode);
  m_thrusterEffect = gmActorJetSniperImpl::MakeEffect(c_thrusterEffect, s_DropShipThrusterEffectParametersDescription, true, &m_thrusterBlock);
  m_explosionEffect = gmActorJetSniperImpl::MakeEffect(c_explosionEffect, s_DismemberEffectParametersDescription, false, &m_explosionBlock);
  m_smokeEffect = gmActorJetSniperImpl::MakeEffect(c_smokeEffect, s_BossSmokeEffectParametersDescription, true, &m_smokeBlock);
  // No particles until Update finds the health below half and writes a count.
  m_smokeBlock.activeParticleCount = 0;
  // The aim row of the procedural table carries this animation's name, so the animation is
  // registered before the mixer sets that table up.
  if (figure && s_aimAnimation != nullptr) actor->RegisterAnimation(s_aimAnimation);
  if (gmAnimationMixer* mixer = gmActorGruntForm::MakeMixer(actor, s_setupData, c_animTable, Anim_Count)) {
    mixer->SetupProceduralAnimations(gmActorJetSniperImpl::s_proceduralTable, gmActorJetSniperImpl::c_proceduralCount);
    SetMixer(mixer);
    // The cast gives null for a controller of another kind, so Update tests the pointer before
    // turning the chest.
    m_aimController = dynamic_cast<anAnimationControllerProcedural*>(mixer->GetProceduralAnimationController(c_aimSlot));
    if (m_aimController != nullptr) {
      m_aimController->SetRotation(mlQuaternionIdentity);
      m_aimController->SetTranslation(mlVector3DZero);
      m_aimController->SetPriority(1.0f);
    }
  }
  m_aimNode = m_chestNode;
  if (figure && s_setupData->m_fireNodeIndex >= 0) m_fireNode = actor->GetNodeData(s_setupData->m_fireNodeIndex);
  // Stays -1 without type data, and DoInitialise then leaves the weapon uninitialised.
  const std::int16_t fire = s_setupData != nullptr ? s_setupData->m_fireNodeIndex : -1;
  m_laserBoltWeapon = new gmActorWeapon(this);
  {
    gmActorWeaponSetup* s = m_laserBoltWeapon->GetSetup();
    s->weaponType = gmWeaponTypes::WeaponType_LaserSniper;
    s->muzzleNodeIndex = fire;
    s->muzzleConstraintAngle = c_laserLimit;
  }
  m_snipingWeapon = new gmActorWeaponSniping(this);
  {
    gmActorWeaponSetup* s = m_snipingWeapon->GetSetup();
    s->weaponType = gmWeaponTypes::WeaponType_SniperJS;
    s->muzzleNodeIndex = fire;
    s->muzzleConstraintAngle = c_sniperLimit;
  }
  for (int i = 0; i < c_flyingCommandCount; ++i) {
    m_flyingCommands[i] = new gmFlyToPosition(this, &c_flyingData[i]);
    AddCommand(m_flyingCommands[i]);
  }
  m_deathCommand = new gmShadelingDeath(this);
  // No death animation is given; the command works from the ragdoll and explosion slots instead.
  m_deathCommand->deathAnimation = -1;
  m_deathCommand->ragdollSlot = c_ragdollSlot;
  m_deathCommand->explosionSlot = c_explosionSlot;
  if (s_explosionSetup != nullptr)
    m_deathCommand->SetExplosionSource(s_explosionSetup->source, gmActorJetSniperImpl::s_proceduralTable, gmActorJetSniperImpl::c_proceduralCount);
  AddCommand(m_deathCommand);
  auto* burst = new gmAttackSimpleGun(this);
  {
    gmAttackSimpleGunSetup& s = *burst->GetSetup();
    // Without a mixer there is nothing to play the animation, so the attack is set up with -1. The
    // sniping attack below does the same.
    s.fireAnim = GetMixer() != nullptr ? Anim_ShootAir : -1;
    s.fireAnimSpeed = 4.0f;
    s.releaseTime = 0.0f;
    s.chargeTime = 0.0f;
    // The burst fires two shots with no charge or release time, while the snipe below fires one
    // after a charge of 2.
    s.shotCount = 2;
    s.weapons[0] = m_laserBoltWeapon;
  }
  AddCommand(burst);
  m_attackCommands[Attack_LaserBurst] = burst;
  auto* snipe = new gmAttackSimpleGun(this);
  {
    gmAttackSimpleGunSetup& s = *snipe->GetSetup();
    s.fireAnim = GetMixer() != nullptr ? Anim_Shoot : -1;
    s.releaseTime = 0.05f;
    s.chargeTime = 2.0f;
    s.shotCount = 1;
    s.weapons[0] = m_snipingWeapon;
  }
  AddCommand(snipe);
  m_attackCommands[Attack_Snipe] = snipe;
  // Side 0 is left and side 1 is right, matching the order of c_circleStrafeData.
  for (int side = 0; side < 2; ++side) {
    auto* strafe = new gmFlyCircleStrafeAttack(this, m_laserBoltWeapon, &c_circleStrafeData[side]);
    AddCommand(strafe);
    m_attackCommands[Attack_StrafeLeft + side] = strafe;
  }
  m_knockDownCommand = new gmKnockDownCommand(this);
  {
    gmKnockDownCommand::KnockDownData& down = *m_knockDownCommand->GetData();
    // Neither a fall nor a reset animation is named: the ragdoll slot takes the fall, and only the
    // two ways of getting up have animations.
    down.knockDownAnim = -1;
    down.getUpFrontAnim = Anim_GetUpFront;
    down.getUpBackAnim = Anim_GetUpBack;
    down.ragdollSlot = c_ragdollSlot;
    down.resetAnim = -1;
  }
  AddCommand(m_knockDownCommand);
  for (int i = 0; i < c_flyAircraftCount; ++i) {
    m_flyAircraftCommands[i] = new gmFlyAircraft(this, &c_flyAircraftData[i]);
    AddCommand(m_flyAircraftCommands[i]);
  }
  m_formationCommand = new gmFlyFormation(this, &c_formationData);
  AddCommand(m_formationCommand);
}

// Fixes the chest by hand. From then on RefreshChest leaves it alone and AimOrigin returns this
// position, so aiming and effects can run without a posed figure.
void gmActorJetSniper::SetChestForTest(const mlVector3D& position, const mlQuaternion& orientation) {
  m_chestForTest = true;
  m_chestPosition = position;
  m_chestOrientation = orientation;
}

// The test position wins, then the aim node's world position, then the body's own position when
// there is no figure or node.
mlVector3D gmActorJetSniper::AimOrigin() const {
  const anAnimationActor* actor = GetAnimationActor();
  if (m_chestForTest || actor == nullptr || m_aimNode == nullptr) return m_chestForTest ? m_chestPosition : GetPosition();
  return actor->GetWorldSpacePosition(m_aimNode);
}

mlVector3D gmActorJetSniper::Forward() const {
  return GetOrientation().TransformVectorX();
}

// Compares the cosine between the body's forward and the line to the point with c_aimConeCos: a
// point dead ahead gives 1, one straight to the side gives 0. The cone follows the body, not the
// chest, so turning the chest does not widen it.
bool gmActorJetSniper::CanAimTowardsPoint(const mlVector3D& point) const {
  mlVector3D d = point - AimOrigin();
  const float length = gmActorJetSniperImpl::Length(d);
  // A point on the aim origin has no direction and would divide by zero; written this way, the
  // test also turns away a length that is not a number.
  if (!(length > 0.0f)) return false;
  d = d * (1.0f / length);
  const mlVector3D f = Forward();
  return d.x * f.x + d.y * f.y + d.z * f.z >= c_aimConeCos;
}

// Sets where to aim and how fast to get there. The first call starts the chest's animation and
// puts the aim straight on the point; later calls move only the target, and Update slides the aim
// after it. The target is taken even when the result is false, which says only that the point lies
// outside the cone.
bool gmActorJetSniper::AimProcedural(const mlVector3D& point, float rate) {
  m_targetAimPoint = point;
  if (!m_aimActive) {
    if (gmAnimationMixer* mixer = GetMixer()) mixer->StartProceduralAnim(c_aimSlot);
    m_aimActive = true;
    m_currentAimPoint = point;
  }
  m_aimRemaining = gmActorJetSniperImpl::Length(m_targetAimPoint - m_currentAimPoint);
  m_aimSpeed = rate * s_aimMaxSpeed;
  return CanAimTowardsPoint(point);
}

// Does nothing if no aim is running, so DoUninitialise can call it freely. The old aim point is
// not cleared, because the next AimProcedural overwrites it.
void gmActorJetSniper::StopAimProcedural() {
  if (!m_aimActive) return;
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StopProceduralAnim(c_aimSlot);
  m_aimActive = false;
}

// Asks the sniping weapon what its target is. A return of zero counts as no target, and a null
// creature matches nothing even when the weapon's target is null too.
bool gmActorJetSniper::IsTargetingCreature(const gmCreatureBase* creature) const {
  if (m_snipingWeapon == nullptr) return false;
  gmWeaponState state;
  if (m_snipingWeapon->GetWeaponState(c_gunStateTarget, state) == 0.0f) return false;
  return state.creature != nullptr && state.creature == creature;
}

// Keeps the chest's world position and orientation for the effects and thrusters, falling back on
// the body's own when there is no figure or chest node.
void gmActorJetSniper::RefreshChest() {
  if (m_chestForTest) return;
  const anAnimationActor* actor = GetAnimationActor();
  if (actor != nullptr && m_chestNode != nullptr) {
    m_chestPosition = actor->GetWorldSpacePosition(m_chestNode);
    m_chestOrientation = actor->GetWorldSpaceOrientation(m_chestNode);
  } else {
    m_chestPosition = GetPosition();
    m_chestOrientation = GetOrientation();
  }
}

// The aim is worked out first so that the mixer uses its rotation in this same frame, which means
// AimOrigin still reads the pose from before the mixer's update.
void gmActorJetSniper::Update(float dt) {
  if (m_aimActive) {
    m_aimRemaining = gmActorJetSniperImpl::Length(m_targetAimPoint - m_currentAimPoint);
    // Below this distance the aim simply lands on the target, which also keeps the division below
    // away from zero.
    if (m_aimRemaining <= 1e-18f) {
      m_currentAimPoint = m_targetAimPoint;
      m_aimRemaining = 0.0f;
    } else {
      // Moves by speed times dt, as a share of what is left: speed 10, dt 0.1 and 4 units to go
      // give 0.25, a step of one unit. The cap at 1 stops it passing the target.
      const float t = std::min(m_aimSpeed * dt / m_aimRemaining, 1.0f);
      m_currentAimPoint = m_currentAimPoint + (m_targetAimPoint - m_currentAimPoint) * t;
    }
    mlVector3D d = m_currentAimPoint - AimOrigin();
    const float length = gmActorJetSniperImpl::Length(d);
    // While the sliding point is outside the cone, the chest keeps its last rotation and the beam
    // its last point, but the aim point itself goes on moving.
    if (length > 0.0f && CanAimTowardsPoint(m_currentAimPoint)) {
      d = d * (1.0f / length);
      if (m_aimController != nullptr) m_aimController->SetRotation(mlLookAtConstrainedToYThenZ(d) * s_initialNodeOrientation);
      if (m_snipingWeapon != nullptr) {
        gmWeaponState point;
        // The x of the beam's point travels in the state's value field, beside y and z.
        point.value = m_currentAimPoint.x;
        point.y = m_currentAimPoint.y;
        point.z = m_currentAimPoint.z;
        m_snipingWeapon->SetWeaponState(c_gunStateBeamPoint, point);
      }
    }
    if (m_snipingWeapon != nullptr) m_snipingWeapon->ResetMuzzleOrientation();
  }
  if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
  if (m_currentWeapon != nullptr) {
    gmActorInterestPointInfo* aim = m_currentWeapon->GetInterest();
    const auto* creature = dynamic_cast<const gmCreatureAI*>(GetCreature());
    gmCreatureBase* enemy = creature != nullptr ? creature->GetKnowledgeModel()->GetEnemyInterest() : nullptr;
    // With no enemy, the interest set earlier is left as it was.
    if (enemy != nullptr) aim->SetInterest(enemy);
    if (m_currentWeapon == m_laserBoltWeapon) {
      if (GetHealth() <= gmActorJetSniperImpl::c_woundedLaser * GetMaxHealth()) {
        aim->SetPredictionError(mlVector3D(gmActorJetSniperImpl::c_woundedError, gmActorJetSniperImpl::c_woundedError, gmActorJetSniperImpl::c_woundedError) *
                                gmActorInterestPointInfo::GetPredictionErrorDifficultyScale());
        aim->SetProjectileSpeed(gmActorJetSniperImpl::c_woundedProjectileSpeed);
      } else {
        const mlVector3D v = enemy != nullptr ? enemy->GetVelocity() : mlVector3DZero;
        aim->SetProjectileSpeed(v.x * v.x + v.y * v.y + v.z * v.z);
      }
    } else {
      // The sniping weapon aims at the target itself, with no error and no leading.
      aim->SetPredictionError(mlVector3DZero);
      aim->SetPredictionEnabled(false);
    }
  }
  // Must follow the mixer's update, or the effects below would sit at the previous frame's chest.
  RefreshChest();
  // The test on maximum health guards the division.
  if (m_smokeEffect != nullptr && GetMaxHealth() > 0.0f) {
    const float fraction = GetHealth() / GetMaxHealth();
    // Bit 1 records that smoke has started, so it starts once and then goes on, even if health
    // rises above half, until DoUninitialise ends it.
    if ((m_effectFlags & 1u) == 0 && fraction < 0.5f) {
      m_smokeEffect->StartEffect();
      m_effectFlags |= 1u;
    }
    if ((m_effectFlags & 1u) != 0) {
      // Grows with the health fraction: at a quarter of full health it is 20 + 0.5 * 0.25 * 80,
      // which is 30 particles.
      m_smokeBlock.activeParticleCount = static_cast<int>(gmActorJetSniperImpl::c_smokeBase + 0.5f * fraction * gmActorJetSniperImpl::c_smokeRange);
      m_smokeBlock.position = m_chestPosition;
    }
  }
  // Bit 2 lets the explosion start once per life. Its place and turn are taken at that moment and
  // not updated afterwards, unlike the smoke's.
  if (m_explosionEffect != nullptr && GetHealth() <= 0.0f && (m_effectFlags & 2u) == 0) {
    m_explosionBlock.position = m_chestPosition;
    m_explosionBlock.orientation = m_chestOrientation;
    m_explosionEffect->StartEffect();
    m_effectFlags |= 2u;
  }
  if (m_thrustOn == 1.0f) {
    // Swaps the power between 0.4 and 0.5 on each update, so the flicker's rate follows the frame
    // rate. Comparing floats exactly works here because the stored value is one of these same two
    // literals.
    m_thrusterFlicker = m_thrusterFlicker == 0.4f ? 0.5f : 0.4f;
    m_thrusterBlock.power = m_thrusterFlicker;
  }
  gmFlyingActor::Update(dt);
}

// While aiming, the sensor sits at the fire node, so what the creature senses is seen from the
// gun; otherwise the base decides. GetSensorOrientation follows the same rule, and the two must
// agree.
mlVector3D gmActorJetSniper::GetSensorPosition() const {
  const anAnimationActor* actor = GetAnimationActor();
  if (m_aimActive && actor != nullptr && m_fireNode != nullptr) return actor->GetWorldSpacePosition(m_fireNode);
  return gmFlyingActor::GetSensorPosition();
}

mlQuaternion gmActorJetSniper::GetSensorOrientation() const {
  const anAnimationActor* actor = GetAnimationActor();
  if (m_aimActive && actor != nullptr && m_fireNode != nullptr) return actor->GetWorldSpaceOrientation(m_fireNode);
  return gmFlyingActor::GetSensorOrientation();
}

// With no health left the body still counts as alive while its death command is active, so the
// death can play out, unless the base already calls it dead.
bool gmActorJetSniper::IsDead() const {
  if (gmFlyingActor::IsDead()) return true;
  return GetHealth() <= 0.0f && (m_deathCommand == nullptr || !m_deathCommand->IsActive());
}

// Picks the thruster whose exhaust blows most directly against the direction, which must be in the
// chest's space like the nozzles. Direction (1, 0, 0) scores 1 for thruster 0 and about 0.90 for
// the others; (0, 1, 1) scores 0 for thruster 0 and about 0.60 for thruster 1, which wins.
void gmActorJetSniper::ActivateThrusters(const mlVector3D& direction) {
  // Also the answer when no score beats -1, as for (-2, 0, 0), where all five fall below it.
  m_thrusterIndex = 0;
  m_thrustOn = 1.0f;
  float best = -1.0f;
  for (int i = 0; i < c_thrusterCount; ++i) {
    const mlVector3D exhaust = ThrusterOrientation(i).TransformVectorX();
    const float product = -(exhaust.x * direction.x + exhaust.y * direction.y + exhaust.z * direction.z);
    if (product > best) {
      best = product;
      m_thrusterIndex = i;
    }
  }
  if (m_thrusterEffect != nullptr) m_thrusterEffect->StartEffect();
  // Comes after the choice, because it places the effect at m_thrusterIndex.
  UpdateThrusters(direction);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmActorJetSniper: %d thruster %d fires at (%.2f, %.2f, %.2f), radius %.2f%s\n",
      gmCreatureBase::ObjectIdOf(GetCreature()), m_thrusterIndex, static_cast<double>(m_thrusterBlock.position.Get().x),
      static_cast<double>(m_thrusterBlock.position.Get().y), static_cast<double>(m_thrusterBlock.position.Get().z),
      static_cast<double>(m_thrusterBlock.radius.Get()), m_thrusterEffect != nullptr ? "" : " (no effect)"));
}

// Carries the chosen nozzle from the chest's space into the world using the chest last stored. It
// keeps the thruster that ActivateThrusters picked, even if the direction has changed since; only
// the radius follows the direction, (3, 0, 4) giving 5.
void gmActorJetSniper::UpdateThrusters(const mlVector3D& direction) {
  const mlTransform chest(m_chestOrientation, m_chestPosition, 1.0f);
  m_thrusterBlock.position = chest.TransformPoint(c_thrusterPositions[m_thrusterIndex]);
  m_thrusterBlock.orientation = chest.GetRotation() * ThrusterOrientation(m_thrusterIndex);
  m_thrusterBlock.radius = gmActorJetSniperImpl::Length(direction);
}

// DoUninitialise calls this whether or not a thruster is firing.
void gmActorJetSniper::DeactivateThrusters() {
  m_thrustOn = 0.0f;
  if (m_thrusterEffect != nullptr) m_thrusterEffect->EndEffect();
}

// Chooses the flight along the axis on which the point lies furthest in the body's own space: (2,
// 5, -1) gives left, since positive Y is left and positive Z is up. Without an animation actor the
// point is taken as already local.
gmCommandBase* gmActorJetSniper::GetFlyingCommandStrafeTo(const mlVector3D& point) {
  mlVector3D p = point;
  if (GetAnimationActor() != nullptr) p = GetTransform().TransformPointInverse(point);
  const float ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
  if (az > ax && az > ay) return m_flyingCommands[p.z >= 0.0f ? Flight_Up : Flight_Down];
  if (ay > ax && ay > az) return m_flyingCommands[p.y >= 0.0f ? Flight_Left : Flight_Right];
  // Ties end here because the tests above are strict: (3, 3, 0) gives forward, as does the body's
  // own position.
  return m_flyingCommands[p.x < 0.0f ? Flight_Back : Flight_Forward];
}

// Gives null for an index out of range, so callers must test the result; GetFlyAircraftCommand and
// GetAttackCommand do the same.
gmCommandBase* gmActorJetSniper::GetFlyingCommand(int index) {
  return index >= 0 && index < c_flyingCommandCount ? m_flyingCommands[index] : nullptr;
}

gmCommandBase* gmActorJetSniper::GetLaunchCommand() {
  return m_flyingCommands[Flight_Launch];
}

gmCommandBase* gmActorJetSniper::GetLandCommand() {
  return m_flyingCommands[Flight_Land];
}

gmCommandBase* gmActorJetSniper::GetFlyAircraftCommand(int index) {
  return index >= 0 && index < c_flyAircraftCount ? m_flyAircraftCommands[index] : nullptr;
}

// Stops only the flights that are running, so it may be called when none is.
void gmActorJetSniper::StopAllFlyAircraftCommands() {
  for (gmFlyAircraft* flight : m_flyAircraftCommands)
    if (flight != nullptr && flight->IsActive()) flight->Stop();
}

gmCommandBase* gmActorJetSniper::GetFlyFormationCommand() {
  return m_formationCommand;
}

gmCommandBase* gmActorJetSniper::GetDeathCommand() {
  return m_deathCommand;
}

gmCommandBase* gmActorJetSniper::GetKnockDownCommand() {
  return m_knockDownCommand;
}

gmCommandBase* gmActorJetSniper::GetMoveCommand() {
  return m_flyAircraftCommands[0];
}

gmCommandBase* gmActorJetSniper::GetAttackCommand(int index) {
  return index >= 0 && index < c_attackCommandCount ? m_attackCommands[index] : nullptr;
}

// Readies the body for one creature. The base and PlaceBody go first, so the weapon choice and
// health rule work on a body that is already set up.
void gmActorJetSniper::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmFlyingActor::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  SetGroundMode(2);
  const int behaviour = gmCreatureDataManager::GetInteger(creature, DataElement_BehaviourType, 0);
  // Behaviours 1 and 2 carry the laser; any other value, or a creature without one, which reads as
  // 0, gets the sniping weapon. The render state block follows the same choice.
  const bool laser = behaviour == 1 || behaviour == 2;
  m_currentWeapon = laser ? m_laserBoltWeapon : static_cast<gmActorWeapon*>(m_snipingWeapon);
  if (gmCreatureEffectSwitcher* switcher = GetEffectSwitcher()) switcher->SetRenderStateBlockIndex(laser ? 1 : 0);
  const anAnimationActor* actor = GetAnimationActor();
  const int node = m_currentWeapon->GetSetup()->muzzleNodeIndex;
  // A weapon whose muzzle node is missing from the figure is left uninitialised, and
  // DoUninitialise checks for that.
  if (actor != nullptr && node >= 0 && node < actor->GetNodeCount()) m_currentWeapon->Initialise(creature, nullptr);
  // Forgets the previous life's smoke and explosion, so both can start again.
  m_effectFlags = 0;
  ApplyEpisodeHealthRule();
  // Gives the effects and thrusters a valid chest before the first Update.
  RefreshChest();
}

// True only in the one weakened episode, while its alternative directory is in use and it is not
// yet completed. Missing episode or progress data counts as not weakened.
bool gmActorJetSniper::WeakenedForThisEpisode() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  if (episode == nullptr || progress == nullptr || episode->GetEpisode() != c_weakenedEpisode) return false;
  return progress->GetUseAlternativeEpisodeDirectory(c_weakenedEpisode) && !progress->IsEpisodeCompleted(c_weakenedEpisode);
}

// Divides the maximum and then fills health up to it, so the maximum must be set first. It divides
// whatever the maximum is now, so it should run once per life.
void gmActorJetSniper::ApplyEpisodeHealthRule() {
  if (!WeakenedForThisEpisode()) return;
  SetMaxHealth(std::max(GetMaxHealth() / c_weakenedHealthDivisor, 0.0f));
  SetHealth(std::max(GetMaxHealth(), 0.0f));
}

// The flags say which effects were started, so they are read before being cleared. Aim, thrusters
// and weapon are stopped before the base shuts down, and the body is released last.
void gmActorJetSniper::DoUninitialise() {
  if ((m_effectFlags & 1u) != 0 && m_smokeEffect != nullptr) m_smokeEffect->EndEffect();
  if ((m_effectFlags & 2u) != 0 && m_explosionEffect != nullptr) m_explosionEffect->EndEffect();
  DeactivateThrusters();
  m_effectFlags = 0;
  StopAimProcedural();
  if (m_currentWeapon != nullptr && m_currentWeapon->IsInitialised()) m_currentWeapon->Uninitialise();
  gmFlyingActor::DoUninitialise();
  gmActorGruntForm::ReleaseBody(*this);
}
