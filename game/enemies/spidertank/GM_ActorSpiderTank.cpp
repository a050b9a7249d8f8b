/*
 * Builds and runs the walking tank's body. StaticStartup makes the shared set-up and steering
 * record once, Startup fits each tank with its clips, weapons, commands, legs and shadow spots,
 * and DoInitialise resets the timers when a tank is put into play. From then on Update places the
 * body over the ground, bends the legs to their goals, turns the turret and, when alert, runs the
 * light burst. Without the model in the level the tanks are bare: Startup stops early and Update
 * does nothing beyond the base class's share.
 */
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationActor_Template2.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationControllerStream.h"
#include "animation/AN_AnimationEvent.h"
#include "animation/AN_AnimationManager.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/effects/decals/GM_ActorNodeProjectedSprite.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/enemies/commands/GM_DropFromSkyCommand.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/enemies/spidertank/GM_ActorSpiderTankStaticData.h"
#include "game/enemies/spidertank/GM_SpiderTankAttack.h"
#include "game/enemies/spidertank/GM_SpiderTankMove.h"
#include "game/enemies/spidertank/GM_SpiderTankStep_EventHandler.h"
#include "game/flow/lod/GM_SwitcherAnimationActor.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "sound/game/GM_SoundID.h"

#include <cmath>
#include <cstring>

gmActorSpiderTankStaticData* gmActorSpiderTank::s_setupData = nullptr;
// One record serves all the tanks: Startup hands this pointer to each move command, and SetAlert
// writes the top speed into it.
utSteeringPath_StaticData* gmActorSpiderTank::s_steeringData = nullptr;
float gmActorSpiderTank::s_rapidBurstAttackInterval = 1.5f;
int gmActorSpiderTank::s_rapidBurstSize = 3;
float gmActorSpiderTank::s_turretMaxTurnRate = 360.0f;

namespace gmActorSpiderTankImpl {

// The step and lift events of the walk and shot clips, and the sound of each.
struct StepEvent {
  const char* name;
  int sound;
};
constexpr const char* c_eventCategory = "SpiderTank";
constexpr StepEvent c_stepEvents[] = {
    {"FLStep", gmSoundID_SpiderTank_Footstep}, {"FRStep", gmSoundID_SpiderTank_Footstep},
    {"RLStep", gmSoundID_SpiderTank_Footstep}, {"RRStep", gmSoundID_SpiderTank_Footstep},
    {"FLLift", gmSoundID_SpiderTank_LegLift},  {"FRLift", gmSoundID_SpiderTank_LegLift},
    {"RLLift", gmSoundID_SpiderTank_LegLift},  {"RRLift", gmSoundID_SpiderTank_LegLift},
};
// The numbers are pinned so that a change in the order of the sound list stops the build instead
// of quietly playing another sound.
static_assert(gmSoundID_SpiderTank_Footstep == 397 && gmSoundID_SpiderTank_LegLift == 398);
static_assert(gmSoundID_HeavyGrunt_Stomp == 91);

// The ground spots: the feet, then the shins, then the thighs.
constexpr float c_footSpot = 1.5f;
constexpr float c_shinSpot = 2.0f;
constexpr float c_thighSpot = 2.5f;
constexpr unsigned char c_spotIntensity = 255;

// The stomp.
constexpr int c_stompSwingPriority = 4;
constexpr float c_stompWindowStart = 0.40f;
constexpr float c_stompWindowEnd = 0.45f;
constexpr float c_stompRadius = 16.0f;
constexpr float c_stompShake = 0.5f;
constexpr int c_stompMeleeType = 4;
constexpr int c_stompImpactKind = 6;

// The steering record the tanks share.
constexpr float c_braking = 15.0f;
constexpr float c_maxTurnRate = 0.3490659f;
constexpr float c_maxTurnAcceleration = 140.0f;
constexpr float c_forceLookAhead = 4.0f;
constexpr float c_slowFraction = 0.5f;
constexpr float c_slowRadius = 14.0f;
constexpr float c_avoidanceWeight = 0.1f;

constexpr float c_walkTween = 0.5f;
constexpr float c_otherTween = 0.1f;

}  // namespace gmActorSpiderTankImpl

