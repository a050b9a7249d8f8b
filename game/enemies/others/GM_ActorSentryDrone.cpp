/*
 * Runs the body of a hovering drone: it supplies the commands its creature asks for, fires a laser
 * by itself, and draws and sounds a search beam. StaticStartup makes the records that bodies
 * share, Startup builds one body's weapons, mixer and commands from them, and DoInitialise and
 * DoUninitialise bracket each use of a pooled body. In Update the creature's state flags decide
 * whether the laser acts; the laser may turn the body, and the sounds and beam then follow its new
 * heading. The search length, set through SetSearchBeamLength, drives both the beam and its sound.
 */
#include "game/enemies/others/GM_ActorSentryDrone.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActor_Template2.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/actors/commands/GM_CommandTurn.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/ai/commands/GM_Command_FlyToPositionStayingCloseToGround2.h"
#include "game/ai/commands/GM_Command_TriggerLinkedCreatures.h"
#include "game/enemies/behaviours/GM_SearchCommand_Pivot.h"
#include "game/ai/commands/GM_SignalFlareCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/others/GM_CreatureSentryDrone.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace gmActorSentryDroneImpl {

// One table serves the mixers of all drones and the death command's explosion source. It is
// writable because its controller index starts unresolved; StaticShutdown puts that value back.
gmProceduralAnimData s_droneProceduralTable[] = {
    {gmAnimationSourceDismember::c_name, gmActorSentryDrone::c_explosionSlot, gmProceduralAnimData::c_unresolved},
};
constexpr int c_droneProceduralCount = static_cast<int>(std::size(s_droneProceduralTable));
constexpr float c_pi = 3.14159265f;
constexpr std::uint64_t c_animMask = 7;
constexpr float c_laserMuzzleLimit = 0.1745329f;
constexpr float c_laserInterval = 0.5f;
constexpr mlVector3D c_laserOffset = mlVector3D(1.4f, 0.0f, -1.2f);
constexpr mlVector3D c_flareOffset = mlVector3D(-1.3f, 0.0f, 1.5f);

// The fly and strafe commands' steering: 25 a second at most, 15 a second squared, a full turn a second,
// pushed aside by nobody, no arrival test.
utSteeringPath_StaticData* MakeSteering() {
  // Each call makes a separate record, so the fly and strafe steering can be changed apart. The
  // caller owns it; here that is the class statics, which StaticShutdown deletes.
  utSteeringPath_StaticData* s = utSteeringPath_StaticData::New(25.0f, 15.0f, 2.0f * c_pi, 3.4e37f, 3.5f, 0.2f, 6.0f, 0.0f);
  s->avoidTrees = false;
  s->limitSpeedByTurningCircle = false;
  s->avoidCreatureTypes = utSteeringPath_StaticData::c_avoidNobody;
  s->optimalPath = false;
  s->arriveRadius = -1.0f;
  return s;
}

// The fly command turns the drone half a turn a second; the strafe command keeps its heading.
gmCommand_FlyToPositionStayingCloseToGround2_StaticData* MakeFlight(bool fixedHeading) {
  auto* f = new gmCommand_FlyToPositionStayingCloseToGround2_StaticData;
  f->fixedHeading = fixedHeading;
  f->idealHeight = gmCreatureSentryDrone::s_idealHeightAboveGround;
  // With a fixed heading the record's own default turn rate is left alone.
  if (!fixedHeading) f->turnRate = c_pi;
  return f;
}

}  // namespace gmActorSentryDroneImpl

using namespace gmActorSentryDroneImpl;

// The rows must stay in the order of the Anim enum, since commands and the mixer name an animation
// by its row: 0 is HIT, 1 is IDLE, 2 is PREPARECALL. A new row needs a new enum value before
// Anim_Count.
const gmAnimData gmActorSentryDrone::c_animTable[gmActorSentryDrone::Anim_Count] = {
    {"HIT", anAnimationPlaybackType_Once, 3},
    {"IDLE", anAnimationPlaybackType_Loop, 2},
    {"PREPARECALL", anAnimationPlaybackType_Once, 3},
};

