/*
 * Drives a leap as a phase machine paced by the mixer's animation clocks. Start picks the
 * animation set, stores the curve and both orientations and plays the first clip. Each Update then
 * moves the node and changes phase, and after that handles the sound, the turning and the weapons,
 * so these see the phase just entered. Animation lookups go through m_activeSet, which therefore
 * has to be chosen before a clip starts. SnapStop clears m_moving, and Update does nothing more
 * until the next Start.
 */
#include "game/ai/commands/GM_EvadeCommand.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <cmath>

namespace gmEvadeCommandImpl {
// The body's forward axis: its transform's first row with the scale taken out.
mlVector3D Forward(const gmActorSimple& actor) {
  const mlTransform transform = actor.GetTransform();
  mlVector3D forward = transform.GetMatrix().row0;
  const float scale = transform.GetScale();
  // At scale 2 a row of (2, 0, 0) becomes (1, 0, 0). Scale 0 is left out because it would divide
  // by zero.
  if (scale != 1.0f && scale != 0.0f) forward *= 1.0f / scale;
  return forward;
}

bool Riding(const gmActorSimple& actor) {
  const gmCreatureAI* ai = actor.GetAICreature();
  return ai != nullptr && (ai->GetStateFlags() & gmEvadeCommand::c_ridingStates) != 0;
}
}  // namespace gmEvadeCommandImpl

using namespace gmEvadeCommandImpl;

gmEvadeCommand::gmEvadeCommand(gmActorSimple* actor)
    : gmCommandBase(actor), m_path(mlVector3DZero, mlVector3DZero, mlVector3DZero, mlVector3DZero), m_data(new EvadeData) {}

gmEvadeCommand::~gmEvadeCommand() {
  delete m_trigger;
  delete m_data;
}

void gmEvadeCommand::Initialise() {
  // The trigger is made once, and only if the data already names a sound; the data has to be
  // filled in before this call.
  if (m_trigger != nullptr || m_data->sound == 0 || GetActor() == nullptr) return;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    m_trigger = mixer->CreateAnimationTimeTrigger(Anim(Slot_Landing), m_data->triggerTime);
}

float gmEvadeCommand::FlightTime(float distance) const {
  // With the default data, ends 10 apart give 0.3 + 10 * 0.3 / 20 = 0.45 seconds, and ends 40
  // apart give 0.9. The full-time distance must not be 0.
  return m_data->minFlightTime +
         distance * (m_data->maxFlightTime - m_data->minFlightTime) / m_data->fullTimeDistance;
}

bool gmEvadeCommand::Start(const utCubicBezierData& path, const mlVector3D& target, OrientationModifier modifier,
                           const mlQuaternion& targetOrientation, bool keepOnGround) {
  gmActorSimple* actor = GetActor();
  gmAnimationMixer* mixer = actor != nullptr ? actor->GetMixer() : nullptr;
  // Every body that leaps has a mixer; one without is a programming error.
  if (mixer == nullptr) qorFatalErrorMinimal();
  m_elapsed = 0.0f;
  m_path = path;
  m_moving = true;
  m_progress = 0.0f;
  m_keepOnGround = keepOnGround;

  const mlVector3D r = Forward(*actor);
  const mlVector3D d = target - actor->GetPosition();
  // For a level body facing (1, 0, 0) and a target at (5, 2, 0) from it, this is 5 * 0 - 2 * 1 =
  // -2, which picks the left set. A target straight ahead gives 0 and picks the right one.
  const float side = d.x * r.y - d.y * r.x + d.z * r.z;
  m_activeSet = side < 0.0f ? Set_Left : Set_Right;
  {
    const gmCreatureBase* creature = actor->GetCreature();
    const int id = gmCreatureBase::ObjectIdOf(creature);
    const mlVector3D at = actor->GetPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmEvadeCommand: %d leaps with set %d (%s) from %.2f %.2f %.2f towards %.2f %.2f %.2f\n", id, m_activeSet,
        m_activeSet == Set_Left ? "left" : "right", at.x, at.y, at.z, target.x, target.y, target.z));
  }

  m_modifier = modifier;
  m_targetOrientation = targetOrientation;
  // Kept as the fixed starting point of the turn, since Update overwrites the body's own
  // orientation.
  m_startOrientation = actor->GetOrientation();

  // Without a take-off clip the flight begins at once and its clip keeps its default duration;
  // only the end of a take-off stretches it to FlightTime.
  if (Anim(Slot_TakeOff) != -1) {
    m_phase = Phase_TakeOff;
    mixer->StartAnim(Anim(Slot_TakeOff), c_defaultStartAnimDesc);
  } else {
    m_phase = Phase_Flight;
    mixer->StartAnim(Anim(Slot_Flight), c_defaultStartAnimDesc);
  }
  StartCommand();
  // Reloaded at each start, so the delays count from the beginning of this leap.
  for (Weapon& entry : m_data->weapons) entry.timer = entry.initialDelay;
  return true;
}