void gmActorSpiderTank::SetTuning(float burstInterval, int burstSize, float turretTurnRate) {
  s_rapidBurstAttackInterval = burstInterval;
  s_rapidBurstSize = burstSize;
  s_turretMaxTurnRate = turretTurnRate;
}

void gmActorSpiderTank::StaticStartup() {
  using namespace gmActorSpiderTankImpl;
  if (s_setupData != nullptr) return;
  using Data = gmActorSpiderTankStaticData;
  auto* data = new Data;
  s_setupData = data;
  data->m_prototypeName = Data::c_prototypeName;
  data->m_sourceSetName = Data::c_sourceSetName;
  data->m_staticFireOffset = mlVector3DZero;
  data->m_targetOffset = mlVector3DZero;
  data->m_shadowSpotSize = Data::c_shadowSpotSize;
  if (gmShadelingExplosionManager::s_instance != nullptr)
    data->m_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(
        Data::c_explosionSetupName, Data::c_prototypeName, Data::c_explosionEffect, Data::c_limbEffect);
  auto* steering = new utSteeringPath_StaticData;
  steering->maxSpeed = c_topSpeed;
  steering->maxAcceleration = c_braking;
  steering->maxTurnRate = c_maxTurnRate;
  steering->maxTurnAcceleration = c_maxTurnAcceleration;
  steering->forceLookAhead = c_forceLookAhead;
  steering->slowFraction = c_slowFraction;
  steering->influenceRadius = c_slowRadius;
  steering->velocityLookAheadTime = c_avoidanceWeight;
  s_steeringData = steering;
  // A level without the tank's model keeps the indices at -1 and its tanks bare.
  if (anAnimationManager::FindPrototype(qorString(Data::c_prototypeName)) == nullptr) return;
  // The temporary model comes from the top of memory and is gone before the start-up returns.
  qorMemoryManager::SetAllocateHigh(true);
  // The explosion's source ("EXPLODE") is not put on the model here: the death command takes it on when the tank
  // dies, as the soldiers' do. A dismemberment controller built with every tank (the pool's first among them,
  // at the level's start) would build the dismemberment's shared state and effects before any death.
  anAnimationActor* actor = CreateAnimActor(data, false);
  qorMemoryManager::SetAllocateHigh(false);
  if (actor == nullptr) return;
  // The template has to be taken while the temporary actor still exists. It is also what IsBare
  // tests, so an early return above leaves the tanks bare.
  data->m_animationActorTemplate = actor->CreateTemplate();
  auto index = [actor](const char* name) { return actor->GetNodeIndex(qorString(name)); };
  data->m_centreNode = index(Data::c_fulcrumNodeName);
  data->m_targetNode = data->m_centreNode;
  data->m_fireNode = index(Data::c_turretNodeName);
  data->m_sensorNode = data->m_fireNode;
  for (int i = 0; i < Data::c_legCount; ++i) {
    data->m_thighNodes[i] = index(Data::c_thighNodeNames[i]);
    data->m_shinNodes[i] = index(Data::c_shinNodeNames[i]);
    data->m_footNodes[i] = index(Data::c_footNodeNames[i]);
  }
  data->m_turretNode = index(Data::c_turretNodeName);
  data->m_leftGunNode = index(Data::c_weaponNodeLeftName);
  data->m_rightGunNode = index(Data::c_weaponNodeRightName);
  delete actor;
}

void gmActorSpiderTank::StaticShutdown() {
  delete s_setupData;
  s_setupData = nullptr;
  delete s_steeringData;
  s_steeringData = nullptr;
}

// The base takes the set-up pointer as it is at this moment, so StaticStartup has to run before
// the first tank is made.
gmActorSpiderTank::gmActorSpiderTank() : gmActorSimple(s_setupData) {}

// The step handlers, weapons and burst triggers belong to the tank itself and are freed here. The
// commands passed to AddCommand and the sprites passed to Add are not.
gmActorSpiderTank::~gmActorSpiderTank() {
  for (gmSpiderTankStep_EventHandler* handler : m_stepHandlers) delete handler;
  m_stepHandlers.clear();
  delete m_rightLaser;
  delete m_leftLaser;
  delete m_heavyGun;
  delete m_burstTriggers[0];
  delete m_burstTriggers[1];
}

