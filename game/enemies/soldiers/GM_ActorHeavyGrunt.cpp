/*
 * Drives the heavy grunt's body, from the data shared by all bodies to the pose and fire of each
 * frame. StaticStartup prepares the prototype, its procedural controllers and the template;
 * Startup gives a body its mixer, weapons and commands; DoInitialise resets it for each creature
 * that uses it. Update then advances the animations, turns the chest towards the target and fires,
 * fits the legs to the ground, blends the upper-body clips and picks the walking command. A boss
 * body also keeps the health bar, the fight flag and the defeat cinema.
 */
#include "game/enemies/soldiers/GM_ActorHeavyGrunt.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActor_Template2.h"
#include "animation/AN_AnimationControllerProcedural.h"
#include "animation/AN_AnimationProcedural.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/commands/GM_SearchCommand_Animated.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponHoming.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/ai/commands/GM_AlertCommand.h"
#include "game/ai/commands/GM_AttackHeavyGruntMissile.h"
#include "game/ai/commands/GM_AttackNull.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/decals/GM_ActorNodeProjectedSprite.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/enemies/commands/GM_DropFromSkyCommand.h"
#include "game/enemies/commands/GM_HeavyGruntDeath.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/enemies/commands/GM_ShadelingJump.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/enemies/commands/GM_ShadelingTurn.h"
#include "game/enemies/soldiers/GM_CreatureHeavyGrunt.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace gmActorHeavyGruntImpl {


// Given to the mixer of each body and to the death command's explosion source. The table is not
// constant: the controller indices are shared by all bodies and stay unresolved until they are
// looked up, and StaticShutdown puts them back to that state.
gmProceduralAnimData s_proceduralTable[] = {
    {gmAnimationSourceDismember::c_name, gmActorHeavyGrunt::c_explosionSlot, gmProceduralAnimData::c_unresolved},
    {gmActorHeavyGrunt::c_upperBodyNodeName, gmActorHeavyGrunt::c_upperBodySlot, gmProceduralAnimData::c_unresolved},
};
constexpr int c_proceduralCount = static_cast<int>(std::size(s_proceduralTable));

// The animations whose summed weight holds the upper-body run blend back (the draw is counted twice).
constexpr int c_upperBodyAnims[] = {gmActorHeavyGrunt::Anim_AlertSearch, gmActorHeavyGrunt::Anim_CombatTurn180R, gmActorHeavyGrunt::Anim_CombatTurn180L,
                                    gmActorHeavyGrunt::Anim_DrawGun2,    gmActorHeavyGrunt::Anim_ImpactFront,    gmActorHeavyGrunt::Anim_ImpactRear,
                                    gmActorHeavyGrunt::Anim_ImpactL,     gmActorHeavyGrunt::Anim_ImpactR,        gmActorHeavyGrunt::Anim_DrawGun,
                                    gmActorHeavyGrunt::Anim_Shoot,       gmActorHeavyGrunt::Anim_MeleeStomp,     gmActorHeavyGrunt::Anim_MeleeIdle,
                                    gmActorHeavyGrunt::Anim_DrawGun};

// Fills in the values the steering records have in common and takes the others from the caller.
// Fields not named here keep the defaults of utSteeringPath_StaticData.
utSteeringPath_StaticData Steering(float speed, float turnRate, float turnAcceleration, float lookAhead, float slow,
                                   float radius) {
  utSteeringPath_StaticData s;
  s.maxSpeed = speed;
  s.maxAcceleration = 15.0f;
  s.maxTurnRate = turnRate;
  s.maxTurnAcceleration = turnAcceleration;
  s.forceLookAhead = lookAhead;
  s.slowFraction = slow;
  s.influenceRadius = radius;
  s.velocityLookAheadTime = 0.1f;
  s.limitSpeedByTurningCircle = true;
  return s;
}

// The move data takes its step times as a pointer with a separate count, so even a single time
// needs an array; MakeMove sets each count to 1 to match.
float* Times(float t) {
  auto* out = new float[1];
  out[0] = t;
  return out;
}

// A draw uniform in [0, 1] from the game's shared generator.
float Unit() {
  return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

// The wait grows while the player's place is stale: by 2 + u (t - 2).
float Stretched(float wait, float sinceKnown) {
  // Up to the threshold the wait is unchanged; beyond it the factor starts at 2, not at 1. With a
  // threshold of 2, a wait of 4, 6 seconds without knowledge and a draw of 0.5, the factor is 2 +
  // 0.5 * 4 = 4 and the wait becomes 16.
  if (sinceKnown > gmActorHeavyGrunt::c_staleKnowledge) wait *= 2.0f + Unit() * (sinceKnown - gmActorHeavyGrunt::c_staleKnowledge);
  return wait;
}

// The walking command of one steering record.
gmMoveBiped* MakeMove(gmActorHeavyGrunt& body, const utSteeringPath_StaticData* steering, int moveAnim, int idleAnim,
                      gmActorWeapon* weapon, float firstStep, float secondStep, float speedFactor) {
  // The steering record is passed on by address, so it must outlive the command; the callers pass
  // function-local statics. The caller also has to hand the new command to AddCommand. The weapon
  // may be null, as it is for the patrol walk.
  auto* move = new gmMoveBiped(&body, steering);
  gmMoveBipedStaticData& d = move->GetStaticData();
  d.anims[gmMoveBipedStaticData::Anim_Walk] = moveAnim;
  d.anims[gmMoveBipedStaticData::Anim_AimWalk] = -1;
  d.anims[gmMoveBipedStaticData::Anim_Stop] = idleAnim;
  d.weapons[0] = weapon;
  d.footstepSound = gmSoundID_HeavyGrunt_Walk;
  d.secondSound = gmSoundID_HeavyGrunt_Leglift;
  d.footstepCountWalk = 1;
  d.footstepTimesWalk = Times(firstStep);
  d.secondCountWalk = 1;
  d.secondTimesWalk = Times(secondStep);
  d.animRateScale = speedFactor;
  d.surfaceFootsteps = true;
  return move;
}

}  // namespace gmActorHeavyGruntImpl

// Rows 0, 6, 17, 21 and 22 repeat; the others play once and hold their last frame. The missile volley and the
// upper-body run mix as upper-body layers (mix 1).
const gmAnimData gmActorHeavyGrunt::c_animTable[gmActorHeavyGrunt::Anim_Count] = {
    {"IDLE", anAnimationPlaybackType_Loop, 2},          {"MELEEIDLE", anAnimationPlaybackType_Hold, 2},      {"DRAWGUN", anAnimationPlaybackType_Hold, 2},       {"SHOOT", anAnimationPlaybackType_Hold, 2},
    {"COMBATTURN180R", anAnimationPlaybackType_Hold, 2}, {"COMBATTURN180L", anAnimationPlaybackType_Hold, 2}, {"WALK", anAnimationPlaybackType_Loop, 2},         {"SEARCH", anAnimationPlaybackType_Hold, 2},
    {"ALERTSEARCH", anAnimationPlaybackType_Hold, 2},   {"IMPACTFRONT", anAnimationPlaybackType_Hold, 2},    {"IMPACTREAR", anAnimationPlaybackType_Hold, 2},    {"IMPACTL", anAnimationPlaybackType_Hold, 2},
    {"IMPACTR", anAnimationPlaybackType_Hold, 2},       {"ALERT1", anAnimationPlaybackType_Hold, 2},         {"JUMPTAKEOFF", anAnimationPlaybackType_Hold, 2},   {"JUMPARC", anAnimationPlaybackType_Hold, 2},
    {"JUMPLAND", anAnimationPlaybackType_Hold, 2},      {"MELEEIDLE", anAnimationPlaybackType_Loop, 2},      {"MELEESTOMP", anAnimationPlaybackType_Hold, 2},    {"DRAWGUN", anAnimationPlaybackType_Hold, 2},
    {"MISSILESHOOT", anAnimationPlaybackType_Hold, 1},  {"RUNUPPER", anAnimationPlaybackType_Loop, 1},       {"RUNLOWER", anAnimationPlaybackType_Loop, 2},
};

