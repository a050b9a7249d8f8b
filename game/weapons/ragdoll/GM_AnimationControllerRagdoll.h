// The "ragdoll" controller of a model: while playing it holds a ragdoll of the manager's pool (none when the
// pool is empty) and lets it drive the skeleton. Least form: the ragdoll is taken and given back, its weight,
// tween and pause are kept, and a joint's position comes from the ragdoll or, without one, from the model's
// place.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class anAnimationActor;
class gmRagDoll;

class gmAnimationControllerRagdoll {
 public:
  gmAnimationControllerRagdoll() = default;
  ~gmAnimationControllerRagdoll();
  gmAnimationControllerRagdoll(const gmAnimationControllerRagdoll&) = delete;
  gmAnimationControllerRagdoll& operator=(const gmAnimationControllerRagdoll&) = delete;

  // Playing takes a ragdoll of the pool (initialised from the pose: in this form, as it stands); stopping gives
  // it back. Unpaused on either.
  void SetPlaying(bool playing);
  bool IsPlaying() const { return m_playing; }
  void SetPaused(bool paused) { m_paused = paused; }
  bool IsPaused() const { return m_paused; }
  void SetWeight(float weight) { m_weight = weight; }
  float GetWeight() const { return m_weight; }
  // The weight moves to `target` over `time` (the tween of `type`).
  void TweenWeight(float target, float time, int type);
  float GetTweenTarget() const { return m_tweenTarget; }
  gmRagDoll* GetRagDoll() const { return m_ragdoll; }
  mlVector3D GetJointPosition(int joint) const;
  // Where the skeleton stands when no ragdoll is attached.
  void SetSkeletonPosition(const mlVector3D& position) { m_skeletonPosition = position; }

  int jointSet = 0;
  int ragdollPool = 0;
  anAnimationActor* sourceActor = nullptr;
  anAnimationActor* targetActor = nullptr;

 private:
  gmRagDoll* m_ragdoll = nullptr;
  bool m_playing = false;
  bool m_paused = false;
  float m_weight = 0.0f;
  float m_tweenTarget = 0.0f;
  mlVector3D m_skeletonPosition = mlVector3DZero;
};
