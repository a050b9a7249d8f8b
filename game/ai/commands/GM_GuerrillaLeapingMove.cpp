/*
 * Runs a chain of leaps from a list that is consumed from its back. NextLeap records the body's
 * present pose as the start and the last point as the end, and Update blends between them by the
 * clip's play fraction, not by the leap timer. When a clip is about to end, Update drops the point
 * and calls NextLeap again, which ends the whole move through SnapStop once the list is empty.
 */
#include "game/ai/commands/GM_GuerrillaLeapingMove.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

#include <algorithm>
#include <cmath>

gmGuerrillaLeapingMove::gmGuerrillaLeapingMove(gmActorSimple* actor, const gmGuerrillaLeapingMoveStaticData* data)
    : gmCommandBase(actor), m_data(data) {
  m_grabPoints.reserve(c_reservedPoints);
}

void gmGuerrillaLeapingMove::Initialise() {
  if (!m_initialised && (GetActor() == nullptr || GetActor()->GetMixer() == nullptr)) qorFatalErrorMinimal();
  m_initialised = true;
}

int gmGuerrillaLeapingMove::AnimForLeapType(int leapType) const {
  if (m_data == nullptr) return -1;
  switch (leapType) {
    case gmGuerrillaGrabPoint::Leap_OntoLeft:
      return m_data->leftLeapWallAnim;
    case gmGuerrillaGrabPoint::Leap_OntoRight:
      return m_data->rightLeapWallAnim;
    case gmGuerrillaGrabPoint::Leap_OffLeft:
      return m_data->leftLeapOffWallAnim;
    case gmGuerrillaGrabPoint::Leap_OffRight:
      return m_data->rightLeapOffWallAnim;
    default:
      return m_data->plainLeapAnim;
  }
}

// Leaps onto a surface travel from 0.266667 to 0.466667 of the clip, so fraction 0.366667 gives
// 0.5 for both factors; leaps off travel from 0.12 to 0.36. A plain leap uses the whole clip and
// turns ahead of the move: at 0.25 the position factor is 0.25 and the rotation factor 0.5.
void gmGuerrillaLeapingMove::LeapFactors(int leapType, float fraction, float& position, float& rotation) {
  switch (leapType) {
    case gmGuerrillaGrabPoint::Leap_OntoLeft:
    case gmGuerrillaGrabPoint::Leap_OntoRight:
      position = rotation = std::clamp((fraction - c_ontoSurfaceStart) / c_ontoSurfaceSpan, 0.0f, 1.0f);
      return;
    case gmGuerrillaGrabPoint::Leap_OffLeft:
    case gmGuerrillaGrabPoint::Leap_OffRight:
      position = rotation = std::clamp((fraction - c_offSurfaceStart) / c_offSurfaceSpan, 0.0f, 1.0f);
      return;
    default:
      position = std::clamp(fraction, 0.0f, 1.0f);
      rotation = std::sqrt(position);
      return;
  }
}

bool gmGuerrillaLeapingMove::Start(bool keepCurrentCommand) {
  m_active = true;
  NextLeap();
  if (gmActorSimple* actor = GetActor()) actor->SetGroundMode(0);
  if (!keepCurrentCommand) StartCommand();
  return true;
}

void gmGuerrillaLeapingMove::Place(const mlVector3D& position, const mlQuaternion& orientation) {
  gmActorSimple* actor = GetActor();
  if (actor == nullptr) return;
  actor->SetPosition(position);
  actor->SetOrientation(orientation);
}

void gmGuerrillaLeapingMove::NextLeap() {
  if (m_grabPoints.empty()) {
    SnapStop();
    return;
  }
  const gmGuerrillaGrabPoint& point = m_grabPoints.back();
  m_toPosition = point.m_position;
  m_toOrientation = point.m_orientation;
  gmActorSimple* actor = GetActor();
  m_fromPosition = actor != nullptr ? actor->GetPosition() : mlVector3DZero;
  m_fromOrientation = actor != nullptr ? actor->GetOrientation() : mlQuaternionIdentity;
  m_leapTimer = 0.0f;
  m_currentLeapType = point.m_leapType;
  m_currentAnim = AnimForLeapType(point.m_leapType);
  if (gmAnimationMixer* mixer = actor != nullptr ? actor->GetMixer() : nullptr) {
    mixer->SetPlaybackType(m_currentAnim, anAnimationPlaybackType_Hold);
    mixer->StartAnim(m_currentAnim, c_defaultStartAnimDesc);
    // The play fraction drives the body's position, so a clip left partway by an earlier leap
    // would put the body partway along the new line.
    mixer->SetPercent(m_currentAnim, 0.0f);
  }
}

void gmGuerrillaLeapingMove::Update(float dt) {
  if (!m_active || m_grabPoints.empty()) return;
  m_leapTimer += dt;
  gmActorSimple* actor = GetActor();
  gmAnimationMixer* mixer = actor != nullptr ? actor->GetMixer() : nullptr;
  if (mixer == nullptr || mixer->FinishesWithinTime(m_currentAnim, dt)) {
    // The order matters: NextLeap takes the body's pose as the next start, so the body must stand
    // exactly on the point first, and it reads the back of the list, so the finished point must be
    // gone.
    Place(m_toPosition, m_toOrientation);
    m_grabPoints.pop_back();
    NextLeap();
    return;
  }
  float position = 0.0f;
  float rotation = 0.0f;
  LeapFactors(m_currentLeapType, mixer->GetPercent(m_currentAnim), position, rotation);
  Place(mlInterpolate(position, m_fromPosition, m_toPosition),
        mlQuaternionInterpolate(rotation, m_fromOrientation, m_toOrientation, 0));
}

// Serves both as the normal end and as an interruption; the body stays where it is, even in the
// middle of a leap. The points are dropped even when no leap is running.
void gmGuerrillaLeapingMove::SnapStop() {
  if (m_active) {
    if (gmActorSimple* actor = GetActor()) {
      if (gmAnimationMixer* mixer = actor->GetMixer()) mixer->StopAnim(m_currentAnim);
      actor->SetGroundMode(1);
    }
  }
  m_active = false;
  m_grabPoints.clear();
}
