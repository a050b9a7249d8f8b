// Keeps a body firing at its opponent until it is stopped: an eased turn of the body towards the opponent's
// last known position, the weapon raised, a volley at the release instant of the firing animation (or, for
// beams, continuous fire for a set time), and again. A hit breaks off into the hit reaction. Stopping() is
// true from the first step after a volley until the next volley starts: the moment to stop it cleanly.
#pragma once
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/commands/GM_AttackLoopingSetup.h"

class gmActorWeapon;
class gmAnimationTimeTrigger;

class gmAttackLooping : public gmAttackCommand {
 public:
  using Mode = void (gmAttackLooping::*)(float dt);
  // Within this angle (radians, 1 degree) the body faces its opponent.
  static constexpr float c_twistLimit = 0.017453292f;
  // A positive twist above this (20 degrees) plays the turn animation.
  static constexpr float c_turnAnimTwist = 0.34906584f;
  static constexpr float c_retryDelay = 0.75f;

  explicit gmAttackLooping(gmActorSimple* actor);
  ~gmAttackLooping() override;

  void Update(float dt) override;
  bool StartCommand() override { return Start(); }
  void SnapStop() override;
  bool IsActive() override { return m_mode != &gmAttackLooping::Mode_Null && m_mode != nullptr; }
  bool IsMoving() override;
  bool Interruptable() override;
  void Initialise() override;
  // False while active.
  bool Start() override;
  bool Stopping() override { return m_stopping; }
  // Stops the command's animations (with a mixer); the mode goes on.
  virtual void Stop();
  virtual void DoFire(gmActorWeapon* weapon);

  gmAttackLoopingSetup* GetSetup() const { return m_setup; }
  Mode GetMode() const { return m_mode; }
  float GetTwist() const { return m_twist; }
  int GetVolleys() const { return m_volleys; }
  float GetFireTimer() const { return m_fireTimer; }
  float GetDelay() const { return m_delay; }
  int GetTurnAnim() const { return m_turnAnim; }
  float GetTurnDuration() const { return m_turnDuration; }
  // The signed angle from the body's facing to the opponent's last known position, measured again.
  void UpdateTwist() { m_twist = MeasureTwist(*this); }
  // That angle for any command's body; 0 without a thinking creature, or for an opponent on the body's spot.
  static float MeasureTwist(const gmCommandBase& command);

  void Mode_Null(float dt);
  void Mode_CheckDirection(float dt);
  void Mode_Turning(float dt);
  void Mode_DummyDelay(float dt);
  void Mode_AwaitWeaponReadyToFire(float dt);
  void Mode_AwaitReleaseTrigger(float dt);
  void Mode_AwaitAnimationFinished(float dt);
  void Mode_HitReaction(float dt);

 private:
  // Turns the animated node by `angle` about Z.
  void Rotate(float angle);
  // Starts the hit reaction when one is due.
  void HitCheck();
  void MarkStopping() {
    if (m_volleys > 0) m_stopping = true;
  }
  void FireAll();
  int Weapons() const;

  gmAttackLoopingSetup* m_setup;
  anAnimationController* m_fireController = nullptr;
  anAnimationController* m_turnController = nullptr;
  gmAnimationTimeTrigger* m_releaseTrigger = nullptr;
  float m_turnElapsed = 0.0f;
  float m_turnDuration = 0.0f;
  int m_turnAnim = -1;
  Mode m_mode = nullptr;
  float m_twist = 0.0f;
  float m_twistAtTurnStart = 0.0f;
  bool m_stopping = false;
  bool m_recoveryStarted = false;
  bool m_aimStarted = false;
  bool m_aimReady = false;
  float m_delay = 0.0f;
  int m_volleys = 0;
  float m_fireTimer = 0.0f;
  bool m_firedThisUpdate = false;
};
