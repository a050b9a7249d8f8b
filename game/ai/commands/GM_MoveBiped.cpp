/*
 * Walks a two-legged actor along a steering path and keeps its animation, firing and footsteps in
 * step with the movement. Initialise makes the time triggers, Start hands the path to m_steering
 * and points m_mode at ActiveMode, and Update calls whichever handler m_mode holds. An active
 * frame moves the body first, then chooses the cycle and its rate, then plays the sounds; arrival
 * goes to SnapStop, which sets NullMode again. Animations run through the actor's mixer where it
 * has one, otherwise through the actor and its own controllers.
 */
#include "game/ai/commands/GM_MoveBiped.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <functional>

// Shared by every instance, so the limit on footstep voices holds for all walkers together. A
// handle of 0 marks a free slot.
unsigned int gmMoveBiped::s_footStepSoundHandles[c_footstepVoices] = {};

gmMoveBiped::gmMoveBiped(gmActorSimple* actor, const utSteeringPath_StaticData* steeringData)
    : gmMoveCommand(actor), m_staticData(std::make_unique<gmMoveBipedStaticData>()), m_steering(steeringData) {
  m_mode = &gmMoveCommand::NullMode;
  m_currentAnim = m_staticData->anims[gmMoveBipedStaticData::Anim_Walk];
}

// The sets own their triggers, those made by the mixer included.
gmMoveBiped::~gmMoveBiped() {
  for (std::vector<gmAnimationTimeTrigger*>& set : m_triggers) {
    for (gmAnimationTimeTrigger* trigger : set) delete trigger;
    set.clear();
  }
}

// Forgets the handles without stopping the voices: sounds under way play on, but their slots count
// as free.
void gmMoveBiped::ClearFootstepVoices() {
  for (unsigned int& handle : s_footStepSoundHandles) handle = 0;
}

// A trigger's place in its set later serves as the footstep index in UpdateSounds, so the order of
// the times decides which foot a step belongs to. With neither mixer nor controller the set stays
// empty.
void gmMoveBiped::CreateTriggers(int anim, anAnimationController* controller, int count, const float* times,
                                 std::vector<gmAnimationTimeTrigger*>& into) {
  if (times == nullptr) return;
  gmAnimationMixer* mixer = Mixer();
  for (int i = 0; i < count; ++i) {
    gmAnimationTimeTrigger* trigger = nullptr;
    if (mixer != nullptr)
      trigger = mixer->CreateAnimationTimeTrigger(anim, times[i]);
    else if (controller != nullptr)
      trigger = new gmAnimationTimeTrigger(controller, times[i]);
    if (trigger != nullptr) into.push_back(trigger);
  }
}

// Works once. Sounds, counts and times must be in m_staticData beforehand, as later changes make
// no new triggers. Without an actor it returns with m_initialised still false, so a later call can
// try again.
void gmMoveBiped::Initialise() {
  if (m_initialised) return;
  gmMoveBipedStaticData& data = *m_staticData;
  const int* anims = data.anims;
  m_currentAnim = anims[gmMoveBipedStaticData::Anim_Walk];
  gmActorSimple* actor = GetActor();
  if (actor == nullptr) return;
  if (Mixer() == nullptr) {
    // The actor's own controllers, by the index its animation table gives.
    anAnimationActor* node = actor->GetAnimationActor();
    // An unset animation, a missing node or an index outside the node's controllers all give null,
    // which the users of these pointers test for.
    const auto controller = [&](int id) -> anAnimationController* {
      if (id == -1 || node == nullptr) return nullptr;
      const int index = actor->GetAnim(id);
      return index >= 0 && index < node->GetControllerCount() ? node->GetController(index) : nullptr;
    };
    m_walkController = controller(anims[gmMoveBipedStaticData::Anim_Walk]);
    m_sidestepRightController = controller(anims[gmMoveBipedStaticData::Anim_SidestepRight]);
    m_sidestepLeftController = controller(anims[gmMoveBipedStaticData::Anim_SidestepLeft]);
    m_stopController = controller(anims[gmMoveBipedStaticData::Anim_Stop]);
    m_aimController = controller(anims[gmMoveBipedStaticData::Anim_AimWalk]);
  }
  // Sets 0 and 1 hold the walk's footsteps and second sound, sets 2 and 3 the same for the aiming
  // walk. A sound of 0 leaves its set empty.
  if (anims[gmMoveBipedStaticData::Anim_Walk] != -1) {
    if (data.footstepSound != 0)
      CreateTriggers(anims[0], m_walkController, data.footstepCountWalk, data.footstepTimesWalk, m_triggers[0]);
    if (data.secondSound != 0)
      CreateTriggers(anims[0], m_walkController, data.secondCountWalk, data.secondTimesWalk, m_triggers[1]);
  }
  if (anims[gmMoveBipedStaticData::Anim_AimWalk] != -1) {
    // The aiming walk takes the walk's times where it has none of its own.
    const auto copy = [](int count, const float* times, int& toCount, float*& toTimes) {
      // Own times win. The old array is released with delete[], so it must be null or come from
      // new[]; the aiming walk gets its own copy rather than sharing the walk's array.
      if (toCount != 0 || count <= 0 || times == nullptr) return;
      delete[] toTimes;
      toTimes = new float[static_cast<std::size_t>(count)];
      std::copy(times, times + count, toTimes);
      toCount = count;
    };
    copy(data.footstepCountWalk, data.footstepTimesWalk, data.footstepCountAim, data.footstepTimesAim);
    copy(data.secondCountWalk, data.secondTimesWalk, data.secondCountAim, data.secondTimesAim);
    if (data.footstepSound != 0)
      CreateTriggers(anims[1], m_aimController, data.footstepCountAim, data.footstepTimesAim, m_triggers[2]);
    if (data.secondSound != 0)
      CreateTriggers(anims[1], m_aimController, data.secondCountAim, data.secondTimesAim, m_triggers[3]);
  }
  m_initialised = true;
}