bool gmActorSpiderTank::IsBare() const {
  return s_setupData == nullptr || s_setupData->m_animationActorTemplate == nullptr;
}

anAnimationActor* gmActorSpiderTank::MakeAnimationActor() {
  // A level without the tank's model (its pools sized all the same) gets bare bodies that do nothing.
  if (IsBare()) return gmActorGruntForm::MakeBareAnimationActor();
  return gmActorSimple::MakeAnimationActor();
}

void gmActorSpiderTank::Startup() {
  using namespace gmActorSpiderTankImpl;
  gmActorSimple::Startup();
  // A bare tank stops here with no clips, weapons or commands fitted, which is why later methods
  // test these members for null.
  if (IsBare()) return;
  anAnimationActor* actor = GetAnimationActor();
  const gmActorSpiderTankStaticData* data = s_setupData;
  if (actor == nullptr || data == nullptr) {
    qorPlatformOutputDebugString("gmActorSpiderTank: no model to start on\n");
    qorFatalErrorMinimal();
  }
  // The ids run in step with c_animList, whose entry gives the clip's name and playback type. Both
  // index and controller are kept, because GetAnim hands out the index and GetController the
  // object.
  for (int id = 0; id < Anim_Count; ++id) {
    m_controllerIndices[id] = actor->GetControllerIndex(qorString(c_animList[id].name));
    m_controllers[id] = m_controllerIndices[id] >= 0 ? actor->GetController(m_controllerIndices[id]) : nullptr;
    // The explosion's clip comes with the level's explosion set-up when the model has none of its own.
    if (m_controllers[id] == nullptr && id == Anim_Explode && data->m_explosionSetup != nullptr &&
        data->m_explosionSetup->source != nullptr)
      continue;
    if (m_controllers[id] == nullptr) {
      // Every command and the turret play these clips: a model without one cannot be a spider tank.
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmActorSpiderTank: the model \"%s\" has no clip \"%s\"\n", data->m_prototypeName, c_animList[id].name));
      qorFatalErrorMinimal();
    }
    m_controllers[id]->SetPlaybackType(static_cast<anAnimationPlaybackType>(c_animList[id].playback));
  }
  // The weapons: aimed relative to their node, each local angle within the muzzle limit.
  auto weapon = [this](gmWeaponTypes::WeaponType type, std::int16_t node, const mlVector3D& offset, float limit) {
    auto* w = new gmActorWeapon(this);
    gmActorWeaponSetup* setup = w->GetSetup();
    setup->weaponType = type;
    setup->muzzleNodeIndex = node;
    setup->muzzleOffset = offset;
    setup->muzzleConstraintAngle = limit;
    setup->aimMode = gmActorWeaponSetup::AimMode_NodeLocal;
    return w;
  };
  m_rightLaser = weapon(gmWeaponTypes::WeaponType_LaserTankSpider, data->m_rightGunNode, c_laserMuzzleOffset,
                        c_laserMuzzleLimit);
  m_leftLaser = weapon(gmWeaponTypes::WeaponType_LaserTankSpider, data->m_leftGunNode, c_laserMuzzleOffset,
                       c_laserMuzzleLimit);
  // The heavy gun shares the left gun's node with the left laser, but has its own muzzle offset
  // and a limit angle of 0.
  m_heavyGun = weapon(gmWeaponTypes::WeaponType_PlasmaCannon1, data->m_leftGunNode, c_heavyMuzzleOffset, 0.0f);
  const float error = c_heavyAimError * gmActorInterestPointInfo::GetPredictionErrorDifficultyScale();
  m_heavyGun->GetInterest()->SetPredictionError(mlVector3D(error, error, error));

  m_attackCommand = new gmSpiderTankAttack(this);
  gmSpiderTankAttack::Settings& attack = *m_attackCommand->GetSettings();
  attack.weapon = m_heavyGun;
  attack.fireTime = c_heavyFireTime;
  // This command takes the clip as a controller index of the model, while the drop and stomp
  // commands below take animation ids.
  attack.controllerIndex = actor->GetControllerIndex(qorString(c_animList[Anim_Shoot].name));
  AddCommand(m_attackCommand);
  m_moveCommand = new gmSpiderTankMove(this, s_steeringData);
  AddCommand(m_moveCommand);
  m_deathCommand = new gmShadelingDeath(this);
  m_deathCommand->deathAnimation = -1;
  m_deathCommand->ragdollSlot = -1;
  m_deathCommand->explosionSlot = Anim_Explode;
  if (data->m_explosionSetup != nullptr) m_deathCommand->SetExplosionSource(data->m_explosionSetup->source, nullptr, 0);
  AddCommand(m_deathCommand);
  m_dropFromSkyCommand = new gmDropFromSkyCommand(this);
  m_dropFromSkyCommand->GetData()->fallAnim = Anim_DropStart;
  m_dropFromSkyCommand->GetData()->landingAnim = Anim_DropFinish;
  AddCommand(m_dropFromSkyCommand);
  m_stompCommand = new gmPunchCommand(this);
  gmPunchCommand::PunchData& stomp = *m_stompCommand->GetData();
  stomp.punchAnim = Anim_Stomp;
  stomp.followOnAnim = Anim_Idle;
  stomp.impactSound = gmSoundID_HeavyGrunt_Stomp;
  stomp.swingPriority = c_stompSwingPriority;
  stomp.hit.windowStart = c_stompWindowStart;
  stomp.hit.windowEnd = c_stompWindowEnd;
  // The strike is tied to the turret node, not to a foot, with a radius of 16. The tank does not
  // turn to its target for it.
  stomp.hit.strikingNode = data->m_turretNode;
  stomp.hit.radius = c_stompRadius;
  stomp.hit.shakeStrength = c_stompShake;
  stomp.meleeType = c_stompMeleeType;
  stomp.impactKind = c_stompImpactKind;
  stomp.turnToTarget = false;
  AddCommand(m_stompCommand);

  for (int i = 0; i < c_legCount; ++i)
    m_legs[i].Initialise(actor, data->m_thighNodes[i], data->m_shinNodes[i], data->m_footNodes[i]);
  m_groundPoints.reserve(c_legCount);
  m_turretNode = actor->GetNodeData(data->m_turretNode);
  if (m_turretNode == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmActorSpiderTank: the model \"%s\" has no node \"%s\"\n", data->m_prototypeName,
        gmActorSpiderTankStaticData::c_turretNodeName));
    qorFatalErrorMinimal();
  }
  // This relies on the clip loop above: the rapid-shot clip cannot be missing here, since only the
  // explosion's clip may be absent without a fatal error.
  m_burstTriggers[0] = new gmAnimationTimeTrigger(m_controllers[Anim_RapidShot], c_burstTriggerRight);
  m_burstTriggers[1] = new gmAnimationTimeTrigger(m_controllers[Anim_RapidShot], c_burstTriggerLeft);
  RegisterAnimationEvents();
  const float sizes[3] = {c_footSpot, c_shinSpot, c_thighSpot};
  // The order must match sizes: group 0 pairs the feet with 1.5, group 1 the shins with 2.0 and
  // group 2 the thighs with 2.5, which makes twelve spots for four legs.
  const std::int16_t* nodes[3] = {data->m_footNodes, data->m_shinNodes, data->m_thighNodes};
  for (int group = 0; group < 3; ++group)
    for (int i = 0; i < c_legCount; ++i)
      GetShadowSprites().Add(new gmActorNodeProjectedSprite(
          gmProjectedSprite_CreateStandardSpot(sizes[group], c_spotIntensity), actor->GetNodeData(nodes[group][i])));
}

