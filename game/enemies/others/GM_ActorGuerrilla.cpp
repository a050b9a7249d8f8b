/*
 * Builds and drives the guerrilla's body: a shared clip table and tuning data, a set of commands
 * for each body, and the orientation the body takes while it fights or clings. StaticStartup must
 * run before a body is constructed, because the constructor, Startup and the command setup read
 * the shared pointers, and StaticShutdown must wait until the last body is gone. In each body
 * Startup makes the mixer, then the hand nodes, then the commands that depend on both.
 * DoInitialise and DoUninitialise then bind the body to a creature and release it, and Update
 * advances the animation and turns the body towards the enemy. A level without the figure still
 * gets a bare body with no mixer, so several commands may be null.
 */
#include "game/enemies/others/GM_ActorGuerrilla.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/actors/commands/GM_CommandTurn.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/commands/GM_SearchCommand_Animated.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/ai/commands/GM_GrenadeThrow.h"
#include "game/ai/commands/GM_GuerrillaSpring.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/GM_SimpleAnim.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/enemies/commands/GM_ShadelingJump.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/enemies/others/GM_ActorGuerillaStaticData.h"
#include "game/enemies/others/GM_CreatureGuerrilla.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "sound/game/GM_SoundID.h"

#include <cmath>
#include <iterator>

namespace gmActorGuerrillaImpl {

// The Once playback type goes by the name kRewind in the clip table.
constexpr anAnimationPlaybackType kRewind = anAnimationPlaybackType_Once;
constexpr anAnimationPlaybackType kHold = anAnimationPlaybackType_Hold;
constexpr anAnimationPlaybackType kLoop = anAnimationPlaybackType_Loop;

// Ties each procedural source to its slot: the rag doll to slot 0, the explosion to slot 1. The
// death command is given the same slot numbers, so the two must change together. One table serves
// all bodies, and it is not const because its controller indices change at run time.
gmProceduralAnimData s_proceduralTable[] = {
    {gmRagDollManager::c_sourceName, gmActorGuerrilla::c_ragdollSlot, gmProceduralAnimData::c_unresolved},
    {gmAnimationSourceDismember::c_name, gmActorGuerrilla::c_explosionSlot, gmProceduralAnimData::c_unresolved},
};
constexpr int c_proceduralCount = static_cast<int>(std::size(s_proceduralTable));

// Returns a new two-element array on each call. It comes from new[], so whoever frees it must use
// delete[].
float* Times(float a, float b) {
  auto* out = new float[2];
  out[0] = a;
  out[1] = b;
  return out;
}

// A punch of the guerrilla's: its animation, the melee idle after it, its hit window on a hand and its reach.
gmPunchCommand* Punch(gmActorGuerrilla* body, int anim, float windowStart, float windowEnd, std::int16_t hand,
                      float radius) {
  // The caller still has to add the command to the body's list, which then owns it. With
  // turnToTarget off, the blow does not steer the body.
  auto* punch = new gmPunchCommand(body);
  gmPunchCommand::PunchData& d = *punch->GetData();
  d.punchAnim = anim;
  d.followOnAnim = gmActorGuerrilla::Anim_MeleeIdle;
  d.hit.windowStart = windowStart;
  d.hit.windowEnd = windowEnd;
  d.hit.strikingNode = hand;
  d.hit.radius = radius;
  d.meleeType = gmWeaponTypes::MeleeType_GuerrillaStandardAttack;
  d.turnToTarget = false;
  return punch;
}

}  // namespace gmActorGuerrillaImpl

