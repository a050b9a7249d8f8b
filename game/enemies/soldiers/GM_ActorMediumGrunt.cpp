/*
 * Builds and runs the body of a soldier that fights with a rifle and its fists and, on levels that
 * ask for the variant, with a riot shield and grenades. StaticStartup comes first, as the
 * constructor and every setup call read the shared data it prepares. Startup then makes the mixer,
 * the weapons and the commands in that order, because commands hold weapon pointers and some
 * depend on a mixer. DoInitialise puts a body into play with a full shield or none, and Update
 * heals, places, breaks or drops it. Hits only lower the shield's health; the next Update acts on
 * it.
 */
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/commands/GM_SearchCommand_Animated.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_AlertCommand.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_AttackSimpleGun.h"
#include "game/ai/commands/GM_Command_RideJetBike.h"
#include "game/ai/commands/GM_CrouchCommand.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/GM_ShuffleBiped.h"
#include "game/ai/commands/GM_ThrowGrenadeCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/enemies/commands/GM_DropFromSkyCommand.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/commands/GM_MeleeComboCommand.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/enemies/commands/GM_ShadelingJump.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/enemies/commands/GM_ShadelingShield.h"
#include "game/enemies/commands/GM_ShadelingShieldStaticData.h"
#include "game/enemies/commands/GM_ShadelingTurn.h"
#include "game/enemies/soldiers/GM_ActorMediumGruntStaticData.h"
#include "game/enemies/soldiers/GM_CreatureMediumGrunt.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "sound/game/GM_SoundID.h"

#include <algorithm>
#include <iterator>

namespace gmActorMediumGruntImpl {

using gmShadelingPlayback::kLoop;
using gmShadelingPlayback::kOnce;

// The type's procedural controllers: "ragdoll" in slot 2 and the burst "EXPLODE" in slot 1, resolved by name.
gmProceduralAnimData s_proceduralTable[] = {
    {gmRagDollManager::c_sourceName, gmActorMediumGrunt::c_ragdollSlot, gmProceduralAnimData::c_unresolved},
    {gmAnimationSourceDismember::c_name, gmActorMediumGrunt::c_explosionSlot, gmProceduralAnimData::c_unresolved},
};
constexpr int c_proceduralCount = static_cast<int>(std::size(s_proceduralTable));

// Fills the record once for GetShieldData, which shares it among the shield commands of all
// bodies.
gmShadelingShieldStaticData MakeShieldData() {
  gmShadelingShieldStaticData data;
  data.raiseAnim = gmActorMediumGrunt::Anim_BlockUp;
  data.holdAnim = gmActorMediumGrunt::Anim_BlockIdle;
  // Rows start at 0, so -1 names none: lowering the shield has no animation of its own.
  data.lowerAnim = -1;
  data.blockImpactAnim = gmActorMediumGrunt::Anim_BlockImpact;
  data.blockImpactSpeed = 1.0f;
  return data;
}

// Every body's ride command is given the address of this one record, so it lives at namespace
// scope and a change to it reaches all of them.
gmCommand_RideJetBike_StaticData s_rideJetBikeData{gmActorMediumGrunt::Anim_DriverPose};

// Copies a brace list to the heap, since the list itself ends with the calling statement while the
// command data keeps the pointer. The length is not stored with it, so each caller sets the
// matching count by hand: {0.3f, 0.63f} goes with a count of 2.
float* Times(std::initializer_list<float> times) {
  auto* out = new float[times.size()];
  std::copy(times.begin(), times.end(), out);
  return out;
}

// An evade whose both sets play the same take-off, flight and landing.
gmEvadeCommand* SameSidesEvade(gmActorSimple* body, int takeOffAnim, int flightAnim, int landingAnim,
                               float triggerTime) {
  auto* evade = new gmEvadeCommand(body);
  gmEvadeCommand::EvadeData& d = *evade->GetData();
  // Bound by reference so that the rows land in the command's own data; a copy would be filled and
  // thrown away.
  for (auto& set : d.animations) {
    set[gmEvadeCommand::Slot_TakeOff] = takeOffAnim;
    set[gmEvadeCommand::Slot_Flight] = flightAnim;
    set[gmEvadeCommand::Slot_Landing] = landingAnim;
  }
  d.triggerTime = triggerTime;
  // The command is not registered yet: the caller still adjusts its timings and then passes it to
  // AddCommand.
  return evade;
}

}  // namespace gmActorMediumGruntImpl

