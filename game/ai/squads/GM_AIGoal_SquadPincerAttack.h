// A squad member's part of a pincer attack: it swings out to the left or right of the line from its leader
// to the opponent, at the opponent's distance from the leader, and then attacks. One melee hit, or three
// other hits, end it early.
#pragma once
#include "game/ai/squads/GM_AIGoal_SquadManeuver.h"

#include <cstdint>

class gmAIGoal_SquadPincerAttack : public gmAIGoal_SquadManeuver {
 public:
  static constexpr std::uint32_t c_meleeDamage = 0x6;
  static constexpr std::uint32_t c_otherDamage = 0x18;
  static constexpr int c_otherHitsToStop = 3;
  static constexpr float c_heightTolerance = 5.0f;
  // Where the opponent will be: this far ahead in seconds.
  static constexpr float c_lead = 0.5f;

  explicit gmAIGoal_SquadPincerAttack(gmCreatureAI* owner) : gmAIGoal_SquadManeuver(owner) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  // Index 0 only: the point beside the leader's line (flag 1 left, 0 right; first value the extra depth,
  // second the side distance).
  bool CalculateManeuverPoint(int index, const mlVector3D& from, mlVector3D& point,
                              const gmAIGoalParameters* params) const override;
  gmAIAction* GetAttackAction() override;

  int GetMeleeHits() const { return m_meleeHits; }
  int GetOtherHits() const { return m_otherHits; }

 private:
  int m_meleeHits = 0;
  int m_otherHits = 0;
};
