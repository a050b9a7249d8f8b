/*
 * Walks a biped along a path with one of four directional cycles while it turns towards a target
 * and fires its weapons. Start picks the first cycle and sets ActiveMode, which runs UpdateMotion,
 * UpdateAttack and ApplyMovement in that order each frame, the last two only while the path goes
 * on. m_currentAnim, m_stopping and m_blendIn are shared by these steps: they tell which cycle
 * plays, whether the stop animation has replaced it, and whether turning is still held back.
 * SnapStop returns to NullMode, after which Update does nothing.
 */
#include "game/ai/commands/GM_ShuffleBiped.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/GM_Positionable.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <algorithm>
#include <cmath>
#include <functional>

gmShuffleBiped::gmShuffleBiped(gmActorSimple* actor, const utSteeringPath_StaticData* steeringData)
    : gmMoveCommand(actor), m_staticData(std::make_unique<gmShuffleBipedStaticData>()), m_steering(steeringData) {
  m_mode = &gmMoveCommand::NullMode;
}

// The time triggers the mixer created belong to this command, which deletes them here.
gmShuffleBiped::~gmShuffleBiped() {
  for (std::vector<gmAnimationTimeTrigger*>& set : m_triggers) {
    for (gmAnimationTimeTrigger* trigger : set) delete trigger;
    set.clear();
  }
}

void gmShuffleBiped::Initialise() {
  // Only the first call does anything, so the animation table, the sound times and the mixer must
  // be in place before it.
  if (m_initialised) return;
  const gmShuffleBipedStaticData& d = *m_staticData;
  gmAnimationMixer* mixer = Mixer();
  if (d.anims[0] != -1 && mixer != nullptr) {
    for (int set = 0; set < 2; ++set) {
      const int sound = set == 0 ? d.footstepSound : d.secondSound;
      const int count = set == 0 ? d.footstepCount : d.secondCount;
      const float* times = set == 0 ? d.footstepTimes : d.secondTimes;
      // A set with no sound or no list of times gets no triggers; the other set is still handled.
      if (sound == 0 || times == nullptr) continue;
      for (int i = 0; i < count; ++i)
        if (gmAnimationTimeTrigger* t = mixer->CreateAnimationTimeTrigger(d.anims[0], times[i])) m_triggers[set].push_back(t);
    }
  }
  m_initialised = true;
}

// Expects a flat unit direction, so that c is the cosine of the angle between it and the flattened
// facing. Front and back are tested first and the sides share the rest.
int gmShuffleBiped::ChooseCycle(const mlVector3D& direction) const {
  mlVector3D f = Facing();
  f.z = 0.0f;
  f.NormaliseSafe();
  const float c = direction.x * f.x + direction.y * f.y;
  const int* anims = m_staticData->anims;
  if (c > c_cosQuarterPi) return anims[gmShuffleBipedStaticData::Anim_Forwards];
  if (c < -c_cosQuarterPi) return anims[gmShuffleBipedStaticData::Anim_Backwards];
  // The sign of the cross product picks the side: facing (1, 0) and moving (0, 1) gives -1, which
  // is left. A zero direction gives 0 and ends up here as well.
  if (direction.x * f.y - direction.y * f.x <= 0.0f) return anims[gmShuffleBipedStaticData::Anim_Left];
  return anims[gmShuffleBipedStaticData::Anim_Right];
}

void gmShuffleBiped::SetPlayDirection(int anim) {
  gmAnimationMixer* mixer = Mixer();
  if (mixer == nullptr) return;
  const gmShuffleBipedStaticData& d = *m_staticData;
  bool reverse = false;
  if (d.sharedForwardBackward && (anim == d.anims[0] || anim == d.anims[1]))
    reverse = (anim == d.anims[0]) != d.forwardPlaysForwards;
  else if (d.sharedLeftRight && (anim == d.anims[2] || anim == d.anims[3]))
    reverse = (anim == d.anims[3]) != d.rightPlaysForwards;
  // Set even when false, so that a reverse left over from earlier play is cleared.
  mixer->SetPlayReverse(anim, reverse);
}

void gmShuffleBiped::StartCycle(int anim) {
  if (gmAnimationMixer* mixer = Mixer()) mixer->StartAnim(anim, c_defaultStartAnimDesc);
  SetPlayDirection(anim);
}

// The path must not be null, but the target may be: ApplyMovement then faces the way of travel.
void gmShuffleBiped::Start(utPathResult* path, gmPositionable* target) {
  m_target = target;
  path->Validate();
  m_steering.Initialise(path, mlVector3DZero, 1.0f, false);
  mlVector3D d = m_steering.CurrentWaypoint() - m_steering.position;
  // The body's real place is preferred over the steering position for choosing the first cycle.
  if (const anAnimationActor* node = GetAnimActor(); node != nullptr && node->GetLocalToParentTransform() != nullptr)
    d = m_steering.CurrentWaypoint() - node->GetLocalToParentTransform()->GetTranslation();
  d.z = 0.0f;
  d.NormaliseSafe();
  m_currentAnim = ChooseCycle(d);
  StartCycle(m_currentAnim);
  m_mode = &gmMoveCommand::ActiveMode;
  m_blendIn = true;
  m_stopping = false;
  // The cooldowns live in the record itself, which this command alone owns, so each Start puts
  // every weapon back to its initial delay.
  for (gmShuffleBipedStaticData::WeaponData& slot : m_staticData->weaponData) slot.cooldown = slot.initialDelay;
  StartCommand();
}