// Rows 0 to 4, 8, 23, 25, 30, 31, 35 to 38 and 53 to 59 repeat; the others play once and hold their last frame.
const gmAnimData gmActorMediumGrunt::c_animTable[gmActorMediumGrunt::Anim_Count] = {
    {"RUN", gmActorMediumGruntImpl::kLoop, 2},
    {"IDLE", gmActorMediumGruntImpl::kLoop, 2},
    {"RUNSHOOT", gmActorMediumGruntImpl::kLoop, 2},
    {"MELEEIDLE", gmActorMediumGruntImpl::kLoop, 2},
    {"SHOOTIDLE", gmActorMediumGruntImpl::kLoop, 2},
    {"SHOOT", gmActorMediumGruntImpl::kOnce, 2},
    {"COMBATTURN180R", gmActorMediumGruntImpl::kOnce, 2},
    {"COMBATTURN180L", gmActorMediumGruntImpl::kOnce, 2},
    {"WALK", gmActorMediumGruntImpl::kLoop, 2},
    {"SEARCH", gmActorMediumGruntImpl::kOnce, 2},
    {"ALERTLEFT", gmActorMediumGruntImpl::kOnce, 2},
    {"ALERTRIGHT", gmActorMediumGruntImpl::kOnce, 2},
    {"IMPACTFRONT", gmActorMediumGruntImpl::kOnce, 2},
    {"IMPACTREAR", gmActorMediumGruntImpl::kOnce, 2},
    {"IMPACTL", gmActorMediumGruntImpl::kOnce, 2},
    {"IMPACTR", gmActorMediumGruntImpl::kOnce, 2},
    {"MELEEHIT", gmActorMediumGruntImpl::kOnce, 2},
    {"ALERT1", gmActorMediumGruntImpl::kOnce, 2},
    {"JUMPTAKEOFF", gmActorMediumGruntImpl::kOnce, 2},
    {"JUMPARC", gmActorMediumGruntImpl::kOnce, 2},
    {"JUMPLAND", gmActorMediumGruntImpl::kOnce, 2},
    {"JUMPLANDONSEAT", gmActorMediumGruntImpl::kOnce, 2},
    {"BLOCKUP", gmActorMediumGruntImpl::kOnce, 2},
    {"BLOCKIDLE", gmActorMediumGruntImpl::kLoop, 2},
    {"BLOCKIMPACT", gmActorMediumGruntImpl::kOnce, 2},
    {"MELEEIDLE", gmActorMediumGruntImpl::kLoop, 2},
    {"MELEESHUFFLE", gmActorMediumGruntImpl::kOnce, 2},
    {"MELEEPUNCHR", gmActorMediumGruntImpl::kOnce, 2},
    {"MELEEPUNCHL", gmActorMediumGruntImpl::kOnce, 2},
    {"MELEEUPPERCUT", gmActorMediumGruntImpl::kOnce, 2},
    {"STRAFER", gmActorMediumGruntImpl::kLoop, 2},
    {"STRAFEL", gmActorMediumGruntImpl::kLoop, 2},
    {"DRAWGUN", gmActorMediumGruntImpl::kOnce, 2},
    {"GETUPFRONT", gmActorMediumGruntImpl::kOnce, 2},
    {"GETUPBACK", gmActorMediumGruntImpl::kOnce, 2},
    {"SHUFFLESTRAIGHT", gmActorMediumGruntImpl::kLoop, 2},
    {"SHUFFLESTRAIGHT", gmActorMediumGruntImpl::kLoop, 2},
    {"SHUFFLESIDE", gmActorMediumGruntImpl::kLoop, 2},
    {"SHUFFLESIDE", gmActorMediumGruntImpl::kLoop, 2},
    {"CROUCHDOWN", gmActorMediumGruntImpl::kOnce, 2},
    {"CROUCHUP", gmActorMediumGruntImpl::kOnce, 2},
    {"EVADEL1", gmActorMediumGruntImpl::kOnce, 2},
    {"EVADEL2", gmActorMediumGruntImpl::kOnce, 2},
    {"EVADEL3", gmActorMediumGruntImpl::kOnce, 2},
    {"EVADER1", gmActorMediumGruntImpl::kOnce, 2},
    {"EVADER2", gmActorMediumGruntImpl::kOnce, 2},
    {"EVADER3", gmActorMediumGruntImpl::kOnce, 2},
    {"DIVETAKEOFF", gmActorMediumGruntImpl::kOnce, 2},
    {"DIVEARC", gmActorMediumGruntImpl::kOnce, 2},
    {"DRIVERPOSE", gmActorMediumGruntImpl::kOnce, 2},
    {"GRENADETHROW", gmActorMediumGruntImpl::kOnce, 2},
    {"SHIELDCROUCH", gmActorMediumGruntImpl::kOnce, 2},
    {"SHIELDCROUCHSHOOT", gmActorMediumGruntImpl::kOnce, 2},
    {"SHIELDSHOOTIDLE", gmActorMediumGruntImpl::kLoop, 2},
    {"SHIELDBLOCKHIT", gmActorMediumGruntImpl::kLoop, 2},
    {"SHIELDMELEEIDLE", gmActorMediumGruntImpl::kLoop, 2},
    {"SHIELDSHUFFLESTRAIGHT", gmActorMediumGruntImpl::kLoop, 2},
    {"SHIELDSHUFFLESTRAIGHT", gmActorMediumGruntImpl::kLoop, 2},
    {"SHIELDSHUFFLESIDE", gmActorMediumGruntImpl::kLoop, 2},
    {"SHIELDSHUFFLESIDE", gmActorMediumGruntImpl::kLoop, 2},
};

// Pairs of a plain row and its shield counterpart, handed to the mixer in Startup. Commands go on
// naming the plain row, and the active animation set decides which one plays: Anim_Shoot is
// "SHOOT" in set 0 and "SHIELDCROUCHSHOOT" in set 1, the set used while the shield stands. Two
// plain rows may share a counterpart, as Anim_DrawGun and Anim_BlockUp do.
const int gmActorMediumGrunt::c_equivalents[c_equivalentCount][2] = {
    {Anim_DrawGun, Anim_ShieldCrouch},
    {Anim_Shoot, Anim_ShieldCrouchShoot},
    {Anim_ShootIdle, Anim_ShieldShootIdle},
    {Anim_BlockUp, Anim_ShieldCrouch},
    {Anim_BlockIdle, Anim_ShieldShootIdle},
    {Anim_MeleeIdle, Anim_ShieldMeleeIdle},
    {Anim_ShuffleStraight1, Anim_ShieldShuffleStraight1},
    {Anim_ShuffleStraight2, Anim_ShieldShuffleStraight2},
    {Anim_ShuffleSide1, Anim_ShieldShuffleSide1},
    {Anim_ShuffleSide2, Anim_ShieldShuffleSide2},
    {Anim_BlockImpact, Anim_ShieldBlockHit},
};

// One record for all bodies of the type, null before StaticStartup and after StaticShutdown, which
// is why its readers test it first.
gmActorMediumGruntStaticData* gmActorMediumGrunt::s_setupData = nullptr;
// Borrowed, not owned; it stays null while there is no explosion manager to ask.
gmDismemberSetup* gmActorMediumGrunt::s_explosionSetup = nullptr;

// A function static, built at the first call, because the move command is given its address and a
// temporary would not last. The turn rate is pi/2, a quarter turn a second.
const utSteeringPath_StaticData& gmActorMediumGrunt::GetPatrolSteering() {
  static const utSteeringPath_StaticData s = MakeSteering(5.0f, 1.5707964f, 25.132742f, 1.5f, 0.4f, 8.0f);
  return s;
}