// Goes through the channels of each stream controller and hangs a handler on the events whose
// category is c_eventCategory and whose value is listed in c_stepEvents. An FLLift event, for
// example, gets a handler built with its parent node and the leg-lift sound. Other controllers,
// channels and events are passed over.
void gmActorSpiderTank::RegisterAnimationEvents() {
  using namespace gmActorSpiderTankImpl;
  anAnimationActor* actor = GetAnimationActor();
  for (int c = 0; c < actor->GetControllerCount(); ++c) {
    auto* stream = dynamic_cast<anAnimationControllerStream*>(actor->GetController(c));
    if (stream == nullptr) continue;
    for (int k = 0; k < stream->GetInstanceCount(); ++k) {
      anStreamChannelInstance* instance = stream->GetInstance(k);
      auto* event = dynamic_cast<anAnimationEvent*>(instance->channel);
      // The cast to the event's instance data below is unchecked, so the channel's type and the
      // presence of extra data are tested first.
      if (event == nullptr || instance->extraData == nullptr) continue;
      if (!(event->GetEventType() == c_eventCategory)) continue;
      const StepEvent* match = nullptr;
      for (const StepEvent& e : c_stepEvents)
        if (event->GetEventValue() == e.name) match = &e;
      if (match == nullptr) continue;
      auto* handler = new gmSpiderTankStep_EventHandler(actor->GetNodeData(event->GetParentName()), actor, match->sound);
      static_cast<anAnimationEvent_InstanceData*>(instance->extraData)->handler = handler;
      m_stepHandlers.push_back(handler);
    }
  }
}

