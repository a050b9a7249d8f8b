#include "game/actors/commands/GM_CommandTurn.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/actors/GM_ActorSimple.h"

#include <algorithm>
#include <cmath>

void gmCommandTurn::Update(float dt) {
  if (!m_active) return;
  gmActorSimple* actor = GetActor();
  if (actor == nullptr) return;
  const mlQuaternion rotation = actor->GetOrientation();
  const mlVector3D forward = rotation.TransformVectorX();
  const mlVector3D to = m_target - actor->GetPosition();
  if (to.x * to.x + to.y * to.y <= 0.0f) {
    m_active = false;
    return;
  }
  float error = std::atan2(to.y, to.x) - std::atan2(forward.y, forward.x);
  while (error > mlPi) error -= 2.0f * mlPi;
  while (error < -mlPi) error += 2.0f * mlPi;
  const float step = std::max(m_data.turnSpeed, 0.0f) * std::max(dt, 0.0f);
  const float turn = std::clamp(error, -step, step);
  actor->SetOrientation(mlQuaternion(mlAxis::Z, turn) * rotation);
  if (std::fabs(error) <= step) m_active = false;
}

void gmCommandTurn::SnapStop() { m_active = false; }

bool gmCommandTurn::Start(const mlVector3D& target, bool, mlVector3D) {
  m_target = target;
  m_active = true;
  return StartCommand();
}

void gmCommandTurn::Stop() { m_active = false; }

bool gmCommandTurn::StartBasedOnTranslation(const mlVector3D& target, const mlVector3D&, bool) {
  m_target = target;
  m_active = true;
  return StartCommand();
}
