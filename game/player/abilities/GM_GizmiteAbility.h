// A companion robot's (Gizmite's) ability as the player robot carries it in one of its four slots: the
// companion's charge bar (whole segments and a partial one), the rule that turns its button into "activated",
// the pulses an activated ability fires at its interval, the charge its use drains and its recharge. Each pulse
// and change is told to the robot's movement state, which may refuse it. The concrete abilities (made by the
// companion factory) set the id and give the pulses their effect.
#pragma once
#include <cstdint>

class gmDamageDetails;
class gmMorphonActor;
struct gmMorphonData;

class gmGizmiteAbility {
 public:
  // Pulse flags.
  static constexpr std::uint32_t c_pulseActivated = 0x01;
  static constexpr std::uint32_t c_pulseActivationChanged = 0x10;
  static constexpr std::uint32_t c_pulseButtonChanged = 0x20;
  static constexpr std::uint32_t c_pulseRemoved = 0x40;

  // The defaults: one full segment, recharge and depleted recharge 3.3333 a second, drain 30 a second,
  // pulses every 0.12 s; activation type 0 until initialised.
  explicit gmGizmiteAbility(std::uint64_t id, gmMorphonActor* actor = nullptr);
  virtual ~gmGizmiteAbility() = default;
  gmGizmiteAbility(const gmGizmiteAbility&) = delete;
  gmGizmiteAbility& operator=(const gmGizmiteAbility&) = delete;

  // Reads the companion's static record: its activation type, bar, times and recoil; the bar starts full.
  virtual void Initialise();
  // Tells the state the ability goes (flag 0x40) and ends a charge-up; before the destructor.
  virtual void Uninitialise();
  virtual void Suspend() {}
  virtual void Resume() {}
  virtual void ModifyDamage(gmDamageDetails&) {}
  virtual bool IsGizmiteWeapon() const { return false; }
  // Enough charge to become activated.
  virtual bool CanActivate() const;
  virtual void ActiveUpdate(gmMorphonData&, float) {}
  virtual void PassiveUpdate(gmMorphonData&, float) {}
  virtual void PostPulse(gmMorphonData&, float) {}
  virtual bool PulseOkay(gmMorphonData&, float) { return true; }
  // False during a cut scene; else what the robot's state allows.
  virtual bool AllowActivate(gmMorphonData& data);
  // False while frozen; else whether the robot's state lets it recharge.
  virtual bool OkayToRecharge(gmMorphonData& data, float dt);
  virtual void DoPulse(gmMorphonData&, float) {}
  virtual void DoEndActivate(gmMorphonData&, std::uint32_t) {}

  // The frame: pulse timer, activation, pulse, the updates, the charge, the end of an activation.
  void Update(gmMorphonData& data, float dt);
  void PostUpdate(gmMorphonData& data, float dt);
  void SetButtonDown(bool down) { m_buttonDown = down; }

  std::uint64_t GetMetaGameType() const { return m_id; }
  int GetActivationType() const { return m_activationType; }
  bool GetActivated() const { return m_activated; }
  // The filled fraction of the whole bar (1 full).
  float GetChargePercentage() const;
  int GetChargeSegments() const { return m_segments; }
  int GetCurrentChargeSegment() const { return m_currentSegments; }
  void SetCurrentChargeSegment(int segments) { m_currentSegments = segments; }
  // Sets the partial charge of the segment being recharged.
  void SetChargePercentage(float partial) { m_partialCharge = partial; }
  float GetPartialCharge() const { return m_partialCharge; }
  void FreezeCharging(float seconds) { m_freezeTimer = seconds; }
  float GetFreezeTimer() const { return m_freezeTimer; }
  float GetChargeUp() const { return m_chargeUp; }
  float GetPulseTimer() const { return m_pulseTimer; }
  float GetDrainRate() const { return m_drainRate; }
  float GetRechargeRate() const { return m_rechargeRate; }
  int GetRecoilType() const { return m_recoilType; }
  bool PulsedThisFrame() const { return m_pulsedThisFrame; }
  gmMorphonActor* GetActor() const { return m_actor; }

 protected:
  // The bar's filled fraction: (segments + partial) / segments.
  float BarFraction() const;
  void SetId(std::uint64_t id) { m_id = id; }

  std::uint64_t m_id;
  int m_activationType = 0;
  gmMorphonActor* m_actor;
  bool m_buttonDown = false;
  bool m_buttonDownLastFrame = false;
  bool m_activated = false;
  bool m_activatedLastFrame = false;
  float m_chargeUpRemainder = 1.0f;
  float m_chargeUp = 0.0f;
  float m_chargeUpScale = 1.0f;
  int m_recoilType = 0;
  bool m_pulsedThisFrame = false;
  bool m_charging = false;
  float m_partialCharge = 1.0f;
  float m_rechargeRate = 3.3333f;
  float m_depletedRechargeRate = 3.3333f;
  int m_currentSegments = 1;
  float m_drainRate = 30.0f;
  float m_pulseTimer = 0.0f;
  float m_pulseInterval = 0.12f;
  int m_segments = 1;
  float m_minimumChargeToUse = 0.0f;
  float m_freezeTimer = -1.0f;
  float m_minimumChargePerShot = 0.0f;

 private:
  bool Activated(gmMorphonData& data, float dt);
  bool AllowPulse(gmMorphonData& data, float dt);
  void UpdateCharge(gmMorphonData& data, float dt);
  // A type-6 shot shorter than the minimum per shot costs the minimum.
  void ApplyMinimumPerShot();
  bool BaseCanActivate() const;
  bool Pressed() const { return m_buttonDown && !m_buttonDownLastFrame; }
  bool Released() const { return !m_buttonDown && m_buttonDownLastFrame; }
};