// Rows are matched to the Anim enum by position alone: row 0 is Anim_Gallop, row 15 "GRENADESHOOT"
// is Anim_GrenadeShoot, row 25 "HITBACK" is Anim_HitBack. A new clip needs its row and its enum
// value at the same place. A surplus row fails to compile, but a missing one silently leaves a
// zeroed entry at the end.
const gmAnimData gmActorGuerrilla::c_animTable[gmActorGuerrilla::Anim_Count] = {
    {"GALLOP", gmActorGuerrillaImpl::kLoop, 2},          {"WALK", gmActorGuerrillaImpl::kLoop, 2},
    {"IDLE", gmActorGuerrillaImpl::kRewind, 2},          {"LEFTLEAPWALL", gmActorGuerrillaImpl::kHold, 2},
    {"LEFTLEAPOFFWALL", gmActorGuerrillaImpl::kRewind, 2}, {"RIGHTLEAPWALL", gmActorGuerrillaImpl::kHold, 2},
    {"RIGHTLEAPOFFWALL", gmActorGuerrillaImpl::kRewind, 2}, {"MELEEIDLE", gmActorGuerrillaImpl::kLoop, 2},
    {"MELEEPUNCHLEFT", gmActorGuerrillaImpl::kHold, 2},  {"MELEEPUNCHRIGHT", gmActorGuerrillaImpl::kHold, 2},
    {"MELEEUPPERCUT", gmActorGuerrillaImpl::kHold, 2},   {"MELEEUP", gmActorGuerrillaImpl::kHold, 2},
    {"MELEEDOWN", gmActorGuerrillaImpl::kRewind, 2},     {"MELEEGRAB", gmActorGuerrillaImpl::kRewind, 2},
    {"MELEEPOUND", gmActorGuerrillaImpl::kHold, 2},      {"GRENADESHOOT", gmActorGuerrillaImpl::kHold, 2},
    {"JUMPTAKEOFF", gmActorGuerrillaImpl::kHold, 2},     {"JUMPARC", gmActorGuerrillaImpl::kHold, 2},
    {"JUMPLAND", gmActorGuerrillaImpl::kHold, 2},        {"GETUPBACK", gmActorGuerrillaImpl::kHold, 2},
    {"GETUPFRONT", gmActorGuerrillaImpl::kHold, 2},      {"STRAFELEFT", gmActorGuerrillaImpl::kHold, 2},
    {"STRAFERIGHT", gmActorGuerrillaImpl::kHold, 2},     {"SEARCH", gmActorGuerrillaImpl::kRewind, 2},
    {"HITFRONT", gmActorGuerrillaImpl::kRewind, 2},      {"HITBACK", gmActorGuerrillaImpl::kHold, 2},
};

// Shared by all guerrillas of the level. Null means "not built yet", which is what StaticStartup
// tests before it creates anything.
gmActorGuerillaStaticData* gmActorGuerrilla::s_setupData = nullptr;
// Borrowed from the explosion manager and never deleted here.
gmDismemberSetup* gmActorGuerrilla::s_explosionSetup = nullptr;
utSteeringPath_StaticData* gmActorGuerrilla::s_patrolSteeringData = nullptr;
utSteeringPath_StaticData* gmActorGuerrilla::s_gallopSteeringData = nullptr;
gmGuerrillaGallop_StaticData* gmActorGuerrilla::s_gallopData = nullptr;
gmMeleeGrabAndSlamStaticData* gmActorGuerrilla::s_grabAndSlamData = nullptr;
gmSimpleAnimStaticData* gmActorGuerrilla::s_meleeDownData = nullptr;
gmGuerrillaMeleeUpStaticData* gmActorGuerrilla::s_meleeUpData = nullptr;
gmGuerrillaLeapingMoveStaticData* gmActorGuerrilla::s_leapingMoveData = nullptr;
gmGuerrillaSpringStaticData* gmActorGuerrilla::s_springData = nullptr;