// Much faster than the patrol record: 12.86 against 5 in speed, and 2.4 pi against pi/2 in
// turning.
const utSteeringPath_StaticData& gmActorMediumGrunt::GetAlertSteering() {
  static const utSteeringPath_StaticData s = MakeSteering(12.86f, 7.5398226f, 140.0f, 4.0f, 0.5f, 9.0f);
  return s;
}

// The speed is 7.8, the shuffle's own 6.0 times the animation rate scale of 1.3 set in
// SetupCommands. Change these numbers together, or the ground speed no longer matches the steps.
const utSteeringPath_StaticData& gmActorMediumGrunt::GetShuffleSteering() {
  static const utSteeringPath_StaticData s = MakeSteering(6.0f * 1.3f, 7.5398226f, 140.0f, 4.0f, 0.5f, 8.0f);
  return s;
}

const gmShadelingShieldStaticData& gmActorMediumGrunt::GetShieldData() {
  static const gmShadelingShieldStaticData data = gmActorMediumGruntImpl::MakeShieldData();
  return data;
}

// One answer for the whole type on this level, false before StaticStartup. Whether a particular
// soldier carries the shield or grenades is decided by its creature's equipment, so both tests are
// needed.
bool gmActorMediumGrunt::IsShieldVariant() {
  return s_setupData != nullptr && s_setupData->m_shieldVariant;
}

// May run again without a shutdown in between: the shared record is built only once, while the
// variant flag is read afresh and a missing explosion setup is asked for again.
void gmActorMediumGrunt::StaticStartup() {
  if (s_setupData == nullptr) {
    s_setupData = new gmActorMediumGruntStaticData(c_typeName, c_prototypeName, c_sourceSetName, c_mixerSourceSet,
                                                   c_animTable, Anim_Count);
    s_setupData->m_shadowSpotSize = c_shadowSpotSize;
    s_setupData->SetNodes(c_centreNodeName, c_gunNodeName, c_headNodeName);
    s_setupData->m_fireNodeOffset = mlVector3D(c_gunOffset, 0.0f, 0.0f);
    // Node indices are looked up once on the prototype and reused by every body, so a body has to
    // check them against its own node count before use.
    if (anAnimationActor* prototype = s_setupData->GetPrototypeActor()) {
      gmRagDollManager::ApplySource(prototype);
      const anAnimationActorNodeData* shield = gmScriptRoutines::FindActorNodeNameWithPrefix(c_shieldNodePrefix, prototype);
      // A figure without such a node gets -1, which Startup and the grenade weapon's checks take
      // as no node.
      s_setupData->m_shieldNode = shield != nullptr ? prototype->GetNodeIndex(shield) : -1;
      s_setupData->m_rightHandNode = prototype->GetNodeIndex(qorString(c_rightHandNodeName));
      // SetupCommands uses this copy as the striking node of the left punch.
      s_setupData->m_gunNodeCopy = s_setupData->m_fireNode;
      // An index of -1 has no node from which to work out an offset, so the step is left out then.
      if (s_setupData->m_fireNode >= 0)
        s_setupData->m_staticFireOffset = gmActorEvenSimpler::UseStaticFireNodeOffset(
            prototype, "SHOOT", s_setupData->m_fireNode, s_setupData->m_fireNodeOffset);
    }
  }
  // Read again at each level: the shield variant is the level's choice.
  s_setupData->m_shieldVariant = gmAnimLevelData::IsStarted() && gmAnimLevelData::IsActorNeeded(c_shieldVariantActor);
  // A null result is not final: the next call tries again, for instance once the explosion manager
  // exists.
  if (s_explosionSetup == nullptr && gmShadelingExplosionManager::s_instance != nullptr)
    s_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(c_explosionSetupName, c_prototypeName,
                                                                                 c_explosionEffect, c_limbEffect);
}

// Puts the type back to its state before StaticStartup, so the next startup builds everything
// anew. Bodies read the shared record through the static pointer and find null afterwards.
void gmActorMediumGrunt::StaticShutdown() {
  delete s_setupData;
  s_setupData = nullptr;
  // The setup belongs to the level's explosion manager.
  s_explosionSetup = nullptr;
  // The indices were resolved by name for the sources of this run. Left in place they would be
  // taken as already resolved next time and could point at the wrong controller.
  for (gmProceduralAnimData& entry : gmActorMediumGruntImpl::s_proceduralTable)
    entry.controllerIndex = gmProceduralAnimData::c_unresolved;
}

// Reads the shared record and the variant flag, so StaticStartup has to come before it. A body of
// the plain type ends at the early return and gets no shield effects and no shield collision.
gmActorMediumGrunt::gmActorMediumGrunt() : gmActorShadeling(gmActorGruntForm::DataOrNone(s_setupData)) {
  UseMixerAnimations(Anim_Count);
  if (!IsShieldVariant()) return;
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  const gmDataDrivenEffectHandle* shield =
      archive != nullptr ? archive->GetEffect(c_shieldEffectName, s_PositionalWithPowerEffectParametersDescription) : nullptr;
  const gmDataDrivenEffectHandle* shatter =
      archive != nullptr ? archive->GetEffect(c_breakEffectName, s_PositionalEffectParametersDescription) : nullptr;
  // Without the effects (no archive, or no file) the instances are inert: they start and end and draw nothing.
  m_shieldEffect = new gmDataDrivenEffectInstance(shield, m_shieldParameters, s_PositionalWithPowerEffectParametersDescription);
  // Both instances are tied to their parameter members here and nowhere else. Later code only
  // rewrites those members, so they have to live as long as the effects.
  m_breakEffect = new gmDataDrivenEffectInstance(shatter, m_breakParameters, s_PositionalEffectParametersDescription);
  m_shieldCollision = new plCollisionHelper();
  // Centred on the origin, so the helper's transform alone places it. It is thin along z, which
  // PlaceRiotShield allows for with a quarter turn.
  const plCollisionModelBox box(mlVector3D(-c_shieldHalfWidth, -c_shieldHalfWidth, -c_shieldHalfThickness),
                                mlVector3D(c_shieldHalfWidth, c_shieldHalfWidth, c_shieldHalfThickness));
  // This only shapes the box; DoInitialise enables it for a soldier that carries a shield.
  m_shieldCollision->Setup(box, gmCollisionMaterial::s_cmReflectionShield);
}

