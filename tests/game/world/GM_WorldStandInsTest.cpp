// The world objects' stand-ins: a companion pickup of the creature data goes to its slot at the first touch.
#include "game/world/GM_PickupManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"

#include <gtest/gtest.h>

namespace {

TEST(WorldStandIns, ACompanionPickupGoesToItsSlotOnTheFirstTouchOnly) {
  constexpr std::uint64_t kGlide = 1ull << 24;
  gmMetaGameHeliantData& heliant = *gmMetaGame::GetEpisodeData()->GetHeliantData();
  const gmMetaGameHeliantData saved = heliant;
  gmPickupManager pickups;
  gmMetaGameEpisodeData& episode = *gmMetaGame::GetEpisodeData();
  const std::uint64_t placedBefore = episode.GetGizmitesInLevel();
  pickups.AddGizmitePickup(mlVector3D(3.0f, -2.0f, 0.0f), kGlide, 1);
  // The episode knows of the companion from its placing, before anyone touches it.
  EXPECT_EQ(episode.GetGizmitesInLevel(), placedBefore | kGlide);
  // No character yet: nothing is taken.
  pickups.CollectPickupsAt(nullptr, mlVector3D(3.0f, -2.0f, 0.0f), false);
  EXPECT_FALSE(pickups.GetGizmitePickups()[0].taken);
  heliant.SetHeliant(0);
  struct Touch {
    mlVector3D at;
    bool taken;
  };
  const Touch touches[] = {
      {mlVector3D(3.0f, -0.7f, 0.0f), false},  // 1.3 across: out of reach
      {mlVector3D(3.0f, -2.0f, 2.5f), false},  // above it, out of reach
      {mlVector3D(3.8f, -1.3f, 1.5f), true},   // within 1.2 across and 2 up
  };
  for (const Touch& t : touches) {
    pickups.CollectPickupsAt(nullptr, t.at, true);
    EXPECT_EQ(pickups.GetGizmitePickups()[0].taken, t.taken) << t.at.x << "," << t.at.y << "," << t.at.z;
    EXPECT_EQ(heliant.GetAttachedGizmite(1), t.taken ? kGlide : 0u);
  }
  // Taken once: gone, it gives nothing again.
  heliant.DettachGizmite(1);
  pickups.CollectPickupsAt(nullptr, mlVector3D(3.0f, -2.0f, 0.0f), false);
  EXPECT_EQ(heliant.GetAttachedGizmite(1), 0u);
  pickups.Shutdown();
  EXPECT_TRUE(pickups.GetGizmitePickups().empty());
  heliant = saved;
}

}  // namespace