// Null means not made yet, and StaticStartup tests for it. All of these are owned here except
// s_explosionSetup, which is borrowed from the explosion manager.
gmActorSentryDroneStaticData* gmActorSentryDrone::s_setupData = nullptr;
const gmDismemberSetup* gmActorSentryDrone::s_explosionSetup = nullptr;
utSteeringPath_StaticData* gmActorSentryDrone::s_flySteeringData = nullptr;
utSteeringPath_StaticData* gmActorSentryDrone::s_strafeSteeringData = nullptr;
gmCommand_FlyToPositionStayingCloseToGround2_StaticData* gmActorSentryDrone::s_flyCommandStaticData = nullptr;
gmCommand_FlyToPositionStayingCloseToGround2_StaticData* gmActorSentryDrone::s_strafeCommandStaticData = nullptr;

// Call it before bodies are made, because the constructor and Startup read these pointers as they
// stand at that moment. Each part has its own null test, so a second call makes nothing twice.
void gmActorSentryDrone::StaticStartup() {
  if (s_setupData == nullptr) {
    s_setupData = new gmActorSentryDroneStaticData(c_typeName, c_prototypeName, c_sourceSetName, c_mixerSourceSet,
                                                   c_animTable, Anim_Count);
    s_setupData->m_shadowSpotSize = c_shadowSpotSize;
    s_setupData->SetNodes(c_bodyNodeName, c_bodyNodeName, c_bodyNodeName);
    // Without a prototype the node indices keep their -1, which Startup and DoInitialise check
    // before they use a node.
    if (anAnimationActor* prototype = s_setupData->GetPrototypeActor()) {
      s_setupData->m_bodyNode = prototype->GetNodeIndex(qorString(c_bodyNodeName));
      s_setupData->m_targetNode = s_setupData->m_bodyNode;
      s_setupData->m_gunNode = prototype->GetNodeIndex(qorString(c_gunNodeName));
      s_setupData->m_animationActorTemplate = prototype->CreateTemplate();
    }
  }
  // If the explosion manager does not exist yet this stays null, and a later call tries again.
  // Bodies started in the meantime get no explosion source for their death command.
  if (s_explosionSetup == nullptr && gmShadelingExplosionManager::s_instance != nullptr)
    s_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(c_explosionSetupName, c_prototypeName,
                                                                                 c_explosionEffect, c_limbEffect);
  // The four records are made together and deleted together, so testing the first one stands for
  // all.
  if (s_flySteeringData == nullptr) {
    s_flySteeringData = MakeSteering();
    s_strafeSteeringData = MakeSteering();
    s_flyCommandStaticData = MakeFlight(false);
    s_strafeCommandStaticData = MakeFlight(true);
  }
}

// Commands are handed the steering and flight records by pointer, so the bodies should be gone
// before this runs. The explosion setup is only forgotten, not deleted. Clearing every pointer
// lets StaticStartup build the set afresh.
void gmActorSentryDrone::StaticShutdown() {
  delete s_setupData;
  s_setupData = nullptr;
  s_explosionSetup = nullptr;
  delete s_flySteeringData;
  delete s_strafeSteeringData;
  delete s_flyCommandStaticData;
  delete s_strafeCommandStaticData;
  s_flySteeringData = s_strafeSteeringData = nullptr;
  s_flyCommandStaticData = s_strafeCommandStaticData = nullptr;
  for (gmProceduralAnimData& entry : s_droneProceduralTable) entry.controllerIndex = gmProceduralAnimData::c_unresolved;
}

gmActorSentryDrone::gmActorSentryDrone() : gmActorSimple(gmActorGruntForm::DataOrNone(s_setupData)) {}