// Deleting null does nothing, so this also serves a plain body, and one whose grenade weapon
// Shutdown has already freed.
gmActorMediumGrunt::~gmActorMediumGrunt() {
  delete m_shieldEffect;
  delete m_breakEffect;
  delete m_shieldCollision;
  delete m_grenadeWeapon;
}

anAnimationActor* gmActorMediumGrunt::MakeAnimationActor() {
  return MakeFigureOrBareNode(s_setupData);
}

void gmActorMediumGrunt::Startup() {
  gmActorShadeling::Startup();
  // No mixer comes back for a body without its figure. GetMixer then stays null, and SetupCommands
  // and the shield code test for that.
  if (gmAnimationMixer* mixer = gmActorGruntForm::MakeMixer(GetAnimationActor(), s_setupData, c_animTable, Anim_Count)) {
    mixer->SetupProceduralAnimations(gmActorMediumGruntImpl::s_proceduralTable, gmActorMediumGruntImpl::c_proceduralCount);
    mixer->SetAnimationSetCount(c_animSetCount);
    for (const auto& pair : c_equivalents) mixer->AddEquivalentAnimData(pair);
    SetMixer(mixer);
  }
  // The index comes from the prototype, but this body may have only a bare node, so it is checked
  // against the body's own count. If it fails, the shield follows the body's position instead.
  if (s_setupData != nullptr && s_setupData->m_shieldNode >= 0 && GetAnimationActor() != nullptr &&
      s_setupData->m_shieldNode < GetAnimationActor()->GetNodeCount())
    m_shieldNodeData = GetAnimationActor()->GetNodeData(s_setupData->m_shieldNode);
  // Weapons first: the commands copy m_mainWeapon and m_grenadeWeapon as pointers, and would
  // otherwise keep null ones.
  SetupWeapons();
  SetupCommands();
}

// Creates the rifle for every body and the grenade weapon for the variant only, so later users of
// m_grenadeWeapon test it for null.
void gmActorMediumGrunt::SetupWeapons() {
  m_mainWeapon = new gmActorWeapon(this);
  gmActorWeaponSetup* rifle = m_mainWeapon->GetSetup();
  rifle->weaponType = gmWeaponTypes::WeaponType_LaserMG;
  rifle->muzzleNodeIndex = s_setupData != nullptr ? s_setupData->m_fireNode : -1;
  rifle->muzzleConstraintAngle = 1.5707964f;
  rifle->fireInterval = 1.0f;
  rifle->protectFriends = true;
  // Unlike the default, the light soldiers (0x400) in the line of fire do not hold its fire.
  rifle->protectedCreatureTypes = 0x79D0FF800ull;
  rifle->aimMode = gmActorWeaponSetup::AimMode_World;
  rifle->muzzleOffset = mlVector3D(c_gunOffset, 0.0f, 0.0f);
  if (!IsShieldVariant()) return;
  m_grenadeWeapon = new gmActorWeaponBallistic(this);
  gmActorWeaponSetup* grenade = m_grenadeWeapon->GetSetup();
  grenade->weaponType = gmWeaponTypes::WeaponType_GrenadeMG;
  // Grenades leave from the node that carries the shield. DoInitialise checks this index against
  // the figure before it starts the weapon.
  grenade->muzzleNodeIndex = s_setupData != nullptr ? s_setupData->m_shieldNode : -1;
  // In radians, 160 degrees against the 90 degrees of the rifle.
  grenade->muzzleConstraintAngle = 2.7925267f;
  grenade->aimMode = gmActorWeaponSetup::AimMode_World;
  grenade->muzzleOffset = mlVector3D(c_gunOffset, 0.0f, 0.0f);
}

// Returns null when there is no figure, no shared record, or an index beyond the nodes this body
// has, as with a bare node. Callers have to allow for that.
anAnimationActorNodeData* gmActorMediumGrunt::GetMainWeaponNode() const {
  anAnimationActor* actor = GetAnimationActor();
  if (actor == nullptr || s_setupData == nullptr || s_setupData->m_fireNode < 0 ||
      s_setupData->m_fireNode >= actor->GetNodeCount())
    return nullptr;
  return actor->GetNodeData(s_setupData->m_fireNode);
}

