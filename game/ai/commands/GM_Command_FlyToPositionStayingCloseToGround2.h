// A hovering move: given a path, it flies its actor straight towards the path's end at the steering
// record's top speed, keeping its height above the ground of that end between 0.85 and 1.15 times the
// record's height. Unless its record says it strafes, it turns the actor towards where it flies at the
// record's turn rate; a strafing one leaves the facing to others. It ends at the end of the path.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_MoveCommand.h"

class utSteeringPath_StaticData;

struct gmCommand_FlyToPositionStayingCloseToGround2_StaticData {
  int firstWord = 0;
  bool strafe = false;
  float heightAboveGround = 4.0f;
  float turnRate = 3.4e37f;
};

class gmCommand_FlyToPositionStayingCloseToGround2 : public gmMoveCommand {
 public:
  static constexpr float c_arrived = 0.25f;
  static constexpr float c_lowestHeight = 0.85f;
  static constexpr float c_highestHeight = 1.15f;

  gmCommand_FlyToPositionStayingCloseToGround2(gmActorSimple* actor, const utSteeringPath_StaticData* steering,
                                               const gmCommand_FlyToPositionStayingCloseToGround2_StaticData* data);

  // Flies to `ground` (a point on the ground); false without records.
  bool Start(const mlVector3D& ground);
  void Start(utPathResult* path) override;
  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode == &gmMoveCommand::ActiveMode; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override {}
  float GetMaxSpeed() override;
  void Stop() override { SnapStop(); }
  mlVector3D CurrentVelocity() override { return m_velocity; }
  bool IsWithinRangeOfEnd(float range) override;
  void NullMode(float) override {}
  void ActiveMode(float dt) override;

  const gmCommand_FlyToPositionStayingCloseToGround2_StaticData* GetData() const { return m_data; }
  const mlVector3D& GetTarget() const { return m_target; }

 private:
  const utSteeringPath_StaticData* m_steering;
  const gmCommand_FlyToPositionStayingCloseToGround2_StaticData* m_data;
  mlVector3D m_target = mlVector3DZero;
  float m_groundZ = 0.0f;
  mlVector3D m_velocity = mlVector3DZero;
};