void gmShuffleBiped::Update(float dt) {
  // Through std::invoke: the handlers are virtual, and the compiler's undefined-behaviour check misreads a
  // virtual member-function pointer called as this->* (it reports a null object).
  std::invoke(m_mode, this, dt);
}

void gmShuffleBiped::ActiveMode(float dt) {
  // On arrival UpdateMotion has already called SnapStop, so attacking or turning after it would
  // act on a finished move.
  if (UpdateMotion(dt)) {
    UpdateAttack(dt);
    ApplyMovement(dt);
  }
}

bool gmShuffleBiped::UpdateMotion(float dt) {
  m_steering.Update(dt);
  if (anAnimationActor* node = GetAnimActor()) {
    const mlTransform* transform = node->GetLocalToParentTransform();
    // Steering gives only x and y here, so the node's own height is passed back to it unchanged.
    const float z = transform != nullptr ? transform->GetTranslation().z : 0.0f;
    node->SetPosition(mlVector3D(m_steering.position.x, m_steering.position.y, z));
  }
  const float remaining = m_steering.DistanceToDestinationSquared();
  const float stopping = m_steering.StoppingDistanceSquared();
  // The body is no longer within its stopping distance, so the stop animation gives way to the
  // cycle that played before.
  if (m_stopping && !(remaining < stopping)) {
    m_stopping = false;
    if (gmAnimationMixer* mixer = Mixer()) {
      mixer->StopAnim(m_staticData->anims[gmShuffleBipedStaticData::Anim_Stop]);
      mixer->StartAnim(m_currentAnim, c_defaultStartAnimDesc);
    }
  }
  // Stop only changes the animation; the move stays active and steers on until it arrives.
  if (!m_stopping && remaining < stopping) Stop();
  if (m_steering.arrived) {
    SnapStop();
    return false;
  }
  return true;
}

void gmShuffleBiped::UpdateAttack(float dt) {
  gmActorSimple* actor = GetActor();
  gmCreatureAI* creature = actor != nullptr ? actor->GetAICreature() : nullptr;
  gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  gmAnimationMixer* mixer = Mixer();
  if (knows != nullptr && knows->CanSeePlayer()) {
    const gmActorBase* body = GetActor();
    const mlVector3D toEnemy = knows->GetOpponentPosition() - body->GetPosition();
    mlVector3D e2(toEnemy.x, toEnemy.y, 0.0f);
    e2.NormaliseSafe();
    mlVector3D e3 = toEnemy;
    e3.NormaliseSafe();
    const mlVector3D f = Facing();
    mlVector3D f2(f.x, f.y, 0.0f);
    f2.NormaliseSafe();
    const float dot = e2 * f2;
    // Compares the height of the unit direction to the opponent with that of the facing: an offset
    // of (3, 0, 4) has a z of 0.8, which a level facing leaves as the difference.
    const float dz = std::fabs(e3.z - f.z);
    for (gmShuffleBipedStaticData::WeaponData& slot : m_staticData->weaponData) {
      gmActorWeapon* weapon = slot.weapon;
      if (weapon == nullptr) continue;
      if (slot.cooldown <= 0.0f && weapon->IsReadyToFire() && weapon->PermittedToFire() && knows->CanShootTarget() &&
          knows->GetTimeSinceLastKnewPlayerPosition() < c_fireMemory) {
        if (dot > c_fireCone && dz < c_fireHeight) {
          weapon->CalculateTarget();
          weapon->Aim();
          weapon->Fire(mlVector3DZero);
        }
        // Off target or not, the weapon waits its interval again.
        slot.cooldown = weapon->GetSetup() != nullptr ? weapon->GetSetup()->fireInterval : 0.0f;
      }
      // Runs only while the player is in sight, so a weapon's wait stands still whenever the
      // player is hidden.
      slot.cooldown -= dt;
    }
    if (!m_stopping) {
      mlVector3D v = CurrentVelocity();
      v.z = 0.0f;
      v.NormaliseSafe();
      const int cycle = ChooseCycle(v);
      if (cycle != m_currentAnim && mixer != nullptr) {
        // Read before the old cycle is stopped and given to the new one, so the stride carries on
        // from the same point instead of starting over.
        const float phase = mixer->GetPercent(m_currentAnim);
        mixer->StartAnim(cycle, c_defaultStartAnimDesc);
        mixer->StopAnim(m_currentAnim);
        mixer->SetPercent(cycle, phase);
        SetPlayDirection(cycle);
        m_currentAnim = cycle;
      }
    }
  }
  if (mixer != nullptr) {
    const float maxSpeed = m_steering.GetStaticData()->maxSpeed;
    // The steps follow the speed: 2 out of a maximum of 4 plays at half the scale. A maximum of
    // zero gives a rate of 0 instead of a division by zero.
    const float rate = maxSpeed > 0.0f ? m_steering.speed / maxSpeed * m_staticData->animRateScale : 0.0f;
    for (int i = 0; i < 4; ++i) mixer->SetPlaybackSpeed(m_staticData->anims[i], rate);
  }
}