// The weapons and the vision effect belong to the body. The commands were passed to AddCommand and
// are not deleted here. A body that was never started or placed still has null pointers, which
// delete accepts.
gmActorSentryDrone::~gmActorSentryDrone() {
  delete m_flareWeapon;
  delete m_laserWeapon;
  delete m_visionEffect;
}

// Without shared data or a prototype the body gets a bare animation actor, so the rest of the
// class has to allow for missing nodes, muzzles and mixer.
anAnimationActor* gmActorSentryDrone::MakeAnimationActor() {
  if (s_setupData != nullptr && s_setupData->GetPrototypeActor() != nullptr) return gmActorSimple::MakeAnimationActor();
  return gmActorGruntForm::MakeBareAnimationActor();
}

int gmActorSentryDrone::Id() const {
  return gmCreatureBase::ObjectIdOf(GetCreature());
}

// Must run before DoInitialise, which uses the weapons and the search command without testing them
// for null. The weapons come before the commands because the signal command is given the flare
// weapon.
void gmActorSentryDrone::Startup() {
  gmActorSimple::Startup();
  const anAnimationActor* actor = GetAnimationActor();
  // The index is checked against this actor's own node count, as a bare actor may lack the
  // prototype's nodes. If the check fails m_visionNode stays null and UpdateBeam works from the
  // body's own position and heading.
  if (s_setupData != nullptr && actor != nullptr && s_setupData->m_bodyNode >= 0 && s_setupData->m_bodyNode < actor->GetNodeCount())
    m_visionNode = actor->GetNodeData(s_setupData->m_bodyNode);
  m_flareWeapon = new gmActorWeaponBallistic(this);
  {
    gmActorWeaponSetup& s = *m_flareWeapon->GetSetup();
    s.weaponType = gmWeaponTypes::WeaponType_Flare;
    // An index of -1 marks a weapon without a muzzle, and DoInitialise then leaves that weapon
    // uninitialised.
    s.muzzleNodeIndex = s_setupData != nullptr ? s_setupData->m_bodyNode : -1;
    s.aimMode = gmActorWeaponSetup::AimMode_World;
    s.muzzleOffset = c_flareOffset;
  }
  m_laserWeapon = new gmActorWeapon(this);
  {
    gmActorWeaponSetup& s = *m_laserWeapon->GetSetup();
    s.weaponType = gmWeaponTypes::WeaponType_LaserSentryDrone;
    s.muzzleNodeIndex = s_setupData != nullptr ? s_setupData->m_gunNode : -1;
    s.muzzleConstraintAngle = c_laserMuzzleLimit;
    s.aimMode = gmActorWeaponSetup::AimMode_World;
    s.muzzleOffset = c_laserOffset;
    s.fireInterval = c_laserInterval;
  }
  if (gmAnimationMixer* mixer = gmActorGruntForm::MakeMixer(GetAnimationActor(), s_setupData, c_animTable, Anim_Count)) {
    mixer->SetupProceduralAnimations(s_droneProceduralTable, c_droneProceduralCount);
    SetMixer(mixer);
  }
  (void)c_animMask;
  // Two commands of one class, differing only in their records: this one turns the drone as it
  // flies, the strafe command keeps the heading. GetMoveCommand chooses between them.
  m_flyCommand = new gmCommand_FlyToPositionStayingCloseToGround2(this, s_flySteeringData, s_flyCommandStaticData);
  AddCommand(m_flyCommand);
  m_strafeCommand = new gmCommand_FlyToPositionStayingCloseToGround2(this, s_strafeSteeringData, s_strafeCommandStaticData);
  AddCommand(m_strafeCommand);
  m_turnCommand = new gmCommandTurn(this);
  AddCommand(m_turnCommand);
  m_searchCommand = new gmSearchCommand_Pivot(this);
  // A quarter turn a second, half the rate of the fly command.
  m_searchCommand->Data().turnSpeed = c_pi / 2.0f;
  AddCommand(m_searchCommand);
  m_signalFlareCommand = new gmSignalFlareCommand(this);
  m_signalFlareCommand->Data().animation = Anim_PrepareCall;
  m_signalFlareCommand->Data().weapon = m_flareWeapon;
  m_signalFlareCommand->Data().fireSound = c_flareSound;
  m_signalFlareCommand->Data().fireTime = -1.0f;
  AddCommand(m_signalFlareCommand);
  m_triggerCommand = new gmCommand_TriggerLinkedCreatures(this);
  m_triggerCommand->Data().animation = -1;
  m_triggerCommand->Data().duration = 0.01f;
  AddCommand(m_triggerCommand);
  m_knockDownCommand = new gmKnockDownCommand(this);
  m_knockDownCommand->GetData()->knockDownAnim = Anim_Hit;
  m_knockDownCommand->GetData()->ragdollSlot = -1;
  AddCommand(m_knockDownCommand);
  m_deathCommand = new gmShadelingDeath(this);
  m_deathCommand->deathAnimation = -1;
  m_deathCommand->ragdollSlot = -1;
  // This is the slot named in s_droneProceduralTable; the two must agree for the death command to
  // reach the explosion entry.
  m_deathCommand->explosionSlot = c_explosionSlot;
  if (s_explosionSetup != nullptr) m_deathCommand->SetExplosionSource(s_explosionSetup->source, s_droneProceduralTable, c_droneProceduralCount);
  AddCommand(m_deathCommand);
  m_idleCommand = new gmIdleCommand(this);
  m_idleCommand->SetAnimID(1, Anim_Idle);
  m_idleCommand->SetAnimID(2, Anim_Idle);
  AddCommand(m_idleCommand);
}

