// The pools build their dynamic actors inside private blocks: this program links the game's global
// operators so that the allocation hooks see every allocation, as in the game.
#include "game/actors/pools/GM_ActorPoolBase.h"

#include "foundation/support/QOR_MemoryManager.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "tests/game/actor_pools/TS_CostActor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using tsActorPools::BlockCost;
using tsActorPools::CostActor;
using tsActorPools::CostPool;

// Gives each test a running manager, one pool and fresh CostActor statics. The memory and block
// counts belong to the process, so the helpers report them as differences from the values noted in
// SetUp.
class ActorPool : public ::testing::Test {
 protected:
  void SetUp() override {
    CostActor::Reset();
    gmActorPoolManager::Startup();
    m_startMemory = Manager().GetMemoryInUse();
    // A block kept for memory others still hold stays counted for the rest of the process.
    m_startLiveBlocks = gmActorPoolBase::GetLiveBlockCount();
    m_startRetiredBlocks = gmActorPoolBase::GetRetiredBlockCount();
  }
  void TearDown() override {
    // The actors go while the manager still runs, since it keeps the count of their blocks'
    // memory. CostActor is reset last because releasing the actors still changes its static
    // counts.
    m_pool.ReleaseAllActors();
    gmActorPoolManager::Shutdown();
    CostActor::Reset();
  }
  static gmActorPoolManager& Manager() { return *gmActorPoolManager::GetInstance(); }
  int MemoryUsed() const { return Manager().GetMemoryInUse() - m_startMemory; }
  // Blocks made and kept since the test began.
  int LiveBlocks() const { return gmActorPoolBase::GetLiveBlockCount() - m_startLiveBlocks; }
  int RetiredBlocks() const { return gmActorPoolBase::GetRetiredBlockCount() - m_startRetiredBlocks; }
  // Counts the slots that hold an actor now, lent or not. CostActor::s_built, by contrast, counts
  // each construction, the trial actor's included.
  int Built() const {
    int built = 0;
    for (int i = 0; i < m_pool.GetSize(); ++i) built += m_pool.GetItem(i).actor != nullptr ? 1 : 0;
    return built;
  }
  // The range starts at the block's first byte and runs for the cost plus 16 bytes, with the end
  // excluded. Callers pass the cost the block was made with, which may be lower than the pool's
  // present one.
  static bool InBlock(const gmPoolItem& item, const void* p, int cost) {
    const char* base = static_cast<const char*>(item.block);
    return p >= base && p < base + cost + 16;
  }

  CostPool m_pool;
  int m_startMemory = 0;
  int m_startLiveBlocks = 0;
  int m_startRetiredBlocks = 0;
};

TEST_F(ActorPool, SmallPoolsBuildTheirPermanentActorAndMeasureNothing) {
  m_pool.MakePool(0);
  EXPECT_EQ(m_pool.GetSize(), 0);
  EXPECT_EQ(CostActor::s_built, 0);
  EXPECT_EQ(m_pool.GetAvailableCount(), 0);
  EXPECT_EQ(m_pool.GetActorFromPool(), nullptr);

  // The same pool is made again with a new size. Its only slot is the permanent one, so no block
  // will be needed and the cost stays 0.
  m_pool.MakePool(1);
  EXPECT_EQ(m_pool.GetSize(), 1);
  EXPECT_EQ(m_pool.GetPermanentCount(), 1);
  ASSERT_NE(m_pool.GetItem(0).actor, nullptr);
  EXPECT_EQ(m_pool.GetItem(0).state, gmPoolItem::c_free);
  EXPECT_EQ(m_pool.GetItem(0).block, nullptr) << "slot 0 lives on the normal heap";
  EXPECT_EQ(m_pool.GetInstanceCost(), 0);
  EXPECT_EQ(CostActor::s_built, 1);
  EXPECT_EQ(MemoryUsed(), 0);
}

TEST_F(ActorPool, AFivePoolMeasuresOnceInATrialBlockAndKeepsOnePermanent) {
  // Set before MakePool, because the trial actor built in there is what gets measured.
  CostActor::s_startupBytes = 300;
  m_pool.MakePool(5);
  EXPECT_EQ(m_pool.GetPermanentCount(), 1);
  ASSERT_NE(m_pool.GetItem(0).actor, nullptr);
  // Dynamic slots stay empty until they are first lent. The trial actor is destroyed with its
  // block and does not end up in one of them.
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(m_pool.GetItem(i).actor, nullptr) << i;
    EXPECT_EQ(m_pool.GetItem(i).state, gmPoolItem::c_free) << i;
    EXPECT_EQ(m_pool.GetItem(i).block, nullptr) << i;
  }
  EXPECT_EQ(m_pool.GetInstanceCost(), BlockCost(300));
  EXPECT_EQ(CostActor::s_built, 2) << "the permanent actor and the trial actor";
  EXPECT_EQ(CostActor::s_destroyed, 1);
  EXPECT_EQ(MemoryUsed(), 0);
  EXPECT_EQ(LiveBlocks(), 0);
}

