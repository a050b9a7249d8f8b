// A search that sweeps its actor's body about the vertical: from where it faces to the sweep angle on its
// left, across to the same angle on its right and back, at its angular speed; then it ends. With a beam
// effect it starts the effect at the first turn and hands its actor (a sentry drone) the beam's length as a
// fraction that grows smoothly from 0 to 1 over the first half second, holds, shrinks back to 0 over the
// last half second, and is 0 once it ends, when the effect ends too.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmDataDrivenEffectInstance;

class gmSearchCommand_Pivot : public gmCommandBase {
 public:
  static constexpr float c_beamRiseTime = 0.5f;

  struct PivotData {
    float sweepAngle = 0.7853982f;
    float angularSpeed = 1.5707964f;
    gmDataDrivenEffectInstance* beamEffect = nullptr;
  };

  explicit gmSearchCommand_Pivot(gmActorSimple* actor) : gmCommandBase(actor) {}

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override {}
  virtual void Start();

  PivotData& Data() { return m_data; }
  // The body's turn from where it faced at the start, and the last fraction handed out.
  float GetOffset() const { return m_offset; }
  float GetBeamFraction() const { return m_fraction; }
  int GetLeg() const { return m_leg; }

 private:
  void SetBeam(float fraction);

  PivotData m_data;
  bool m_active = false;
  int m_leg = 0;
  float m_startYaw = 0.0f;
  float m_offset = 0.0f;
  float m_time = 0.0f;
  float m_fraction = 0.0f;
};