// Each group has its own null test, so a repeated call creates just what is still absent. One
// pointer stands for a whole group: the patrol steering also guards the gallop steering, and
// s_gallopData guards the five command data objects created after it. Anything added to a group
// must be created and cleared along with its guard.
void gmActorGuerrilla::StaticStartup() {
  using namespace gmActorGuerrillaImpl;
  if (s_setupData == nullptr) {
    s_setupData = new gmActorGuerillaStaticData(c_typeName, c_prototypeName, c_sourceSetName, c_mixerSourceSet,
                                                c_animTable, Anim_Count);
    s_setupData->m_shadowSpotSize = c_shadowSpotSize;
    s_setupData->m_fireNodeOffset = c_fireNodeOffset;
    s_setupData->SetNodes(c_centreNodeName, c_gunNodeName, c_headNodeName);
    // Has to follow SetNodes, which is handed the name of the centre node that is copied here.
    s_setupData->m_targetNode = s_setupData->m_centreNode;
    // Without a prototype the hand indices keep their default of -1, and bodies fall back to the
    // bare form.
    if (anAnimationActor* prototype = s_setupData->GetPrototypeActor()) {
      // The rag doll controller is looked up by its source name just below, so the source has to
      // be applied first.
      gmRagDollManager::ApplySource(prototype);
      // Its rag doll comes from the first of the manager's two pools.
      const int ragdoll = prototype->GetControllerIndex(qorString(gmRagDollManager::c_sourceName));
      // A negative index or a controller of another type both end in null here, and the pool
      // setting is then skipped.
      if (auto* controller = ragdoll >= 0 ? dynamic_cast<gmAnimationControllerRagdoll*>(prototype->GetController(ragdoll))
                                          : nullptr)
        controller->SetRagDollPool(c_ragdollPool);
      s_setupData->m_leftHandNode = prototype->GetNodeIndex(qorString(c_leftHandNodeName));
      s_setupData->m_rightHandNode = prototype->GetNodeIndex(qorString(c_rightHandNodeName));
      // It fires from where its right hand is as the throw starts.
      if (s_setupData->m_fireNode >= 0)
        s_setupData->m_staticFireOffset = gmActorEvenSimpler::UseStaticFireNodeOffset(
            prototype, c_animTable[Anim_GrenadeShoot].name, s_setupData->m_fireNode, s_setupData->m_fireNodeOffset);
    }
  }
  // The manager may not exist at the first call. The pointer then stays null and a later call
  // tries again; until then the death command is set up without an explosion source.
  if (s_explosionSetup == nullptr && gmShadelingExplosionManager::s_instance != nullptr)
    s_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(c_explosionSetupName, c_prototypeName,
                                                                                  c_explosionEffect, c_limbEffect);
  if (s_patrolSteeringData == nullptr) {
    // The first set steers the walk, the second the gallop. Bodies keep pointers to these objects
    // rather than owning them.
    s_patrolSteeringData =
        utSteeringPath_StaticData::New(3.113f, 15.0f, 0.7853982f, 3.4028235e37f, 1.5f, 0.4f, 8.0f, 0.1f);
    s_gallopSteeringData = utSteeringPath_StaticData::New(22.5f, 100.0f, 9.424778f, 180.0f, 2.0f, 0.5f, 8.0f, 0.1f);
  }
  if (s_gallopData == nullptr) {
    // These structures are filled by position, so reordering their fields would silently give a
    // clip index or a sound to the wrong one.
    s_gallopData = new gmGuerrillaGallop_StaticData{Anim_Gallop, Anim_MeleeIdle,
                                                    gmCreatureGuerrilla::c_guerrillaMeleeDistance};
    s_grabAndSlamData = new gmMeleeGrabAndSlamStaticData{Anim_MeleeGrab, Anim_MeleeIdle, gmSoundID_None,
                                                         gmWeaponTypes::MeleeType_GuerrillaStandardAttack};
    s_meleeDownData = new gmSimpleAnimStaticData{Anim_MeleeDown, gmSoundID_None};
    s_meleeUpData = new gmGuerrillaMeleeUpStaticData{Anim_MeleeUp, gmSoundID_None};
    s_leapingMoveData = new gmGuerrillaLeapingMoveStaticData{Anim_LeftLeapWall, Anim_RightLeapWall,
                                                             Anim_LeftLeapOffWall, Anim_RightLeapOffWall, Anim_Gallop};
    s_springData = new gmGuerrillaSpringStaticData();
    // Pairs are indexed by clip. A left clip and its right counterpart share the same pair, so
    // both sides move alike; no other clip is given one here.
    const gmGuerrillaSpringStaticData::TranslationPair offWall{0.2666667f, 0.4666667f, true};
    const gmGuerrillaSpringStaticData::TranslationPair strafe{0.42f, 0.73f, true};
    s_springData->translationPairs[Anim_LeftLeapOffWall] = offWall;
    s_springData->translationPairs[Anim_RightLeapOffWall] = offWall;
    s_springData->translationPairs[Anim_StrafeLeft] = strafe;
    s_springData->translationPairs[Anim_StrafeRight] = strafe;
  }
}