// Creates each command, fills its data and registers it with AddCommand; the members keep pointers
// for the getters. Commands for the shield and grenades exist only on the variant, and those that
// need the mixer only with a figure.
void gmActorMediumGrunt::SetupCommands() {
  gmAnimationMixer* mixer = GetMixer();
  // Alert move: runs, shoots while running, strafes, stands at "MELEEIDLE".
  auto* run = new gmMoveBiped(this, &GetAlertSteering());
  {
    gmMoveBipedStaticData& d = run->GetStaticData();
    d.anims[gmMoveBipedStaticData::Anim_Walk] = Anim_Run;
    d.anims[gmMoveBipedStaticData::Anim_AimWalk] = Anim_RunShoot;
    d.anims[gmMoveBipedStaticData::Anim_SidestepRight] = Anim_StrafeR;
    d.anims[gmMoveBipedStaticData::Anim_SidestepLeft] = Anim_StrafeL;
    d.anims[gmMoveBipedStaticData::Anim_Stop] = Anim_MeleeIdle;
    d.weapons[0] = m_mainWeapon;
    d.footstepSound = gmSoundID_BadBot_Footstep_Heavy;
    // Has to equal the number of times in the array below, which carries no length.
    d.footstepCountWalk = 2;
    d.footstepTimesWalk = gmActorMediumGruntImpl::Times({0.3f, 0.63f});
    d.surfaceFootsteps = true;
  }
  AddCommand(run);
  m_alertMoveCommand = run;
  // Shuffle: the four shuffles and "MELEEIDLE", firing the rifle.
  m_shuffleCommand = new gmShuffleBiped(this, &GetShuffleSteering());
  {
    gmShuffleBipedStaticData& d = m_shuffleCommand->GetStaticData();
    d.anims[gmShuffleBipedStaticData::Anim_Forwards] = Anim_ShuffleStraight1;
    d.anims[gmShuffleBipedStaticData::Anim_Backwards] = Anim_ShuffleStraight2;
    d.anims[gmShuffleBipedStaticData::Anim_Left] = Anim_ShuffleSide1;
    d.anims[gmShuffleBipedStaticData::Anim_Right] = Anim_ShuffleSide2;
    d.anims[gmShuffleBipedStaticData::Anim_Stop] = Anim_MeleeIdle;
    // Both straight rows name "SHUFFLESTRAIGHT" and both side rows "SHUFFLESIDE", so one animation
    // serves two directions. The flags tell which direction runs it forwards: backwards for the
    // straight one, right for the side one.
    d.sharedForwardBackward = true;
    d.forwardPlaysForwards = false;
    d.sharedLeftRight = true;
    d.rightPlaysForwards = true;
    d.forwardBackwardSpeed = 6.0f;
    d.sidewaysSpeed = 6.0f;
    // With the speeds of 6.0 above this gives 7.8, the speed in GetShuffleSteering.
    d.animRateScale = 1.3f;
    d.turnRateScale = 0.3f;
    d.weaponData[0].weapon = m_mainWeapon;
    d.footstepSound = gmSoundID_BadBot_Footstep_Heavy;
    d.footstepCount = 2;
    d.footstepTimes = gmActorMediumGruntImpl::Times({0.2f, 0.45f});
    d.extraFlag = true;
  }
  AddCommand(m_shuffleCommand);
  // Patrol move: walks, stands at "IDLE".
  auto* walk = new gmMoveBiped(this, &GetPatrolSteering());
  {
    gmMoveBipedStaticData& d = walk->GetStaticData();
    d.anims[gmMoveBipedStaticData::Anim_Walk] = Anim_Walk;
    d.anims[gmMoveBipedStaticData::Anim_Stop] = Anim_Idle;
    d.footstepSound = gmSoundID_BadBot_Footstep_Light;
    d.footstepCountWalk = 2;
    d.footstepTimesWalk = gmActorMediumGruntImpl::Times({0.35f, 0.87f});
    d.surfaceFootsteps = true;
  }
  AddCommand(walk);
  m_patrolMoveCommand = walk;
  CorrectMoveCommand();
  AddDropFromSkyCommand(Anim_JumpArc, Anim_JumpLand, 0.1f);
  AddJumpCommand(Anim_JumpTakeOff, Anim_JumpArc, Anim_JumpLand, 0.1f);
  // On the plain type the member is left without a command, as the shield animations and effects
  // are of no use there.
  if (IsShieldVariant()) {
    m_shieldCommand = new gmShadelingShield(this, &GetShieldData());
    AddCommand(m_shieldCommand);
  }
  m_crouchCommand = new gmCrouchCommand(this);
  m_crouchCommand->GetAnims()->squat = Anim_CrouchDown;
  m_crouchCommand->GetAnims()->stand = Anim_CrouchUp;
  AddCommand(m_crouchCommand);
  m_evadeCommand = new gmEvadeCommand(this);
  {
    gmEvadeCommand::EvadeData& d = *m_evadeCommand->GetData();
    const int left[3] = {Anim_EvadeL1, Anim_EvadeL2, Anim_EvadeL3};
    const int right[3] = {Anim_EvadeR1, Anim_EvadeR2, Anim_EvadeR3};
    // The copy fills the slots by position, so each array has to list its rows in the order of the
    // Slot_ values.
    std::copy(left, left + 3, d.animations[gmEvadeCommand::Set_Left]);
    std::copy(right, right + 3, d.animations[gmEvadeCommand::Set_Right]);
    d.triggerTime = 0.1f;
  }
  AddCommand(m_evadeCommand);
  m_idleCommand = new gmIdleCommand(this);
  m_idleCommand->SetAnimID(0, Anim_Idle);
  m_idleCommand->SetAnimID(1, Anim_Idle);
  // A second row for the "MELEEIDLE" animation. Unlike Anim_MeleeIdle it has no pair in
  // c_equivalents, so it is not exchanged when the shield set is active.
  m_idleCommand->SetAnimID(2, Anim_MeleeIdle2);
  AddCommand(m_idleCommand);
  // Without its figure (a level without the model) there is no shot to play: it fires without one.
  AddSingleShotGun(mixer != nullptr ? Anim_Shoot : -1, 2, 0.05f);
  auto* loop = new gmAttackLooping(this);
  {
    gmAttackLoopingSetup& s = *loop->GetSetup();
    s.fireAnim = mixer != nullptr ? Anim_Shoot : -1;
    s.aimAnim = Anim_DrawGun;
    s.turnAnimPositive = Anim_CombatTurn180L;
    s.turnAnimNegative = Anim_CombatTurn180R;
    s.aimHoldAnim = Anim_ShootIdle;
    s.idleAnim = Anim_MeleeIdle;
    s.extraAnim = -1;
    // The same release time as the single shot above, since both play Anim_Shoot.
    s.releaseTime = 0.05f;
    s.weapons[0] = m_mainWeapon;
  }
  AddCommand(loop);
  m_attackCommands[1] = loop;
  // Made for every body of the variant, whatever its soldier carries, because the creature is not
  // known until DoInitialise. GetGrenadeCommand checks the equipment later.
  if (IsShieldVariant()) {
    m_grenadeCommand = new gmThrowGrenadeCommand(this);
    gmThrowGrenadeSetup& s = *m_grenadeCommand->GetSetup();
    s.fireAnim = Anim_GrenadeThrow;
    s.turnAnimPositive = Anim_CombatTurn180L;
    s.turnAnimNegative = Anim_CombatTurn180R;
    s.turnInPlaceAnim = Anim_MeleeIdle;
    s.releaseTime = 0.5f;
    s.weaponCount = 1;
    s.weapons[0] = m_grenadeWeapon;
    AddCommand(m_grenadeCommand);
  }
  AddTurnCommand(Anim_CombatTurn180L, Anim_CombatTurn180R);
  m_searchCommand = new gmSearchCommand_Animated(this);
  m_searchCommand->SetAnims(Anim_Search, Anim_AlertLeft, Anim_AlertRight);
  AddCommand(m_searchCommand);
  AddMeleeHitReactionCommand(Anim_MeleeHit, Anim_ImpactRear, Anim_ImpactFront, Anim_ImpactR, Anim_ImpactL, 0.3f);
  // The explosion setup is read at this moment and passed on, so StaticStartup has to have fetched
  // it before the body starts.
  AddDeathCommand(Anim_MeleeHit, c_ragdollSlot, c_explosionSlot, s_explosionSetup,
                  gmActorMediumGruntImpl::s_proceduralTable, gmActorMediumGruntImpl::c_proceduralCount);
  AddAlertCommand(Anim_Alert1, gmSoundID_MediumGrunt_Exclame);
  // Both fall back to -1, no node, when the shared record is missing.
  const std::int16_t gunNode = s_setupData != nullptr ? s_setupData->m_gunNodeCopy : -1;
  const std::int16_t rightHand = s_setupData != nullptr ? s_setupData->m_rightHandNode : -1;
  // The punch plays through the mixer: a body without its figure throws none.
  if (mixer != nullptr) {
    m_punchCommand = new gmPunchCommand(this);
    {
      gmPunchCommand::PunchData& d = *m_punchCommand->GetData();
      d.punchAnim = Anim_MeleePunchL;
      d.followOnAnim = Anim_MeleeIdle2;
      // The left punch strikes with the gun's node, here and as the combo's first blow; the right
      // punch and the uppercut use the right hand.
      d.hit.strikingNode = gunNode;
      d.meleeType = 3;
    }
    AddCommand(m_punchCommand);
  }
  // Tests three neighbouring rows at once, right punch, left punch and uppercut. With the right
  // punch at row 27 the mask is 7 << 27, or 0x38000000, bits 27 to 29. One supported row is enough
  // to pass, and the mask relies on the three staying next to each other in the table. It is 64
  // bits wide because rows run up to 59.
  if ((GetSupportedAnimIDs() & (0x7ull << Anim_MeleePunchR)) != 0) {
    m_meleeComboCommand = new gmMeleeComboCommand(this);
    gmMeleeComboCommand::ComboData& d = *m_meleeComboCommand->GetData();
    d.strikeAnims[0] = Anim_MeleePunchL;
    d.strikeAnims[1] = Anim_MeleePunchR;
    d.strikeAnims[2] = Anim_MeleeUppercut;
    // Entries of hits and strikeAnims belong together by index, so reordering the blows means
    // reordering the nodes too.
    d.hits[0].strikingNode = gunNode;
    d.hits[1].strikingNode = rightHand;
    d.hits[2].strikingNode = rightHand;
    d.meleeType = 3;
    AddCommand(m_meleeComboCommand);
  }
  AddKnockDownCommand(Anim_MeleeHit, Anim_GetUpFront, Anim_GetUpBack, c_ragdollSlot, Anim_MeleeIdle);
  m_rideCommand = new gmCommand_RideJetBike(this, &gmActorMediumGruntImpl::s_rideJetBikeData);
  AddCommand(m_rideCommand);
  // The landing slot takes the front get-up, so the soldier rises from the dive as part of the
  // same command.
  m_diveCommand = gmActorMediumGruntImpl::SameSidesEvade(this, Anim_DiveTakeOff, Anim_DiveArc, Anim_GetUpFront, 0.1f);
  m_diveCommand->GetData()->arcTime = 0.33f;
  AddCommand(m_diveCommand);
  m_seatEvadeCommand =
      gmActorMediumGruntImpl::SameSidesEvade(this, Anim_JumpTakeOff, Anim_JumpArc, Anim_JumpLandOnSeat, 0.4f);
  m_seatEvadeCommand->GetData()->landingDrop = 5.0f;
  m_seatEvadeCommand->GetData()->landingBlendTime = 0.4f;
  AddCommand(m_seatEvadeCommand);
}

