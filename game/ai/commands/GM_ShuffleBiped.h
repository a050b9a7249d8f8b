// The movement command with which a soldier shuffles along a path while keeping its body turned towards a
// target and shooting at it: forwards, backwards or sideways relative to its facing, one of four shuffle
// cycles chosen by the direction of travel. It needs an actor with an animation mixer.
#pragma once
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/commands/GM_ShuffleBipedStaticData.h"
#include "game/ai/commands/UT_SteeringPath.h"

#include <memory>
#include <vector>

class gmAnimationMixer;
class gmAnimationTimeTrigger;

class gmShuffleBiped : public gmMoveCommand {
 public:
  static constexpr float c_cosQuarterPi = 0.70710678f;
  // Facing within acos 0.98 of the enemy (in XY) and a height difference under 1.0 let a weapon fire.
  static constexpr float c_fireCone = 0.98f;
  static constexpr float c_fireHeight = 1.0f;
  static constexpr float c_fireMemory = 0.5f;
  static constexpr float c_turnRate = 0.25f;
  static constexpr float c_blendTurnRate = 0.5f;

  gmShuffleBiped(gmActorSimple* actor, const utSteeringPath_StaticData* steeringData);
  ~gmShuffleBiped() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode == &gmMoveCommand::ActiveMode; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override;
  float GetMaxSpeed() override;
  void Stop() override;
  void Start(utPathResult* path) override { Start(path, nullptr); }
  void Start(utPathResult* path, gmPositionable* target) override;
  mlVector3D CurrentVelocity() override;
  void RenderSmoothPath() override { m_steering.Render(); }
  utSteeringPath* GetSteeringPath() override { return &m_steering; }
  void SetNewPath(utPathResult* path) override;
  bool Stopping() override { return m_stopping; }
  void NullMode(float) override {}
  void ActiveMode(float dt) override;
  virtual void ApplyMovement(float dt);

  bool UpdateMotion(float dt);
  void UpdateAttack(float dt);

  // The cycle for a direction of travel against the actor's facing.
  int ChooseCycle(const mlVector3D& direction) const;
  gmShuffleBipedStaticData& GetStaticData() { return *m_staticData; }
  int GetCurrentAnim() const { return m_currentAnim; }
  bool IsBlendingIn() const { return m_blendIn; }

 private:
  void StartCycle(int anim);
  void SetPlayDirection(int anim);

  bool m_stopping = false;
  bool m_blendIn = false;
  std::unique_ptr<gmShuffleBipedStaticData> m_staticData;
  std::vector<gmAnimationTimeTrigger*> m_triggers[2];
  int m_currentAnim = -1;
  gmPositionable* m_target = nullptr;
  utSteeringPath m_steering;
};
