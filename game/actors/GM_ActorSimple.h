// The base of every actor an AI creature owns (soldiers, vehicles, turrets, bosses): it asks the actor for
// its commands one getter per kind, passes the alert state on to the AI creature and drives the creature
// render effect (stealth, motion blur, hit flashes) from the creature's state.
//
// The command actor's parts it uses (its mixer, the command list, the ground helper's
// approximate height and the render-effect switcher's effect) are kept here, grouped at the end, until the
// actor hierarchy carries them.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/GM_ActorBase.h"

#include <vector>

class anAnimationActor;
class gmAnimationMixer;
class gmCommandBase;
class gmCreatureAI;
class plCollisionEvent;

class gmActorSimple : public gmActorBase {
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

  gmActorSimple();
  ~gmActorSimple() override;

  void Startup() override;
  void Update(float dt) override;
  void TakeDamage(const gmDamageDetails& damage) override;
  // Dead once its health is gone.
  bool IsDead() const override { return gmActorBase::IsDead() || GetHealth() <= 0.0f; }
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

  unsigned GetFlags() const { return m_flags; }
  gmCreatureAI* GetAICreature() const { return m_aiCreature; }

  // --- the command actor's parts ---
  gmAnimationMixer* GetMixer() const { return m_mixer; }
  // Initialises the command and keeps it (once); the actor owns it.
  void AddCommand(gmCommandBase* command);
  void SetActiveCommand(gmCommandBase* command) { m_activeCommand = command; }
  gmCommandBase* GetActiveCommand() const { return m_activeCommand; }
  void StopAllCommands();
  float GetApproxHeight() const { return m_approxHeight; }
  int GetEffect() const { return m_effect; }
  const mlVector3D& GetEffectVelocity() const { return m_effectVelocity; }

 protected:
  void SetEffect(int effect) { m_effect = effect; }

  gmAnimationMixer* m_mixer = nullptr;

 private:
  unsigned m_flags = c_flagUpdateEffect;
  gmCreatureAI* m_aiCreature = nullptr;

  std::vector<gmCommandBase*> m_commands;
  gmCommandBase* m_activeCommand = nullptr;
  float m_approxHeight = c_defaultApproxHeight;
  int m_effect = c_effectNone;
  mlVector3D m_effectVelocity = mlVector3DZero;
};