gmActorHeavyGruntStaticData* gmActorHeavyGrunt::s_setupData = nullptr;
gmDismemberSetup* gmActorHeavyGrunt::s_explosionSetup = nullptr;
anAnimationProcedural* gmActorHeavyGrunt::s_upperBodySource = nullptr;
anAnimationProcedural* gmActorHeavyGrunt::s_effectorSources[gmActorHeavyGruntStaticData::c_limbCount] = {};
anAnimationProcedural* gmActorHeavyGrunt::s_legBoneSources[gmActorHeavyGruntStaticData::c_legBoneCount] = {};
// One timer for all bodies; a boss body sets it back to 0 when it is initialised.
float gmActorHeavyGrunt::s_fightTimer = 0.0f;
// Limits the startup debug line to the first body that has a prototype; StaticShutdown arms it
// again.
bool gmActorHeavyGrunt::s_reportedStartup = false;

// The turn acceleration is a tenth of the largest float, so in practice it sets no limit and the
// turn rate of pi / 3 is reached at once. The alert record has a real limit of 140 instead.
const utSteeringPath_StaticData& gmActorHeavyGrunt::GetPatrolSteering() {
  static const utSteeringPath_StaticData s = gmActorHeavyGruntImpl::Steering(2.71f, 1.0471976f, 3.4028235e37f, 1.5f, 0.4f, 8.0f);
  return s;
}

const utSteeringPath_StaticData& gmActorHeavyGrunt::GetAlertSteering() {
  static const utSteeringPath_StaticData s = gmActorHeavyGruntImpl::Steering(10.0f, 1.0471976f, 140.0f, 4.0f, 0.5f, 9.0f);
  return s;
}

// A copy of the alert record with only the top speed changed, so a change to the alert steering
// carries over. The lambda runs once, at the first call.
const utSteeringPath_StaticData& gmActorHeavyGrunt::GetKamikazeSteering() {
  static const utSteeringPath_StaticData s = [] {
    utSteeringPath_StaticData k = GetAlertSteering();
    k.maxSpeed *= c_kamikazeSpeedFactor;
    return k;
  }();
  return s;
}

// Each of the three parts has its own null test, so a repeated call makes only what is still
// missing; the explosion setup, for one, has to wait until its manager exists. The order inside
// matters: the procedural sources must exist before the prototype registers them, and the template
// is taken last, when the prototype is complete.
void gmActorHeavyGrunt::StaticStartup() {
  if (s_upperBodySource == nullptr) {
    // The chest turns in the actor's frame; the ankles and wrists move in it.
    s_upperBodySource = new anAnimationProcedural(qorString(c_upperBodyNodeName));
    s_upperBodySource->rotationMode = anAnimationProcedural::kModeAddActor;
    s_upperBodySource->translationMode = anAnimationProcedural::kModeNone;
    for (int i = 0; i < gmActorHeavyGruntStaticData::c_limbCount; ++i) {
      s_effectorSources[i] = new anAnimationProcedural(qorString(c_effectorNames[i]));
      s_effectorSources[i]->translationMode = c_effectorLayer;
      s_effectorSources[i]->rotationMode = anAnimationProcedural::kModeNone;
    }
    // The hips move down in the actor's frame; the thighs and shins turn on top of their clips' turns.
    for (int i = 0; i < gmActorHeavyGruntStaticData::c_legBoneCount; ++i) {
      s_legBoneSources[i] = new anAnimationProcedural(qorString(c_legBoneNames[i]));
      s_legBoneSources[i]->translationMode = i == 0 ? anAnimationProcedural::kModeAddLocal : anAnimationProcedural::kModeNone;
      s_legBoneSources[i]->rotationMode = i == 0 ? anAnimationProcedural::kModeNone : anAnimationProcedural::kModeAddLocal;
    }
  }
  if (s_setupData == nullptr) {
    s_setupData = new gmActorHeavyGruntStaticData(c_typeName, c_prototypeName, c_sourceSetName, c_mixerSourceSet,
                                                  c_animTable, Anim_Count);
    s_setupData->m_shadowSpotSize = c_shadowSpotSize;
    s_setupData->SetNodes(c_centreNodeName, c_gunNodeName, c_headNodeName);
    if (anAnimationActor* prototype = s_setupData->GetPrototypeActor()) {
      s_setupData->m_targetNode = prototype->GetNodeIndex(qorString(c_targetNodeName));
      // Only nodes the figure has get a controller.
      if (prototype->GetNodeData(qorString(c_upperBodyNodeName)) != nullptr) prototype->RegisterAnimation(s_upperBodySource);
      for (int i = 0; i < gmActorHeavyGruntStaticData::c_limbCount; ++i) {
        s_setupData->m_ikControllers[i] = prototype->GetControllerIndex(qorString(c_ikChainNames[i]));
        s_setupData->m_effectorNodes[i] = prototype->GetNodeIndex(qorString(c_effectorNames[i]));
        if (s_setupData->m_effectorNodes[i] >= 0) prototype->RegisterAnimation(s_effectorSources[i]);
        // Asked for after the registration above, because registering the source is what gives the
        // effector node its controller. Startup checks the stored index against the actor's range
        // before it uses it.
        s_setupData->m_effectorControllers[i] = prototype->GetControllerIndex(qorString(c_effectorNames[i]));
      }
      for (int i = 0; i < gmActorHeavyGruntStaticData::c_legBoneCount; ++i) {
        if (prototype->GetNodeIndex(qorString(c_legBoneNames[i])) < 0) continue;
        prototype->RegisterAnimation(s_legBoneSources[i]);
        s_setupData->m_legBoneControllers[i] = prototype->GetControllerIndex(qorString(c_legBoneNames[i]));
      }
      s_setupData->m_upperBodyNode = prototype->GetNodeIndex(qorString(c_upperBodyNodeName));
      s_setupData->m_pelvisNode = prototype->GetNodeIndex(qorString(c_pelvisNodeName));
      s_setupData->m_leftFootNode = prototype->GetNodeIndex(qorString(c_leftFootNodeName));
      s_setupData->m_rightFootNode = prototype->GetNodeIndex(qorString(c_rightFootNodeName));
      s_setupData->m_laserFireNode = prototype->GetNodeIndex(qorString(c_gunNodeName));
      s_setupData->m_leftShoulderFireNode = prototype->GetNodeIndex(qorString(c_leftShoulderNodeName));
      s_setupData->m_rightShoulderFireNode = prototype->GetNodeIndex(qorString(c_rightShoulderNodeName));
      // Every body is made from the prototype as it now stands, its chest and effector controllers with it.
      s_setupData->m_animationActorTemplate = prototype->CreateTemplate();
    }
  }
  if (s_explosionSetup == nullptr && gmShadelingExplosionManager::s_instance != nullptr)
    s_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(c_explosionSetupName, c_prototypeName,
                                                                                 c_explosionEffect, c_limbEffect);
}

