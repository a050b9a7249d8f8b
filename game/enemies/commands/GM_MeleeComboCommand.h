// A chain of melee strikes, a combo, chosen by id from the table of seven (gmMeleeComboCommandStaticData).
// Each move plays one of the actor's three strike animations; while the animation is inside its hit window a
// damage sphere of radius 1.4 rides on a point of the striking node, with a melee handler of its own, so that
// a target is hit at most once per strike. The damage always comes from melee type 3's list at the strike's
// index; the configured melee type goes into the handler. The next move starts in the frame in which the
// previous one finishes. A strike without a striking node places no sphere. Optionally a motion trail from
// the actor type's trail pool follows the strike, fading over the second half of each move.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"
#include "game/effects/GM_EffectInstancePool.h"
#include "game/effects/GM_MotionTrailParameters.h"
#include "game/enemies/commands/GM_MeleeComboCommandStaticData.h"
#include "game/enemies/commands/GM_MeleeHitData.h"
#include "game/enemies/commands/GM_MeleeStrikeSphere.h"

#include <memory>

class gmMeleeComboCommand : public gmCommandBase {
 public:
  using TrailPool = gmEffectInstancePool<gmMotionTrailParameters>;
  using TrailNode = gmEffectInstanceNode<gmMotionTrailParameters>;

  static constexpr int c_strikeCount = 3;
  static constexpr float c_sphereRadius = 1.4f;
  // The list the strikes' damage is read from, whatever the configured type.
  static constexpr int c_damageMeleeType = 3;
  // The game step Interruptable allows when no game runs.
  static constexpr float c_defaultStep = 1.0f / 30.0f;

  struct ComboData {
    ComboData();
    int strikeAnims[c_strikeCount] = {31, 30, 32};
    gmMeleeHitData hits[c_strikeCount];
    int meleeType = 3;
    bool motionTrail = false;
    TrailPool* trailPool = nullptr;
  };

  // Fills the combo table when it is not yet filled; idle.
  explicit gmMeleeComboCommand(gmActorSimple* actor);
  ~gmMeleeComboCommand() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_combo != nullptr; }
  bool IsMoving() override { return false; }
  // Without a mixer always; with one, only when each strike animation finishes within one game step.
  bool Interruptable() override;
  // The move time cleared and the hit records' nodes looked up, once.
  void Initialise() override;
  // False while a combo runs (or for an id outside the table).
  virtual bool Start(int id);
  virtual void Stop() { SnapStop(); }

  // Feeds the held trail node: both ends placed on the current strike's node, intensity 2 × (1 − fraction)
  // within 0 to 1.
  void UpdateMotionBlurFX(float fraction);

  ComboData* GetData() { return m_data.get(); }
  const gmMeleeComboCommandStaticData::Combo* GetCurrentCombo() const { return m_combo; }
  int GetMoveIndex() const { return m_moveIndex; }
  // The strike of the current move; -1 while idle.
  int GetCurrentStrike() const;
  float GetMoveTime() const { return m_moveTime; }
  const gmMeleeStrikeSphere& GetSphere() const { return m_sphere; }
  TrailNode* GetTrailNode() const { return m_trailNode; }
  // The animation that a move of `strike` plays: the first, the second, or for any other value the third.
  int StrikeAnim(int strike) const;

 private:
  void StartMoveAnim();
  void ReturnTrail();

  std::unique_ptr<ComboData> m_data;
  const gmMeleeComboCommandStaticData::Combo* m_combo = nullptr;
  int m_moveIndex = 0;
  gmMeleeStrikeSphere m_sphere;
  float m_moveTime = 0.0f;
  TrailNode* m_trailNode = nullptr;
};
