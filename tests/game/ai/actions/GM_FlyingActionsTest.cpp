// The flying actions for a creature without a flying actor: launch and land have no command and never finish;
// fly-aircraft and fly-to-location drive nothing and are done on their first running frame, the creature
// airborne.
#include "game/ai/actions/GM_Action_FlyAircraft.h"
#include "game/ai/actions/GM_Action_FlyToLocation.h"
#include "game/ai/actions/GM_Action_Land.h"
#include "game/ai/actions/GM_Action_Launch.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "tests/game/ai/TS_AICreature.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(FlyingActionsWithoutAFlyer, LaunchAndLandNeverFinishWhileTheFlightsAreDoneAtOnce) {
  struct Row {
    const char* what;
    std::function<gmAIAction*(gmCreatureAI*)> make;
    bool finishes;
  };
  const Row rows[] = {
      {"launch", [](gmCreatureAI* c) { return gmAction_Launch::GetAction(c, nullptr); }, false},
      {"land", [](gmCreatureAI* c) { return gmAction_Land::GetAction(c, nullptr); }, false},
      {"fly aircraft", [](gmCreatureAI* c) { return gmAction_FlyAircraft::GetAction(c, nullptr, 0, true); }, true},
      {"fly to location", [](gmCreatureAI* c) { return gmAction_FlyToLocation::GetAction(c, nullptr, true); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tsAI::Thinker creature;
    gmAIAction* action = row.make(&creature);
    creature.AddToPlan(action);
    for (int frame = 0; frame < 10 && creature.GetPlanSize() > 0; ++frame) creature.GetCurrentAction()->Update(0.1f);
    EXPECT_EQ(creature.GetPlanSize() == 0, row.finishes);
    EXPECT_EQ(creature.IsStateFlagSet(gmCreatureAI::AISTATE_FLYING), row.finishes);
    creature.ClearPlan(true);
  }
}

}  // namespace
