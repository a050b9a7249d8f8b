// A soldier's grenade throw: the body turns towards the opponent's last known position (eased, as the looping
// attack turns), the throwing animation plays, and at its release instant each ready ballistic weapon lobs a
// grenade at horizontal speed 20 (aimed 5 to 10 short of a target more than 30 away, with a random spread of
// up to 5). One throw per start. The command needs its actor's animation mixer.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_ThrowGrenadeSetup.h"

class gmActorWeapon;
class gmAnimationTimeTrigger;
class gmPositionable;

class gmThrowGrenadeCommand : public gmCommandBase {
 public:
  using Mode = void (gmThrowGrenadeCommand::*)(float dt);
  // Beyond this (squared) the throw falls short by 5 to 10.
  static constexpr float c_shortThrowSquared = 900.0f;
  static constexpr float c_shortMin = 5.0f;
  static constexpr float c_shortSpread = 5.0f;
  static constexpr float c_spread = 5.0f;
  static constexpr float c_launchSpeed = 20.0f;

  explicit gmThrowGrenadeCommand(gmActorSimple* actor);
  ~gmThrowGrenadeCommand() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode != nullptr && m_mode != &gmThrowGrenadeCommand::Mode_Null; }
  bool IsMoving() override { return m_mode == &gmThrowGrenadeCommand::Mode_Turning; }
  void Initialise() override;
  // False while active.
  virtual bool Start(gmPositionable* target);
  virtual void Stop();
  virtual bool Stopping() { return m_stopping; }
  virtual void DoFire(gmActorWeapon* weapon);

  gmThrowGrenadeSetup* GetSetup() const { return m_setup; }
  Mode GetMode() const { return m_mode; }
  float GetTwist() const { return m_twist; }
  gmPositionable* GetTarget() const { return m_target; }

  void Mode_Null(float dt);
  void Mode_CheckDirection(float dt);
  void Mode_Turning(float dt);
  void Mode_AwaitReleaseTrigger(float dt);
  void Mode_AwaitAnimationFinished(float dt);

 private:
  void UpdateAngles(float dt);
  void Throw();

  gmThrowGrenadeSetup* m_setup;
  gmAnimationTimeTrigger* m_releaseTrigger = nullptr;
  float m_turnElapsed = 0.0f;
  float m_turnDuration = 0.0f;
  int m_turnAnim = -1;
  Mode m_mode = nullptr;
  float m_twist = 0.0f;
  float m_twistAtTurnStart = 0.0f;
  bool m_stopping = false;
  gmPositionable* m_target = nullptr;
};
