// The cut-scene system's stand-in: started once, never active, playing no movie.
#include "game/cutscenes/GM_CutSceneSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(CutSceneSystem, NoCutSceneIsEverActive) {
  EXPECT_EQ(gmCutSceneSystem::GetInstance(), nullptr);
  gmCutSceneSystem::Startup();
  gmCutSceneSystem* system = gmCutSceneSystem::GetInstance();
  ASSERT_NE(system, nullptr);
  gmCutSceneSystem::Startup();
  EXPECT_EQ(gmCutSceneSystem::GetInstance(), system) << "a second start-up keeps the system";
  system->Update(0.1f);
  EXPECT_FALSE(system->IsCutSceneActive());
  EXPECT_FALSE(system->IsFMVPlaying());
  gmCutSceneSystem::Shutdown();
  EXPECT_EQ(gmCutSceneSystem::GetInstance(), nullptr);
}

}  // namespace