float gmMoveBiped::GetMaxSpeed() {
  return m_steering.GetStaticData()->maxSpeed;
}

float gmMoveBiped::GetAverageSpeed() {
  const gmMoveBipedStaticData& d = *m_staticData;
  // The pauses are fractions of the cycle in which the body stands still. With a top speed of 10
  // and pauses of 0.1 to 0.2 and 0.6 to 0.7, the average is 10 * (1 - 0.2) = 8.
  return GetMaxSpeed() * (1.0f - ((d.pauseEnd1 - d.pauseStart1) + (d.pauseEnd2 - d.pauseStart2)));
}

// Gives the factor that slows this walker to its squad's pace. It stays between 0.5 and 1, so
// nobody is sped up to catch others: a slowest speed of 6 against an own 8 gives 0.75, while 3
// against 8 gives 0.375 and is raised to 0.5.
float gmMoveBiped::CalculateSpeedScaler() {
  const gmActorSimple* actor = GetActor();
  const auto* creature = actor != nullptr ? dynamic_cast<const gmCreatureAI*>(actor->GetCreature()) : nullptr;
  const gmSquad* squad = creature != nullptr ? creature->GetSquad() : nullptr;
  if (squad == nullptr) return 1.0f;
  const float own = GetAverageSpeed();
  // Guards the divisions below; pauses that fill the whole cycle bring the average down to 0.
  if (own <= 0.0f) return 1.0f;
  if (squad->AreInFormation()) return std::clamp(squad->GetSlowestPatrolSpeed() / own, 0.5f, 1.0f);
  if (squad->GetManoeuvre() != gmSquad::c_manoeuvreFindEnemy) return 1.0f;
  // Sent to find the enemy, the squad keeps to its slowest alert walker.
  float slowest = own;
  bool any = false;
  for (int slot = 0; slot < squad->GetCapacity(); ++slot) {
    const gmCreatureAI* member = squad->GetMember(slot);
    // Empty slots and inactive members are passed over here, and bodies that are not alert or have
    // no gmMoveCommand below, so they cannot hold the squad back.
    if (member == nullptr || !member->IsStatus(gmCreatureBase::Status_Active)) continue;
    auto* body = dynamic_cast<gmActorSimple*>(member->GetActor());
    auto* move = body != nullptr ? dynamic_cast<gmMoveCommand*>(body->GetMoveCommand()) : nullptr;
    if (body == nullptr || !body->IsAlert() || move == nullptr) continue;
    slowest = any ? std::min(slowest, move->GetAverageSpeed()) : std::min(own, move->GetAverageSpeed());
    any = true;
  }
  return any ? std::clamp(slowest / own, 0.5f, 1.0f) : 1.0f;
}

mlVector3D gmMoveBiped::CurrentVelocity() {
  return m_steering.GetForwardVector() * m_steering.speed;
}

