// The change from vehicle back to robot form: the transform animation plays backwards from its end and the
// body's vehicle speed-up is divided out. A change waits while the body is not ready for it (state 0),
// begins one frame after it turns ready (state 1), then plays (state 2): a body with a mixer is carried with
// its creature's horizontal velocity to a place on the ground below where that takes it, and at the end goes
// back on the ground and plays its robot animation. A snap puts the robot pose back at once and leaves the
// speed alone. A body without a mixer plays the animation on its controller until its owner stops it.
#pragma once
#include "game/enemies/commands/GM_ShadelingTransform.h"

class gmShadelingTransformToRobot : public gmShadelingTransform {
 public:
  enum State : int { State_WaitingForReady = 0, State_Ready = 1, State_Transforming = 2 };

  struct TransformData {
    // Played backwards.
    int transformAnim = -1;
    // Started when the change is complete.
    int robotAnim = -1;
    int sound = 0;
    float timeScale = 1.0f;
    bool moveActor = true;
  };

  explicit gmShadelingTransformToRobot(gmActorSimple* actor);
  ~gmShadelingTransformToRobot() override;

  // A state outside the three is fatal.
  void Update(float dt) override;
  void SnapStop() override;
  // Without a mixer: the transform controller from the body's GetAnim, when the animation is set.
  void Initialise() override;
  bool Start(bool snap) override;
  void Stop() override { SnapStop(); }

  TransformData* GetData() { return m_data; }
  int GetState() const { return m_state; }
  // For tests of the state machine's guard.
  void SetState(int state) { m_state = state; }

 private:
  void BeginChange();

  TransformData* m_data;
  int m_state = State_WaitingForReady;
};
