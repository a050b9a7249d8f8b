// The base of the turn commands: turns the body towards a point while moving it by an offset, with the turn's
// settings record. The soldiers' turn (gmShadelingTurn, game/enemies/commands) replaces each operation; this base
// keeps its target and its active state and, updated, turns the body on the spot about the vertical at the
// record's turn speed until it faces the target, and ends there.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"

// The turn's settings: how fast it turns and the clips it turns with (-1: none).
struct gmCommandTurnData {
  static constexpr float c_defaultTurnSpeed = 3.14159265f;
  // Radians a second.
  float turnSpeed = c_defaultTurnSpeed;
  int leftTurnAnim = -1;
  int rightTurnAnim = -1;
  int meleeTurnAnim = -1;
};

class gmCommandTurn : public gmCommandBase {
 public:
  explicit gmCommandTurn(gmActorSimple* actor) : gmCommandBase(actor) {}

  // The settings, written by the actor right after it makes the command.
  gmCommandTurnData& Data() { return m_data; }
  const gmCommandTurnData& Data() const { return m_data; }

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}

  // Always starts.
  virtual bool Start(const mlVector3D& target, bool, mlVector3D offset);
  // Moves the body by `offset` while it keeps facing `target`; always starts.
  virtual bool StartBasedOnTranslation(const mlVector3D& target, const mlVector3D& offset, bool);
  virtual void Stop();

  const mlVector3D& GetTarget() const { return m_target; }

 private:
  gmCommandTurnData m_data;
  bool m_active = false;
  mlVector3D m_target = mlVector3DZero;
};