// With a mixer the walk, aiming and sidestep cycles all get the rate, so a switch between them
// keeps the pace. Without one only the walk's controller is set.
void gmMoveBiped::SetWalkRate(float rate) {
  const int* anims = m_staticData->anims;
  if (gmAnimationMixer* mixer = Mixer()) {
    for (const int i : {0, 3, 2, 1}) mixer->SetPlaybackSpeed(anims[i], rate);
  } else if (m_walkController != nullptr) {
    m_walkController->SetSpeed(rate);
  }
}

void gmMoveBiped::Start(utPathResult* path) {
  // Measured straight between the ends, so a long path that comes back close to its start is
  // ignored too. Nothing has been changed at this point, and an earlier walk goes on.
  if ((path->m_endPosition - path->m_startPosition).MagnitudeSquared() < c_minimumPathSquared) return;
  m_steering.Initialise(path, mlVector3DZero, CalculateSpeedScaler(), false);
  const int* anims = m_staticData->anims;
  m_currentController = m_walkController;
  m_currentAnim = anims[gmMoveBipedStaticData::Anim_Walk];
  m_fireTimer = c_initialFireTimer;
  if (gmAnimationMixer* mixer = Mixer()) {
    // Read before StartAnim and put back after it, so that a walk started again continues its
    // stride instead of jumping to the first frame.
    const float phase = mixer->GetPercent(anims[0]);
    mixer->StartAnim(anims[0], c_defaultStartAnimDesc);
    // The cycles begin at the lowest rate, never below 0; UpdateAnimation raises it once the
    // steering has gained speed.
    const float rate = m_staticData->minAnimRate > 0.0f ? m_staticData->minAnimRate : 0.0f;
    for (const int i : {0, 3, 2, 1}) mixer->SetPlaybackSpeed(anims[i], rate);
    mixer->SetPercent(anims[0], phase);
  } else if (GetActor() != nullptr) {
    GetActor()->StartAnim(anims[0], 1.0f, false);
  }
  // The aiming sets are prepared along with the walk's, since the cycle can change on the way and
  // UpdateSounds polls both.
  for (std::vector<gmAnimationTimeTrigger*>& set : m_triggers)
    for (gmAnimationTimeTrigger* trigger : set) trigger->Prepare();
  m_mode = &gmMoveCommand::ActiveMode;
  m_stopping = false;
  StartCommand();
}

// Replaces the path of a walk under way and works out the squad's pace again. Mode, cycle and
// triggers are left alone and the path's length is not tested, so this does not set an idle walker
// going.
void gmMoveBiped::SetNewPath(utPathResult* path) {
  m_steering.Initialise(path, mlVector3DZero, CalculateSpeedScaler(), false);
}

void gmMoveBiped::Update(float dt) {
  // Through std::invoke: the handlers are virtual, and the compiler's undefined-behaviour check misreads a
  // virtual member-function pointer called as this->* (it reports a null object).
  std::invoke(m_mode, this, dt);
}

void gmMoveBiped::ActiveMode(float dt) {
  // Both sides are squares, which saves the root. Once m_stopping is set, Stop is not called
  // again.
  if (!m_stopping && m_steering.DistanceToDestinationSquared() < m_steering.StoppingDistanceSquared()) Stop();
  if (ShouldDoTranslation(dt)) {
    m_steering.Update(dt);
    if (anAnimationActor* node = GetAnimActor()) {
      const mlTransform* transform = node->GetLocalToParentTransform();
      // The steering supplies only x, y and heading; the height the node already has is written
      // back unchanged.
      const float z = transform != nullptr ? transform->GetTranslation().z : 0.0f;
      node->SetPosition(mlVector3D(m_steering.position.x, m_steering.position.y, z));
      node->SetOrientation(mlQuaternion(mlAxis::Z, m_steering.heading));
    }
  }
  // Leaves before UpdateAnimation, which would overwrite the playback rates SnapStop has just
  // reset.
  if (m_steering.arrived) {
    SnapStop();
    return;
  }
  UpdateAnimation(dt);
  UpdateSounds(dt);
}