// Takes down the shared data so that StaticStartup can build it afresh. The setup data goes before
// the procedural sources, the reverse of the order in which they were made, because the prototype
// obtained through it has those sources registered.
void gmActorHeavyGrunt::StaticShutdown() {
  s_reportedStartup = false;
  delete s_setupData;
  s_setupData = nullptr;
  // Only the pointer is dropped: the setup came from the explosion manager and was not made here,
  // unlike the sources deleted below.
  s_explosionSetup = nullptr;
  delete s_upperBodySource;
  s_upperBodySource = nullptr;
  for (anAnimationProcedural*& source : s_effectorSources) {
    delete source;
    source = nullptr;
  }
  for (anAnimationProcedural*& source : s_legBoneSources) {
    delete source;
    source = nullptr;
  }
  // Controller indices found for the old prototype need not fit the next one.
  for (gmProceduralAnimData& entry : gmActorHeavyGruntImpl::s_proceduralTable) entry.controllerIndex = gmProceduralAnimData::c_unresolved;
}

gmActorHeavyGrunt::gmActorHeavyGrunt() : gmActorShadeling(gmActorGruntForm::DataOrNone(s_setupData)) {}

void gmActorHeavyGrunt::MakeSmoke() {
  // The instance is made once and kept through later uses of the body; the destructor deletes it.
  if (m_smokeEffect != nullptr) return;
  // Made at the body's first use rather than with the body: the effect keeps a list of its instances, and a
  // list grown while the pool builds its bodies in their blocks would hold a piece of a block after the body
  // that made it is gone.
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  const gmDataDrivenEffectHandle* smoke =
      archive != nullptr ? archive->GetEffect(c_smokeEffectName, s_BossSmokeEffectParametersDescription) : nullptr;
  // Without the effect (no archive, or no file) the instance is inert: it starts and ends and draws nothing.
  m_smokeEffect = new gmDataDrivenEffectInstance(smoke, m_smokeParameters, s_BossSmokeEffectParametersDescription);
}

gmActorHeavyGrunt::~gmActorHeavyGrunt() {
  delete m_rightLauncher;
  delete m_leftLauncher;
  delete m_smokeEffect;
}

anAnimationActor* gmActorHeavyGrunt::MakeAnimationActor() {
  return MakeFigureOrBareNode(s_setupData);
}

// Turns a shared node index into this body's own node. A missing figure, a negative index and one
// past the last node all give null, so callers can pass the index of a node that was not found.
anAnimationActorNodeData* gmActorHeavyGrunt::Node(std::int16_t index) const {
  const anAnimationActor* actor = GetAnimationActor();
  if (actor == nullptr || index < 0 || index >= actor->GetNodeCount()) return nullptr;
  return actor->GetNodeData(index);
}

// The order of the steps counts. The mixer must be set before SetupCommands, which makes the
// volley and the stomp only when there is one, and the weapons must exist because the move and
// missile commands store pointers to them. The chest node must be known before it is taken over as
// the smoke node.
void gmActorHeavyGrunt::Startup() {
  gmActorShadeling::Startup();
  if (gmAnimationMixer* mixer = gmActorGruntForm::MakeMixer(GetAnimationActor(), s_setupData, c_animTable, Anim_Count)) {
    mixer->SetupProceduralAnimations(gmActorHeavyGruntImpl::s_proceduralTable, gmActorHeavyGruntImpl::c_proceduralCount);
    SetMixer(mixer);
    m_upperBodyController =
        dynamic_cast<anAnimationControllerProcedural*>(mixer->GetProceduralAnimationController(c_upperBodySlot));
  }
  if (m_upperBodyController != nullptr) {
    m_upperBodyController->SetRotation(mlQuaternionIdentity);
    m_upperBodyController->SetPlaying(true);
    m_upperBodyController->SetPriority(0.6f);
    m_upperBodyController->SetWeight(1.0f);
  }
  // The chest node is looked up only on the next line, so a new body first looks along its own
  // forward axis.
  UpdateVisionDirection();
  if (s_setupData != nullptr) m_chestNode = Node(s_setupData->m_upperBodyNode);
  SetupWeapons();
  SetupCommands();
  anAnimationActor* actor = GetAnimationActor();
  for (int i = 0; i < gmActorHeavyGruntStaticData::c_limbCount && actor != nullptr && s_setupData != nullptr; ++i) {
    const std::int16_t controller = s_setupData->m_effectorControllers[i];
    // A limb gets an effector only when its index lies in this actor's range and the controller
    // there is a procedural one. PlaceLegs passes over a leg without an effector.
    if (controller >= 0 && controller < actor->GetControllerCount()) {
      m_ik[i].effector = dynamic_cast<anAnimationControllerProcedural*>(actor->GetController(controller));
      if (m_ik[i].effector != nullptr) m_ik[i].effector->SetPriority(0.75f);
    }
    m_ik[i].node = Node(s_setupData->m_effectorNodes[i]);
  }
  for (int i = 0; i < gmActorHeavyGruntStaticData::c_legBoneCount && actor != nullptr && s_setupData != nullptr; ++i) {
    const std::int16_t controller = s_setupData->m_legBoneControllers[i];
    if (controller < 0 || controller >= actor->GetControllerCount()) continue;
    m_legBones[i] = dynamic_cast<anAnimationControllerProcedural*>(actor->GetController(controller));
    if (m_legBones[i] != nullptr) m_legBones[i]->SetPriority(0.75f);
  }
  // Three shadow spots: the pelvis and both feet.
  if (actor != nullptr && s_setupData != nullptr) {
    // Cleared first, so the three spots replace any that are already there instead of adding to
    // them.
    GetShadowSprites().Clear();
    const struct {
      std::int16_t node;
      float size;
    } spots[] = {{s_setupData->m_pelvisNode, 2.4f}, {s_setupData->m_leftFootNode, 2.2f}, {s_setupData->m_rightFootNode, 2.2f}};
    for (const auto& spot : spots)
      if (anAnimationActorNodeData* node = Node(spot.node))
        GetShadowSprites().Add(new gmActorNodeProjectedSprite(gmProjectedSprite_CreateStandardSpot(spot.size, 255), node));
  }
  m_smokeNode = m_chestNode;
  if (s_setupData != nullptr && s_setupData->GetPrototypeActor() != nullptr && !s_reportedStartup) {
    s_reportedStartup = true;
    int effectors = 0;
    for (const IKRecord& record : m_ik) effectors += record.effector != nullptr ? 1 : 0;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmActorHeavyGrunt: bodies with %s, %d effectors, %s\n", m_upperBodyController != nullptr ? "a turning chest" : "no chest",
        effectors, m_missileAttack != nullptr ? "missiles" : "no missiles"));
  }
}