// Commands hold raw pointers to this data, so no guerrilla may be alive when it goes. Each pointer
// is cleared after its delete so that the next StaticStartup builds afresh; deleting a pointer
// that was never set does nothing.
void gmActorGuerrilla::StaticShutdown() {
  delete s_setupData;
  s_setupData = nullptr;
  // Only forgotten, as the setup was obtained from the explosion manager and not created here.
  s_explosionSetup = nullptr;
  delete s_patrolSteeringData;
  delete s_gallopSteeringData;
  s_patrolSteeringData = s_gallopSteeringData = nullptr;
  delete s_gallopData;
  delete s_grabAndSlamData;
  delete s_meleeDownData;
  delete s_meleeUpData;
  delete s_leapingMoveData;
  delete s_springData;
  s_gallopData = nullptr;
  s_grabAndSlamData = nullptr;
  s_meleeDownData = nullptr;
  s_meleeUpData = nullptr;
  s_leapingMoveData = nullptr;
  s_springData = nullptr;
  // Puts the indices back to unresolved, so that none found for this level's figure is carried
  // into the next level.
  for (gmProceduralAnimData& entry : gmActorGuerrillaImpl::s_proceduralTable)
    entry.controllerIndex = gmProceduralAnimData::c_unresolved;
}

gmActorGuerrilla::gmActorGuerrilla() : gmActorSimple(gmActorGruntForm::DataOrNone(s_setupData)) {}

gmActorGuerrilla::~gmActorGuerrilla() {
  // The commands go with the command list; the hands are the body's own.
  delete m_leftHand;
  delete m_rightHand;
}

// Needs both the type data and its prototype. If either is absent, a bare animation actor takes
// its place and the body lives on without clips.
anAnimationActor* gmActorGuerrilla::MakeAnimationActor() {
  if (s_setupData != nullptr && s_setupData->GetPrototypeActor() != nullptr) return gmActorSimple::MakeAnimationActor();
  return gmActorGruntForm::MakeBareAnimationActor();
}

// Turns a node index into the node of this body's own actor. Null comes back when there is no
// actor, when the index is negative (a hand the figure lacks is -1), or when it is at or past the
// node count.
anAnimationActorNodeData* gmActorGuerrilla::Node(std::int16_t index) const {
  const anAnimationActor* actor = GetAnimationActor();
  if (actor == nullptr || index < 0 || index >= actor->GetNodeCount()) return nullptr;
  return actor->GetNodeData(index);
}

// The order matters. SetupCommands asks for the mixer to decide which commands to build, and hands
// the two hand nodes to the grenade throw and the grab, so both must be in place before it runs.
void gmActorGuerrilla::Startup() {
  gmActorSimple::Startup();
  if (gmAnimationMixer* mixer = gmActorGruntForm::MakeMixer(GetAnimationActor(), s_setupData, c_animTable, Anim_Count)) {
    mixer->SetupProceduralAnimations(gmActorGuerrillaImpl::s_proceduralTable, gmActorGuerrillaImpl::c_proceduralCount);
    SetMixer(mixer);
  }
  if (s_setupData != nullptr) {
    m_leftHandNode = Node(s_setupData->m_leftHandNode);
    m_rightHandNode = Node(s_setupData->m_rightHandNode);
  }
  SetupCommands();
}

