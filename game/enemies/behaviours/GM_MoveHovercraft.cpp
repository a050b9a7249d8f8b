/*
 * Steers a craft along a smoothed path by chasing a target point that moves along the curve. Start
 * builds the curve, resets the caret that tracks progress on it and switches to ActiveMode. Each
 * update then runs CalculateMovement, which picks direction and speed or asks for a stop, and
 * ApplyMovement, which turns the craft, moves its node and returns to NullMode once the speed is
 * zero. Stop therefore takes effect in the next ApplyMovement, while SnapStop ends the glide at
 * once.
 */
#include "game/enemies/behaviours/GM_MoveHovercraft.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <algorithm>
#include <cmath>

gmMoveHovercraft::gmMoveHovercraft(gmActorSimple* actor) : gmMoveCommand(actor), m_data(new MoveData) {
  m_mode = static_cast<Mode>(&gmMoveHovercraft::NullMode);
}

gmMoveHovercraft::~gmMoveHovercraft() { delete m_data; }

void gmMoveHovercraft::Initialise() {
  m_initialised = true;
  // Heading changes are blended from this orientation, so the first glide turns from where the
  // actor really faces.
  m_orientation = GetActor()->GetOrientation();
}

float gmMoveHovercraft::GetMaxSpeed() {
  return m_data->maxSpeed * GetActor()->GetGlobalSpeedScale() * GetSpeedMultiplier();
}

mlVector3D gmMoveHovercraft::CurrentVelocity() {
  return m_direction * (m_speed * GetActor()->GetGlobalSpeedScale());
}

mlVector3D gmMoveHovercraft::Position() const { return GetActor()->GetPosition(); }

// A turn rate of 1 gives 2 and a rate of 0.5 gives 4. A rate of 0.25 would give 8 but is held at
// 4, and a rate of 2 would give 1 but is raised to 2.
float gmMoveHovercraft::LookAheadFactor(float turnRate) { return std::clamp(2.0f / turnRate, 2.0f, 4.0f); }

void gmMoveHovercraft::Start(utPathResult* path) {
  if (path == nullptr) return;
  m_pathResult = path;
  // Two different sectors must be joined by at least one portal; a path within one sector, or with
  // a sector unset, may have none.
  if (path->m_portals.empty() && path->m_startSector != nullptr && path->m_endSector != nullptr &&
      path->m_startSector != path->m_endSector) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmMoveHovercraft: a path without portals joins sector %u to sector %u\n", path->m_startSector->GetID(),
        path->m_endSector->GetID()));
    qorFatalErrorMinimal();
  }
  // Overwrites the start in the caller's path, so the curve begins where the craft is now and not
  // where it was when the path was made. It has to happen before the curve is built.
  path->m_startPosition = Position();
  m_path.Initialise(*path, m_formationOffset);
  // The caret belongs to one curve, so it is reset after the new curve exists and before the first
  // target is read through it.
  m_caret.Reset(m_path);
  m_target = m_path.UpdateTarget2D(Position(), c_startLookAhead, m_caret);
  m_finalTarget = m_path.FinalTarget();
  m_mode = static_cast<Mode>(&gmMoveHovercraft::ActiveMode);
  m_starting = true;
  m_stopping = false;
  gmActorSimple* actor = GetActor();
  if (gmAnimationMixer* mixer = actor->GetMixer())
    mixer->StartAnim(m_data->moveAnim, c_defaultStartAnimDesc);
  else if (m_data->moveAnim != -1)
    actor->StartAnim(m_data->moveAnim, 1.0f, false);
  m_logClock = 0.0f;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMoveHovercraft: %d glides from (%.1f, %.1f) to (%.1f, %.1f) over %d curves\n", Id(),
      static_cast<double>(Position().x), static_cast<double>(Position().y), static_cast<double>(m_finalTarget.x),
      static_cast<double>(m_finalTarget.y), m_path.GetCurveCount()));
  StartCommand();
}

int gmMoveHovercraft::Id() const { return gmCreatureBase::ObjectIdOf(GetActor()->GetCreature()); }

