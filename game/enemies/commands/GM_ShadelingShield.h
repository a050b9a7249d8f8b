// The soldiers' and bosses' shield: raises the guard on its raise animation, holds it on the looped hold
// animation, plays a blow's block animation (sliding the soldier back for a pushing blow while the path
// behind it is clear) and lowers it again on the lower animation or, without one, the raise played backwards
// from its end. A body with a mixer plays them by index; one without a mixer plays them through its own
// animation calls, and its hold swings forwards and backwards with a pause of 0.3 to 1.5 s at each end (none
// at the first). Blows take effect only while the guard is held, and never on a body without a mixer.
#pragma once
#include "game/enemies/commands/GM_ShieldCommand.h"

class anAnimationController;
class gmShadelingShieldStaticData;

class gmShadelingShield : public gmShieldCommand {
 public:
  enum Mode : int { Mode_Null, Mode_Raising, Mode_Holding, Mode_Impact, Mode_Lowering };
  // A pushing blow slides the soldier back at up to this speed, for a distance of this factor times the
  // block animation's playing time.
  static constexpr float c_pushBackSpeed = 60.0f;
  static constexpr float c_pushBackDistancePerSecond = 30.0f;
  // The hold's ends (fractions of its length) and the pause drawn at each later end.
  static constexpr float c_holdEndForwards = 0.99f;
  static constexpr float c_holdEndBackwards = 0.00999999f;
  static constexpr float c_pauseBase = 0.3f;
  static constexpr float c_pauseRandom = 1.2f;
  static constexpr float c_impactFadeIn = 0.0001f;

  gmShadelingShield(gmActorSimple* actor, const gmShadelingShieldStaticData* data);

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode != Mode_Null; }
  bool IsMoving() override { return m_mode != Mode_Null; }
  void Initialise() override;
  bool Start(float unused) override;
  void Stop() override;
  void ApplyMeleeImpact(int kind) override;
  float GetBlockImpactLength() override;
  bool SnapToSquat() override;

  Mode GetMode() const { return m_mode; }
  int GetImpactKind() const { return m_impactKind; }
  float GetPauseTimer() const { return m_pauseTimer; }
  const gmShadelingShieldStaticData* GetData() const { return m_data; }

 private:
  void UpdateRaising(float dt);
  void UpdateHolding(float dt);
  void UpdateImpact(float dt);
  void UpdateLowering(float dt);
  void PushBack(float dt);
  bool HasMixer() const;

  Mode m_mode = Mode_Null;
  const gmShadelingShieldStaticData* m_data;
  anAnimationController* m_raise = nullptr;
  anAnimationController* m_hold = nullptr;
  anAnimationController* m_lower = nullptr;
  float m_pauseTimer = 0.0f;
  int m_impactKind = 0;
};