// Creates the commands once in the life of the body, and AddCommand passes each to the list that
// later deletes it. Without a mixer the leaping move, the three punches, the pound's place among
// them included, and the melee-down clip stay null, so callers of their getters must check.
void gmActorGuerrilla::SetupCommands() {
  using namespace gmActorGuerrillaImpl;
  const std::int16_t leftHand = s_setupData != nullptr ? s_setupData->m_leftHandNode : -1;
  const std::int16_t rightHand = s_setupData != nullptr ? s_setupData->m_rightHandNode : -1;

  m_walkMove = new gmMoveBiped(this, s_patrolSteeringData);
  {
    gmMoveBipedStaticData& d = m_walkMove->GetStaticData();
    d.anims[gmMoveBipedStaticData::Anim_Walk] = Anim_Walk;
    d.anims[gmMoveBipedStaticData::Anim_Stop] = Anim_Idle;
    d.footstepCountWalk = 2;
    // Holds as many times as footstepCountWalk announces; change the two together.
    d.footstepTimesWalk = Times(0.1f, 0.65f);
  }
  AddCommand(m_walkMove);
  m_gallopMove = new gmGuerrillaGallop(this, s_gallopData, s_gallopSteeringData);
  AddCommand(m_gallopMove);

  m_meleeHitReaction = new gmShadelingMeleeHitReaction(this);
  {
    gmShadelingMeleeHitReaction::HitReactionData& hit = *m_meleeHitReaction->GetData();
    hit.knockBackAnim = -1;
    hit.behindAnim = Anim_HitFront;
    hit.frontAnim = Anim_HitFront;
    hit.rightAnim = Anim_HitBack;
    hit.leftAnim = Anim_HitFront;
  }
  AddCommand(m_meleeHitReaction);

  m_search = new gmSearchCommand_Animated(this);
  // One clip fills all three parts of the search.
  m_search->SetAnims(Anim_Search, Anim_Search, Anim_Search);
  AddCommand(m_search);

  m_turn = new gmCommandTurn(this);
  m_turn->Data().turnSpeed = 1.5707964f;
  AddCommand(m_turn);

  m_spring = new gmGuerrillaSpring(this, s_springData);
  AddCommand(m_spring);
  // A bare body (no figure on the level) has no mixer to leap with: it gallops without leaving the ground.
  if (GetMixer() != nullptr) {
    m_leapingMove = new gmGuerrillaLeapingMove(this, s_leapingMoveData);
    AddCommand(m_leapingMove);
    // The gallop was created earlier without a leaping move, so the link is made here once both
    // exist.
    m_gallopMove->SetLeapingMove(m_leapingMove);
  }

  // Builds the weapon of one hand. It is not a command and never enters the command list, which is
  // why the destructor deletes it. A hand the figure lacks still gets a weapon, with muzzle node
  // -1, so the grenade throw has two objects to hold; DoInitialise skips such a hand.
  auto hand = [this](std::int16_t node) {
    auto* weapon = new gmActorWeaponBallistic(this);
    gmActorWeaponSetup* s = weapon->GetSetup();
    s->weaponType = gmWeaponTypes::WeaponType_GrenadeGuerrilla;
    s->muzzleNodeIndex = node;
    s->aimMode = c_handAimMode;
    s->muzzleOffset = c_handMuzzleOffset;
    s->muzzleConstraintAngle = c_handAngleLimit;
    return weapon;
  };
  m_leftHand = hand(leftHand);
  m_rightHand = hand(rightHand);
  // A bare body (no figure on the level) has no clips: it throws without one and strikes no blows.
  gmAnimationMixer* mixer = GetMixer();
  // Keeps both weapons and both hand nodes, so it is created after them. The node pointers are
  // null on a figure without hands.
  m_grenadeThrow = new gmGrenadeThrow(this, m_leftHand, m_rightHand, m_leftHandNode, m_rightHandNode);
  m_grenadeThrow->GetStaticData().animation = mixer != nullptr ? Anim_GrenadeShoot : -1;
  AddCommand(m_grenadeThrow);

  m_death = new gmShadelingDeath(this);
  // No death clip is set; the command gets the rag doll and explosion slots instead, numbered as
  // in s_proceduralTable.
  m_death->deathAnimation = -1;
  m_death->ragdollSlot = c_ragdollSlot;
  m_death->explosionSlot = c_explosionSlot;
  if (s_explosionSetup != nullptr)
    m_death->SetExplosionSource(s_explosionSetup->source, s_proceduralTable, c_proceduralCount);
  AddCommand(m_death);

  if (mixer != nullptr) {
    // Both punches share one window and reach and differ in clip and hand. The window runs from
    // 0.42 to 0.65, a width of 0.23.
    m_rightPunch = Punch(this, Anim_MeleePunchRight, 0.42f, 0.65f, rightHand, 1.5f);
    AddCommand(m_rightPunch);
    m_leftPunch = Punch(this, Anim_MeleePunchLeft, 0.42f, 0.65f, leftHand, 1.5f);
    AddCommand(m_leftPunch);
    // Reaches furthest of the four blows, 4.0 against 1.5 for a punch, but has the shortest
    // window: 0.58 - 0.46 = 0.12. It is also the one blow given a shake strength.
    m_pound = Punch(this, Anim_MeleePound, 0.46f, 0.58f, leftHand, 4.0f);
    m_pound->GetData()->hit.shakeStrength = 0.3f;
    m_pound->GetData()->impactKind = 6;
    AddCommand(m_pound);
    m_uppercut = Punch(this, Anim_MeleeUppercut, 0.30f, 0.46f, rightHand, 1.75f);
    AddCommand(m_uppercut);
  }

  // Unlike the punches this is created on a bare body too, where both nodes are null.
  m_grabAndSlam = new gmMeleeGrabAndSlamCommand(this, s_grabAndSlamData, m_leftHandNode, m_rightHandNode);
  AddCommand(m_grabAndSlam);
  m_meleeUp = new gmGuerrillaMeleeUp(this, s_meleeUpData);
  AddCommand(m_meleeUp);

  m_idle = new gmIdleCommand(this);
  m_idle->SetAnimID(2, Anim_MeleeIdle);
  AddCommand(m_idle);
  if (mixer != nullptr) {
    m_meleeDown = new gmSimpleAnim(this, s_meleeDownData);
    AddCommand(m_meleeDown);
  }

  m_knockDown = new gmKnockDownCommand(this);
  {
    gmKnockDownCommand::KnockDownData& down = *m_knockDown->GetData();
    // There is no clip for the fall, only the rag doll slot. Clips are supplied for getting up,
    // one from the front and one from the back, with the melee idle to return to.
    down.knockDownAnim = -1;
    down.getUpFrontAnim = Anim_GetUpFront;
    down.getUpBackAnim = Anim_GetUpBack;
    down.ragdollSlot = c_ragdollSlot;
    down.resetAnim = Anim_MeleeIdle;
  }
  AddCommand(m_knockDown);

  m_jump = new gmShadelingJump(this);
  {
    gmShadelingJump::JumpData& jump = *m_jump->GetData();
    // One clip for each stage of the jump: leaving the ground, the flight and the landing.
    jump.takeOffAnim = Anim_JumpTakeOff;
    jump.inAirAnim = Anim_JumpArc;
    jump.landingAnim = Anim_JumpLand;
    jump.sound = gmSoundID_BadBot_Jump_Land;
    jump.soundTime = 0.63f;
    jump.surfaceSound = true;
  }
  AddCommand(m_jump);
}

