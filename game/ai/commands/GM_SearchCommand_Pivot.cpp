/*
 * Turns the actor about Z through three legs measured from the yaw taken at the start, while
 * elapsed time separately shapes the beam. Update moves the offset towards the current leg's goal,
 * and SnapStop serves both the finished sweep and an interruption.
 */
#include "game/ai/commands/GM_SearchCommand_Pivot.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/enemies/others/GM_ActorSentryDrone.h"

#include <algorithm>
#include <cmath>

namespace gmSearchCommand_PivotImpl {

// Heading about Z in radians, from -pi to pi. Pitch and roll are dropped, so the orientations
// built from it during the sweep are upright.
float Yaw(const mlQuaternion& q) {
  return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// Smooth 0..1 step.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace gmSearchCommand_PivotImpl

using namespace gmSearchCommand_PivotImpl;

void gmSearchCommand_Pivot::SetBeam(float fraction) {
  m_fraction = fraction;
  if (auto* drone = dynamic_cast<gmActorSentryDrone*>(GetActor())) drone->SetSearchBeamLength(fraction);
}

void gmSearchCommand_Pivot::Start() {
  m_active = true;
  m_leg = 0;
  m_offset = 0.0f;
  m_time = 0.0f;
  m_startYaw = Yaw(GetActor()->GetOrientation());
  if (m_data.beamEffect != nullptr) m_data.beamEffect->StartEffect();
  SetBeam(0.0f);
  StartCommand();
}

void gmSearchCommand_Pivot::Update(float dt) {
  if (!m_active) return;
  m_time += dt;
  const float step = m_data.angularSpeed * dt;
  // Legs: out to the left, across to the right, back to the middle.
  const float goals[3] = {m_data.sweepAngle, -m_data.sweepAngle, 0.0f};
  const float goal = goals[m_leg];
  const float left = goal - m_offset;
  // Landing exactly on the goal once it is within a step prevents swinging back and forth across
  // it. At most one leg ends per update, and the rest of that step is not carried over.
  if (std::fabs(left) <= step) {
    m_offset = goal;
    ++m_leg;
  } else {
    m_offset += left > 0.0f ? step : -step;
  }
  GetActor()->SetOrientation(mlQuaternion(mlAxis::Z, m_startYaw + m_offset));
  if (m_data.beamEffect != nullptr) {
    // The legs cover one, two and one sweep angles, hence four in total: the defaults take 4 *
    // 0.785 / 1.571 = 2 seconds, with the beam full from 0.5 to 1.5. The floor on the speed avoids
    // dividing by zero.
    const float total = (4.0f * m_data.sweepAngle) / std::max(m_data.angularSpeed, 1e-6f);
    SetBeam(std::min(Smooth(m_time / c_beamRiseTime), Smooth((total - m_time) / c_beamRiseTime)));
  }
  // Must stop here, since a leg of 3 would index past the three goals on the next update.
  if (m_leg >= 3) SnapStop();
}

void gmSearchCommand_Pivot::SnapStop() {
  if (!m_active) return;
  m_active = false;
  if (m_data.beamEffect != nullptr) {
    SetBeam(0.0f);
    m_data.beamEffect->EndEffect();
  }
}