void gmEvadeCommand::StartFlatLeap(const mlVector3D& start, const mlVector3D& landing, OrientationModifier modifier) {
  // With both inner points at the midpoint the path is a straight line, but not an even one: from
  // 0 to 8 the body is at 2.375 after a quarter of the progress and at 4 after half, quickest at
  // both ends.
  const mlVector3D middle = (start + landing) * 0.5f;
  mlVector3D facing = landing - start;
  // Flattened so that a height difference between the two points does not tilt the body.
  facing.z = 0.0f;
  facing.NormaliseSafe();
  Start(utCubicBezierData(start, middle, middle, landing), landing, modifier, mlQuaternionFromDirection(facing, 0.0f),
        true);
}

void gmEvadeCommand::PlaceNode(const mlVector3D& position) {
  if (anAnimationActor* node = GetAnimActor()) node->SetPosition(position);
}

void gmEvadeCommand::StartLanding() {
  gmActorSimple* actor = GetActor();
  gmAnimationMixer* mixer = actor->GetMixer();
  gmStartAnimDesc desc = c_defaultStartAnimDesc;
  desc.fadeInTime = c_fastFadeIn;
  if (m_data->landingDrop > 0.0f) {
    const gmCreatureBase* creature = actor->GetCreature();
    const float fall = creature != nullptr ? std::fabs(creature->GetVelocity().z) : 0.0f;
    // A fall this slow, or a missing creature, would stretch the clip enormously or stop it, so it
    // plays at normal speed.
    if (fall < c_slowestFall) {
      m_landingSpeed = 1.0f;
    } else {
      // Makes the clip last as long as the remaining fall: a clip of 1 second, a fall speed of 6
      // and a drop of 3 give speed 2, so it takes 0.5 seconds, the time to fall 3 at 6.
      m_landingSpeed = mixer->GetLength(Anim(Slot_Landing)) * fall / m_data->landingDrop;
      if (m_landingSpeed > 0.0f) desc.durationScale = 1.0f / m_landingSpeed;
    }
  }
  if (Anim(Slot_Landing) != -1) {
    mixer->StartAnim(Anim(Slot_Landing), desc);
    if (m_trigger != nullptr) m_trigger->Prepare();
    m_phase = Phase_Landing;
  } else {
    m_phase = Phase_Stopped;
    SnapStop();
  }
}

void gmEvadeCommand::Update(float dt) {
  if (!m_moving) return;
  gmActorSimple* actor = GetActor();
  gmAnimationMixer* mixer = actor->GetMixer();
  switch (m_phase) {
    case Phase_TakeOff:
      if (mixer->FinishesWithinTime(Anim(Slot_TakeOff), dt)) {
        m_phase = Phase_Flight;
        // Measured straight between the curve's ends, not along its arc.
        const float flight = FlightTime((m_path.GetPoint(1.0f) - m_path.GetPoint(0.0f)).Magnitude());
        const float length = mixer->GetLength(Anim(Slot_Flight));
        gmStartAnimDesc desc = c_defaultStartAnimDesc;
        desc.fadeInTime = c_fastFadeIn;
        // A flight of 0.6 seconds on a clip of 1.2 gives a scale of 0.5. A clip without length
        // keeps the default scale.
        if (length > 0.0f) desc.durationScale = flight / length;
        mixer->StartAnim(Anim(Slot_Flight), desc);
      }
      break;
    case Phase_Flight: {
      actor->SetGroundMode(m_keepOnGround ? 1 : 0);
      float progress = 0.0f;
      if (m_data->arcTime == -1.0f) {
        progress = mixer->GetPercent(Anim(Slot_Flight));
      } else {
        // With an arc time of 0.5 and the clip at 0.2 seconds, progress is 0.4. An arc time of 0
        // gives 1 and lands on the first flight update.
        progress = m_data->arcTime > 0.0f ? mixer->GetTime(Anim(Slot_Flight)) / m_data->arcTime : 1.0f;
        progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
      }
      m_progress = progress;
      // Placed before the landing starts, so the body reaches the curve's end even when a long
      // frame overshoots it.
      PlaceNode(m_path.GetPoint(m_progress > 1.0f ? 1.0f : m_progress));
      if (m_progress >= 1.0f) StartLanding();
      break;
    }
    case Phase_Landing: {
      const int landing = Anim(Slot_Landing);
      if (m_data->landingDrop > 0.0f) {
        mlVector3D at = m_path.GetPoint(1.0f);
        // Halfway through the clip with a drop of 3, the body is 1.5 below the curve's end.
        at.z -= mixer->GetPercent(landing) * m_data->landingDrop;
        PlaceNode(at);
        if (m_data->landingBlendTime > 0.0f) {
          const float t = mixer->GetTime(landing);
          // Eases from the landing speed to 1: from speed 2 over 0.4 seconds, the speed at 0.1
          // seconds is 2 + 0.25 * (1 - 2) = 1.75.
          mixer->SetPlaybackSpeed(landing, t <= m_data->landingBlendTime
                                               ? m_landingSpeed + (t / m_data->landingBlendTime) * (1.0f - m_landingSpeed)
                                               : 1.0f);
        }
      }
      if (mixer->FinishesWithinTime(landing, dt)) {
        m_phase = Phase_Stopped;
        SnapStop();
      }
      break;
    }
    default:
      break;
  }
  if (m_data->sound != 0 && m_trigger != nullptr) {
    m_trigger->Update();
    if (m_trigger->IsTriggered()) {
      ++m_sounds;
      if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
        player->PlayVoice(static_cast<gmSoundID>(m_data->sound), actor->GetPosition(), true, c_soundPriority, false,
                          false);
    }
  }
  // If the leap ended in this frame the phase is already stopped and the body is not turned, but
  // the weapons below still get their turn.
  UpdateOrientation();
  m_elapsed += dt;
  UpdateAttack(dt);
}