// Holds the body still while the cycle is in one of its two pauses, so that the feet do not slide,
// and optionally while a hit animation plays.
bool gmMoveBiped::ShouldDoTranslation(float dt) {
  const gmMoveBipedStaticData& d = *m_staticData;
  bool playing = false;
  float length = 0.0f;
  float time = 0.0f;
  if (gmAnimationMixer* mixer = Mixer()) {
    playing = mixer->IsPlaying(m_currentAnim);
    length = mixer->GetLength(m_currentAnim);
    time = mixer->GetTime(m_currentAnim);
  } else if (m_currentController != nullptr) {
    playing = m_currentController->IsPlaying();
    length = m_currentController->GetLength();
    time = m_currentController->GetTime();
  }
  if (playing) {
    // The pause is moved one dt later. With a length of 2 s, a pause of 0.25 to 0.5 and a dt of
    // 0.1, the body stands while the time is between 0.6 and 1.1.
    if (time > dt + d.pauseStart1 * length && time < dt + d.pauseEnd1 * length) return false;
    if (time > dt + d.pauseStart2 * length && time < dt + d.pauseEnd2 * length) return false;
  }
  if (d.holdStillWhenHit) {
    for (int i = gmMoveBipedStaticData::Anim_HitFirst; i <= gmMoveBipedStaticData::Anim_HitLast; ++i) {
      const int id = d.anims[i];
      if (id == -1) continue;
      // Hit animations are looked up in the mixer only; an actor without one walks on through
      // them.
      if (gmAnimationMixer* mixer = Mixer()) {
        if (mixer->IsPlaying(id)) return false;
      }
    }
  }
  return true;
}

void gmMoveBiped::SwitchCycle(int anim) {
  // UpdateAnimation calls this every frame, so without this test the running cycle would be
  // stopped and restarted each time.
  if (anim == m_currentAnim) return;
  const int* anims = m_staticData->anims;
  gmAnimationMixer* mixer = Mixer();
  gmActorSimple* actor = GetActor();
  if (mixer != nullptr) {
    // The phase must be read before the old cycle stops. A walk left at 40 percent continues at 40
    // percent of the new cycle, which keeps the legs in step.
    const float phase = mixer->GetPercent(m_currentAnim);
    mixer->StopAnim(m_currentAnim);
    mixer->StartAnim(anim, c_defaultStartAnimDesc);
    mixer->SetPercent(anim, phase);
  } else if (actor != nullptr) {
    // Without a mixer the cycles are played through the actor as the walk is.
    actor->StopAnim(m_currentAnim);
    actor->StartAnim(anim, 1.0f, false);
  }
  m_currentAnim = anim;
  // Without a mixer ShouldDoTranslation reads its times from m_currentController, so it has to
  // follow the cycle. An animation that matches none of the first three is taken for the right
  // sidestep.
  if (anim == anims[gmMoveBipedStaticData::Anim_Walk])
    m_currentController = m_walkController;
  else if (anim == anims[gmMoveBipedStaticData::Anim_AimWalk])
    m_currentController = m_aimController;
  else if (anim == anims[gmMoveBipedStaticData::Anim_SidestepLeft])
    m_currentController = m_sidestepLeftController;
  else
    m_currentController = m_sidestepRightController;
}