void gmActorSpiderTank::TakeDamage(const gmDamageDetails& damage) {
  gmActorSimple::TakeDamage(damage);
}

// Clears what an earlier use of the tank may have left. The big-shot timer starts at 0, so the
// first heavy shot has to wait out a full interval. The weapons get their creature here, because
// Startup makes them before there is one.
void gmActorSpiderTank::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                     gmCreatureBase* creature) {
  gmActorSimple::DoInitialise(position, orientation, creature);
  for (gmActorWeapon* weapon : {m_rightLaser, m_leftLaser, m_heavyGun})
    if (weapon != nullptr) weapon->Initialise(creature, nullptr);
  m_lightBurstTimer = 0.0f;
  m_lightBurstShotCount = 0;
  m_turretYawError = 0.0f;
  m_bigShotTimer = 0.0f;
  m_updatedOnce = false;
  for (GroundContact& contact : m_groundContacts) contact = GroundContact{};
  // The tuning read for one tank holds for all of them.
  s_rapidBurstAttackInterval =
      gmCreatureDataManager::GetFloat(creature, DataElement_RapidBurstInterval, s_rapidBurstAttackInterval);
  s_rapidBurstSize = gmCreatureDataManager::GetInteger(creature, DataElement_RapidBurstSize, s_rapidBurstSize);
  s_turretMaxTurnRate = gmCreatureDataManager::GetFloat(creature, DataElement_TurretTurnRate, s_turretMaxTurnRate);
}

// Runs in the reverse order of DoInitialise: the weapons are taken down before the base class is.
void gmActorSpiderTank::DoUninitialise() {
  for (gmActorWeapon* weapon : {m_rightLaser, m_leftLaser, m_heavyGun})
    if (weapon != nullptr) weapon->Uninitialise();
  gmActorSimple::DoUninitialise();
}

// Null for an id out of range, and also for the explosion when its clip is not on the model, so
// callers test the result.
anAnimationController* gmActorSpiderTank::GetController(int id) const {
  return id >= 0 && id < Anim_Count ? m_controllers[id] : nullptr;
}

bool gmActorSpiderTank::IsPlaying(int id) const {
  const anAnimationController* c = GetController(id);
  return c != nullptr && c->IsPlaying();
}

int gmActorSpiderTank::GetAnim(int id) {
  return id >= 0 && id < Anim_Count ? m_controllerIndices[id] : -1;
}

float gmActorSpiderTank::GetMoveAnimWeight() {
  const anAnimationController* walk = GetController(Anim_Walk);
  return walk != nullptr ? walk->GetWeight() : 0.0f;
}