void gmEvadeCommand::UpdateOrientation() {
  gmActorSimple* actor = GetActor();
  gmAnimationMixer* mixer = actor->GetMixer();
  switch (m_modifier) {
    case Modifier_Facing:
      if (m_phase == Phase_TakeOff) {
        const float length = mixer->GetLength(Anim(Slot_TakeOff));
        // Elapsed time runs from Start, which is also when the take-off began: 0.25 seconds into a
        // 0.5 second clip is half the turn.
        const float t = length > 0.0f ? m_elapsed / length : 1.0f;
        actor->SetOrientation(mlQuaternionInterpolate(t, m_startOrientation, m_targetOrientation, 0));
      } else if (m_phase == Phase_Flight || m_phase == Phase_Landing) {
        // Set outright, which closes whatever part of the turn the take-off left over.
        actor->SetOrientation(m_targetOrientation);
      }
      break;
    case Modifier_Orientation:
      // This modifier turns the body during the flight only; take-off and landing leave the
      // orientation alone.
      if (m_phase == Phase_Flight)
        actor->SetOrientation(
            mlQuaternionInterpolate(mixer->GetPercent(Anim(Slot_Flight)), m_startOrientation, m_targetOrientation, 0));
      break;
    default:
      break;
  }
}

void gmEvadeCommand::UpdateAttack(float dt) {
  gmActorSimple* actor = GetActor();
  const gmCreatureAI* ai = actor->GetAICreature();
  gmKnowledgeModel* knows = ai != nullptr ? ai->GetKnowledgeModel() : nullptr;
  bool facing = false;
  // Without a knowledge model nothing fires, though the timers still run down.
  if (knows != nullptr) {
    const mlVector3D d = knows->GetOpponentPosition() - actor->GetPosition();
    mlVector3D d3 = d;
    d3.NormaliseSafe();
    mlVector3D d2(d.x, d.y, 0.0f);
    d2.NormaliseSafe();
    const mlVector3D r = Forward(*actor);
    mlVector3D r2(r.x, r.y, 0.0f);
    r2.NormaliseSafe();
    // Both vectors are flattened for the cone, so height does not narrow it: 0.96 allows about 16
    // degrees to either side. Height is judged separately by the vertical parts.
    facing = d2 * r2 > c_facingCone && std::fabs(d3.z - r.z) < c_facingRise;
  }
  for (Weapon& entry : m_data->weapons) {
    if (entry.weapon == nullptr) continue;
    if (entry.timer <= 0.0f && knows != nullptr && entry.weapon->IsReadyToFire() && entry.weapon->PermittedToFire() &&
        knows->CanShootTarget() && knows->GetTimeSinceLastKnewPlayerPosition() < c_knewRecently) {
      if (facing) {
        entry.weapon->CalculateTarget();
        entry.weapon->Aim();
        if (entry.weapon->Fire(mlVector3DZero)) ++m_shots;
      }
      // Restarted even when the body was not facing or the shot failed, so a missed chance costs a
      // full interval before the next try.
      entry.timer = entry.weapon->GetSetup()->fireInterval;
    }
    entry.timer -= dt;
  }
}

void gmEvadeCommand::SnapStop() {
  // Keeps a stop outside a leap from changing a ground mode set by something else.
  if (!m_moving) return;
  m_phase = Phase_Stopped;
  m_moving = false;
  if (gmActorSimple* actor = GetActor()) actor->SetGroundMode(Riding(*actor) ? 0 : 1);
}

gmEvadeCommand* gmEvadeCommand::OfActor(gmActorBase* actor, int commandIndex) {
  // A null actor passes through the cast as null, so callers need no check of their own.
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr
             ? dynamic_cast<gmEvadeCommand*>(simple->GetCommand(static_cast<gmActorSimple::CommandIndex>(commandIndex)))
             : nullptr;
}