// Three permanents in a pool of two become two. Slot 0 lives on the normal heap and is not
// counted, so the memory in use is that of slot 1's block alone.
TEST_F(ActorPool, SetPermanentsIsCappedAtTheSizeAndLaterPermanentsLiveInBlocks) {
  CostActor::s_startupBytes = 100;
  m_pool.SetPermanents(3);
  m_pool.MakePool(2);
  EXPECT_EQ(m_pool.GetPermanentCount(), 2);
  EXPECT_EQ(Built(), 2);
  EXPECT_EQ(m_pool.GetAvailableCount(), 2);
  EXPECT_NE(m_pool.GetItem(1).block, nullptr);
  EXPECT_EQ(MemoryUsed(), BlockCost(100));
  // This takes down the permanent actors as well, not just the dynamic ones.
  m_pool.ReleaseAllActors();
  EXPECT_EQ(MemoryUsed(), 0);
  EXPECT_EQ(Built(), 0);
}

TEST_F(ActorPool, ACheapReturnedActorStaysBuiltAndIsLentAgainWithoutNewMemory) {
  CostActor::s_startupBytes = 1200;
  m_pool.MakePool(3);
  // The two checks keep the test on the intended side of the limit: the cost includes the actor as
  // well as its 1200 bytes, and must still be low enough for a returned actor to stay built.
  ASSERT_LT(m_pool.GetInstanceCost(), gmActorPoolBase::c_keepBuiltBelowCost);
  ASSERT_GT(m_pool.GetInstanceCost(), 1200);
  // Slots are lent from the lowest up, so the permanent actor goes first and the second request
  // builds slot 1.
  gmActorBase* permanent = m_pool.GetActorFromPool();
  EXPECT_EQ(permanent, m_pool.GetItem(0).actor);
  gmActorBase* dynamic = m_pool.GetActorFromPool();
  ASSERT_NE(dynamic, nullptr);
  EXPECT_EQ(dynamic, m_pool.GetItem(1).actor);
  EXPECT_TRUE(InBlock(m_pool.GetItem(1), dynamic, m_pool.GetInstanceCost())) << "the actor itself is in its block";
  EXPECT_EQ(MemoryUsed(), m_pool.GetInstanceCost());

  m_pool.ReturnActorToPool(dynamic);
  EXPECT_EQ(m_pool.GetItem(1).actor, dynamic);
  EXPECT_EQ(m_pool.GetItem(1).state, 1) << "no game running: frame 0, kept as 1 so that it does not read as lent";
  // Only slot 1 counts: the permanent actor is still lent, and slot 2 has nothing built in it,
  // although it could still be lent.
  EXPECT_EQ(m_pool.GetAvailableCount(), 1);
  const int built = CostActor::s_built;
  EXPECT_EQ(m_pool.GetActorFromPool(), dynamic);
  EXPECT_EQ(CostActor::s_built, built);
  EXPECT_EQ(MemoryUsed(), m_pool.GetInstanceCost());

  // A permanent actor goes back to plain free and gets no frame number, unlike a dynamic one.
  m_pool.ReturnActorToPool(permanent);
  EXPECT_EQ(m_pool.GetItem(0).state, gmPoolItem::c_free);
}

