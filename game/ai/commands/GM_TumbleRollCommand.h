// The sergeant's sideways roll to an end point and orientation: to the left when the end lies on his left
// side, else to the right (an end straight ahead or behind rolls right). His body travels between the roll's
// travel times, straight at the speed that covers the distance in that window at the roll's playback speed,
// or along an arc round a centre point whose squared radius blends from the start's to the end's; his
// orientation turns from the start's to the end's with the roll's play fraction.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"

#include <memory>

class gmAnimationMixer;
class gmAnimationTimeTrigger;

// What an actor type gives its roll: the roll animations right and left, the animation it ends in, the
// window of the roll in which the body travels (seconds into the roll), and the voice played at the start.
struct gmTumbleRollPublicData {
  int rightRollAnim = -1;
  int leftRollAnim = -1;
  int recoverAnim = -1;
  float travelStartTime = 0.0f;
  float travelEndTime = 0.0f;
  int startSound = 0;
};

class gmTumbleRollCommand : public gmCommandBase {
 public:
  static constexpr const char* c_name = "gmTumbleRollCommand";
  // The record is the actor type's; it outlives the command.
  gmTumbleRollCommand(gmActorSimple* actor, const gmTumbleRollPublicData* data);
  ~gmTumbleRollCommand() override;

  void Update(float dt) override;
  // Stops both rolls; the recover animation is started and stopped at once (it fades in and out). One debug line
  // "gmTumbleRollCommand: <id> stops rolling in state <state> at (x, y, z)" (state 4 at the roll's end).
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_moving; }
  // Only in states 0 and 4 and after the end.
  bool Interruptable() override;
  // The triggers made. A body without a mixer is fatal.
  void Initialise() override;
  // False, leaving a running roll alone, while active.
  bool Start(const mlVector3D& endPosition, const mlQuaternion& endOrientation, bool useArc,
             const mlVector3D& arcCentre);

  // The point on an arc round `centre` from `start` to `end` a fraction `u` of the way.
  static mlVector3D ArcPoint(const mlVector3D& centre, const mlVector3D& start, const mlVector3D& end, float u);

  const gmTumbleRollPublicData* Data() const { return m_data; }
  int GetState() const { return m_state; }
  bool RollsLeft() const { return m_rollLeft; }
  bool UsesArc() const { return m_useArc; }
  const mlVector3D& GetEndPosition() const { return m_endPosition; }
  const mlVector3D& GetStartPosition() const { return m_startPosition; }
  const mlQuaternion& GetEndOrientation() const { return m_endOrientation; }
  const mlVector3D& GetArcCentre() const { return m_arcCentre; }

 private:
  int RollAnim() const { return m_rollLeft ? m_data->leftRollAnim : m_data->rightRollAnim; }
  void DoTranslation(gmAnimationMixer& mixer, float dt);

  const gmTumbleRollPublicData* m_data;
  int m_state = 0;
  bool m_moving = false;
  bool m_active = false;
  float m_elapsed = 0.0f;
  mlVector3D m_endPosition = mlVector3DZero;
  mlVector3D m_startPosition = mlVector3DZero;
  mlQuaternion m_startOrientation = mlQuaternionIdentity;
  mlQuaternion m_endOrientation = mlQuaternionIdentity;
  mlVector3D m_arcCentre = mlVector3DZero;
  bool m_useArc = false;
  bool m_rollLeft = false;
  std::unique_ptr<gmAnimationTimeTrigger> m_leftTravelStart;
  std::unique_ptr<gmAnimationTimeTrigger> m_leftTravelEnd;
  std::unique_ptr<gmAnimationTimeTrigger> m_rightTravelStart;
  std::unique_ptr<gmAnimationTimeTrigger> m_rightTravelEnd;
};