// Runs each time the body is given to a creature, so whatever depends on that creature is set here
// and not in Startup. The creature may be null, in which case the palette is 0.
void gmActorGuerrilla::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                    gmCreatureBase* creature) {
  gmActorSimple::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  if (gmSceneNodeHeightMapHelper* helper = GetHeightMapHelper()) helper->SetThreshold(c_heightMapThreshold);
  // A hand is carried only on a figure that has it.
  for (gmActorWeaponBallistic* hand : {m_leftHand, m_rightHand}) {
    // The index is read back from the weapon's own setup and checked against the actor in use. On
    // a figure of 20 nodes, index 12 passes, while -1 and 20 leave the hand uninitialised.
    const int node = hand != nullptr ? hand->GetSetup()->muzzleNodeIndex : -1;
    if (GetAnimationActor() != nullptr && node >= 0 && node < GetAnimationActor()->GetNodeCount())
      hand->Initialise(creature, nullptr);
  }
  SetGroundMode(1);
  const gmInitialCreatureData* data = creature != nullptr ? creature->GetInitialData() : nullptr;
  // Falls back to 0 when there is no creature, no initial data or no palette entry, so a palette
  // from an earlier use of the body does not linger.
  m_palette = data != nullptr ? data->GetInteger(DataElement_Palette, 0) : 0;
}