void gmMoveHovercraft::LogPlace(const char* what) const {
  const mlVector3D here = Position();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMoveHovercraft: %d %s (%.1f, %.1f) heading %.0f\n", Id(), what, static_cast<double>(here.x),
      static_cast<double>(here.y), static_cast<double>(std::atan2(m_direction.y, m_direction.x) * 57.29578f)));
}

void gmMoveHovercraft::ActiveMode(float dt) {
  // The order matters: a stop or new direction decided here is carried out by ApplyMovement in the
  // same update.
  CalculateMovement(dt);
  ApplyMovement(dt);
}

void gmMoveHovercraft::SetData(mlVector3D direction) {
  m_direction = direction;
  m_speed = GetMaxSpeed();
}

void gmMoveHovercraft::CalculateMovement(float dt) {
  const mlVector3D here = Position();
  const float dx = m_finalTarget.x - here.x;
  const float dy = m_finalTarget.y - here.y;
  const mlVector3D v = CurrentVelocity() * (1.0f + dt);
  // The epsilon keeps the threshold above zero when dt is 0, so a moving craft exactly on its goal
  // still stops.
  const float frame = dt + c_epsilon;
  // Less than half of this frame's travel left: stop here.
  if (dx * dx + dy * dy < 0.25f * v.MagnitudeSquared() * frame * frame) {
    Stop();
    return;
  }
  m_target = m_path.UpdateTarget2D(here, m_speed * dt * LookAheadFactor(m_data->turnRate), m_caret);
  mlVector3D to = m_target - here;
  // A target right at the craft gives no direction to normalise, so the previous direction and
  // speed are kept.
  if (to.MagnitudeSquared() > 0.0f) {
    to.Normalise();
    SetData(to);
  }
}

void gmMoveHovercraft::ApplyMovement(float dt) {
  if (m_speed > 0.0f) {
    const float blend = 0.25f * m_data->turnRate;
    if (m_stopping)
      m_speed = 0.0f;
    else if (m_starting)
      m_speed = GetMaxSpeed();
    if (!m_stopping) {
      const float heading = std::atan2(m_direction.y, m_direction.x);
      m_orientation = mlQuaternionInterpolate(blend, m_orientation, mlQuaternion(mlAxis::Z, heading), 0);
    }
    // Travel follows the blended orientation and not the direction to the target, so the craft
    // moves the way it faces and rounds its corners.
    m_direction = m_orientation.TransformVectorX();
    gxSceneNode* node = GetAnimActor();
    if (node != nullptr) {
      const mlTransform* transform = node->GetLocalToParentTransform();
      const mlVector3D from = transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
      node->SetPosition(from + m_direction * (m_speed * dt));
    }
  }
  if (m_speed > 0.0f) {
    m_logClock += dt;
    if (m_logClock >= c_logInterval) {
      m_logClock = 0.0f;
      LogPlace("at");
    }
  } else if (IsModeActive()) {
    // The mode is still active on the update that brings the speed to zero and is cleared just
    // below, so this line is logged once per stop.
    LogPlace("stops at");
  }
  if (m_speed <= 0.0f) {
    // Cleared on coming to rest, otherwise Stopping would keep reporting true.
    m_stopping = false;
    m_mode = static_cast<Mode>(&gmMoveHovercraft::NullMode);
  }
}

void gmMoveHovercraft::StopMoveAnim() {
  gmActorSimple* actor = GetActor();
  if (gmAnimationMixer* mixer = actor->GetMixer())
    mixer->StopAnim(m_data->moveAnim);
  else if (m_data->moveAnim != -1)
    actor->StopAnim(m_data->moveAnim);
}

void gmMoveHovercraft::Stop() {
  // Keeps a second call from stopping the animation again while the first stop is pending.
  if (m_stopping) return;
  StopMoveAnim();
  m_stopping = true;
  m_starting = false;
}

void gmMoveHovercraft::SnapStop() {
  StopMoveAnim();
  m_speed = 0.0f;
  // Leaving ActiveMode here means ApplyMovement no longer runs from Update, so no "stops at" line
  // is logged for a snap stop.
  m_mode = static_cast<Mode>(&gmMoveHovercraft::NullMode);
  m_stopping = false;
  m_starting = false;
}