// Makes the laser and the two shoulder launchers but ties them to no creature yet. Without setup
// data the muzzle index is -1, and DoInitialise tests a launcher's index before it initialises the
// launcher. Must run before SetupCommands, which hands these weapons to the commands.
void gmActorHeavyGrunt::SetupWeapons() {
  const std::int16_t laserNode = s_setupData != nullptr ? s_setupData->m_laserFireNode : -1;
  m_mainWeapon = new gmActorWeapon(this);
  gmActorWeaponSetup* laser = m_mainWeapon->GetSetup();
  laser->weaponType = gmWeaponTypes::WeaponType_LaserHG;
  laser->muzzleNodeIndex = laserNode;
  laser->muzzleConstraintAngle = 3.14159265f;
  laser->aimMode = gmActorWeaponSetup::AimMode_World;
  laser->muzzleOffset = mlVector3D(c_laserOffsetX, c_laserOffsetY, c_laserOffsetZ);
  auto launcher = [this](std::int16_t node) {
    auto* weapon = new gmActorWeaponHoming(this);
    gmActorWeaponSetup* s = weapon->GetSetup();
    s->weaponType = gmWeaponTypes::WeaponType_MissileHG;
    s->muzzleNodeIndex = node;
    s->muzzleConstraintAngle = 0.0f;
    s->aimMode = gmActorWeaponSetup::AimMode_World;
    return weapon;
  };
  m_leftLauncher = launcher(s_setupData != nullptr ? s_setupData->m_leftShoulderFireNode : -1);
  m_rightLauncher = launcher(s_setupData != nullptr ? s_setupData->m_rightShoulderFireNode : -1);
}

anAnimationActorNodeData* gmActorHeavyGrunt::GetMainWeaponNode() const {
  return s_setupData != nullptr ? Node(s_setupData->m_laserFireNode) : nullptr;
}

// Makes the body's commands, hands each one to AddCommand and keeps pointers to those that other
// methods use. Parts the figure may lack are made only when they are there: the volley needs its
// clip and the stomp needs a mixer. The four pointers set to null at the end stand for abilities
// this body does not have.
void gmActorHeavyGrunt::SetupCommands() {
  gmAnimationMixer* mixer = GetMixer();
  if (m_alertMoveCommand == nullptr) {
    m_alertMoveCommand = gmActorHeavyGruntImpl::MakeMove(*this, &GetAlertSteering(), Anim_RunLower, Anim_MeleeIdle, m_mainWeapon, 0.05f, 0.935f, 1.0f);
    AddCommand(m_alertMoveCommand);
  }
  m_patrolMoveCommand = gmActorHeavyGruntImpl::MakeMove(*this, &GetPatrolSteering(), Anim_Walk, Anim_Idle, nullptr, 0.99f, 2.58f, 1.0f);
  AddCommand(m_patrolMoveCommand);
  // Uses the clips and step times of the alert walk. The factor that raises the top speed in
  // GetKamikazeSteering is also passed as the animation rate, so the clip speeds up together with
  // the body.
  m_kamikazeMoveCommand = gmActorHeavyGruntImpl::MakeMove(*this, &GetKamikazeSteering(), Anim_RunLower, Anim_MeleeIdle, m_mainWeapon, 0.05f,
                                   0.935f, c_kamikazeSpeedFactor);
  AddCommand(m_kamikazeMoveCommand);
  // Chooses among the walking commands, so it has to come after all three are made.
  CorrectMoveCommand();
  m_idleCommand = new gmIdleCommand(this);
  m_idleCommand->SetAnimID(1, Anim_Idle);
  m_idleCommand->SetAnimID(2, Anim_MeleeIdle);
  AddCommand(m_idleCommand);
  AddDropFromSkyCommand(Anim_JumpArc, Anim_JumpLand, 0.1f);
  // Its shooting is its own update's: the attack command does nothing.
  auto* attack = new gmAttackNull(this);
  AddCommand(attack);
  // Both slots share one object, which is added to the command list only once.
  m_attackCommands[0] = attack;
  m_attackCommands[1] = attack;
  // The volley's release instants need the figure's "MISSILESHOOT".
  if (mixer != nullptr && mixer->AnimExists(Anim_MissileShoot)) {
    m_missileAttack = new gmAttackHeavyGruntMissile(this, false);
    gmAttackHeavyGruntMissile::Setup& s = *m_missileAttack->GetSetup();
    s.fireAnim = Anim_MissileShoot;
    s.value0 = 0;
    // Barrel 0 is the right shoulder and barrel 1 the left. Both fire during the same clip, each
    // at its own release time.
    s.barrels[0].weapon = m_rightLauncher;
    s.barrels[0].releaseTime = c_rightLauncherTime;
    s.barrels[1].weapon = m_leftLauncher;
    s.barrels[1].releaseTime = c_leftLauncherTime;
    AddCommand(m_missileAttack);
  }
  auto* turn = new gmShadelingTurn(this);
  turn->Data().turnSpeed = c_maxLowerBodyTurnRate;
  // The search clips double as turning clips, ALERTSEARCH to the left and SEARCH to the right.
  // While either one plays, UpdateAimAndFire counts the body as resting and fades the chest's aim
  // out.
  turn->Data().leftTurnAnim = Anim_AlertSearch;
  turn->Data().rightTurnAnim = Anim_Search;
  turn->Data().meleeTurnAnim = c_meleeTurnAnim;
  AddCommand(turn);
  m_turnCommand = turn;
  m_searchCommand = new gmSearchCommand_Animated(this);
  m_searchCommand->SetAnims(Anim_Search, -1, -1);
  AddCommand(m_searchCommand);
  AddMeleeHitReactionCommand(Anim_ImpactFront, -1, -1, -1, -1, gmShadelingMeleeHitReaction::c_noLimit);
  m_heavyDeath = new gmHeavyGruntDeath(this);
  // With neither a death clip nor a ragdoll (-1 for both), the explosion slot is the only one of
  // the three that is set.
  m_heavyDeath->deathAnimation = -1;
  m_heavyDeath->ragdollSlot = -1;
  m_heavyDeath->explosionSlot = c_explosionSlot;
  // The explosion setup is there only if its manager existed during a call of StaticStartup;
  // without it the death command gets no explosion source.
  if (s_explosionSetup != nullptr)
    m_heavyDeath->SetExplosionSource(s_explosionSetup->source, gmActorHeavyGruntImpl::s_proceduralTable, gmActorHeavyGruntImpl::c_proceduralCount);
  AddCommand(m_heavyDeath);
  m_deathCommand = m_heavyDeath;
  AddAlertCommand(Anim_Alert1, gmSoundID_HeavyGrunt_Exclame);
  AddJumpCommand(Anim_JumpTakeOff, Anim_JumpArc, Anim_JumpLand, 0.1f);
  m_knockDownCommand = new gmKnockDownCommand(this);
  {
    gmKnockDownCommand::KnockDownData& d = *m_knockDownCommand->GetData();
    d.knockDownAnim = Anim_ImpactFront;
    d.ragdollSlot = -1;
    d.useHitForce = false;
  }
  AddCommand(m_knockDownCommand);
  // The stomp: its left foot strikes a wide circle.
  if (mixer != nullptr) {
    m_punchCommand = new gmPunchCommand(this);
    gmPunchCommand::PunchData& d = *m_punchCommand->GetData();
    d.punchAnim = Anim_MeleeStomp;
    d.followOnAnim = Anim_MeleeIdleLoop;
    d.impactSound = gmSoundID_HeavyGrunt_Stomp;
    d.swingPriority = 4;
    // The foot strikes only between these two instants of the stomp. The striking node is the left
    // foot, or -1 without setup data.
    d.hit.windowStart = 0.33f;
    d.hit.windowEnd = 0.36f;
    d.hit.strikingNode = s_setupData != nullptr ? s_setupData->m_leftFootNode : -1;
    d.hit.radius = 20.0f;
    d.hit.shakeStrength = 0.5f;
    d.meleeType = 4;
    d.impactKind = 6;
    d.turnToTarget = false;
    AddCommand(m_punchCommand);
  }
  m_meleeComboCommand = nullptr;
  m_shieldCommand = nullptr;
  m_crouchCommand = nullptr;
  m_evadeCommand = nullptr;
}

