/*
 * Exercises the animation module's bookkeeping: interned node names, unordered removal from
 * pointer lists, the manager's static lists and the memory tally. Prototypes, source sets and
 * actors show up in the manager without an explicit add, so the expected order and counts follow
 * the order in which each test constructs and names them. Those lists are state shared by the
 * whole process, which is why a test that shuts the manager down also starts it again.
 */
#include "animation/AN_AnimationManager.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/AN_EraseFromVector.h"
#include "animation/AN_MemoryCost.h"
#include "animation/AN_NodeName.h"
#include "tests/animation/AN_AnimationFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using AnimationManager = an_test::AnimationTest;

TEST_F(AnimationManager, EqualNamesShareOneStringFreedWithTheLastHolder) {
  auto* first = new anNodeName;
  first->SetString("Hips");
  anNodeName second;
  second.SetString("Hips");
  const qorString* shared = first->GetPointer();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(second.GetPointer(), shared);
  second.SetString("Hips");
  EXPECT_EQ(second.GetPointer(), shared);
  anNodeName other;
  other.SetString("Spine");
  EXPECT_NE(other.GetPointer(), shared);
  // An empty text gives up the share and leaves a null pointer, while GetString still yields an
  // empty string. With second released here, deleting first drops the last holder of "Hips".
  second.SetString("");
  EXPECT_EQ(second.GetPointer(), nullptr);
  EXPECT_EQ(second.GetString(), "");
  delete first;
  // The last holder is gone: the text is interned afresh.
  anNodeName again;
  again.SetString("Hips");
  EXPECT_EQ(again.GetString(), "Hips");
  anNodeName::RemoveString(nullptr);
  EXPECT_EQ(again.GetString(), "Hips");
}

TEST(AnimationEraseFromVector, LastTakesTheRemovedPlace) {
  int a = 0, b = 0, c = 0, d = 0;
  std::vector<int*> list = {&a, &b, &c};
  EXPECT_FALSE(anEraseFromVector(list, &d));
  EXPECT_EQ(list.size(), 3u);
  // Removal moves the last element into the gap instead of shifting the rest: taking a out of {a,
  // b, c} gives {c, b}. Callers can't rely on order afterwards.
  EXPECT_TRUE(anEraseFromVector(list, &a));
  EXPECT_EQ(list, (std::vector<int*>{&c, &b}));
}

TEST_F(AnimationManager, ListsFindAndIterateByName) {
  auto walker = MakeWalkerPrototype();
  auto runner = MakeWalkerPrototype("AnimProto_Runner");
  EXPECT_EQ(anAnimationManager::FindPrototype("AnimProto_Runner"), runner.get());
  EXPECT_EQ(anAnimationManager::FindPrototype("animproto_runner"), nullptr);
  EXPECT_EQ(anAnimationManager::GetFirstPrototype(), walker.get());
  EXPECT_EQ(anAnimationManager::GetNextPrototype(walker.get()), runner.get());
  EXPECT_EQ(anAnimationManager::GetNextPrototype(runner.get()), nullptr);
  anAnimationPrototype unregistered;
  // Construction has already listed the prototype, so this call takes it off. Asking for its
  // successor then gives null, and removing it again reports false.
  anAnimationManager::RemovePrototype(&unregistered);
  EXPECT_EQ(anAnimationManager::GetNextPrototype(&unregistered), nullptr);
  EXPECT_FALSE(anAnimationManager::RemovePrototype(&unregistered));

  anAnimationSourceSet moves;
  moves.SetName("Moves");
  EXPECT_EQ(anAnimationManager::FindSourceSet("Moves"), &moves);
  EXPECT_EQ(anAnimationManager::GetFirstSourceSet(), &moves);
  EXPECT_EQ(anAnimationManager::GetNextSourceSet(&moves), nullptr);

  anAnimationActor a, b, c;
  ASSERT_EQ(anAnimationManager::GetActorCount(), 3);
  EXPECT_TRUE(anAnimationManager::RemoveActor(&a));
  // The last actor, c, fills slot 0 that a has left, so an index held across a removal may mean
  // another actor.
  EXPECT_EQ(anAnimationManager::GetActor(0), &c);
  EXPECT_FALSE(anAnimationManager::RemoveActor(&a));
  // Puts a back, so the list holds all three again when they are destroyed.
  anAnimationManager::AddActor(&a);
}

TEST_F(AnimationManager, ActorInstancesAreInstancedWithTheirSet) {
  auto walker = MakeWalkerPrototype();
  anAnimationSourceSet moves;
  moves.SetName("Moves");
  moves.AddAnimationSource(new an_test::TestSource("walk"));
  EXPECT_EQ(anAnimationManager::CreateActorInstance("AnimProto_Nobody", "Moves"), nullptr);
  std::unique_ptr<anAnimationActor> actor(anAnimationManager::CreateActorInstance("AnimProto_Walker", "Moves"));
  ASSERT_NE(actor, nullptr);
  EXPECT_TRUE(actor->IsInstanced());
  EXPECT_EQ(actor->GetControllerCount(), 1);
  // An unknown set still yields an actor, just one without controllers, whereas an unknown
  // prototype yields null.
  std::unique_ptr<anAnimationActor> bare(anAnimationManager::CreateActorInstance("AnimProto_Walker", "Nothing"));
  EXPECT_EQ(bare->GetControllerCount(), 0);
}

TEST_F(AnimationManager, ShutdownForgetsRegistrations) {
  auto walker = MakeWalkerPrototype();
  anAnimationManager::Shutdown();
  EXPECT_EQ(anAnimationManager::GetFirstPrototype(), nullptr);
  // The walker object outlives the shutdown, yet restarting does not list it again.
  anAnimationManager::Startup(0, 0, 0);
  EXPECT_EQ(anAnimationManager::FindPrototype("AnimProto_Walker"), nullptr);
}

TEST(AnimationMemoryCost, StringCostsCountCapacitiesAndGroupsSumTheirTypes) {
  anMemoryCost cost;
  cost.AddStringCost(1, 5, 15);
  cost.AddStringCost(1, 3, 7);
  // The total adds the capacities, 15 + 7 = 22, while the use adds the lengths, 5 + 3 = 8.
  EXPECT_EQ(cost.GetTotalCost(), 22);
  EXPECT_EQ(cost.GetUse(1), 8);
  cost.AddCost(6, 100);
  cost.AddCost(13, 40);
  cost.AddCost(15, 2);
  EXPECT_EQ(cost.GetGroupCost(1), 22);
  EXPECT_EQ(cost.GetGroupCost(2), 100);
  // The argument is a mask of groups: 4 | 8 takes in types 13 and 15, so 40 + 2 = 42.
  EXPECT_EQ(cost.GetGroupCost(4 | 8), 42);
  anMemoryCost sum(0);
  sum += cost;
  sum += cost;
  EXPECT_EQ(sum.GetTotalCost(), 2 * cost.GetTotalCost());
  EXPECT_EQ(anMemoryCostZero.GetTotalCost(), 0);
}

}  // namespace
