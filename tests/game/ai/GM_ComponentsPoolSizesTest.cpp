// The components pool sized from the level's actor pools: seven soldiers, three of them medium grunts.
#include "foundation/util/UT_ObjectPool.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_Evade.h"
#include "game/ai/actions/GM_Action_FlyAircraft.h"
#include "game/ai/actions/GM_Action_FlyFormation.h"
#include "game/ai/actions/GM_Action_FlyToLocation.h"
#include "game/ai/actions/GM_Action_Land.h"
#include "game/ai/actions/GM_Action_Launch.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_Punch.h"
#include "game/ai/actions/GM_Action_Search.h"
#include "game/ai/actions/GM_Action_SuspendedMove.h"
#include "game/ai/actions/GM_Action_ThrowGrenade.h"
#include "game/ai/actions/GM_Action_TransformToVehicle.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/actions/GM_Action_WalkToLocation.h"
#include "game/ai/actions/GM_CreatureComponentsPool.h"
#include "game/ai/actions/GM_CreatureComponentsPool_InternalData.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <gtest/gtest.h>

namespace {

// A pool and the objects it should hold.
struct PoolSize {
  const char* name;
  const utObjectPool* pool;
  // Expected object count after Startup, a whole number even where the sizing rule yields a
  // fraction.
  int size;
};

// The sizes are worked out from the actor pool capacities, so both capacities are set before the
// components pool starts.
TEST(ComponentsPoolSizes, SevenSoldiersWithThreeMediumGrunts) {
  gmActorPoolManager::Startup();
  gmActorPoolManager::SetPoolCapacity("gmActorLightGrunt", 4);
  gmActorPoolManager::SetPoolCapacity("gmActorMediumGrunt", 3);
  // The mask takes in both grunt types, 4 + 3 = 7. It is an ASSERT because the sizes below rest on
  // that total.
  ASSERT_EQ(gmActorPoolManager::GetInstance()->GetNumberOfActors(0x79D0FFC00ull), 7);
  gmCreatureComponentsPool::Startup();
  // The two fractional rows show that a product is cut, not rounded: 0.3 x 3 = 0.9 and 0.2 x 3 =
  // 0.6 both give 0 objects.
  const PoolSize cases[] = {
      {"move", gmAction_MoveToLocation::GetPool(), 5},
      {"walk", gmAction_WalkToLocation::GetPool(), 5},
      {"search", &gmAction_Search::s_pool, 5},
      {"wait", &gmAction_Wait::s_pool, 7},
      {"suspended move", gmAction_SuspendedMove::GetPool(), 120},
      {"path results", &utPathResult::GetPool(), 14},
      {"alert", &gmAction_Alert::s_pool, 2},
      {"attack", &gmAction_Attack::s_pool, 2},
      {"punch", &gmAction_Punch::s_pool, 2},
      {"transform", &gmAction_TransformToVehicle::s_pool, 1},
      {"evade: 0.3 x 3", &gmAction_Evade::s_pool, 0},
      {"grenade: 0.2 x 3", &gmAction_ThrowGrenade::s_pool, 0},
  };
  for (const PoolSize& c : cases) EXPECT_EQ(c.pool->GetObjectCount(), c.size) << c.name;
  const auto& pools = gmCreatureComponentsPool::GetData()->GetPools();
  EXPECT_EQ(pools.back(), &utPathResult::GetPool()) << "the path results last of the rows built";
  gmCreatureComponentsPool::Shutdown();
  // The pool itself can still be asked after Shutdown; its objects are gone, so the next Startup
  // begins from an empty pool.
  EXPECT_EQ(utPathResult::GetPool().GetObjectCount(), 0);
  gmActorPoolManager::Shutdown();
}

// The flying actions: launch, land, aircraft and formation one per flyer (jet snipers and the helicopter boss),
// fly-to-location 0.7 per flyer and one per sentry drone.
TEST(ComponentsPoolSizes, FlyersAndDronesSizeTheFlyingActions) {
  gmActorPoolManager::Startup();
  gmActorPoolManager::SetPoolCapacity("gmActorJetSniper", 3);
  // The drones count in the fly-to-location row alone: launch, land, aircraft and formation stay
  // at 3 although five actors can be spawned.
  gmActorPoolManager::SetPoolCapacity("gmActorSentryDrone", 2);
  gmCreatureComponentsPool::Startup();
  // Fly-to-location comes to 0.7 x 3 = 2.1 plus 2 for the drones, 4.1 in all, which is cut to 4.
  const PoolSize cases[] = {
      {"launch", &gmAction_Launch::s_pool, 3},
      {"land", &gmAction_Land::s_pool, 3},
      {"fly to location: 0.7 x 3 + 2", &gmAction_FlyToLocation::s_pool, 4},
      {"fly aircraft", &gmAction_FlyAircraft::s_pool, 3},
      {"fly formation", &gmAction_FlyFormation::s_pool, 3},
  };
  for (const PoolSize& c : cases) EXPECT_EQ(c.pool->GetObjectCount(), c.size) << c.name;
  gmCreatureComponentsPool::Shutdown();
  // The table is reused because its pointers lead to static pools, which outlive the Shutdown that
  // empties them.
  for (const PoolSize& c : cases) EXPECT_EQ(c.pool->GetObjectCount(), 0) << c.name;
  gmActorPoolManager::Shutdown();
}

}  // namespace