// Starts a clip by id and ignores the last two arguments: a blend goes to 1.0 whatever weight is
// passed. The walk blends in over 0.5 at a speed chosen by alertness, and the two drop clips start
// without a blend. The rest play forwards and blend in over 0.1.
void gmActorSpiderTank::StartAnim(int id, float, bool) {
  using namespace gmActorSpiderTankImpl;
  // Ends the falling clip before another starts. When Anim_DropStart itself is asked for, this
  // rewinds it and the lines below play it from the beginning.
  StopAnim(Anim_DropStart);
  anAnimationController* c = GetController(id);
  if (c == nullptr) return;
  c->SetPlaying(true);
  if (id == Anim_Walk) {
    c->SetSpeed(IsAlert() ? c_alertWalkSpeed : 1.0f);
    c->StartTween(anAnimationTweenType_Smooth, 1.0f, c_walkTween);
    return;
  }
  if (id == Anim_DropStart || id == Anim_DropFinish) return;
  c->SetBackwards(false);
  c->StartTween(anAnimationTweenType_Smooth, 1.0f, c_otherTween);
  // The rapid-shot clip is paused rather than stopped for the heavy shot, since StopAnim would
  // rewind it to 0.
  if (id == Anim_Shoot)
    if (anAnimationController* burst = GetController(Anim_RapidShot)) burst->SetPaused(true);
}

void gmActorSpiderTank::StopAnim(int id) {
  if (id == -1) return;
  anAnimationController* c = GetController(id);
  if (c == nullptr) return;
  c->SetPlaying(false);
  c->SetTime(0.0f);
}

// Changes three things together: the top speed in the steering record, the walk clip's speed and
// the rapid-shot clip. The walk's speed is set here for a walk already playing; StartAnim makes
// the same choice for one that begins later.
void gmActorSpiderTank::SetAlert(bool alert) {
  gmActorSimple::SetAlert(alert);
  if (s_steeringData != nullptr) s_steeringData->maxSpeed = alert ? c_alertTopSpeed : c_topSpeed;
  if (anAnimationController* walk = GetController(Anim_Walk)) walk->SetSpeed(alert ? c_alertWalkSpeed : 1.0f);
  if (alert)
    StartAnim(Anim_RapidShot, 1.0f, false);
  else
    StopAnim(Anim_RapidShot);
}

gmCommandBase* gmActorSpiderTank::GetDeathCommand() {
  return m_deathCommand;
}

gmCommandBase* gmActorSpiderTank::GetPunchCommand() {
  return m_stompCommand;
}

gmCommandBase* gmActorSpiderTank::GetDropFromSkyCommand() {
  return m_dropFromSkyCommand;
}

gmCommandBase* gmActorSpiderTank::GetMoveCommand() {
  return m_moveCommand;
}

gmCommandBase* gmActorSpiderTank::GetAttackCommand(int) {
  return m_attackCommand;
}

// Both the walk and the heavy-shot clips must have ended, so the tank is not sent back in mid-step
// or mid-shot.
bool gmActorSpiderTank::CanGoBackToPatrol() const {
  return !IsPlaying(Anim_Walk) && !IsPlaying(Anim_Shoot);
}

mlQuaternion gmActorSpiderTank::Rotation() const {
  const anAnimationActor* actor = GetAnimationActor();
  const mlTransform* t = actor != nullptr ? actor->GetLocalToParentTransform() : nullptr;
  return t != nullptr ? t->GetRotation() : mlQuaternionIdentity;
}

mlVector3D gmActorSpiderTank::ToBody(const mlVector3D& world) const {
  const anAnimationActor* actor = GetAnimationActor();
  const mlTransform* t = actor != nullptr ? actor->GetLocalToParentTransform() : nullptr;
  return t != nullptr ? t->TransformPointInverse(world) : world;
}

