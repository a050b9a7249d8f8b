#include "game/ai/commands/GM_Command_FlyToPositionStayingCloseToGround2.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <algorithm>
#include <cmath>
#include <functional>

gmCommand_FlyToPositionStayingCloseToGround2::gmCommand_FlyToPositionStayingCloseToGround2(
    gmActorSimple* actor, const utSteeringPath_StaticData* steering,
    const gmCommand_FlyToPositionStayingCloseToGround2_StaticData* data)
    : gmMoveCommand(actor), m_steering(steering), m_data(data) {
  m_mode = &gmMoveCommand::NullMode;
}

float gmCommand_FlyToPositionStayingCloseToGround2::GetMaxSpeed() {
  return m_steering != nullptr ? m_steering->maxSpeed : 0.0f;
}

bool gmCommand_FlyToPositionStayingCloseToGround2::Start(const mlVector3D& ground) {
  if (m_steering == nullptr || m_data == nullptr) return false;
  m_groundZ = ground.z;
  m_target = ground + mlVector3D(0.0f, 0.0f, m_data->heightAboveGround);
  m_mode = &gmMoveCommand::ActiveMode;
  StartCommand();
  return true;
}

void gmCommand_FlyToPositionStayingCloseToGround2::Start(utPathResult* path) {
  if (path == nullptr) return;
  Start(path->m_endPosition);
}

void gmCommand_FlyToPositionStayingCloseToGround2::Update(float dt) {
  if (m_mode != nullptr) std::invoke(m_mode, this, dt);
}

bool gmCommand_FlyToPositionStayingCloseToGround2::IsWithinRangeOfEnd(float range) {
  const mlVector3D d = m_target - GetActor()->GetPosition();
  return d.x * d.x + d.y * d.y <= range * range;
}

void gmCommand_FlyToPositionStayingCloseToGround2::ActiveMode(float dt) {
  gmActorSimple* body = GetActor();
  mlVector3D at = body->GetPosition();
  const mlVector3D d = m_target - at;
  const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const float step = GetMaxSpeed() * dt;
  if (distance <= c_arrived || step >= distance) {
    body->SetPosition(m_target);
    m_velocity = mlVector3DZero;
    SnapStop();
    return;
  }
  const mlVector3D way = d * (1.0f / distance);
  m_velocity = way * GetMaxSpeed();
  at += way * step;
  // Held within its band above the ground it flies to.
  const float height = m_data->heightAboveGround;
  at.z = std::clamp(at.z, m_groundZ + c_lowestHeight * height, m_groundZ + c_highestHeight * height);
  body->SetPosition(at);
  if (!m_data->strafe && (way.x != 0.0f || way.y != 0.0f)) {
    const float current = 2.0f * std::atan2(body->GetOrientation().z, body->GetOrientation().w);
    const float wanted = std::atan2(way.y, way.x);
    float turn = std::remainder(wanted - current, 6.2831855f);
    const float most = m_data->turnRate * dt;
    turn = std::clamp(turn, -most, most);
    body->SetOrientation(mlQuaternion(mlAxis::Z, current + turn));
  }
}

void gmCommand_FlyToPositionStayingCloseToGround2::SnapStop() {
  if (m_mode != &gmMoveCommand::ActiveMode) return;
  m_mode = &gmMoveCommand::NullMode;
  m_velocity = mlVector3DZero;
}