void gmShuffleBiped::ApplyMovement(float) {
  const gmShuffleBipedStaticData& d = *m_staticData;
  gmAnimationMixer* mixer = Mixer();
  float w = 0.0f;
  if (mixer != nullptr) {
    for (int i = 0; i < 4; ++i) {
      // A shared pair is counted once, through its first entry, so that its weight is not added
      // twice.
      if (i == 1 && d.sharedForwardBackward) continue;
      if (i == 3 && d.sharedLeftRight) continue;
      if (mixer->IsPlaying(d.anims[i])) w += mixer->GetWeight(d.anims[i]);
    }
  }
  // The clamp matters for the exact comparison with 1 below: weights that add up to more than 1
  // during a crossfade still count as fully blended in.
  w = std::clamp(w, 0.0f, 1.0f);
  mlVector3D velocity = CurrentVelocity();
  // Without movement the body keeps its facing, even when it has a target.
  if (velocity.x == 0.0f && velocity.y == 0.0f && velocity.z == 0.0f) return;
  float rate = c_turnRate * d.turnRateScale;
  if (m_blendIn) {
    if (w == 1.0f)
      m_blendIn = false;
    else
      rate = std::min(rate, c_blendTurnRate * d.turnRateScale * w);
  }
  anAnimationActor* node = GetAnimActor();
  if (node == nullptr) return;
  const mlTransform* transform = node->GetLocalToParentTransform();
  const mlVector3D here = transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
  mlVector3D direction = velocity;
  if (m_target != nullptr) {
    // Left unnormalised, since atan2 depends only on the ratio and signs of x and y. The height is
    // ignored, so the body stays upright.
    direction = m_target->GetPosition() - here;
  } else {
    direction.NormaliseSafe();
  }
  const mlQuaternion q(mlAxis::Z, std::atan2(direction.y, direction.x));
  // The facing is frozen once the stop animation has taken over.
  if (!m_stopping) {
    const mlQuaternion current = transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
    node->SetOrientation(mlQuaternionInterpolate(rate, current, q, 0));
  }
}

float gmShuffleBiped::GetMaxSpeed() {
  const gmShuffleBipedStaticData& d = *m_staticData;
  // The test against -1 keeps an unset current cycle from matching unset table entries; it then
  // gets the sideways speed.
  const bool frontBack = m_currentAnim != -1 && (m_currentAnim == d.anims[0] || m_currentAnim == d.anims[1]);
  const float speed = frontBack ? d.forwardBackwardSpeed : d.sidewaysSpeed;
  const float scale = GetActor() != nullptr ? GetActor()->GetGlobalSpeedScale() : 1.0f;
  return speed * scale * GetSpeedMultiplier();
}

mlVector3D gmShuffleBiped::CurrentVelocity() {
  return m_steering.GetForwardVector() * m_steering.speed;
}

void gmShuffleBiped::SetNewPath(utPathResult* path) {
  // A new path does not wake a stopped command; that takes Start, which also sets the target.
  if (!IsActive()) return;
  m_steering.Initialise(path, mlVector3DZero, 1.0f, false);
  if (gmAnimationMixer* mixer = Mixer()) {
    mixer->StopAnim(m_staticData->anims[gmShuffleBipedStaticData::Anim_Stop]);
    mixer->StartAnim(m_currentAnim, c_defaultStartAnimDesc);
  }
  if (m_stopping) {
    m_stopping = false;
    // The cycle was faded out by Stop and has to gain weight again, so turning is held back as it
    // is after Start.
    m_blendIn = true;
  }
}

void gmShuffleBiped::Stop() {
  // A repeated call must not start the stop animation over again.
  if (m_stopping) return;
  m_stopping = true;
  m_blendIn = false;
  if (gmAnimationMixer* mixer = Mixer()) {
    mixer->StopAnim(m_currentAnim);
    mixer->StartAnim(m_staticData->anims[gmShuffleBipedStaticData::Anim_Stop], c_defaultStartAnimDesc);
  }
}

void gmShuffleBiped::SnapStop() {
  if (gmAnimationMixer* mixer = Mixer()) {
    mixer->StopAnim(m_currentAnim);
    const int stop = m_staticData->anims[gmShuffleBipedStaticData::Anim_Stop];
    // IsActive() reads m_mode, so this test has to come before the switch to NullMode below.
    if (IsActive()) mixer->StartAnim(stop, c_defaultStartAnimDesc);
    mixer->StopAnim(stop);
  }
  m_mode = &gmMoveCommand::NullMode;
  m_stopping = false;
  m_blendIn = false;
}
