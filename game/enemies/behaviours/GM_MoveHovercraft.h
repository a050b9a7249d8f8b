// The glide of a craft that does not walk (the artillery soldier): lays a smoothed curve through its path and
// glides along it at its top speed, its heading turning a share of the way towards a point that runs ahead on
// the curve each update, moving its scene node directly. It stops when less than half a frame's travel is
// left to the curve's end. A lower turn rate turns more slowly and looks further ahead (up to twice as far).
// Debug lines, with the creature's object id: "gmMoveHovercraft: <id> glides from (x, y) to (x, y) over <n>
// curves" when it starts, "... <id> at (x, y) heading <degrees>" each half second of gliding, and
// "... <id> stops at (x, y) heading <degrees>" when it comes to rest.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/pathfinding/UT_SmoothedPath.h"
#include "game/ai/pathfinding/UT_SplineCaret.h"

#include <cstdint>
#include <functional>

class gmMoveHovercraft : public gmMoveCommand {
 public:
  // The craft's tuning, filled by the actor that builds the command.
  struct MoveData {
    float maxSpeed = 3.4e37f;
    // Also the share (a quarter of it) of the way the heading turns each update.
    float turnRate = 1.0f;
    // Kept for the builder; the glide reads neither.
    std::uint32_t word = 0;
    const void* object = nullptr;
    // -1: none.
    std::int32_t moveAnim = -1;
  };

  // The look-ahead from the actor when a glide starts.
  static constexpr float c_startLookAhead = 3.5f;
  static constexpr float c_epsilon = 1.1920929e-7f;
  // While it glides a debug line logs the craft's place this often (seconds of gliding).
  static constexpr float c_logInterval = 0.5f;

  explicit gmMoveHovercraft(gmActorSimple* actor);
  ~gmMoveHovercraft() override;

  // Through std::invoke: the handlers are virtual, and the compiler's undefined-behaviour check misreads a
  // virtual member-function pointer called as this->* (it reports a null object).
  void Update(float dt) override { std::invoke(m_mode, this, dt); }
  void SnapStop() override;
  bool IsActive() override { return m_speed > 0.0f; }
  bool IsMoving() override { return m_speed > 0.0f; }
  void Initialise() override;
  float GetMaxSpeed() override;
  void Stop() override;
  // Fatal for a path result whose sector list is empty while its two sectors are set and differ.
  void Start(utPathResult* path) override;
  using gmMoveCommand::Start;
  mlVector3D CurrentVelocity() override;
  bool Stopping() override { return m_stopping; }
  void NullMode(float) override {}
  void ActiveMode(float dt) override;
  // Heads along `direction` at the top speed.
  virtual void SetData(mlVector3D direction);
  virtual void CalculateMovement(float dt);
  virtual void ApplyMovement(float dt);

  MoveData& Data() { return *m_data; }
  const mlVector3D& GetDirection() const { return m_direction; }
  float GetSpeed() const { return m_speed; }
  bool IsStarting() const { return m_starting; }
  const mlVector3D& GetTarget() const { return m_target; }
  const mlVector3D& GetFinalTarget() const { return m_finalTarget; }
  const mlQuaternion& GetHeading() const { return m_orientation; }
  const utSmoothedPath& GetPath() const { return m_path; }
  bool IsModeActive() const { return m_mode == static_cast<Mode>(&gmMoveHovercraft::ActiveMode); }
  // How far ahead of the craft the target runs for a turn rate: 2 to 4 times this frame's travel.
  static float LookAheadFactor(float turnRate);

 private:
  void StopMoveAnim();
  mlVector3D Position() const;
  int Id() const;
  void LogPlace(const char* what) const;

  mlVector3D m_direction = mlVectorX;
  float m_speed = 0.0f;
  bool m_stopping = false;
  bool m_starting = false;
  MoveData* m_data;
  utSmoothedPath m_path;
  utSplineCaret m_caret;
  mlVector3D m_target = mlVector3DZero;
  mlVector3D m_finalTarget = mlVector3DZero;
  mlQuaternion m_orientation = mlQuaternionIdentity;
  utPathResult* m_pathResult = nullptr;
  // Seconds of gliding since the last line that logged the craft's place.
  float m_logClock = 0.0f;
};
