// The guerrilla's leaps from tree to tree or onto and off a wall: it carries the body through a list of grab
// points, one leap per point, last point first, each leap with the animation of its type. The body flies free of
// the ground from the first leap to the last; between a leap's start and its end it moves along the straight
// line from where it was to the point and turns towards the point's orientation, over the part of the leap's
// animation where the body travels. Its mover (the gallop) fills the points and drives its updates.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_GuerrillaGrabPoint.h"

#include <vector>

// The animation of each leap type (indices into the actor type's animation table).
struct gmGuerrillaLeapingMoveStaticData {
  int leftLeapWallAnim = -1;
  int rightLeapWallAnim = -1;
  int leftLeapOffWallAnim = -1;
  int rightLeapOffWallAnim = -1;
  int plainLeapAnim = -1;
};

class gmGuerrillaLeapingMove : public gmCommandBase {
 public:
  // The stretches of the animations over which the body travels, as fractions of their length.
  static constexpr float c_ontoSurfaceStart = 0.266667f;
  static constexpr float c_ontoSurfaceSpan = 0.2f;
  static constexpr float c_offSurfaceStart = 0.12f;
  static constexpr float c_offSurfaceSpan = 0.24f;
  static constexpr int c_reservedPoints = 2;

  gmGuerrillaLeapingMove(gmActorSimple* actor, const gmGuerrillaLeapingMoveStaticData* data);

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  // An actor without an animation mixer cannot leap: fatal.
  void Initialise() override;

  // Starts the first leap (the last grab point); the body leaves the ground. With `keepCurrentCommand` the
  // actor's active command stays what it was (the gallop drives this command). True.
  bool Start(bool keepCurrentCommand);

  // The animation of a leap of `leapType`.
  int AnimForLeapType(int leapType) const;
  // How far along its line the body is (position factor) and turned (rotation factor) at `fraction` of a
  // leap's animation.
  static void LeapFactors(int leapType, float fraction, float& position, float& rotation);

  // Filled by the mover before the start; the first leap's point is at the end.
  std::vector<gmGuerrillaGrabPoint>& GrabPoints() { return m_grabPoints; }
  const std::vector<gmGuerrillaGrabPoint>& GrabPoints() const { return m_grabPoints; }
  int GetCurrentAnim() const { return m_currentAnim; }
  int GetCurrentLeapType() const { return m_currentLeapType; }
  float GetLeapTimer() const { return m_leapTimer; }
  // Where the current leap ends.
  const mlVector3D& GetTarget() const { return m_toPosition; }
  const gmGuerrillaLeapingMoveStaticData* GetData() const { return m_data; }

 private:
  void NextLeap();
  void Place(const mlVector3D& position, const mlQuaternion& orientation);

  const gmGuerrillaLeapingMoveStaticData* m_data;
  mlVector3D m_fromPosition = mlVector3DZero;
  mlVector3D m_toPosition = mlVector3DZero;
  mlQuaternion m_fromOrientation = mlQuaternionIdentity;
  mlQuaternion m_toOrientation = mlQuaternionIdentity;
  std::vector<gmGuerrillaGrabPoint> m_grabPoints;
  float m_leapTimer = 0.0f;
  bool m_active = false;
  int m_currentAnim = -1;
  int m_currentLeapType = gmGuerrillaGrabPoint::Leap_Plain;
};