void gmActorHeavyGrunt::UpdateAnimations(float dt) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
}

// c_supportedAnims is a bit set with bit i for animation i; index 3 tests the bit of value 8. The
// range test comes first, so the shift count is never negative or too large. An animation outside
// the range or the set gives -1.
int gmActorHeavyGrunt::GetAnim(int index) {
  return index >= 0 && index < Anim_Count && ((c_supportedAnims >> index) & 1u) != 0 ? index : -1;
}

// The two unnamed arguments have no effect: each start uses c_defaultStartAnimDesc.
void gmActorHeavyGrunt::StartAnim(int index, float, bool) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StartAnim(index, c_defaultStartAnimDesc);
}

void gmActorHeavyGrunt::StopAnim(int index) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StopAnim(index);
}

// The cast gives null both for a body without a creature and for a creature of another kind, so
// either counts as no boss.
bool gmActorHeavyGrunt::IsBossBody() const {
  const gmCreatureBase* creature = GetCreature();
  const auto* heavy = dynamic_cast<const gmCreatureHeavyGrunt*>(creature);
  return heavy != nullptr && heavy->IsBoss();
}

bool gmActorHeavyGrunt::IsEnragedBoss() const {
  const auto* heavy = dynamic_cast<const gmCreatureHeavyGrunt*>(GetCreature());
  return heavy != nullptr && heavy->IsBoss() && heavy->IsEnraged();
}

// The faster walk needs an alert body and an enraged creature, which does not have to be a boss.
// In other cases the base class chooses. Update calls this in every frame it completes, so a
// change of alert or rage takes effect by itself.
void gmActorHeavyGrunt::CorrectMoveCommand() {
  const auto* heavy = dynamic_cast<const gmCreatureHeavyGrunt*>(GetCreature());
  if (IsAlert() && heavy != nullptr && heavy->IsEnraged() && m_kamikazeMoveCommand != nullptr)
    m_currentMoveCommand = m_kamikazeMoveCommand;
  else
    gmActorShadeling::CorrectMoveCommand();
}

int gmActorHeavyGrunt::Id() const {
  return gmCreatureBase::ObjectIdOf(GetCreature());
}

// A body can serve one creature after another, so whatever an earlier use has changed is set back
// here: timers, burst, blend weight, smoke, chest, effectors and leg bones. The base and PlaceBody
// come first. The smoke effect is also made here if the body has none yet.
void gmActorHeavyGrunt::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorShadeling::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  MakeSmoke();
  if (gmAnimationMixer* mixer = GetMixer()) mixer->DoInitialise();
  // A launcher is carried only on a figure that has its shoulder.
  for (gmActorWeaponHoming* launcher : {m_leftLauncher, m_rightLauncher}) {
    const int node = launcher->GetSetup()->muzzleNodeIndex;
    if (GetAnimationActor() != nullptr && node >= 0 && node < GetAnimationActor()->GetNodeCount())
      launcher->Initialise(creature, nullptr);
  }
  // With timers and waits both 0, a volley needs no waiting at first. The laser starts with no
  // shots left: the first pass through UpdateAimAndFire ends by filling the burst, so it can fire
  // from the second pass on.
  m_laserInterval = 0.0f;
  m_missileInterval = 0.0f;
  m_laserTimer = 0.0f;
  m_missileTimer = 0.0f;
  m_upperBodyYawStep = 0.0f;
  m_shotsLeft = 0;
  m_burstRecovery = 0.0f;
  m_runUpperWeight = 0.0f;
  m_laserShots = 0;
  m_missileLaunches = 0;
  m_defeated = false;
  m_smokeActive = false;
  m_smokeParameters.intensity = 0;
  m_creatureUsed = creature;
  if (m_upperBodyController != nullptr) {
    m_upperBodyController->SetRotation(mlQuaternionIdentity);
    m_upperBodyController->SetPlaying(true);
  }
  for (IKRecord& record : m_ik) {
    record.lastCorrection = 0.0f;
    if (record.effector != nullptr) record.effector->SetPlaying(true);
  }
  // The hip, thigh and shin offsets go back to none together with the stored solution; otherwise a
  // body last used on a slope would start its next use with bent legs.
  m_legSolution = gmHeavyGruntLegIK::Solution();
  for (float& reported : m_legReported) reported = 0.0f;
  for (anAnimationControllerProcedural* bone : m_legBones) {
    if (bone == nullptr) continue;
    bone->SetTranslation(mlVector3DZero);
    bone->SetRotation(mlQuaternionIdentity);
    bone->SetPlaying(true);
  }
  m_fightingBoss = false;
  if (IsBossBody()) {
    s_fightTimer = 0.0f;
    // Remembers that this body raised the fight flag in the episode data, so that DoUninitialise
    // lowers it only for a boss whose fight is still open.
    m_fightingBoss = true;
    if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) episode->GetHeliantData()->SetFightingBoss(true);
    // A negative multiplier is cut off at 0. The same value becomes maximum and current health, so
    // the bar starts full.
    const float health = std::max(c_bossHealth * GetHealthMultiplier(), 0.0f);
    SetMaxHealth(health);
    SetHealth(health);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorHeavyGrunt: %d boss fight starts, health %.0f\n",
                                                                Id(), static_cast<double>(health)));
  }
}

// Ends what belongs to this use while the creature is still attached: the smoke, the boss flag and
// the launchers. The base class and ReleaseBody follow, so the body is given back last, whereas
// DoInitialise placed it near its start.
void gmActorHeavyGrunt::DoUninitialise() {
  if (m_smokeActive && m_smokeEffect != nullptr) m_smokeEffect->EndEffect();
  m_smokeActive = false;
  if (m_fightingBoss) {
    if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) episode->GetHeliantData()->SetFightingBoss(false);
    m_fightingBoss = false;
  }
  // DoInitialise skips a launcher whose shoulder is missing, but both are uninitialised here, so
  // Uninitialise must accept one that was never initialised.
  m_leftLauncher->Uninitialise();
  m_rightLauncher->Uninitialise();
  gmActorShadeling::DoUninitialise();
  gmActorGruntForm::ReleaseBody(*this);
}

// An ordinary grunt may always update. A boss stands still while the Vitrion fraction is 0 or
// less, but is not held back when there is no episode data to ask.
bool gmActorHeavyGrunt::BossAllowsUpdate() const {
  if (!IsBossBody()) return true;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode == nullptr || episode->GetHeliantData()->GetVitrionFraction() > 0.0f;
}

