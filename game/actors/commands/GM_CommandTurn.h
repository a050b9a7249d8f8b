// Turns an actor on the spot about its vertical axis until it faces a point: a bounded procedural rotation per
// update at the record's turn speed, the shorter way round (a point dead behind turns anticlockwise), ending
// exactly facing the point. The sentry drone and the guerrilla use it as it is; the soldiers' turn
// (gmShadelingTurn, game/enemies/commands) derives from it, replaces its start, update and state queries and
// plays the turn animations the record names.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"

// The turn's settings: how fast it turns and the clips a derived turn plays (-1: none). This command turns
// procedurally and plays none of them.
struct gmCommandTurnData {
  static constexpr float c_defaultTurnSpeed = 3.14159265f;
  // Radians a second; a negative speed turns at its size.
  float turnSpeed = c_defaultTurnSpeed;
  int leftTurnAnim = -1;
  int rightTurnAnim = -1;
  int meleeTurnAnim = -1;
};

class gmCommandTurn : public gmCommandBase {
 public:
  // What the remaining angle holds between a start and the first update: an angle not measured yet.
  static constexpr float c_notMeasured = 3.4028235e37f;

  // Allocates the record with its defaults; the creator may change it afterwards.
  explicit gmCommandTurn(gmActorSimple* actor);
  ~gmCommandTurn() override;

  gmCommandTurnData& Data() { return *m_data; }
  const gmCommandTurnData& Data() const { return *m_data; }

  // One step towards the target; the angle still to turn is kept (0 once the target is faced).
  void Update(float dt) override;
  void SnapStop() override { m_remainingAngle = 0.0f; }
  bool IsActive() override { return m_remainingAngle != 0.0f; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override { m_remainingAngle = 0.0f; }

  // Faces `target`; the flag and the offset are for derived turns. Always starts.
  virtual bool Start(const mlVector3D& target, bool, mlVector3D offset);
  // The same, facing the first point.
  virtual bool StartBasedOnTranslation(const mlVector3D& target, const mlVector3D& offset, bool);
  virtual void Stop() { SnapStop(); }

  const mlVector3D& GetTarget() const { return m_target; }
  // Signed radians, positive anticlockwise seen from above.
  float GetRemainingAngle() const { return m_remainingAngle; }

 private:
  gmCommandTurnData* m_data;
  mlVector3D m_target = mlVector3DZero;
  float m_remainingAngle = 0.0f;
};
