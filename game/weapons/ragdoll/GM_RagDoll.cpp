#include "game/weapons/ragdoll/GM_RagDoll.h"

gmRagDoll::gmRagDoll(int jointCount, int boneCount)
    : m_positions(static_cast<std::size_t>(jointCount > 0 ? jointCount : 0), mlVector3DZero),
      m_velocities(m_positions.size(), mlVector3DZero),
      m_bones(static_cast<std::size_t>(boneCount > 0 ? boneCount : 0)) {}

void gmRagDoll::SetJointVelocity(int joint, const mlVector3D& velocity) {
  if (joint >= 0 && joint < GetJointCount()) m_velocities[static_cast<std::size_t>(joint)] = velocity;
}

mlVector3D gmRagDoll::GetJointVelocity(int joint) const {
  return joint >= 0 && joint < GetJointCount() ? m_velocities[static_cast<std::size_t>(joint)] : mlVector3DZero;
}

void gmRagDoll::SetJointPosition(int joint, const mlVector3D& position) {
  if (joint >= 0 && joint < GetJointCount()) m_positions[static_cast<std::size_t>(joint)] = position;
}

mlVector3D gmRagDoll::GetJointPosition(int joint) const {
  return joint >= 0 && joint < GetJointCount() ? m_positions[static_cast<std::size_t>(joint)] : mlVector3DZero;
}

void gmRagDoll::Teleport(const mlVector3D& position, int joint) {
  if (joint < 0 || joint >= GetJointCount()) return;
  const mlVector3D shift = position - m_positions[static_cast<std::size_t>(joint)];
  for (mlVector3D& at : m_positions) at = at + shift;
  for (mlTransform& bone : m_bones) bone.SetTranslation(bone.GetTranslation() + shift);
}

void gmRagDoll::ApplyPointImpact(int joint, const mlVector3D& impulse) {
  m_pushes.push_back({"point", joint, impulse, 0.0f});
}

void gmRagDoll::ApplyExplosion(const mlVector3D& centre, float strength) {
  m_pushes.push_back({"explosion", -1, centre, strength});
}

void gmRagDoll::ApplyExplosionImpact(const mlVector3D& direction, float strength) {
  m_pushes.push_back({"impact", -1, direction, strength});
}