// The fight timer and the health bar go on even while the boss is held by BossAllowsUpdate; only
// the defeat waits for it. The bar takes a fraction, 0.25 for 250 of 1000 health, and 0 when the
// maximum is not positive.
void gmActorHeavyGrunt::UpdateBoss(float dt) {
  if (!IsBossBody()) return;
  s_fightTimer += dt;
  const float max = GetMaxHealth();
  if (gmPlayerHUD* hud = gmPlayerHUD::GetMain()) hud->SetBossHealthPercentage(max > 0.0f ? GetHealth() / max : 0.0f);
  if (!BossAllowsUpdate()) return;
  // Once for each use of the body: the cinema and the sidekick's release are not repeated once it has ended.
  if (GetHealth() <= 0.0f && !m_defeated && !gmCutSceneSystem::IsCutSceneActive()) {
    // Set before the cinema is triggered, so the next update does not start it again. If another
    // cutscene is running, the whole block is skipped and the defeat is tried again in a later
    // update.
    m_defeated = true;
    ++m_defeatCinemas;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorHeavyGrunt: %d defeated: cinema %s\n", Id(), c_defeatCinema));
    gmCutSceneSystem::TriggerCinema(c_defeatCinema, gmCutSceneSystem::Type_Event, 0.0f);
    if (gmMetaGameProgressData* progress = gmMetaGame::GetProgressData()) progress->SetSidekickAvailable(true);
    if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) episode->GetHeliantData()->SetFightingBoss(false);
    // The flag in the episode data has just been lowered, so DoUninitialise has nothing left to
    // lower.
    m_fightingBoss = false;
  }
}

// The boss part runs first because it must go on while the rest is held back. The animations
// advance before the chest axis and the feet are read, so aim and legs work on the pose of this
// frame. The walking command is corrected after the base update, and the smoke is placed last,
// when the body has moved.
void gmActorHeavyGrunt::Update(float dt) {
  UpdateBoss(dt);
  if (!BossAllowsUpdate()) return;
  gmCreatureAI* creature = GetAICreature();
  gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  // Done before UpdateAimAndFire, which reads the predicted position of this interest point.
  if (m_mainWeapon != nullptr && knows != nullptr) m_mainWeapon->GetInterest()->SetInterest(knows->GetEnemyInterest());
  UpdateAnimations(dt);
  UpdateDropPose();
  UpdateAimAndFire(dt);
  UpdateLegs();
  UpdateRunUpperBlend(dt);
  UpdateVisionDirection();
  gmActorSimple::Update(dt);
  CorrectMoveCommand();
  UpdateSmoke();
}

// Holds an arriving body in one still frame of its landing clip. Once the clip is playing the
// method returns early, so the pose is set up a single time and not restarted in each frame.
void gmActorHeavyGrunt::UpdateDropPose() {
  gmCreatureAI* creature = GetAICreature();
  gmAnimationMixer* mixer = GetMixer();
  if (creature == nullptr || mixer == nullptr || !creature->IsStateFlagSet(gmShadelingAI::c_arriving) || mixer->IsPlaying(Anim_JumpLand))
    return;
  gmStartAnimDesc now = c_defaultStartAnimDesc;
  now.fadeInTime = 0.0f;
  mixer->StartAnim(Anim_JumpLand, now);
  const float length = mixer->GetLength(Anim_JumpLand);
  // Turns the pose time into a fraction of the clip: a clip four times as long as c_dropPoseTime
  // is set to 0.25, and a shorter one to its end. The length test avoids a division by zero.
  if (length > 0.0f) mixer->SetPercent(Anim_JumpLand, std::min(c_dropPoseTime / length, 1.0f));
  mixer->SetPlaybackSpeed(Anim_JumpLand, 0.0f);
}

// Without a chest node or a figure the body's own axis stands in, so the aim still works, with the
// whole body taken as the chest.
mlVector3D gmActorHeavyGrunt::GetChestAxisY() const {
  if (m_chestNode != nullptr && GetAnimationActor() != nullptr) {
    mlTransform world;
    GetAnimationActor()->BuildLocalToWorldTransform(world, m_chestNode);
    return world.GetRotation().TransformVectorY();
  }
  return GetOrientation().TransformVectorY();
}

// Turns the chest's y axis a quarter turn clockwise about z: (0, 1, 0) becomes (1, 0, 0), which is
// also the forward axis of an unturned body. The z part is passed through unchanged.
mlVector3D gmActorHeavyGrunt::GetChestForward() const {
  const mlVector3D y = GetChestAxisY();
  return mlVector3D(y.y, -y.x, y.z);
}