// Undoes DoInitialise in reverse: hands, then body, then base. A hand that was skipped there is
// skipped here as well.
void gmActorGuerrilla::DoUninitialise() {
  for (gmActorWeaponBallistic* hand : {m_leftHand, m_rightHand})
    if (hand != nullptr && hand->IsInitialised()) hand->Uninitialise();
  gmActorGruntForm::ReleaseBody(*this);
  gmActorSimple::DoUninitialise();
}

// Heading is taken in the XY plane, so a difference in height does not tilt the body. Facing +X
// with the enemy due +Y, the heading is 90 degrees and the first step turns 4.5, leaving 85.5; the
// next turns about 4.3. Steps shrink in this way until, after some 25 updates, the rest is below
// 25 degrees and the turn stops. The fraction applies per call and takes no account of elapsed
// time.
mlQuaternion gmActorGuerrilla::FacingStep(const mlQuaternion& current, const mlVector3D& centre,
                                          const mlQuaternion& modelOrientation, const mlVector3D& enemy) {
  const mlTransform frame(modelOrientation, centre, 1.0f);
  // Written as a negated "greater than" so that an angle that is not a number also leaves the
  // orientation as it is.
  if (!(std::fabs(gmScriptRoutines::AngleToPosition(frame, enemy)) > c_faceThreshold)) return current;
  const mlQuaternion heading(mlAxis::Z, std::atan2(enemy.y - centre.y, enemy.x - centre.x));
  return mlQuaternionInterpolate(c_faceFraction, current, heading, 0);
}

// Animation and base update run for every body; the rest needs an enemy. A missing creature,
// knowledge model or enemy interest each lead to a null enemy and an early return.
void gmActorGuerrilla::Update(float dt) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
  gmActorSimple::Update(dt);
  gmCreatureAI* creature = GetAICreature();
  gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  gmCreatureBase* enemy = knows != nullptr ? knows->GetEnemyInterest() : nullptr;
  // Both hands track the current enemy whether or not the body is turning. With no enemy their
  // last interest is left in place.
  for (gmActorWeaponBallistic* hand : {m_leftHand, m_rightHand})
    if (hand != nullptr && enemy != nullptr) hand->GetInterest()->SetInterest(enemy);
  if (creature == nullptr || enemy == nullptr) return;
  const bool facing = creature->IsStateFlagSet(c_ridingFlag) ||
                      creature->GetCurrentGoalType() == static_cast<gmAiGoalType>(c_flankingWaitGoal);
  if (!facing) return;
  // The grab and the turn command have the orientation to themselves while active; a step from
  // here would pull against them.
  if ((m_grabAndSlam != nullptr && m_grabAndSlam->IsActive()) || (m_turn != nullptr && m_turn->IsActive())) return;
  // The angle is measured from the model's centre and orientation, but the step is applied to the
  // body's own orientation.
  SetOrientation(FacingStep(GetOrientation(), GetModelCentre(), GetModelOrientation(), enemy->GetPosition()));
}

