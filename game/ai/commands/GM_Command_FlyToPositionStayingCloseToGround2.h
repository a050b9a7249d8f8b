// A hovering move along a path: a steering path gives the horizontal motion, and each frame the height
// closes a twelfth of the way to a look-ahead point kept between 0.85 and 1.15 times the record's ideal
// height above the ground ahead; over ground that falls away a unit or more it holds its height instead of
// diving. Unless its record fixes the heading, it turns the actor towards the current waypoint at the
// record's turn rate (a pure rotation about Z). It flies on when told to stop, braking along the path, and
// goes idle once the path has arrived or its speed has fallen to nothing.
//
// Debug line, with the creature's object id, as it goes idle: "gmCommand_FlyToPositionStayingCloseToGround2:
// <id> comes to rest at (x, y, z), <h> above the ground" ("no ground: 0.00" where it finds none); and every
// other frame it moves: "gmCommand_FlyToPositionStayingCloseToGround2: <id> flies|strafes at (x, y, z), <h> above
// the ground, heading <radians>, speed <s>" ("strafes" with a fixed heading).
// Derived from by position: keep the order of the virtual operations.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"

// One record per command, not owned by it.
struct gmCommand_FlyToPositionStayingCloseToGround2_StaticData {
  // When set the command never turns its actor.
  bool fixedHeading = false;
  // The height above the ground it keeps.
  float idealHeight = 4.0f;
  // The greatest heading change, radians per second.
  float turnRate = 3.4e37f;
};

class gmCommand_FlyToPositionStayingCloseToGround2 : public gmMoveCommand {
 public:
  // The offset added to a point before the height query is cast down from it.
  static constexpr mlVector3D s_groundHeightCheckDistance = mlVector3D(0.0f, 0.0f, 10.0f);
  static constexpr float c_lowestHeight = 0.85f;
  static constexpr float c_highestHeight = 1.15f;
  // The look-ahead reaches this many of the frame's horizontal steps ahead; the height closes this
  // fraction's reciprocal of the difference each frame.
  static constexpr float c_lookAheadSteps = 12.0f;
  // Ground ahead this much lower than under the actor keeps it from descending.
  static constexpr float c_fallingGround = 1.0f;

  gmCommand_FlyToPositionStayingCloseToGround2(gmActorSimple* actor, utSteeringPath_StaticData* steeringData,
                                               gmCommand_FlyToPositionStayingCloseToGround2_StaticData* staticData);

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode == &gmMoveCommand::ActiveMode; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override {}
  float GetMaxSpeed() override;
  void Stop() override { m_stopping = true; }
  void Start(utPathResult* path) override;
  using gmMoveCommand::Start;
  mlVector3D CurrentVelocity() override;
  void RenderSmoothPath() override { m_steering.Render(); }
  void SetNewPath(utPathResult* path) override;
  bool Stopping() override { return m_stopping; }
  void NullMode(float) override {}
  void ActiveMode(float dt) override { UpdateMotion(dt); }

  // One frame of flight; false once it has come to rest.
  bool UpdateMotion(float dt);
  // Where the actor goes this frame: the steering path's horizontal position, the height eased towards the
  // look-ahead point's band above the ground.
  mlVector3D UpdatePosition(float dt);

  const gmCommand_FlyToPositionStayingCloseToGround2_StaticData* GetData() const { return m_staticData; }
  const utSteeringPath& GetSteering() const { return m_steering; }

 private:
  utSteeringPath m_steering;
  bool m_stopping = false;
  gmCommand_FlyToPositionStayingCloseToGround2_StaticData* m_staticData;
};
