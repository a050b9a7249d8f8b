// The start of surprise: plays the actor's alert animation and, while it runs, turns the body on the spot
// towards the position that alerted it, easing in and out with the animation's progress.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_AlertCommandStaticData.h"
#include "game/ai/commands/GM_CommandBase.h"

class gmAlertCommand : public gmCommandBase {
 public:
  static constexpr float c_fadeIn = 0.15f;

  explicit gmAlertCommand(gmActorSimple* actor);
  ~gmAlertCommand() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override;
  bool IsMoving() override { return IsActive(); }
  // An actor with neither a mixer nor the alert animation is fatal.
  void Initialise() override;

  // Always true.
  bool Start(const mlVector3D& position);

  // Filled in by the actor's set-up.
  gmAlertCommandStaticData* GetStaticData() const { return m_staticData; }
  // Signed, positive towards the body's left (its Y axis).
  float GetTurnAngle() const { return m_turnAngle; }

 private:
  gmAlertCommandStaticData* m_staticData;
  mlVector3D m_alertPosition = mlVector3DZero;
  mlQuaternion m_startOrientation = mlQuaternionIdentity;
  float m_turnAngle = 0.0f;
  bool m_active = false;
};