// Covers only the commands numbered by this type and gives null for any other index. The grenade
// command is returned here without the equipment check that GetGrenadeCommand makes, and is null
// on the plain type.
gmCommandBase* gmActorMediumGrunt::GetCommand(CommandIndex index) {
  switch (static_cast<int>(index)) {
    case c_commandSeatEvade: return m_seatEvadeCommand;
    case c_commandDive: return m_diveCommand;
    case c_commandGrenade: return m_grenadeCommand;
    case c_commandRide: return m_rideCommand;
    default: return nullptr;
  }
}

// The cast yields null both for a body without a creature and for a creature of another kind, so
// either one has no equipment.
bool gmActorMediumGrunt::CreatureHas(std::uint32_t bit) const {
  const auto* medium = dynamic_cast<const gmCreatureMediumGrunt*>(GetCreature());
  return medium != nullptr && (medium->GetEquipment() & bit) != 0;
}

// Null unless the soldier is equipped with grenades, and null also on the plain type, where the
// command was never made.
gmCommandBase* gmActorMediumGrunt::GetGrenadeCommand() {
  return CreatureHas(gmCreatureMediumGrunt::c_equipGrenades) ? m_grenadeCommand : nullptr;
}

gmCommandBase* gmActorMediumGrunt::GetShuffleCommand() {
  return m_shuffleCommand;
}