// The two commands peculiar to this class have their own numbers, 16 and 17, outside the
// CommandIndex type, hence the casts to int. Other indices give null.
gmCommandBase* gmActorSentryDrone::GetCommand(CommandIndex index) {
  if (static_cast<int>(index) == Command_SignalFlare) return m_signalFlareCommand;
  if (static_cast<int>(index) == Command_Trigger) return m_triggerCommand;
  return nullptr;
}

gmCommandBase* gmActorSentryDrone::GetDeathCommand() { return m_deathCommand; }
gmCommandBase* gmActorSentryDrone::GetKnockDownCommand() { return m_knockDownCommand; }
gmCommandBase* gmActorSentryDrone::GetIdleCommand() { return m_idleCommand; }
gmCommandBase* gmActorSentryDrone::GetTurnCommand() { return m_turnCommand; }
gmCommandBase* gmActorSentryDrone::GetSearchCommand() { return m_searchCommand; }

// While the attack flag is set the strafe command is used, since it holds the heading and so
// leaves the turning to UpdateLaser. Without the flag, or without an AI creature, the fly command
// turns the drone itself.
gmCommandBase* gmActorSentryDrone::GetMoveCommand() {
  const gmCreatureAI* creature = GetAICreature();
  if (creature != nullptr && creature->IsStateFlagSet(c_attackFlag)) return m_strafeCommand;
  return m_flyCommand;
}

// The blend and loop arguments are ignored; the default start description is used for each
// animation.
void gmActorSentryDrone::StartAnim(int index, float, bool) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StartAnim(index, c_defaultStartAnimDesc);
}

void gmActorSentryDrone::StopAnim(int index) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StopAnim(index);
}