// Goes from aim to fire in fixed steps. It picks an aim direction and notes whether firing is
// barred, fades the chest controller in or out, turns the chest by a limited step, and then tests
// missiles and laser separately, so both can go off in one update. The timers advance at the end.
// A dying body, or one without an AI creature, leaves at once, and its timers stand still.
void gmActorHeavyGrunt::UpdateAimAndFire(float dt) {
  gmCreatureAI* creature = GetAICreature();
  if (creature == nullptr || creature->IsStateFlagSet(gmShadelingAI::c_dying)) return;
  gmKnowledgeModel* knows = creature->GetKnowledgeModel();
  const mlVector3D y = GetChestAxisY();
  const mlVector3D chestForward(y.y, -y.x, y.z);
  // The flattened opposite of the chest's y axis: (0, 1, 0) gives (0, -1, 0). If that axis is
  // vertical nothing is left to normalise, and the aim gets no sideways shift.
  mlVector3D side(-y.x, -y.y, 0.0f);
  if (!side.NormaliseSafe()) side = mlVector3DZero;
  const mlVector3D bodyForward = GetOrientation().TransformVectorX();
  const bool mindful = knows != nullptr && knows->MindfulOfTarget();
  mlVector3D aim = bodyForward;
  bool barred = !mindful;
  if (mindful && knows->CanSeePlayer() && m_mainWeapon != nullptr) {
    gmActorInterestPointInfo* interest = m_mainWeapon->GetInterest();
    // The prediction without its error: the aim is the led point itself.
    const mlVector3D error = interest->GetPredictionError();
    // Taken out only while the aim and the weapon's target are worked out, then put back, so later
    // users of the interest point still find the error they expect.
    interest->SetPredictionError(mlVector3DZero);
    interest->Update();
    aim = interest->GetInterestPosition() - GetPosition() - c_aimSideShift * side;
    m_mainWeapon->CalculateTarget();
    interest->SetPredictionError(error);
  } else if (mindful) {
    // The opponent is out of sight but still in mind: the aim goes to the position the knowledge
    // model gives, without lead or side shift. Firing is not barred by this alone.
    aim = knows->GetOpponentPosition() - GetPosition();
  }
  // During the stomp the chest is brought back to the front of the body, and neither weapon may
  // fire.
  if (m_punchCommand != nullptr && m_punchCommand->IsActive()) {
    aim = bodyForward;
    barred = true;
  }
  if ((m_knockDownCommand != nullptr && m_knockDownCommand->IsActive()) ||
      creature->IsStateFlagSet(gmShadelingAI::c_arriving | gmShadelingAI::c_unbrokenMove | gmShadelingAI::c_dying))
    barred = true;
  // With no direction to aim in, the chest's own direction gives an angle of 0, so the chest stays
  // where it is.
  if (!aim.NormaliseSafe()) aim = chestForward;
  // The aim fades out while it idles or searches and back in otherwise.
  if (gmAnimationMixer* mixer = GetMixer(); mixer != nullptr && m_upperBodyController != nullptr) {
    const bool resting = mixer->IsPlaying(Anim_Idle) || mixer->IsPlaying(Anim_Search) || mixer->IsPlaying(Anim_AlertSearch);
    // A new fade waits until the running one is over, so a short change of clip does not turn a
    // fade round halfway.
    const bool tweening = m_upperBodyController->GetTweenType() != anAnimationTweenType_None;
    const bool enabled = m_upperBodyController->GetWeight() > 0.0f;
    if (resting && enabled && !tweening)
      m_upperBodyController->StartTween(anAnimationTweenType_Smooth, 0.0f, c_aimFadeTime);
    else if (!resting && !enabled && !tweening)
      m_upperBodyController->StartTween(anAnimationTweenType_Smooth, 1.0f, c_aimFadeTime);
  }
  // The upper body turns towards the aim, at most c_maxUpperBodyTurnRate an update.
  mlVector3D a2(aim.x, aim.y, 0.0f);
  // Aim and chest are both flattened, so only the heading counts and a target higher or lower
  // causes no turn.
  mlVector3D c2(chestForward.x, chestForward.y, 0.0f);
  float angle = 0.0f;
  // Rounding can carry the product of two unit vectors just past 1, where acos has no result; the
  // clamp prevents that. If either vector is vertical the angle stays 0.
  if (a2.NormaliseSafe() && c2.NormaliseSafe()) angle = std::acos(std::clamp(a2 * c2, -1.0f, 1.0f));
  if (angle < c_turnDeadZone) {
    m_upperBodyYawStep = 0.0f;
  } else {
    m_upperBodyYawStep = std::min(angle, c_maxUpperBodyTurnRate);
    // The angle has no sign, so the cross product supplies it. A chest facing (1, 0) with an aim
    // of (0, -1) gives z = 1, so the step becomes negative and turns clockwise, towards the aim.
    if (mlVectorCross(a2, c2).z > 0.0f) m_upperBodyYawStep = -m_upperBodyYawStep;
  }
  if (m_upperBodyController != nullptr && m_upperBodyYawStep != 0.0f)
    m_upperBodyController->Add(mlQuaternion(mlAxis::Z, m_upperBodyYawStep));
  const float sinceKnown = knows != nullptr ? knows->GetTimeSinceLastKnewPlayerPosition() : c_lostKnowledge;
  // Once the opponent's place is fresh again, a wait that Stretched had drawn out is cut back to
  // the normal one. Taking the minimum leaves the starting wait of 0 alone.
  if (sinceKnown < c_freshKnowledge) m_missileInterval = std::min(m_missileInterval, c_missileInterval);
  // The angle is the one measured before this update's turn, so the cone must already hold when
  // the update begins. Without a knowledge model sinceKnown is c_lostKnowledge, which fails the
  // last test.
  if (mindful && std::fabs(angle) <= c_fireCone && !barred && sinceKnown < c_lostKnowledge) {
    // The distance is kept squared, so limits are squared too: a range of 30 would be compared as
    // 900.
    const float s = knows->m_distanceToEnemySq;
    const auto* heavy = dynamic_cast<const gmCreatureHeavyGrunt*>(creature);
    const float range = heavy != nullptr && heavy->GetModel() == 1 ? c_missileRangeModel1 : c_missileRange;
    const mlVector3D at = GetPosition();
    if (s > range * range && m_missileTimer >= m_missileInterval && m_missileAttack != nullptr && !m_missileAttack->IsActive()) {
      // The launchers are given their target only when a volley starts, unlike the laser, whose
      // interest is renewed in each update.
      m_leftLauncher->GetInterest()->SetInterest(knows->GetEnemyInterest());
      m_rightLauncher->GetInterest()->SetInterest(knows->GetEnemyInterest());
      m_missileAttack->Start();
      m_missileTimer = 0.0f;
      m_missileInterval = gmActorHeavyGruntImpl::Stretched(c_missileInterval, sinceKnown);
      ++m_missileLaunches;
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorHeavyGrunt: %d missiles at (%.2f, %.2f), target %.2f away\n",
                                                                  Id(), static_cast<double>(at.x), static_cast<double>(at.y),
                                                                  std::sqrt(static_cast<double>(s))));
    }
    if (s > c_laserNearSquared && s < c_laserFarSquared && m_laserTimer >= m_laserInterval && m_shotsLeft > 0) {
      if (m_mainWeapon != nullptr && m_mainWeapon->IsInitialised() && m_mainWeapon->IsReadyToFire()) {
        m_mainWeapon->Aim();
        m_mainWeapon->Fire(mlVector3DZero);
      }
      m_laserTimer = 0.0f;
      const bool enraged = IsEnragedBoss();
      // The recovery time is set at the first shot of a burst, not at the last. Being above 0 from
      // then on, it keeps the refill further down from topping up a burst that is half fired. With
      // three shots to a burst, m_shotsLeft runs 3, 2, 1, 0 while the debug line counts 1, 2, 3.
      if (m_shotsLeft == c_burstShots) m_burstRecovery = enraged ? c_burstRecoveryEnraged : c_burstRecovery;
      ++m_laserShots;
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorHeavyGrunt: %d burst %d of %d at (%.2f, %.2f), target %.2f away\n",
                                                                  Id(), c_burstShots - m_shotsLeft + 1, c_burstShots,
                                                                  static_cast<double>(at.x), static_cast<double>(at.y),
                                                                  std::sqrt(static_cast<double>(s))));
      --m_shotsLeft;
      m_laserInterval = gmActorHeavyGruntImpl::Stretched(enraged ? c_laserIntervalEnraged : c_laserInterval, sinceKnown);
    }
  }
  // The recovery only runs down while no shots are left; when it reaches 0 the burst is filled
  // again.
  if (m_shotsLeft <= 0) m_burstRecovery -= dt;
  if (m_burstRecovery <= 0.0f) m_shotsLeft = c_burstShots;
  // The timers also run while firing is barred or the target is out of range, so a wait can be
  // over before the next chance to fire.
  m_laserTimer += dt;
  m_missileTimer += dt;
  // A volley started earlier in this call gets its first step here, in the same update.
  if (m_missileAttack != nullptr && m_missileAttack->IsActive()) m_missileAttack->Update(dt);
}

// Without a ground helper the normal points straight up. PlaceLegs then finds no difference in
// height for any foot, and the corrections go back to 0.
void gmActorHeavyGrunt::UpdateLegs() {
  gmSceneNodeHeightMapHelper* ground = GetHeightMapHelper();
  PlaceLegs(ground != nullptr ? ground->GetGroundNormal() : mlVector3D(0.0f, 0.0f, 1.0f));
}

// Lowers or raises each foot onto the plane through the body's position with the given normal,
// then bends the legs to follow. A normal that cannot be normalised counts as level ground. A leg
// without an effector or node keeps its last correction, which BendLegs still uses.
void gmActorHeavyGrunt::PlaceLegs(const mlVector3D& groundNormal) {
  anAnimationActor* actor = GetAnimationActor();
  if (actor == nullptr) return;
  const mlVector3D position = GetPosition();
  mlVector3D normal = groundNormal;
  if (!normal.NormaliseSafe()) normal = mlVector3D(0.0f, 0.0f, 1.0f);
  // The two legs: RightLeg and LeftLeg.
  for (int leg = 0; leg < 2; ++leg) {
    IKRecord& record = m_ik[leg];
    if (record.effector == nullptr || record.node == nullptr) continue;
    record.effector->SetPlaying(true);
    mlTransform world;
    actor->BuildLocalToWorldTransform(world, record.node);
    mlVector3D foot = world.GetTranslation();
    // Drops the height the clip gives the foot, so a foot lifted in mid-step gets the same
    // correction as one standing at that spot.
    foot.z = position.z;
    // The distance of that point from the ground plane, positive where the ground falls away. With
    // the normal (0.6, 0, 0.8) and a foot 1 unit along x, h is 0.6 and the foot has to go down.
    const float h = (foot - position) * normal;
    // The correction follows h by at most one step an update, so a sudden change of slope does not
    // make the foot jump. With a step of 0.1, going from 0 to 0.6 takes six updates.
    const float correction =
        std::clamp(h, record.lastCorrection - c_legCorrectionStep, record.lastCorrection + c_legCorrectionStep);
    record.effector->SetTranslation(mlVector3D(0.0f, 0.0f, -correction));
    record.lastCorrection = correction;
  }
  BendLegs();
}