void gmActorMediumGrunt::Shutdown() {
  delete m_grenadeWeapon;
  // Cleared so that the destructor does not delete it a second time, and so that Update and
  // DoUninitialise pass over it.
  m_grenadeWeapon = nullptr;
}

// Answers from the flag, not the health: a shield hit down to zero still counts as standing until
// the next Update breaks it.
bool gmActorMediumGrunt::IsRiotShieldStanding() const {
  return m_shieldUp;
}

// Starts a life of the body, so it resets whatever the last one left: break count, tilt, placement
// and shield health. The base call comes first, as the later steps work on the placed body and its
// creature.
void gmActorMediumGrunt::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                      gmCreatureBase* creature) {
  gmActorShadeling::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  // On its forearm; a body without its figure has nothing to carry it on.
  if (m_grenadeWeapon != nullptr) {
    const anAnimationActor* figure = GetAnimationActor();
    const int node = m_grenadeWeapon->GetSetup()->muzzleNodeIndex;
    if (figure != nullptr && node >= 0 && node < figure->GetNodeCount()) m_grenadeWeapon->Initialise(creature, nullptr);
  }
  m_shieldBreaks = 0;
  m_wobble = 0.0f;
  m_shieldPlaced = false;
  if (IsShieldVariant() && m_shieldCollision != nullptr) {
    const auto* medium = dynamic_cast<const gmCreatureMediumGrunt*>(creature);
    const bool carries = medium != nullptr && (medium->GetEquipment() & gmCreatureMediumGrunt::c_equipShield) != 0;
    // The difficulty of the soldier carries over to its shield: a health multiplier of 1.5 gives
    // one and a half times the initial shield health. Zero here means it carries none.
    m_shieldMaxHealth = carries ? gmCreatureMediumGrunt::s_riotShieldInitialHealth * GetHealthMultiplier() : 0.0f;
  } else {
    m_shieldMaxHealth = 0.0f;
  }
  m_shieldHealth = m_shieldMaxHealth;
  const bool stands = m_shieldHealth > 0.0f;
  m_shieldUp = stands;
  // Only a variant body with its collision gets this far, and the constructor makes the effects
  // along with that collision, so they are used without a null test.
  if (stands) {
    m_shieldEffect->StartEffect();
    m_shieldCollision->SetUserData(creature);
    if (plCollisionManager::IsRunning()) m_shieldCollision->Enable();
  }
  // Called for both outcomes, so a plate left visible or hidden by an earlier life is put right.
  // The animation set below follows the same flag.
  ShowRiotShieldPlate(stands);
  if (gmAnimationMixer* mixer = GetMixer()) mixer->SetActiveAnimSet(stands ? 1 : 0);
  if (gmCreatureEffectSwitcher* switcher = GetEffectSwitcher()) switcher->SetRenderStateBlockIndex(stands ? 1 : 0);
  StandBreathing();
}

void gmActorMediumGrunt::DoUninitialise() {
  gmActorShadeling::DoUninitialise();
  if (m_grenadeWeapon != nullptr) m_grenadeWeapon->Uninitialise();
  if (IsRiotShieldStanding()) {
    m_shieldEffect->EndEffect();
    m_breakEffect->EndEffect();
    m_shieldCollision->Disable();
  }
  // Cleared only after the branch above has tested it; done earlier, the effect and the collision
  // would stay on.
  m_shieldUp = false;
  gmActorGruntForm::ReleaseBody(*this);
}

// Records a new shield health and, if the place of the hit is known, tilts the plate. It never
// breaks the shield itself: a value below zero is held at zero, and the next UpdateRiotShield sees
// that. A value above the maximum is cut there too.
void gmActorMediumGrunt::SetRiotShieldHealth(float health, mlVector3D* hitPosition) {
  m_shieldHealth = std::max(health, 0.0f);
  if (hitPosition == nullptr) return;
  // A hit above the shield's centre tilts it one way, a hit at or below it the other. With the
  // centre at height 1.5, a hit at 1.8 gives -c_wobble and one at 1.2 gives c_wobble. A new hit
  // replaces the old tilt, it does not add to it.
  m_wobble = hitPosition->z > GetRiotShieldPosition().z ? -c_wobble : c_wobble;
  const gmCreatureBase* creature = GetCreature();
  const int id = gmCreatureBase::ObjectIdOf(creature);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorMediumGrunt.tilt %d struck at height %.2f: %.2f\n",
                                                              id, static_cast<double>(hitPosition->z),
                                                              static_cast<double>(m_wobble)));
}

mlVector3D gmActorMediumGrunt::GetRiotShieldPosition() const {
  // The placed flag outlasts the shield, so after a break or drop this still gives its last place,
  // until DoInitialise clears the flag.
  if (m_shieldPlaced) return m_shieldCollision->transform.GetTranslation();
  // Before its first placing, or on a body that carries none: the figure's plate, else the body's own place.
  const anAnimationActor* figure = GetAnimationActor();
  const anAnimationActorNodeData* plate = figure != nullptr ? figure->GetNodeData(qorString(c_plateNodeName)) : nullptr;
  if (plate == nullptr) return GetPosition();
  mlTransform world;
  figure->BuildLocalToWorldTransform(world, plate);
  return world.GetTranslation();
}

// The base update runs first and the shield last, so the shield is placed from the body as this
// frame leaves it.
void gmActorMediumGrunt::Update(float dt) {
  gmActorShadeling::Update(dt);
  if (m_grenadeWeapon != nullptr) {
    gmCreatureAI* creature = GetAICreature();
    gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
    // While the soldier has no target in mind, the interest point is left as it was.
    if (knows != nullptr && knows->MindfulOfTarget()) m_grenadeWeapon->GetInterest()->SetInterest(knows->GetOpponentPosition());
  }
  UpdateRiotShield(dt);
}

