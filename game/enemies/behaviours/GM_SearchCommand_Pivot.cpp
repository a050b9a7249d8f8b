/*
 * Runs the search as a small state machine. Start records the body's rotation as the base, and
 * Update moves a linear sweep angle whose limits switch the states. The yaw shown is computed
 * afresh from that angle and multiplied onto the base, so rounding doesn't build up in the body's
 * rotation. The beam's extension is kept apart from the angle and passes through the same
 * smoothing on its way to the drone.
 */
#include "game/enemies/behaviours/GM_SearchCommand_Pivot.h"

#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/enemies/others/GM_ActorSentryDrone.h"

#include <algorithm>

float g_beamLengthIncrement = 0.1f;

namespace gmSearchCommand_PivotImpl {

float SmoothStep(float t) { return 3.0f * t * t - 2.0f * t * t * t; }

}  // namespace gmSearchCommand_PivotImpl

gmSearchCommand_Pivot::gmSearchCommand_Pivot(gmActorSimple* actor)
    : gmSearchCommand(actor), m_data(new gmSearchPivotData) {
  m_baseOrientation = PresentRotation();
}

gmSearchCommand_Pivot::~gmSearchCommand_Pivot() { delete m_data; }

mlQuaternion gmSearchCommand_Pivot::PresentRotation() const {
  const anAnimationActor* node = GetAnimActor();
  const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}

void gmSearchCommand_Pivot::Initialise() {
  m_direction = 0;
  m_state = State_Idle;
  m_angle = 0.0f;
  m_baseOrientation = PresentRotation();
  m_beam = 0.0f;
}

bool gmSearchCommand_Pivot::Start() {
  m_direction = 0;
  m_state = State_TurnOut;
  m_angle = 0.0f;
  m_baseOrientation = PresentRotation();
  m_beam = 0.0f;
  StartCommand();
  return true;
}

void gmSearchCommand_Pivot::SetBeamLength(float fraction) {
  if (auto* drone = dynamic_cast<gmActorSentryDrone*>(GetActor())) drone->SetSearchBeamLength(fraction);
}

// Maps the linear angle to 0..1, smooths it twice and maps it back. At half of h to one side u is
// 0.75, which becomes 0.844, then 0.934, a yaw of about 0.87 h. A half angle of 0 gives a yaw of 0
// instead of a division by zero.
float gmSearchCommand_Pivot::SweepYaw(float angle, float halfAngle) {
  using gmSearchCommand_PivotImpl::SmoothStep;
  const float u = halfAngle > 0.0f ? std::clamp((angle + halfAngle) / (2.0f * halfAngle), 0.0f, 1.0f) : 0.5f;
  return 2.0f * halfAngle * SmoothStep(SmoothStep(u)) - halfAngle;
}

void gmSearchCommand_Pivot::Update(float dt) {
  const float step = dt * m_data->turnSpeed;
  const float h = m_data->halfAngle;
  gmDataDrivenEffectInstance* effect = m_data->beamEffect;
  // The state on entry: the update that finishes the search still turns the body, and the effect
  // is ended just on the change to done.
  const int before = m_state;
  switch (m_state) {
    case State_TurnOut:
      m_angle += step;
      if (m_angle >= h) {
        if (effect != nullptr) {
          effect->StartEffect();
          SetBeamLength(0.0f);
        }
        m_beam = 0.0f;
        m_state = State_Sweep;
      }
      break;
    case State_Sweep:
      m_beam = std::min(m_beam + g_beamLengthIncrement, 1.0f);
      // With the default tuning the way out takes 0.5 s, this crossing 4 s and the return 0.5 s.
      m_angle -= step / 4.0f;
      if (m_angle <= -h) m_state = State_Return;
      break;
    case State_Return:
      m_beam = std::max(m_beam - g_beamLengthIncrement, 0.0f);
      m_angle += step;
      if (m_angle >= 0.0f) m_state = State_Done;
      break;
    default:
      break;
  }
  if (before >= State_TurnOut && before <= State_Return) {
    if (GetAnimActor() == nullptr) {
      m_state = State_Done;
    } else {
      GetActor()->SetOrientation(m_baseOrientation * mlQuaternion(mlAxis::Z, SweepYaw(m_angle, h)));
    }
  }
  if (effect != nullptr) SetBeamLength(gmSearchCommand_PivotImpl::SmoothStep(m_beam));
  if (before != State_Done && m_state == State_Done && effect != nullptr) {
    SetBeamLength(0.0f);
    effect->EndEffect();
  }
}

void gmSearchCommand_Pivot::Stop() {
  if (m_data->beamEffect != nullptr) {
    SetBeamLength(0.0f);
    m_data->beamEffect->EndEffect();
  }
  m_state = State_Done;
}