void gmMoveBiped::UpdateAnimation(float dt) {
  const gmMoveBipedStaticData& d = *m_staticData;
  const int* anims = d.anims;
  gmActorSimple* actor = GetActor();
  gmCreatureAI* creature = actor != nullptr ? actor->GetAICreature() : nullptr;
  gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  // While stopping, the cycle stays as it is and there is no firing or hit reaction; only the
  // playback rate and the fire timer below go on.
  if (!m_stopping) {
    const bool noCycles = anims[1] == -1 && anims[2] == -1 && anims[3] == -1;
    const bool knowsEnemy = knows != nullptr && knows->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN) &&
                            knows->IsFlagSet(gmKnowledgeModel::KNOW_IN_VIEW);
    gmCreatureBase* enemy = knows != nullptr ? knows->GetEnemyInterest() : nullptr;
    const anAnimationActor* body = GetAnimActor();
    const mlTransform* bodyTransform = body != nullptr ? body->GetLocalToParentTransform() : nullptr;
    if (!noCycles && knowsEnemy && enemy != nullptr && bodyTransform != nullptr) {
      mlVector3D toEnemy = enemy->GetPosition() - bodyTransform->GetTranslation();
      toEnemy.NormaliseSafe();
      const mlVector3D facing = Facing();
      // Rounding can push the product of two unit vectors just past 1, where acos gives NaN; the
      // clamp prevents that.
      const float angle = std::fabs(std::acos(std::clamp(toEnemy * facing, -1.0f, 1.0f)));
      // The sign of the flat cross product tells the side. Facing (1, 0) with the enemy towards
      // (0, 1) gives 0 * 0 - 1 * 1 = -1, hence left. An enemy dead ahead gives 0 and counts as
      // left.
      const bool left = toEnemy.x * facing.y - toEnemy.y * facing.x <= 0.0f;
      const int sidestep = left ? anims[gmMoveBipedStaticData::Anim_SidestepLeft]
                                : anims[gmMoveBipedStaticData::Anim_SidestepRight];
      const bool combat = creature->IsStateFlagSet(gmCreatureAI::AISTATE_COMBAT);
      int chosen = anims[gmMoveBipedStaticData::Anim_Walk];
      // The sidestep is tested first and wins where its angles overlap the aiming angle. Only the
      // aiming walk asks for combat; a body may sidestep without it.
      if (sidestep != -1 && angle > d.sidestepMinAngle * c_degreesToRadians &&
          angle < d.sidestepMaxAngle * c_degreesToRadians)
        chosen = sidestep;
      else if (anims[1] != -1 && angle < d.aimAngle * c_degreesToRadians && combat)
        chosen = anims[1];
      // Must come before SwitchCycle, which makes m_currentAnim equal to the chosen one. Going
      // back to the plain walk leaves the timer running.
      if (chosen != m_currentAnim && chosen != anims[0]) m_fireTimer = c_cycleChangeFireTimer;
      SwitchCycle(chosen);
      // Tested after the switch, so the body fires only in a cycle it is really in. Sidesteps have
      // their own firing angles and interval, apart from the angles that choose them.
      const bool aiming = m_currentAnim == anims[1] && angle < d.aimAngle * c_degreesToRadians &&
                          m_fireTimer > d.aimFireInterval && knows->IsFlagSet(gmKnowledgeModel::KNOW_IN_VIEW) &&
                          combat && knows->CanShootTarget();
      const bool sidestepping = m_currentAnim != -1 && (m_currentAnim == anims[2] || m_currentAnim == anims[3]) &&
                                angle > d.sidestepFireMinAngle * c_degreesToRadians &&
                                angle < d.sidestepFireMaxAngle * c_degreesToRadians &&
                                m_fireTimer > d.sidestepFireInterval && combat && knows->CanShootTarget();
      if (aiming || sidestepping) {
        // At most two weapons are used. Whether to fire was settled before the loop, so resetting
        // the timer for the first does not hold back the second. If neither is ready the timer
        // stays, and the next frame tries again.
        for (int i = 0; i < std::min(d.weaponCount, 2); ++i) {
          gmActorWeapon* weapon = d.weapons[i];
          if (weapon == nullptr || !weapon->IsReadyToFire() || !weapon->PermittedToFire()) continue;
          weapon->CalculateTarget();
          weapon->Aim();
          weapon->Fire(mlVector3DZero);
          m_fireTimer = 0.0f;
        }
      }
    } else {
      // With the enemy out of view the body walks plainly: a sidestep or aiming cycle held on would carry it
      // sideways or aiming down its path at nobody until the enemy came back into view.
      SwitchCycle(anims[gmMoveBipedStaticData::Anim_Walk]);
    }
    // Hit reaction.
    if (knows != nullptr && anims[6] != -1 && knows->NeedToReactToAttack(true)) {
      const int id = ChooseHitAnimID(knows->m_damageKnowledge.direction);
      if (gmAnimationMixer* mixer = Mixer()) {
        // Only slot 6 was tested above; the chosen direction may still have no animation.
        if (id != -1) mixer->StartAnim(id, c_defaultStartAnimDesc);
      } else if (actor != nullptr && id != -1) {
        actor->StartAnim(id, 1.0f, false);
      }
    }
  }
  const float maxSpeed = GetMaxSpeed();
  // Half of top speed with a scale of 1.2 gives a rate of 0.6, or minAnimRate if that is higher. A
  // top speed of 0 also falls back to minAnimRate.
  const float rate = std::max(maxSpeed > 0.0f ? m_steering.speed / maxSpeed * d.animRateScale : 0.0f, d.minAnimRate);
  SetWalkRate(rate);
  m_fireTimer += dt;
}

