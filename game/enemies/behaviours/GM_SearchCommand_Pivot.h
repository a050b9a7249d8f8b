// A search that turns its actor's body left and right about the vertical and sweeps a search beam: out to the
// half angle on its left at the turn speed, across to the half angle on its right at a quarter of that speed
// while the beam grows to full length (a tenth each update), back to the middle at the turn speed while the beam
// shrinks, then done. The body's yaw follows the sweep through a twice-smoothed step, slow near the ends and
// fastest through the middle. With a beam effect it starts the effect at the far left, hands its actor (a
// sentry drone) the beam's smoothed length each update and ends the effect when the search ends; without one
// it calls none of the beam's functions.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/commands/GM_SearchCommand.h"
#include "game/enemies/behaviours/GM_SearchPivotData.h"

// How much the beam's extension changes each update.
extern float g_beamLengthIncrement;

class gmSearchCommand_Pivot : public gmSearchCommand {
 public:
  enum State : int { State_Idle = -1, State_TurnOut = 0, State_Sweep = 1, State_Return = 2, State_Done = 3 };

  explicit gmSearchCommand_Pivot(gmActorSimple* actor);
  ~gmSearchCommand_Pivot() override;

  void Update(float dt) override;
  void SnapStop() override { Stop(); }
  bool IsActive() override { return m_state >= State_TurnOut && m_state <= State_Return; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override;
  bool Start() override;
  void Stop() override;

  gmSearchPivotData& Data() { return *m_data; }
  const gmSearchPivotData& Data() const { return *m_data; }
  int GetState() const { return m_state; }
  int GetDirection() const { return m_direction; }
  // The sweep parameter (radians) and the beam's extension (0 to 1).
  float GetAngle() const { return m_angle; }
  float GetBeam() const { return m_beam; }
  const mlQuaternion& GetBaseOrientation() const { return m_baseOrientation; }
  // The body's yaw from its base for a sweep parameter: the twice-smoothed step between -h and h.
  static float SweepYaw(float angle, float halfAngle);

 private:
  void SetBeamLength(float fraction);
  // The body's rotation now (identity without a transform).
  mlQuaternion PresentRotation() const;

  gmSearchPivotData* m_data;
  int m_direction = 0;
  int m_state = State_Idle;
  float m_angle = 0.0f;
  mlQuaternion m_baseOrientation = mlQuaternionIdentity;
  float m_beam = 0.0f;
};