// Turns the body at once by a quarter or half turn towards the target, while the legs and turret
// seem to stay put. Each leg takes over the pose of the leg that stood at its new corner, and the
// turret is put back to its old world orientation. The angle that remains, up to 45 degrees, is
// not corrected here.
void gmActorSpiderTank::FlipFacingDirectionTowards(const mlVector3D& target) {
  anAnimationActor* actor = GetAnimationActor();
  if (actor == nullptr || m_turretNode == nullptr) return;
  // Makes the next Update count as a first one, so the swapped legs are not reported as steps.
  m_updatedOnce = false;
  // Each joint's pose relative to its bind pose.
  mlQuaternion stored[c_legCount][gmSpiderTankIKChain::c_jointCount];
  for (int leg = 0; leg < c_legCount; ++leg)
    for (int j = 0; j < gmSpiderTankIKChain::c_jointCount; ++j) {
      const anAnimationActorNodeData* node = m_legs[leg].GetNode(j);
      // All the poses are copied before any is written, since the legs swap among themselves. They
      // are stored relative to the bind pose because a pose moves to another leg: the inverse of
      // the old leg's bind rotation is taken out here, and the new leg's is put in below.
      stored[leg][j] = gmSpiderTankIKChain::Conjugate(gmSpiderTankIKChain::BindRotation(node)) * node->transform.GetRotation();
    }
  const mlVector3D local = ToBody(target);
  // Entry n names the leg whose pose leg n takes, in the order left front, right front, left back,
  // right back. After a turn of -90 degrees the left front corner is where the right front was,
  // hence the leading 1.
  static constexpr int c_left[c_legCount] = {1, 3, 0, 2};
  static constexpr int c_right[c_legCount] = {2, 0, 3, 1};
  static constexpr int c_behind[c_legCount] = {3, 2, 1, 0};
  static constexpr int c_none[c_legCount] = {0, 1, 2, 3};
  const int* from = c_none;
  float turn = 0.0f;
  // A target at local (3, -8) lies mostly to the side with y negative, so the turn is -90 degrees
  // and c_left is used. At (-5, 2) it is a half turn, and at (6, 2) there is none. When x and y
  // are equal in size, the sign of x decides.
  if (std::fabs(local.y) > std::fabs(local.x)) {
    from = local.y < 0.0f ? c_left : c_right;
    turn = local.y < 0.0f ? -mlHalfPi : mlHalfPi;
  } else if (local.x < 0.0f) {
    from = c_behind;
    turn = mlPi;
  }
  for (int leg = 0; leg < c_legCount; ++leg)
    for (int j = 0; j < gmSpiderTankIKChain::c_jointCount; ++j) {
      anAnimationActorNodeData* node = m_legs[leg].GetNode(j);
      m_legs[leg].SetJointRotation(j, stored[from[leg]][j]);
      node->transform.SetRotation(gmSpiderTankIKChain::BindRotation(node) * stored[from[leg]][j]);
    }
  // Has to be read before the body turns, because the turret is carried round with it.
  const mlQuaternion turretWorld = actor->GetWorldSpaceOrientation(m_turretNode);
  if (turn != 0.0f) {
    // A whole quarter or half turn, of unit length (the fast turn about an axis is not quite).
    const float s = turn == mlPi ? 1.0f : (turn > 0.0f ? 0.70710678f : -0.70710678f);
    // The quaternion holds the cosine and sine of half the angle: 45 degrees for a quarter turn
    // gives 0.7071 for both, and 90 degrees for a half turn gives 0 and 1. Only the z part is
    // filled, so the turn is about the body's own z axis.
    const float c = turn == mlPi ? 0.0f : 0.70710678f;
    mlQuaternion turned = Rotation() * mlQuaternion(c, 0.0f, 0.0f, s);
    turned.Normalise();
    actor->SetOrientation(turned);
  }
  gmScriptRoutines::RotateNodeToWorldOrientation(actor, m_turretNode, turretWorld);
  // The motion interpolators would otherwise blend the model from its old facing to the new one,
  // so they are given the new transform outright.
  if (auto* switcher = dynamic_cast<gmSwitcherAnimationActor*>(actor)) {
    const mlTransform* t = actor->GetLocalToParentTransform();
    for (gxSceneStateSwitcher* s : switcher->GetSwitchers())
      if (auto* motion = dynamic_cast<gxSceneNodeMotionInterpolator*>(s))
        motion->Teleport(t != nullptr ? *t : mlTransformIdentity);
  }
}

