// The guerrilla's fight on its opponent: within reach it climbs on and, riding, punches (left, right,
// uppercut or pound by chance), and after two blows taken while riding grabs and slams; a car is pounded, a
// rag-doll left alone. Out of reach it climbs down or runs at its enemy. Debug lines, with the creature's
// object id: "gmCreatureGuerrilla: <id> struck riding (hit type 0x<t>), <n> hits" for each blow counted while
// riding, and "gmCreatureGuerrilla: <id> grabs and slams its opponent" when the grab is chosen.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"

class gmAIGoal_GuerrillaMelee : public gmAIGoal {
 public:
  static constexpr int c_hitsForGrab = 2;

  explicit gmAIGoal_GuerrillaMelee(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  bool Finished() override { return false; }
  // Not while riding.
  bool Interruptable() override;

  // The blow of a rider: 2 left punch, 3 right punch, 4 uppercut, 6 pound, or 5 the grab and slam once it
  // has taken two hits (not while a warp gate is opening or closing); a car is always pounded. `draws` are the
  // four chances in order (50 % right punch, 15 % uppercut, 10 % pound); the warp gate's state, -1 for none.
  static int ChooseBlow(const bool draws[3], int hitsTaken, int warpGateState, bool opponentIsCar);

  float GetRidingTime() const { return m_ridingTime; }
  int GetHitsTaken() const { return m_hits; }

 private:
  gmPathfindHelper m_pathHelper;
  float m_ridingTime = 0.0f;
  int m_hits = 0;
};