// Runs each time the pooled body is taken into use, so state left by the previous use has to be
// reset here. The exception is m_shotsFired, which keeps counting over the whole life of the body.
void gmActorSentryDrone::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorSimple::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  if (m_visionEffect == nullptr) {
    // Made at the body's first use, not with the pooled body (the effect keeps a list of its instances).
    gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
    // A missing archive gives a null handle, but the instance is still made, so m_visionEffect is
    // set from here on.
    const gmDataDrivenEffectHandle* vision =
        archive != nullptr ? archive->GetEffect(c_visionEffectName, s_SentryDroneVisionEffectParametersDescription) : nullptr;
    m_visionEffect = new gmDataDrivenEffectInstance(vision, m_visionParameters, s_SentryDroneVisionEffectParametersDescription);
  }
  m_searchCommand->Data().beamEffect = m_visionEffect;
  // A body without the figure has no muzzles to carry its weapons on.
  const anAnimationActor* actor = GetAnimationActor();
  // The cast gives both weapons one type for the list. A weapon skipped here stays uninitialised,
  // which is why DoUninitialise asks IsInitialised before it undoes anything.
  for (gmActorWeapon* weapon : {static_cast<gmActorWeapon*>(m_flareWeapon), m_laserWeapon})
    if (actor != nullptr && weapon->GetSetup()->muzzleNodeIndex >= 0 && weapon->GetSetup()->muzzleNodeIndex < actor->GetNodeCount())
      weapon->Initialise(creature, nullptr);
  m_burstShots = 0;
  // The value is so large that the first shot never waits for the burst interval, and adding a
  // frame's time to it in float leaves it unchanged.
  m_timeSinceShot = c_never;
  SetGroundMode(0);
  m_visionParameters.position = position;
  m_visionParameters.orientation = orientation;
  m_visionParameters.offset = c_maxVisionEffectOffset;
  // This is 60, twice the longest beam, and holds only until the first UpdateBeam, which brings it
  // to 0 while the search length is 0.
  m_visionParameters.length = 2.0f * c_maxVisionEffectOffset.x;
  m_hoverSoundDelay = c_hoverSoundDelay;
  m_searchBeamLength = 0.0f;
  m_sweepSearchPeak = 0.0f;
  m_sweepBeamPeak = 0.0f;
  // Its eye and target points where it now hovers: its creature's first look comes before its first update,
  // and a pooled body still holds the points of where it was before (or none, at the world's origin).
  CalculatePositionInfo(0.0f);
}

// A handle of 0 means no voice. Handles are cleared even when the player is gone, so a stale one
// cannot be used later, and calling this again does nothing more.
void gmActorSentryDrone::StopVoices() {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  for (unsigned* voice : {&m_hoverVoice, &m_beamVoice}) {
    if (*voice != 0 && player != nullptr) player->StopVoice(*voice, false);
    *voice = 0;
  }
}

// The body's own effect, voices and weapons are ended first, before the base class and ReleaseBody
// take down what lies beneath them.
void gmActorSentryDrone::DoUninitialise() {
  if (m_visionEffect != nullptr) m_visionEffect->EndEffect();
  StopVoices();
  if (m_flareWeapon->IsInitialised()) m_flareWeapon->Uninitialise();
  if (m_laserWeapon->IsInitialised()) m_laserWeapon->Uninitialise();
  gmActorSimple::DoUninitialise();
  gmActorGruntForm::ReleaseBody(*this);
}

// With 0 or 1 shots fired the next may go 0.25 s after the last. With 2 fired the pause is 1 + 2 *
// draw seconds: a draw of 0.5 asks for 2 s. Once that has passed, shots goes back to 0 and the
// caller counts the new shot as 1. A refusal leaves shots unchanged.
bool gmActorSentryDrone::BurstAllows(int& shots, float sinceShot, float draw) {
  if (shots < c_burstShots) return sinceShot >= c_burstInterval;
  if (sinceShot >= c_pauseShortest + c_pauseRandom * draw) {
    shots = 0;
    return true;
  }
  return false;
}

// Compares squares to spare a root: 22500 is 150 squared, and a distance of exactly 150 still
// counts.
bool gmActorSentryDrone::MayFireAt(bool callPlaying, bool canShoot, float distanceSq) {
  return !callPlaying && canShoot && distanceSq <= c_fireRangeSquared;
}

