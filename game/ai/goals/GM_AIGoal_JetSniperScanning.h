// The jet sniper's look-out: it flies to a snipe node (the nearest free one within 1000 when it holds none),
// lands and sweeps its rifle's beam between the node's two aim nodes (or either side of its one aim node, or
// of a point 250 along the node's facing; without a node, where it lands, straight ahead) until it finds
// its enemy. An impact or a passing projectile while it scans sends it searching: three sweeps on random
// points 10, 20 and 30 from the enemy's last known position, 1 s each, then back to its node. It is finished
// once it targets or sees its enemy, or its attention is at its height.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/actions/GM_AIAction_Scan.h"
#include "game/ai/actions/GM_AIAction_TurnToPosition.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/goals/GM_JetSniperGoalHelper.h"

#include <cstdint>

class gmCommandNode;

class gmAIGoal_JetSniperScanning : public gmAIGoal, public gmJetSniperGoalHelper {
 public:
  enum State : int { State_GoHome = 0, State_Landing = 1, State_Scanning = 2, State_Searching = 3 };
  static constexpr mlVector3D c_aimOffset = mlVector3D(0.0f, 0.0f, 4.0f);
  static constexpr float c_nodeArrivalSquared = 6.25f;
  static constexpr float c_heightAboveNode = 5.0f;
  static constexpr float c_nodeSearchSquared = 1000000.0f;
  static constexpr float c_homeSearchSquared = 400.0f;
  static constexpr float c_facingReach = 250.0f;
  static constexpr float c_searchStep = 10.0f;
  static constexpr float c_searchSweep = 1.0f;
  static constexpr int c_searchSweeps = 3;
  static constexpr float c_noTimeLimit = 3.4e37f;
  static constexpr int c_surprisedAnim = 8;

  explicit gmAIGoal_JetSniperScanning(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  bool RequiresParameters() const override { return true; }
  void Reset() override;
  void Exit() override;
  void HandleMessage(const gmCreatureMessage& message) override;
  bool PassParameters(gmAiGoalType type, gmAIGoalParameters& params) override;
  bool Finished() override;

  void FindANodeIfNecessary();
  gmCommandNode* GetNode() const { return node; }
  const gmAIAction_Scan& GetScanAction() const { return scanAction; }
  const mlVector3D& GetSearchCentre() const { return searchCentre; }
  std::int32_t GetSearchCount() const { return searchCount; }

 private:
  // The nearest free snipe node within the squared distance of the creature; null when none is.
  gmCommandNode* NearestFreeNode(float rangeSquared) const;
  void ReleaseNode();
  void SwitchOff();
  void PlanHome();
  void PlanSweep();
  void PlanSearch();

  gmAIAction_Scan scanAction;
  gmAIAction_TurnToPosition turnAction;
  gmCommandNode* node = nullptr;
  mlVector3D searchCentre = mlVector3DZero;
  std::int32_t searchCount = 0;
};
