// The physical body of a knocked-down, thrown or dying character: a Verlet body of 15 joints held in a
// humanoid shape by sticks, planes, inequalities and angles, fitted to an animated actor's nodes when it
// starts. Each step it turns its joints into world transforms for the actor's 10 bone nodes, sounds its
// impacts and its flight, shakes the pads on hard landings, and takes pushes from blasts, blows and throws.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/ragdoll/GM_VerletIntegrator.h"

class anAnimationActor;
class anAnimationActorNodeData;
class gmVerletCollisionResult;

class gmRagDoll : public gmVerletIntegrator {
 public:
  static constexpr int c_numJoints = 15;
  static constexpr int c_numBones = 10;
  static constexpr int c_numSticks = 32;
  static constexpr int c_numPlanes = 32;
  static constexpr int c_numInequalities = 32;
  static constexpr int c_numAngles = 16;
  static constexpr int c_numIterations = 10;
  // One tenth of the largest float: no upper limit.
  static constexpr float c_noLimit = 3.4028234e37f;
  // Squared contact speeds above which a contact sounds light, then heavy.
  static constexpr float c_lightImpactSpeedSquared = 25.0f;
  static constexpr float c_heavyImpactSpeedSquared = 380.0f;
  static constexpr int c_heavyImpactCooldown = 20;
  static constexpr int c_impactPriority = 5;
  // The flight and slide sound starts above speed 25.
  static constexpr float c_slideSpeedSquared = 625.0f;
  static constexpr float c_slidePitch = 0.9f;

  gmRagDoll();
  ~gmRagDoll() override;

  // Builds the skeleton and records the actors; the next fit is needed before it simulates.
  void DoInitialise(anAnimationActor* actor, anAnimationActor* secondActor);
  // Fits the skeleton to the actor: its neutral pose in mode 0 (rest lengths and limits), its current pose
  // otherwise (positions and node offsets). Fatal without an actor.
  void InitialiseMode(int mode);
  // Rest lengths from the neutral pose, the body from the current one, standing still.
  void InstantInitialise();

  void Update(float dt) override;
  void CalculateDollAxes() override { gmVerletIntegrator::CalculateDollAxes(); }
  void CalculateBoneMatrix(mlMatrix3x4& frame, int bone);

  // Pushes, acting on the next step; all but the point impact wake the body.
  void ApplyExplosion(const mlVector3D& centre, float strength);
  void ApplyExplosionWithDirection(const mlVector3D& centre, const mlVector3D& direction, float strength);
  void ApplyExplosionImpact(const mlVector3D& direction, float strength);
  void ApplyPointImpact(int joint, const mlVector3D& push);

  // Joint access; none of these wakes the body. A joint outside the skeleton reads zero and takes nothing.
  void SetJointPosition(int joint, const mlVector3D& position);
  mlVector3D GetJointPosition(int joint) const {
    return IsJoint(joint) ? m_particles[joint].m_position : mlVector3DZero;
  }
  void SetJointFixed(int joint, bool fixed);
  bool IsAnyJointFixed() const;
  void SetJointVelocity(int joint, const mlVector3D& velocity);
  mlVector3D GetJointVelocity(int joint) const;
  // The whole body moves, shape and velocities kept, so that `joint` lands on `position`.
  void Teleport(const mlVector3D& position, int joint);
  // The middle of the hips.
  mlVector3D GetCentre() const;
  int GetJointCount() const { return m_numParticles; }
  int GetBoneCount() const { return m_numBones; }
  const mlTransform& BoneTransform(int bone) const { return m_boneTransforms[bone]; }

  void StopRagdollSound();
  void HookCollision(const gmVerletCollisionResult& contact);
  void HookUpdate();

  int m_type = 3;
  int m_initialised = 0;
  int m_numBones = c_numBones;
  mlTransform* m_boneTransforms = nullptr;
  mlMatrix3x4* m_boneFrames = nullptr;
  mlMatrix3x4* m_boneOffsets = nullptr;
  anAnimationActor* m_secondActor = nullptr;
  anAnimationActorNodeData** m_secondActorNodes = nullptr;
  anAnimationActor* m_actor = nullptr;
  unsigned int m_torsoImpactVoices[3] = {0, 0, 0};
  unsigned int m_limbImpactVoices[2] = {0, 0};
  int m_torsoImpactCooldown = 0;
  int m_limbImpactCooldown = 0;
  unsigned int m_slideVoice = 0;
  mlVector3D m_collisionVelocity = mlVector3DZero;
  mlVector3D m_collisionNormal = mlVector3DZero;
  int m_numCollisions = 0;

 private:
  bool IsJoint(int joint) const { return joint >= 0 && joint < m_numParticles; }
  void BuildSkeleton();
  void FreeBoneArrays();
  void BoneFrameFromRows(mlMatrix3x4& frame, const mlVector3D& r0, const mlVector3D& r1, const mlVector3D& r2,
                         int start) const;
  void RootLimbFrame(mlMatrix3x4& frame, int bone);
  void TorsoFrame(mlMatrix3x4& frame, int bone);
};