// Splits the directions into four quarters about the facing: within 45 degrees along it slot 9,
// within 45 degrees against it slot 8, and the sides by the sign of the cross product. Facing (1,
// 0) and direction (0, 1) give a product of 0 and a cross of -1, so slot 7. The direction has to
// be of unit length for the 45 degree limits to hold.
int gmMoveBiped::ChooseHitAnimID(const mlVector3D& direction) {
  const int* anims = m_staticData->anims;
  const mlVector3D facing = Facing();
  const float d = facing * direction;
  if (d > c_cosQuarterPi) return anims[9];
  if (d < -c_cosQuarterPi) return anims[8];
  if (direction.x * facing.y - direction.y * facing.x <= 0.0f) return anims[7];
  return anims[6];
}

int gmMoveBiped::FootstepSound() const {
  const int base = m_staticData->footstepSound;
  if (!m_staticData->surfaceFootsteps) return base;
  const gmActorSimple* actor = GetActor();
  const gmSceneNodeHeightMapHelper* helper = actor != nullptr ? actor->GetHeightMapHelper() : nullptr;
  const gmHeightMapResultHelper* result = helper != nullptr ? helper->ResultHelper() : nullptr;
  const unsigned int flags = result != nullptr ? result->surfaceFlags : 0u;
  // The flags are tested in order and the first match wins, so a surface with both 0x1 and 0x8000
  // gives 13. With no known flag or no height map the sound is 16, or 17 when the base is
  // c_surfaceSoundBase.
  int id = 16;
  if ((flags & 0x4u) != 0 || (flags & 0x1u) != 0)
    id = 13;
  else if ((flags & 0x8000u) != 0)
    id = 16;
  else if ((flags & 0x20000u) != 0)
    id = 19;
  else if ((flags & 0x10000u) != 0)
    id = 13;
  if (base == c_surfaceSoundBase) ++id;
  return id;
}

void gmMoveBiped::PlayFootstep(int soundID, int priority) {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  const gmActorSimple* actor = GetActor();
  if (player == nullptr || actor == nullptr) return;
  const mlVector3D position = actor->GetPosition();
  int slot = -1;
  for (int i = 0; i < c_footstepVoices && slot < 0; ++i) {
    // A slot is also free when its voice has finished, so handles need no clearing as sounds end.
    if (s_footStepSoundHandles[i] == 0 || !player->IsVoicePlaying(s_footStepSoundHandles[i], false)) slot = i;
  }
  if (slot < 0) {
    // All ten play: the oldest (smallest handle) makes room.
    slot = 0;
    for (int i = 1; i < c_footstepVoices; ++i)
      if (s_footStepSoundHandles[i] < s_footStepSoundHandles[slot]) slot = i;
    player->StopVoice(s_footStepSoundHandles[slot], false);
  }
  s_footStepSoundHandles[slot] = player->PlayVoice(static_cast<gmSoundID>(soundID), position, true,
                                                   static_cast<gmSoundList::soundPriority>(priority), false, false);
}

// Updates every trigger of both sets without leaving early, so none falls behind its animation. If
// several fire at once, lastIndex keeps the last one, with set b after set a; if none fires it is
// left unchanged.
bool gmMoveBiped::UpdateTriggers(std::vector<gmAnimationTimeTrigger*>& a, std::vector<gmAnimationTimeTrigger*>& b,
                                 int& lastIndex) {
  bool any = false;
  for (std::vector<gmAnimationTimeTrigger*>* set : {&a, &b}) {
    for (std::size_t i = 0; i < set->size(); ++i) {
      (*set)[i]->Update();
      if ((*set)[i]->IsTriggered()) {
        any = true;
        lastIndex = static_cast<int>(i);
      }
    }
  }
  return any;
}