// The solver turns the two foot corrections into one hip drop for the body and a thigh swing and
// knee bend for each leg. The results go to those bones that have a controller; the solution is
// also kept for ReportLegs.
void gmActorHeavyGrunt::BendLegs() {
  const float lowering[gmHeavyGruntLegIK::c_legCount] = {m_ik[0].lastCorrection, m_ik[1].lastCorrection};
  m_legSolution = gmHeavyGruntLegIK::Solve(c_thighLength, c_shinLength, lowering);
  if (m_legBones[0] != nullptr) {
    m_legBones[0]->SetPlaying(true);
    m_legBones[0]->SetTranslation(mlVector3D(0.0f, 0.0f, -m_legSolution.hipDrop));
  }
  // About the hip's sideways axis: the thigh forwards (its knee ahead), the shin back under the hip.
  for (int leg = 0; leg < gmHeavyGruntLegIK::c_legCount; ++leg) {
    // Bone 0 is the hips and each leg follows with two bones: leg 0 uses 1 and 2, leg 1 uses 3 and
    // 4. The order of c_legBoneNames must agree with this and with the leg order of m_ik.
    anAnimationControllerProcedural* thigh = m_legBones[1 + 2 * leg];
    anAnimationControllerProcedural* shin = m_legBones[2 + 2 * leg];
    if (thigh != nullptr) {
      thigh->SetPlaying(true);
      thigh->SetRotation(mlQuaternion(mlAxis::Y, -m_legSolution.thighSwing[leg]));
    }
    if (shin != nullptr) {
      shin->SetPlaying(true);
      shin->SetRotation(mlQuaternion(mlAxis::Y, m_legSolution.kneeBend[leg]));
    }
  }
  ReportLegs();
}

// Compares with the values last printed, not with those of the previous frame, so a slow drift is
// reported too: with a step of 0.05, a change of 0.02 an update is printed at the third.
// DoInitialise zeroes the printed values, so a body on level ground prints nothing.
void gmActorHeavyGrunt::ReportLegs() {
  const float now[3] = {m_ik[0].lastCorrection, m_ik[1].lastCorrection, m_legSolution.hipDrop};
  bool changed = false;
  for (int i = 0; i < 3; ++i) changed = changed || std::fabs(now[i] - m_legReported[i]) >= c_legReportStep;
  if (!changed) return;
  for (int i = 0; i < 3; ++i) m_legReported[i] = now[i];
  const mlVector3D at = GetPosition();
  constexpr double c_degrees = 57.29577951308232;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmActorHeavyGrunt: %d legs at (%.2f, %.2f, %.2f): right %.3f left %.3f, hips down %.3f, knees %.1f %.1f\n", Id(),
      static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>(now[0]),
      static_cast<double>(now[1]), static_cast<double>(now[2]), m_legSolution.kneeBend[0] * c_degrees,
      m_legSolution.kneeBend[1] * c_degrees));
}

// Gives one upper-body layer whatever weight the full-body clips leave free. An alert body wants
// 1, so an impact clip at 0.7 leaves 0.3; a body that is not alert wants 0. The weight falls to
// that limit at once but climbs back only gradually: with a rise time of 0.5 and a dt of 0.1 it
// gains 0.2 an update.
void gmActorHeavyGrunt::UpdateRunUpperBlend(float dt) {
  gmAnimationMixer* mixer = GetMixer();
  if (mixer == nullptr) return;
  const float target = IsAlert() ? 1.0f : 0.0f;
  float sum = 0.0f;
  for (int anim : gmActorHeavyGruntImpl::c_upperBodyAnims)
    if (mixer->IsPlaying(anim)) sum += mixer->GetWeight(anim);
  // The missile clip and the running clip exclude each other: the one not wanted is stopped. Both
  // use m_runUpperWeight, so the one that takes over goes on from the weight the other had
  // reached.
  const bool volley = m_missileAttack != nullptr && m_missileAttack->IsActive();
  const int in = volley ? Anim_MissileShoot : Anim_RunUpper;
  const int out = volley ? Anim_RunUpper : Anim_MissileShoot;
  if (mixer->IsPlaying(out) && mixer->GetWeight(out) > 0.0f) mixer->StopAnim(out);
  const float weight = std::min(m_runUpperWeight + dt / c_runUpperRiseTime, std::max(0.0f, target - sum));
  if (!mixer->IsPlaying(in) && weight > 0.0f) {
    gmStartAnimDesc now = c_defaultStartAnimDesc;
    // No fade of its own, because the weight is already steered here in each update and two ramps
    // would add up.
    now.fadeInTime = 0.0f;
    now.fourth = weight;
    mixer->StartAnim(in, now);
  }
  if (mixer->IsPlaying(in)) mixer->SetWeight(in, weight);
  m_runUpperWeight = weight;
}

void gmActorHeavyGrunt::UpdateVisionDirection() {
  // The sight follows the chest rather than the legs, so a body that aims to the side also looks
  // there.
  m_visionDirection = m_chestNode != nullptr ? GetChestForward() : GetOrientation().TransformVectorX();
}

// Smokes between c_smokeBelow and death, thicker as health falls: a quarter of the health gives
// half of c_smokeMaxIntensity. The factor 1 - 2f reaches 0 at half health and is negative above
// it, so c_smokeBelow must not exceed 0.5. At zero health the smoke ends.
void gmActorHeavyGrunt::UpdateSmoke() {
  const float max = GetMaxHealth();
  const float f = max > 0.0f ? std::clamp(GetHealth() / max, 0.0f, 1.0f) : 0.0f;
  if (f > 0.0f && f < c_smokeBelow) {
    const int intensity = static_cast<int>(static_cast<float>(c_smokeMaxIntensity) * (1.0f - 2.0f * f));
    // The effect is started and ended only when the state changes; in between, only the intensity
    // is renewed.
    if (!m_smokeActive) {
      m_smokeActive = true;
      if (m_smokeEffect != nullptr) m_smokeEffect->StartEffect();
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorHeavyGrunt: %d smoke on %d\n", Id(), intensity));
    }
    m_smokeParameters.intensity = intensity;
  } else if (m_smokeActive) {
    m_smokeActive = false;
    if (m_smokeEffect != nullptr) m_smokeEffect->EndEffect();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorHeavyGrunt: %d smoke off\n", Id()));
  }
  // Kept up to date whether or not the body smokes. The effect was made with m_smokeParameters, so
  // its place and intensity are set there. Without a chest node the smoke stands at the body's
  // position.
  if (m_smokeNode != nullptr && GetAnimationActor() != nullptr) {
    mlTransform world;
    GetAnimationActor()->BuildLocalToWorldTransform(world, m_smokeNode);
    m_smokeParameters.position = world.GetTranslation();
  } else {
    m_smokeParameters.position = GetPosition();
  }
}