// The opposite of the cheap case: at or above the limit the return itself destroys the actor and
// frees its block, which leaves the slot as it was before the first loan.
TEST_F(ActorPool, ACostlyReturnedActorIsDestroyedWithItsBlock) {
  CostActor::s_startupBytes = 2000;
  m_pool.MakePool(3);
  ASSERT_GE(m_pool.GetInstanceCost(), gmActorPoolBase::c_keepBuiltBelowCost);
  // Takes the permanent actor out of the way, so that the next request has to build a dynamic one.
  // Other tests below do the same.
  m_pool.GetActorFromPool();
  gmActorBase* dynamic = m_pool.GetActorFromPool();
  ASSERT_NE(dynamic, nullptr);
  EXPECT_EQ(LiveBlocks(), 1);
  m_pool.ReturnActorToPool(dynamic);
  EXPECT_EQ(m_pool.GetItem(1).actor, nullptr);
  EXPECT_EQ(m_pool.GetItem(1).block, nullptr);
  EXPECT_EQ(MemoryUsed(), 0);
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(ActorPool, LendingEveryActorLeavesNoneAvailableAndForeignActorsAreIgnored) {
  m_pool.MakePool(3);
  std::vector<gmActorBase*> lent;
  for (int i = 0; i < 3; ++i) lent.push_back(m_pool.GetActorFromPool());
  for (gmActorBase* actor : lent) EXPECT_NE(actor, nullptr);
  EXPECT_EQ(m_pool.GetAvailableCount(), 0);
  EXPECT_TRUE(m_pool.IsFull());
  EXPECT_EQ(m_pool.GetActorFromPool(), nullptr);

  // This actor sits in no slot of the pool. Neither returning nor deleting it may touch a slot,
  // and the same goes for returning null.
  CostActor stranger;
  m_pool.ReturnActorToPool(&stranger);
  m_pool.ReturnActorToPool(nullptr);
  m_pool.DeleteDynamicActor(&stranger);
  EXPECT_EQ(m_pool.GetAvailableCount(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m_pool.GetItem(i).state, gmPoolItem::c_lent) << i;
}

// The list holds dynamic actors that were returned and are still built. With no game running both
// returns carry the same frame, so the order falls back to the order in which the pools added
// them.
TEST_F(ActorPool, UnusedDynamicActorsListOldestFirstOverSeveralPools) {
  CostPool other("Other");
  m_pool.MakePool(4);
  other.MakePool(3);
  std::vector<gmActorBase*> mine, theirs;
  for (int i = 0; i < 4; ++i) mine.push_back(m_pool.GetActorFromPool());
  for (int i = 0; i < 3; ++i) theirs.push_back(other.GetActorFromPool());
  m_pool.ReturnActorToPool(mine[2]);
  other.ReturnActorToPool(theirs[1]);
  m_pool.ReturnActorToPool(mine[0]);  // permanent: not listed
  std::list<gmPoolItem*> list;
  // Both pools add to one list, each sorting its own items in among those already there.
  m_pool.BuildUnusedDynamicActorList(list);
  other.BuildUnusedDynamicActorList(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front()->actor, mine[2]) << "equal frames keep the order of insertion";
  EXPECT_EQ(list.back()->actor, theirs[1]);
  // The fixture releases m_pool only, so the second pool lets go of its actors here, while the
  // manager still runs.
  other.ReleaseAllActors();
}

TEST_F(ActorPool, LaterBlocksTakeTheLargestCostMeasuredSoFar) {
  CostActor::s_startupBytes = 900;
  m_pool.MakePool(4);
  const int measured = m_pool.GetInstanceCost();
  m_pool.GetActorFromPool();
  CostActor::s_startupBytes = 100;
  // This actor needs only 100 bytes beside itself but gets a block of the measured size. Had the
  // cost shrunk to fit it, the next actor with 900 bytes would outgrow its block.
  ASSERT_NE(m_pool.GetActorFromPool(), nullptr);
  EXPECT_EQ(m_pool.GetInstanceCost(), measured) << "a smaller build does not shrink the next block";
  CostActor::s_startupBytes = 900;
  EXPECT_NE(m_pool.GetActorFromPool(), nullptr);
  EXPECT_EQ(MemoryUsed(), 2 * measured);
}

// A later instance needing more than the one measured (something its start-up reads has grown since) is built
// whole: what does not fit goes to the ordinary heap, the output says so once, and the next block is large
// enough for it. Freeing the actor frees both parts.
TEST_F(ActorPool, ABuildOutgrowingItsBlockGoesOnInTheHeapAndTheNextBlockFitsIt) {
  CostActor::s_startupBytes = 200;
  m_pool.MakePool(4);
  m_pool.GetActorFromPool();
  const int measured = m_pool.GetInstanceCost();
  ASSERT_EQ(measured, BlockCost(200));
  // Raised after the measurement, so the next block is still made for 200 bytes.
  CostActor::s_startupBytes = 4000;
  ::testing::internal::CaptureStderr();
  auto* grown = static_cast<CostActor*>(m_pool.GetActorFromPool());
  const std::string lines = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(grown, nullptr);
  ASSERT_NE(grown->GetBytes(), nullptr);
  // The actor is allocated first and fits; its request for 4000 bytes is the one that goes to the
  // heap. The old cost is passed because the pool's own has already grown.
  EXPECT_FALSE(InBlock(m_pool.GetItem(1), grown->GetBytes(), measured)) << "the bytes that did not fit";
  EXPECT_TRUE(InBlock(m_pool.GetItem(1), grown, measured)) << "the actor itself still fitted";
  EXPECT_NE(lines.find("pool \"CostPool\": a request of 4000 bytes does not fit in its block of"), std::string::npos)
      << lines;
  EXPECT_EQ(m_pool.GetInstanceCost(), BlockCost(4000)) << "the heap's part counts towards the next block";
  // The memory in use covers the block and the heap's part together, the same amount as if the
  // whole had fitted.
  EXPECT_EQ(MemoryUsed(), BlockCost(4000));
  std::fill_n(grown->GetBytes(), 4000, '\x5A');  // the whole request is usable

  ::testing::internal::CaptureStderr();
  auto* next = static_cast<CostActor*>(m_pool.GetActorFromPool());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the next block holds it";
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(InBlock(m_pool.GetItem(2), next->GetBytes(), m_pool.GetInstanceCost()));
  EXPECT_EQ(LiveBlocks(), 2);

  // Both actors must leave nothing behind. If the heap's part were counted as a piece of the
  // block, the block's count would not match what is really in it, and it could not be released
  // correctly.
  m_pool.DeleteDynamicActor(grown);
  m_pool.DeleteDynamicActor(next);
  EXPECT_EQ(LiveBlocks(), 0);
  EXPECT_EQ(RetiredBlocks(), 0) << "the heap's part is not counted as a piece of the block";
  EXPECT_EQ(MemoryUsed(), 0);
}

TEST_F(ActorPool, BlockMemoryFreedDuringPlayOnlyDropsItsBlocksCounter) {
  CostActor::s_startupBytes = 500;
  m_pool.MakePool(3);
  m_pool.GetActorFromPool();
  auto* dynamic = static_cast<CostActor*>(m_pool.GetActorFromPool());
  ASSERT_NE(dynamic, nullptr);
  ASSERT_TRUE(InBlock(m_pool.GetItem(1), dynamic->GetBytes(), m_pool.GetInstanceCost()));
  // The bytes lie in the middle of the block, so they cannot be handed to the ordinary heap. The
  // delete only lowers the block's count of pieces, and the block itself lives on until the actor
  // is deleted.
  dynamic->DropBytes();  // no hook of the build is in force now; the block's own stays
  EXPECT_EQ(LiveBlocks(), 1);
  char* outside = new char[32];  // ordinary memory still comes and goes as before
  delete[] outside;
  m_pool.DeleteDynamicActor(dynamic);
  EXPECT_EQ(LiveBlocks(), 0);
  EXPECT_EQ(RetiredBlocks(), 0);
}

TEST_F(ActorPool, ABlockStillHoldingMemoryOfOthersIsKeptNotFreed) {
  // Something outside the actor takes memory while the actor is built (a registry growing, say).
  static std::vector<char*>* kept = nullptr;
  std::vector<char*> pieces;
  // Room is reserved in advance, so that push_back does not allocate while an actor is being
  // built. The only foreign memory in the block is then the 64-byte piece itself.
  pieces.reserve(8);
  kept = &pieces;
  // The hook captures nothing and reaches the vector through the static pointer. It runs for each
  // actor built, the trial actor included.
  CostActor::s_startupExtra = [](CostActor&) { kept->push_back(new char[64]); };
  m_pool.MakePool(3);
  m_pool.GetActorFromPool();
  // Read after MakePool and not taken from the fixture, since the trial actor has left a piece
  // behind too and its block may already be among those kept.
  const int retired = gmActorPoolBase::GetRetiredBlockCount();
  gmActorBase* dynamic = m_pool.GetActorFromPool();
  ASSERT_NE(dynamic, nullptr);
  ASSERT_TRUE(InBlock(m_pool.GetItem(1), pieces.back(), m_pool.GetInstanceCost()));
  // The actor goes, but its piece is still in use, so the block is kept and counted as retired.
  // Freeing it would leave the vector with a dead pointer.
  m_pool.DeleteDynamicActor(dynamic);
  EXPECT_EQ(gmActorPoolBase::GetRetiredBlockCount(), retired + 1);
  pieces.back()[63] = 'x';  // still good memory
  for (char* piece : pieces) delete[] piece;
  CostActor::s_startupExtra = nullptr;
}

TEST_F(ActorPool, EffectInstancesMadeWhileActorsAreBuiltLeaveNothingOfTheirEffectInTheBlocks) {
  // Each actor makes an instance of each of three effects loaded with the level as it is built (the jet
  // sniper's guns, say) and deletes them as it goes. The effects outlive every actor: their lists of live
  // instances must not hold pieces of the actors' blocks, or no block could be freed after its actor.
  static const gmParameterDescription actual[] = {{ParameterType_None, nullptr, nullptr}};
  struct Made {
    const CostActor* actor;
    gmDataDrivenEffectInstance* instances[3];
  };
  static gmDataDrivenEffect* effects[3] = {};
  // One row for each living actor, with the three instances it made. The start-up hook takes the
  // first empty row and the end hook clears it, so eight rows are plenty: no more than two actors
  // live at a time here.
  static Made made[8] = {};
  gmDataDrivenEffect muzzle("Muzzle", actual, false), bullet("Bullet", actual, false), impact("Impact", actual, false);
  effects[0] = &muzzle;
  effects[1] = &bullet;
  effects[2] = &impact;
  CostActor::s_startupExtra = [](CostActor& actor) {
    for (Made& m : made) {
      if (m.actor != nullptr) continue;
      m.actor = &actor;
      for (int i = 0; i < 3; ++i) m.instances[i] = new gmDataDrivenEffectInstance(effects[i], nullptr, nullptr);
      return;
    }
  };
  CostActor::s_endExtra = [](CostActor& actor) {
    for (Made& m : made) {
      if (m.actor != &actor) continue;
      for (gmDataDrivenEffectInstance* instance : m.instances) delete instance;
      m = Made{};
    }
  };
  m_pool.MakePool(6);
  m_pool.GetActorFromPool();  // the permanent one
  // The actor is deleted at the end of each round, so each one builds slot 1 afresh in a new
  // block. A piece left behind by the effects would show as a retired block.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    gmActorBase* dynamic = m_pool.GetActorFromPool();
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(muzzle.GetInstanceCount(), 2) << "the permanent actor's and this one's";
    m_pool.DeleteDynamicActor(dynamic);
    EXPECT_EQ(muzzle.GetInstanceCount(), 1);
    EXPECT_EQ(RetiredBlocks(), 0) << "no block kept for the effects' sake";
    EXPECT_EQ(LiveBlocks(), 0);
  }
  // Done here and not left to TearDown: the effects are locals and would be gone by then, while
  // the permanent actor still has instances of them. The hooks stay set until afterwards, because
  // the end hook deletes those instances.
  m_pool.ReleaseAllActors();
  EXPECT_EQ(muzzle.GetInstanceCount(), 0);
  CostActor::s_startupExtra = nullptr;
  CostActor::s_endExtra = nullptr;
}

TEST_F(ActorPool, OtherThreadsAndTheSpecialPoolsAllocateOutsideTheBlock) {
  static char* fromThread = nullptr;
  static char* fromScratchpad = nullptr;
  // Set before the pool measures, so that the measured cost holds what the game thread takes for the thread.
  CostActor::s_startupExtra = [](CostActor&) {
    // The hook runs for several actors, so it first frees what the run before left. On the first
    // run both pointers are null, which delete accepts.
    delete[] fromThread;
    delete[] fromScratchpad;
    std::thread helper([] { fromThread = new char[48]; });
    // Joined at once, so that the pointer is set before the build goes on and the allocation falls
    // within it.
    helper.join();
    // The pool setting is put back to what the build was using, so that only this one request goes
    // to the scratchpad.
    const int pools = qorMemoryManager::GetAllocationPools();
    qorMemoryManager::SetAllocationPools(qorMemoryPool_ScratchPad);
    fromScratchpad = new char[48];
    qorMemoryManager::SetAllocationPools(pools);
  };
  m_pool.MakePool(3);
  m_pool.GetActorFromPool();
  gmActorBase* dynamic = m_pool.GetActorFromPool();
  ASSERT_NE(dynamic, nullptr);
  // Both pieces were taken while slot 1 was being built, yet neither lies in its block: one came
  // from another thread, the other from a special pool.
  EXPECT_FALSE(InBlock(m_pool.GetItem(1), fromThread, m_pool.GetInstanceCost()));
  EXPECT_FALSE(InBlock(m_pool.GetItem(1), fromScratchpad, m_pool.GetInstanceCost()));
  delete[] fromThread;
  delete[] fromScratchpad;
  fromThread = fromScratchpad = nullptr;
  CostActor::s_startupExtra = nullptr;
}

// A free function that accepts null, so the test needs neither the fixture nor a running manager.
TEST(ActorPoolSize, ANullPoolHasNoSize) {
  EXPECT_EQ(gmActorPool_GetSize(nullptr), 0);
}

}  // namespace