// Runs only with the attack flag set and the stunned flag clear. The turn comes before the range,
// call and burst tests, so a drone with a ready laser keeps facing its enemy even when it may not
// shoot.
void gmActorSentryDrone::UpdateLaser(float dt) {
  gmCreatureAI* creature = GetAICreature();
  if (creature == nullptr || !creature->IsStateFlagSet(c_attackFlag) || creature->IsStateFlagSet(c_stunnedFlag)) return;
  if (!m_laserWeapon->IsReadyToFire()) return;
  gmKnowledgeModel* knows = creature->GetKnowledgeModel();
  gmCreatureBase* enemy = knows != nullptr ? knows->GetEnemyInterest() : nullptr;
  if (enemy == nullptr) return;
  gmScriptRoutines::TurnTowardsWorldPosition2D(GetNode(), c_turnSpeed, dt, enemy->GetPosition(), 0);
  const gmAnimationMixer* mixer = GetMixer();
  if (!MayFireAt(mixer != nullptr && mixer->IsPlaying(Anim_PrepareCall), knows->CanShootTarget(), knows->m_distanceToEnemySq))
    return;
  // A random number is drawn only in the pause after a burst, and anew on each try. At 1.5 s a
  // draw of 0.2 asks for 1.4 s and passes, while 0.4 asks for 1.8 s and waits. The pause therefore
  // lies between 1 and 3 s.
  const float draw = m_burstShots >= c_burstShots
                         ? static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax
                         : 0.0f;
  // This test must stay last, because passing it after a pause resets the burst count; a later
  // refusal would lose the pause without a shot.
  if (!BurstAllows(m_burstShots, m_timeSinceShot, draw)) return;
  if (gmActorInterestPointInfo* interest = m_laserWeapon->GetInterest()) interest->SetInterest(enemy);
  m_laserWeapon->CalculateTarget();
  m_laserWeapon->Aim();
  m_laserWeapon->Fire(mlVector3DZero);
  ++m_burstShots;
  ++m_shotsFired;
  m_timeSinceShot = 0.0f;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorSentryDrone: %d fires shot %d at %.1f\n", Id(),
                                                              m_shotsFired, static_cast<double>(std::sqrt(knows->m_distanceToEnemySq))));
}

// Returns a fraction, not a length: a wall hit at time 0.5 gives 0.5, which is 15 of the 30 units.
// With nothing in the way it is 1. The scene is tested first and moves the end to the hit point,
// so the entity test looks no further than the wall.
float gmActorSentryDrone::MeasureBeam(const mlVector3D& position, const mlQuaternion& orientation) const {
  mlVector3D end = position + orientation.TransformVector(c_maxVisionEffectOffset);
  float f = 1.0f;
  plCollisionResult hit;
  if (plCollisionScene::GetIntersection(hit, position, end, c_sceneMask)) {
    end = hit.point;
    f = hit.time;
  }
  plCollisionEntity* entity = nullptr;
  float t = 0.0f;
  if (plCollisionManager::TestLine(entity, t, position, end, static_cast<int>(c_beamEntityMask), GetCreature(), nullptr) && t < f)
    f *= t;
  return std::clamp(f, 0.0f, 1.0f);
}