// Goes through the cases in a fixed order: a spent soldier drops the shield, a spent shield
// breaks, and only then is it healed and placed. Both endings clear the standing flag, so each
// happens once and later calls return at the first line.
void gmActorMediumGrunt::UpdateRiotShield(float dt) {
  if (!IsRiotShieldStanding()) return;
  // A soldier whose health is spent, dying or dead, holds no shield: it neither stops shots nor is drawn.
  if (GetHealth() <= 0.0f) {
    DropRiotShield();
    return;
  }
  mlTransform node;
  if (m_shieldNodeData != nullptr) {
    GetAnimationActor()->BuildLocalToWorldTransform(node, m_shieldNodeData);
  } else {
    // A body without its figure holds the shield at its own place.
    node = mlTransform(GetOrientation(), GetPosition(), 1.0f);
  }
  // The share of health left, taken before healing; the test avoids dividing by a maximum of zero.
  const float f = m_shieldMaxHealth > 0.0f ? m_shieldHealth / m_shieldMaxHealth : 0.0f;
  // Has to come before the healing below, which would lift a shield at zero just above it, and it
  // would never break.
  if (f <= 0.0f) {
    BreakRiotShield(node);
    return;
  }
  // Heals at a steady rate up to the maximum: at 99.5 of 100, a gain of 1 ends at 100, not 100.5.
  m_shieldHealth = std::max(std::min(m_shieldHealth + dt * gmCreatureMediumGrunt::s_riotShieldRegenerationRate, m_shieldMaxHealth), 0.0f);
  const float settle = c_wobbleDecay * dt;
  // Moves the tilt towards zero from either side without crossing it. With a step of 0.1, a tilt
  // of 0.05 becomes 0 rather than -0.05, and -0.25 becomes -0.15.
  m_wobble = m_wobble > 0.0f ? std::max(m_wobble - settle, 0.0f) : std::min(m_wobble + settle, 0.0f);
  const mlQuaternion wobble(mlVector3D(1.0f, 0.0f, 0.0f), -m_wobble);
  m_shieldParameters.position = node.GetTranslation();
  m_shieldParameters.orientation = wobble * node.GetRotation();
  m_shieldParameters.scale = mlVector3D(1.0f, 1.0f, 1.0f);
  // Rises with damage: 0 for a full shield, 0.75 with a quarter of its health left.
  m_shieldParameters.power = 1.0f - f;
  PlaceRiotShield(node, wobble);
}

// Composes the collision box's transform from the inside out. The quarter turn about x brings the
// box's thin z side round to the node's y axis, and the tilt then turns it about its own centre.
// The offset moves it off the node, and the node's transform takes it into the world. Applying the
// offset before the tilt would swing the box around the node instead.
void gmActorMediumGrunt::PlaceRiotShield(const mlTransform& node, const mlQuaternion& wobble) {
  mlTransform t;
  t.ApplyRotation(mlQuaternion(mlVector3D(1.0f, 0.0f, 0.0f), mlHalfPi));
  t.ApplyRotation(wobble);
  t.ApplyTranslation(c_shieldOffset);
  t.TransformSelf(node);
  m_shieldCollision->transform.SetRotation(t.GetRotation());
  m_shieldCollision->transform.SetTranslation(t.GetTranslation());
  m_shieldCollision->transform.SetScale(t.GetScale());
  // From here on GetRiotShieldPosition answers from the collision rather than from the figure.
  m_shieldPlaced = true;
}

// The steps common to a drop and a break. It uses the effect and the collision without null tests,
// so it may be called only while the shield stands.
void gmActorMediumGrunt::TakeRiotShieldDown() {
  m_shieldHealth = 0.0f;
  m_shieldUp = false;
  m_shieldEffect->EndEffect();
  m_shieldCollision->Disable();
  ShowRiotShieldPlate(false);
  // Back to the plain rows, so that commands already holding ids such as Anim_Shoot play without
  // the shield poses.
  if (gmAnimationMixer* mixer = GetMixer()) mixer->SetActiveAnimSet(0);
}

// Does nothing on a body without a figure or without that node, so callers need not check.
void gmActorMediumGrunt::ShowRiotShieldPlate(bool shown) {
  anAnimationActor* figure = GetAnimationActor();
  anAnimationActorNodeData* plate = figure != nullptr ? figure->GetNodeData(qorString(c_plateNodeName)) : nullptr;
  if (plate != nullptr) plate->SetVisible(shown);
}

// Reads the node's own flag rather than m_shieldUp, so it tells what is drawn even if the two
// differ.
bool gmActorMediumGrunt::IsRiotShieldPlateShown() const {
  const anAnimationActor* figure = GetAnimationActor();
  const anAnimationActorNodeData* plate = figure != nullptr ? figure->GetNodeData(qorString(c_plateNodeName)) : nullptr;
  return plate != nullptr && (plate->flags & anAnimationActorNodeData::kFlagVisible) != 0;
}

// The quiet ending, when the soldier's own health is gone: no break effect, and the break count is
// unchanged.
void gmActorMediumGrunt::DropRiotShield() {
  TakeRiotShieldDown();
  const gmCreatureBase* creature = GetCreature();
  const int id = gmCreatureBase::ObjectIdOf(creature);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorMediumGrunt.shield %d goes with its soldier\n", id));
}

// The ending for a shield whose health ran out while its soldier still lives. The node is passed
// in because the caller has already worked out its place for this frame.
void gmActorMediumGrunt::BreakRiotShield(const mlTransform& node) {
  TakeRiotShieldDown();
  ++m_shieldBreaks;
  // Written before the effect starts, so that it begins at the shield's node and not where an
  // earlier break took place.
  m_breakParameters.position = node.GetTranslation();
  m_breakParameters.orientation = node.GetRotation();
  m_breakEffect->StartEffect();
  const gmCreatureBase* creature = GetCreature();
  const int id = gmCreatureBase::ObjectIdOf(creature);
  const mlVector3D at = node.GetTranslation();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmActorMediumGrunt.shield %d breaks at (%.2f, %.2f)\n", id, static_cast<double>(at.x), static_cast<double>(at.y)));
}
