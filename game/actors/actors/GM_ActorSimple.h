// The base of every actor an AI creature owns (soldiers, vehicles, turrets, bosses): on top of the command
// actor it asks the actor for its commands one getter per kind, passes the alert state on to the AI creature
// and drives the creature render effect (stealth, motion blur, hit flashes) from the creature's state.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/actors/GM_ActorEvenSimpler.h"

class gmCommandBase;
class gmCreatureAI;
class plCollisionEvent;

class gmActorSimple : public gmActorEvenSimpler {
 public:
  static constexpr unsigned c_flagUpdateEffect = 1;
  static constexpr unsigned c_flagTouchedWorld = 2;
  static constexpr float c_defaultApproxHeight = 5.0f;
  // Render effects it sets.
  static constexpr int c_effectNone = 0;
  static constexpr int c_effectStealth = 1;
  static constexpr int c_effectWeaponHit = 4;
  static constexpr int c_effectMotionBlur = 5;
  static constexpr int c_effectElectricHit = 15;
  static constexpr int c_hitTypeElectric = 1024;
  static constexpr std::uint64_t c_jetSniperType = 0x40000ull;
  // The jet sniper blurs from this squared speed on (10 units a second).
  static constexpr float c_motionBlurSpeedSquared = 100.0f;
  static constexpr float c_electricInterestCountdown = 20.0f;

  explicit gmActorSimple(const gmActorSimpleStaticData* staticData);
  ~gmActorSimple() override;

  void Startup() override;
  void Update(float dt) override;
  void TakeDamage(const gmDamageDetails& damage) override;
  void DoHandleWorldCollision(const plCollisionEvent& event) override;
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;

  virtual void SetAlert(bool alert);
  bool IsAlert() const;

  enum CommandIndex : int {};
  virtual gmCommandBase* GetCommand(CommandIndex) { return nullptr; }
  virtual gmCommandBase* GetAlertCommand() = 0;
  virtual gmCommandBase* GetMeleeHitReactionCommand() = 0;
  virtual gmCommandBase* GetDeathCommand() = 0;
  virtual gmCommandBase* GetJumpCommand() = 0;
  virtual gmCommandBase* GetShieldCommand() = 0;
  virtual gmCommandBase* GetPunchCommand() = 0;
  virtual gmCommandBase* GetMeleeComboCommand() { return nullptr; }
  virtual gmCommandBase* GetKnockDownCommand() = 0;
  virtual gmCommandBase* GetIdleCommand() { return nullptr; }
  virtual gmCommandBase* GetCrouchCommand() { return nullptr; }
  virtual gmCommandBase* GetEvadeCommand() { return nullptr; }
  virtual gmCommandBase* GetTumbleRollCommand() { return nullptr; }
  virtual gmCommandBase* GetGrenadeCommand() { return nullptr; }
  virtual gmCommandBase* GetDropFromSkyCommand() = 0;
  virtual gmCommandBase* GetMoveCommand() = 0;
  virtual gmCommandBase* GetShuffleCommand() { return nullptr; }
  virtual gmCommandBase* GetWalkCommand() { return GetMoveCommand(); }
  virtual gmCommandBase* GetTurnCommand() = 0;
  virtual gmCommandBase* GetAttackCommand(int) = 0;
  virtual gmCommandBase* GetSearchCommand() = 0;
  // Only the actors that change between a robot and a vehicle form have these; for any other it is fatal.
  virtual void StartTransformToVehicle(bool);
  virtual void StartTransformToRobot(bool);
  virtual bool IsTransformActive() { return false; }
  // Whether a change back to robot form may begin now; a body that must first finish something says no.
  virtual bool IsReadyForTransform() { return true; }

  unsigned GetFlags() const { return m_flags; }
  void SetFlag(unsigned flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
  gmCreatureAI* GetAICreature() const { return m_aiCreature; }
  // The creature's approximate height, which the ground helper probes from (5.0 before the first initialise).
  float GetApproxHeight() const;

 private:
  // The render effect the frame's creature state asks for, with the creature's velocity.
  void UpdateEffect();
  void SetEffect(int effect);

  unsigned m_flags = c_flagUpdateEffect;
  gmCreatureAI* m_aiCreature = nullptr;
};
