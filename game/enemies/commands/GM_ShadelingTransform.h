// What the two change-of-form commands share: the one controller a body without a mixer plays the transform
// animation on, the factor by which the vehicle form speeds the body up, and the sound played as a change
// begins. Bodies with a mixer play the transform animation through it and are carried along a straight line
// while it plays; bodies without one only play it, on that controller.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"

class gmShadelingTransform : public gmCommandBase {
 public:
  // The vehicle form's speed: multiplied in on the change to vehicle, divided out on the change to robot.
  static constexpr float c_vehicleSpeedScale = 1.6f;
  static constexpr int c_soundPriority = 5;

  explicit gmShadelingTransform(gmActorSimple* actor) : gmCommandBase(actor) {}

  void Update(float dt) override = 0;
  void SnapStop() override = 0;
  // From a change that is not a snap until it ends.
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}
  // With `snap` the body takes the change's final pose at once and the command does not become active.
  virtual bool Start(bool snap) = 0;
  virtual void Stop() = 0;

  anAnimationController* GetTransformController() const { return m_transformController; }
  // Where a body with a mixer is carried from and to.
  const mlVector3D& GetStartPosition() const { return m_startPosition; }
  const mlVector3D& GetTargetPosition() const { return m_targetPosition; }

 protected:
  // The actor's place, its creature's velocity (zero without one), and the change's sound at the actor.
  mlVector3D ActorPosition() const;
  mlVector3D CreatureVelocity() const;
  void PlaySound(int sound) const;
  // The body's node moved to `position` (nothing without a node).
  void PlaceNode(const mlVector3D& position) const;

  anAnimationController* m_transformController = nullptr;
  mlVector3D m_targetPosition = mlVector3DZero;
  mlVector3D m_startPosition = mlVector3DZero;
  bool m_active = false;
};