void gmMoveBiped::UpdateSounds(float) {
  const gmMoveBipedStaticData& d = *m_staticData;
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  const gmActorSimple* actor = GetActor();
  if (actor == nullptr) return;
  const mlVector3D position = actor->GetPosition();
  int k = 0;
  // Everything a step causes hangs on this test: with a footstepSound of 0 there is no shake and
  // no impact either.
  if (d.footstepSound != 0 && UpdateTriggers(m_triggers[0], m_triggers[2], k)) {
    const int id = FootstepSound();
    PlayFootstep(id, 6);
    // The four extra voices go straight to the player and take no footstep slots, so they are
    // never cut off to make room for another step.
    if (id == c_loudFootstep && player != nullptr) {
      for (const int extra : {c_loudFootstep, c_loudFootstep, c_loudFootstepEcho, c_loudFootstepEcho})
        player->PlayVoice(static_cast<gmSoundID>(extra), position, true, static_cast<gmSoundList::soundPriority>(5),
                          false, false);
    }
    // Even and odd steps tilt the shake opposite ways. With an amplitude of 2, step 0 gives (-0.4,
    // -0.4, 2) and step 1 gives (0.4, 0.4, -2).
    const float side = (k % 2 == 0) ? 1.0f : -1.0f;
    const gmSceneNodeHeightMapHelper* helper = actor->GetHeightMapHelper();
    const gmHeightMapResultHelper* ground = helper != nullptr ? helper->ResultHelper() : nullptr;
    const unsigned int surface = ground != nullptr ? ground->surfaceFlags : 0u;
    const mlVector3D normal = helper != nullptr ? helper->GetGroundNormal() : mlVectorZ;
    if (d.shakeAmplitude > 0.0f) {
      const float a = d.shakeAmplitude;
      gmScriptRoutines::AddWorldShake(position, 0.3f * d.shakeRange, d.shakeRange,
                                      mlVector3D(-0.2f * a * side, -0.2f * a * side, a * side));
      if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance)
        impacts->SpawnImpact({position, normal, mlVector3D(0, 0, -1), 1, nullptr, surface, 0},
                             gmSurfaceImpactManager::ImpactType_Footstep, 0);
    }
    if (d.footNodes != nullptr && GetAnimActor() != nullptr) {
      anAnimationActor* node = GetAnimActor();
      // k is the index of the footstep time that fired, so footNodes needs an entry for each time
      // of the walk and of the aiming walk.
      mlVector3D p = node->GetWorldSpacePosition(node->GetNodeData(d.footNodes[k]));
      p.z -= c_footLowering;
      unsigned int flags = surface;
      // A foot at or below the floor height is lifted to it and takes the floor's surface flags.
      // Such a step leaves out the stomp impact but still makes the other one.
      const bool raised = p.z <= c_footFloor;
      if (raised) {
        p.z = c_footFloor;
        flags = c_footFloorSurface;
      }
      if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance) {
        const gmSurfaceImpactManager::ImpactEvent step{p, mlVectorZ, mlVector3D(0, 0, -1), 1, nullptr, flags, 0};
        if (!raised) impacts->SpawnImpact(step, gmSurfaceImpactManager::ImpactType_MightyStomp, 0);
        impacts->SpawnImpact(step, gmSurfaceImpactManager::ImpactType_HulloxStep, 0);
      }
    }
  }
  int ignored = 0;
  // The triggers are updated before the player is tested, so they keep up with the animation even
  // when no sound can be played.
  if (d.secondSound != 0 && UpdateTriggers(m_triggers[1], m_triggers[3], ignored) && player != nullptr) {
    const bool loud = d.secondSound == c_loudSecondSound;
    for (int i = 0; i < (loud ? 2 : 1); ++i)
      player->PlayVoice(static_cast<gmSoundID>(d.secondSound), position, true,
                        static_cast<gmSoundList::soundPriority>(loud ? 5 : 6), false, false);
  }
}

void gmMoveBiped::SnapStop() {
  const int* anims = m_staticData->anims;
  gmActorSimple* actor = GetActor();
  if (gmAnimationMixer* mixer = Mixer()) {
    for (const int i : {0, 3, 2, 1}) mixer->StopAnim(anims[i]);
    if (IsActive()) mixer->StartAnim(anims[gmMoveBipedStaticData::Anim_Stop], c_defaultStartAnimDesc);
    mixer->StopAnim(anims[gmMoveBipedStaticData::Anim_Stop]);
    // The slow rate of a halting walk must not stay on the cycles: a minAnimRate of 0.7 leaves
    // them at 1, one of 1.3 at 1.3.
    const float rate = std::max(m_staticData->minAnimRate, 1.0f);
    for (const int i : {0, 3, 2, 1}) mixer->SetPlaybackSpeed(anims[i], rate);
  } else if (actor != nullptr) {
    for (const int i : {0, 3, 2, 1, 5})
      if (anims[i] != -1) actor->StopAnim(anims[i]);
  }
  // From here on Update no longer reaches ActiveMode until Start is given another path.
  m_mode = &gmMoveCommand::NullMode;
}