void gmActorSentryDrone::UpdateBeam() {
  const mlVector3D p = GetPosition();
  mlQuaternion q = GetOrientation();
  const anAnimationActor* actor = GetAnimationActor();
  // The node's rotation is applied on top of the body's, so the beam turns with the animated node
  // and not just with the whole drone.
  if (m_visionNode != nullptr && actor != nullptr) q = q * m_visionNode->transform.GetRotation();
  const float f = MeasureBeam(p, q);
  if (m_visionNode != nullptr && actor != nullptr) {
    mlTransform world;
    actor->BuildLocalToWorldTransform(world, m_visionNode);
    // The eye offset is measured in the node's space here, and in the body's space in the branch
    // without a node.
    m_visionParameters.position = world.TransformPoint(c_eyeOffset);
  } else {
    m_visionParameters.position = p + q.TransformVector(c_eyeOffset);
  }
  m_visionParameters.orientation = q;
  m_visionParameters.offset = q.TransformVectorX();
  // The shorter of clear distance and search length wins: a search fraction of 0.8 asks for 24
  // units, but a wall at half the way leaves 15. With no search under way the length is 0 and the
  // beam has no extent.
  m_visionParameters.length = std::min(c_maxVisionEffectOffset.x * f, m_searchBeamLength);
  if (m_searchBeamLength > 0.0f) {
    m_sweepSearchPeak = std::max(m_sweepSearchPeak, m_searchBeamLength);
    m_sweepBeamPeak = std::max(m_sweepBeamPeak, m_visionParameters.length.Get());
  } else if (m_sweepSearchPeak > 0.0f) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmActorSentryDrone: %d sweeps its beam, search length up to %.1f, beam up to %.1f\n", Id(),
        static_cast<double>(m_sweepSearchPeak), static_cast<double>(m_sweepBeamPeak)));
    m_sweepSearchPeak = 0.0f;
    m_sweepBeamPeak = 0.0f;
  }
}

// Works without a sound player too: the delay still runs down and the beam sound's place is still
// kept up to date.
void gmActorSentryDrone::UpdateSounds(float dt) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  const mlVector3D p = GetPosition();
  m_hoverSoundDelay -= dt;
  if (player != nullptr) {
    // The delay goes on falling below 0, so if the player later returns 0 for the voice, the next
    // update starts it again.
    if (m_hoverSoundDelay < 0.0f && m_hoverVoice == 0)
      m_hoverVoice = player->PlayVoice(static_cast<gmSoundID>(c_hoverSound), p, true, static_cast<gmSoundList::soundPriority>(6), false, false);
    if (m_hoverVoice != 0) {
      const mlVector3D v = GetCreature() != nullptr ? GetCreature()->GetVelocity() : mlVector3DZero;
      // The product of the vector with itself is its dot product, so the root is the speed. A
      // speed of 20 gives a pitch of 1.6, and the cap of 4 is reached at 100.
      const float speed = std::sqrt(v * v);
      m_hoverVoice = player->SetVoicePosition(m_hoverVoice, p, false);
      if (m_hoverVoice != 0)
        m_hoverVoice = player->SetVoicePitch(m_hoverVoice, std::min(1.0f + c_hoverPitchPerSpeed * speed, c_hoverPitchMost), false);
    }
  }
  // This uses the search length as set, not the drawn length that obstacles have cut. The small
  // threshold ends the sound as the beam shrinks away.
  if (m_searchBeamLength > c_beamSoundLeast) {
    m_beamSoundPlace = p + GetOrientation().TransformVectorX() * m_searchBeamLength;
    if (player != nullptr) {
      if (m_beamVoice != 0)
        m_beamVoice = player->SetVoicePosition(m_beamVoice, m_beamSoundPlace, false);
      else
        m_beamVoice = player->PlayVoice(static_cast<gmSoundID>(c_beamSound), m_beamSoundPlace, true,
                                        static_cast<gmSoundList::soundPriority>(5), false, false);
    }
  } else if (m_beamVoice != 0) {
    if (player != nullptr) player->StopVoice(m_beamVoice, false);
    m_beamVoice = 0;
  }
}

// The base update runs even for a dying drone, but its laser, beam and sounds do not. The laser
// goes first because it may turn the body, and the eye points, collision, sounds and beam should
// see the new heading in the same frame.
void gmActorSentryDrone::Update(float dt) {
  m_timeSinceShot += dt;
  if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
  gmActorSimple::Update(dt);
  const gmCreatureAI* creature = GetAICreature();
  if (creature != nullptr && creature->IsStateFlagSet(c_dyingFlag)) {
    // StopVoices is called on each update while dying, which is harmless because the handles are
    // already 0 after the first.
    StopVoices();
    return;
  }
  UpdateLaser(dt);
  CalculatePositionInfo(dt);
  UpdateCollision();
  UpdateSounds(dt);
  UpdateBeam();
}