// Moves the body towards the mean height of the ground points, by at most c_heightStep a call.
// Points at 10, 10, 12 and 12 give a target of 11. With no points the target is the present
// height, so nothing changes and the division by zero is avoided.
void gmActorSpiderTank::UpdateHeight() {
  anAnimationActor* actor = GetAnimationActor();
  if (actor == nullptr) return;
  mlVector3D position = GetPosition();
  float target = position.z;
  if (!m_groundPoints.empty()) {
    float sum = 0.0f;
    for (const mlVector3D& p : m_groundPoints) sum += p.z;
    target = sum / static_cast<float>(m_groundPoints.size());
  }
  const float step = target - position.z;
  position.z += step > c_heightStep ? c_heightStep : (step < -c_heightStep ? -c_heightStep : step);
  actor->SetPosition(position);
}

void gmActorSpiderTank::Update(float dt) {
  gmActorSimple::Update(dt);
  if (m_turretNode == nullptr) return;
  // A dead or dying tank, or one whose creature passes the state test below, gets none of the
  // steps that follow: its legs and turret are left alone and the big-shot timer stands still.
  if ((m_deathCommand != nullptr && m_deathCommand->IsActive()) || IsDead()) return;
  if (const gmCreatureAI* creature = GetAICreature(); creature != nullptr && creature->IsStateFlagSet(0x20A000ull))
    return;
  UpdateGroundPositions();
  UpdateHeight();
  UpdateActorTilt();
  // The body is placed and tilted before the legs are solved, because the legs hang from it and
  // their tips would leave the goals if it moved afterwards.
  UpdateEffectorGoalPositions();
  for (int leg = 0; leg < c_legCount; ++leg)
    if (m_legSolve[leg]) m_legs[leg].Solve(m_footGoals[leg]);
  ReportFootfalls();
  UpdateTurretDirection(dt);
  if (IsAlert()) UpdateLightBurstAttack(dt);
  // The kill-opponent goal compares this with its interval before it lets a heavy shot interrupt a
  // walk or be fired alone.
  m_bigShotTimer += dt;
  // Set last, so that ReportFootfalls above still sees false on the first update after a reset or
  // a flip.
  m_updatedOnce = true;
}

void gmActorSpiderTank::ReportFootfalls() {
  // One line as each foot lifts, and one as it lands: where its tip is and the ground it found under it. A foot
  // has landed once it is planted and its tip is on its goal.
  static const char* const c_legNames[c_legCount] = {"left front", "right front", "left back", "right back"};
  const gmCreatureAI* creature = GetAICreature();
  const int id = gmCreatureBase::ObjectIdOf(creature);
  for (int leg = 0; leg < c_legCount; ++leg) {
    const GroundContact& contact = m_groundContacts[leg];
    // A leg that is not solved this frame stands as the clip left it, so its tip is taken from the
    // animation.
    const mlVector3D tip = m_legSolve[leg] ? m_legs[leg].Tip() : m_legs[leg].AnimatedTip();
    const bool planted = FootShouldBeOnGround(leg);
    const bool landed = planted && contact.onGround && m_legSolve[leg] &&
                        (tip - m_footGoals[leg]).MagnitudeSquared() <= gmSpiderTankIKChain::c_toleranceSquared;
    // A foot that is planted but not yet on its goal keeps its former state. One on its way down
    // therefore stays lifted for as many frames as it needs, then changes to landed once and gives
    // a single line.
    const FootState state = !planted ? FootState_Lifted : (landed ? FootState_Landed : m_footStates[leg]);
    const FootState was = m_footStates[leg];
    // Stored before the test below, so a change that goes unreported on a first update is not
    // reported late on the next.
    m_footStates[leg] = state;
    if (!m_updatedOnce || state == was || (state != FootState_Lifted && state != FootState_Landed)) continue;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmActorSpiderTank %d: the %s foot %s at (%.2f, %.2f, %.2f), ground %s %.2f; body at (%.2f, %.2f, %.2f)\n", id,
        c_legNames[leg], state == FootState_Landed ? "lands" : "lifts", tip.x, tip.y, tip.z,
        contact.onGround ? "at" : "none,", contact.onGround ? contact.position.z : 0.0f, GetPosition().x,
        GetPosition().y, GetPosition().z));
  }
}