// Keeps only the heading of the creature's forward axis, then adds a quarter turn about Y and one
// about X. Quaternion products depend on order, so the three factors cannot be swapped. Any clip
// other than Anim_RightLeapWall gets the positive roll.
mlQuaternion gmActorGuerrilla::FixedPoseRotation(const mlQuaternion& creatureOrientation, int animation) {
  const mlQuaternion look = mlLookAtConstrainedToZ(creatureOrientation.TransformVectorX());
  const mlQuaternion flat(mlAxis::Y, -1.5707964f);
  const mlQuaternion roll(mlAxis::X, animation == Anim_RightLeapWall ? -1.5707964f : 1.5707964f);
  return look * flat * roll;
}

void gmActorGuerrilla::SetFixedPose(int animation) {
  if (gmAnimationMixer* mixer = GetMixer()) {
    // The clip must be started before it is moved to 100 percent. Both wall leaps use the Hold
    // type in the clip table, so they stay on their last frame.
    mixer->StartAnim(animation, c_defaultStartAnimDesc);
    mixer->SetPercent(animation, 100.0f);
  }
  const gmCreatureBase* creature = GetCreature();
  // Starts from the creature's orientation because the body's own may already carry this pose; a
  // second call would otherwise rotate it again. The body's orientation serves only when there is
  // no creature. A bare body is rotated too, though it has no clip to freeze.
  SetOrientation(FixedPoseRotation(creature != nullptr ? creature->GetOrientation() : GetOrientation(), animation));
}

bool gmActorGuerrilla::PerformingUninteruptableCommand() {
  // The casts give the list a single element type, since the four pointers are of different
  // classes. The null test matters for the leaping move, which a bare body lacks.
  for (gmCommandBase* command : {static_cast<gmCommandBase*>(m_spring), static_cast<gmCommandBase*>(m_leapingMove),
                                 static_cast<gmCommandBase*>(m_jump), static_cast<gmCommandBase*>(m_knockDown)})
    if (command != nullptr && command->IsActive()) return true;
  return false;
}

gmCommandBase* gmActorGuerrilla::GetMeleeHitReactionCommand() { return m_meleeHitReaction; }
gmCommandBase* gmActorGuerrilla::GetDeathCommand() { return m_death; }
gmCommandBase* gmActorGuerrilla::GetJumpCommand() { return m_jump; }
// Offers the right punch alone; the left punch, pound and uppercut have getters of their own. Null
// on a bare body.
gmCommandBase* gmActorGuerrilla::GetPunchCommand() { return m_rightPunch; }
gmCommandBase* gmActorGuerrilla::GetKnockDownCommand() { return m_knockDown; }
gmCommandBase* gmActorGuerrilla::GetIdleCommand() { return m_idle; }
gmCommandBase* gmActorGuerrilla::GetTurnCommand() { return m_turn; }
gmCommandBase* gmActorGuerrilla::GetAttackCommand(int) { return m_grenadeThrow; }
gmCommandBase* gmActorGuerrilla::GetSearchCommand() { return m_search; }

// Alertness is read at each call, so a guerrilla that becomes alert gets the gallop the next time
// a move is requested. A command already running is not changed here.
gmCommandBase* gmActorGuerrilla::GetMoveCommand() {
  if (IsAlert()) return m_gallopMove;
  return m_walkMove;
}
