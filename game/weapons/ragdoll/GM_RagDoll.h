// A simulated body of joints that drives a skeleton instead of its animations. Least form: no simulation yet;
// it holds what its users read and set (joint positions and velocities, the pushes it was given, the up
// direction and gravity, the rest flag, the contacts, impulse and normal of the last step, the bone
// transforms), and tests set what a step would.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>
#include <string>
#include <vector>

class gmRagDoll {
 public:
  static constexpr int c_defaultJointCount = 13;
  static constexpr int c_defaultBoneCount = 8;

  explicit gmRagDoll(int jointCount = c_defaultJointCount, int boneCount = c_defaultBoneCount);

  int GetJointCount() const { return static_cast<int>(m_positions.size()); }
  // Out-of-range joints read zero and take nothing.
  void SetJointVelocity(int joint, const mlVector3D& velocity);
  mlVector3D GetJointVelocity(int joint) const;
  void SetJointPosition(int joint, const mlVector3D& position);
  mlVector3D GetJointPosition(int joint) const;
  // Moves the whole body, shape and velocities kept, so that `joint` lands on `position`.
  void Teleport(const mlVector3D& position, int joint);
  void ApplyPointImpact(int joint, const mlVector3D& impulse);
  void ApplyExplosion(const mlVector3D& centre, float strength);
  void ApplyExplosionImpact(const mlVector3D& direction, float strength);
  bool IsAnyJointFixed() const { return m_anyJointFixed; }
  void SetAnyJointFixed(bool fixed) { m_anyJointFixed = fixed; }
  // The pushes given, in order ("point <joint>", "explosion", "impact"), with their vectors.
  struct Push {
    std::string kind;
    int joint;
    mlVector3D vector;
    float strength;
  };
  const std::vector<Push>& GetPushes() const { return m_pushes; }

  mlTransform& BoneTransform(int bone) { return m_bones[static_cast<std::size_t>(bone)]; }
  const mlTransform& BoneTransform(int bone) const { return m_bones[static_cast<std::size_t>(bone)]; }
  int GetBoneCount() const { return static_cast<int>(m_bones.size()); }

  mlVector3D upDirection = mlVector3D(0.0f, 0.0f, 1.0f);
  float gravityStrength = 0.0f;
  std::uint8_t atRest = 0;
  int jointContacts = 0;
  mlVector3D collisionImpulse = mlVector3DZero;
  mlVector3D collisionNormal = mlVector3DZero;

 private:
  std::vector<mlVector3D> m_positions;
  std::vector<mlVector3D> m_velocities;
  std::vector<mlTransform> m_bones;
  std::vector<Push> m_pushes;
  bool m_anyJointFixed = false;
};
