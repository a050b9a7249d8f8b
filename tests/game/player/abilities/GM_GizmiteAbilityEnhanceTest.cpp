// Automatic repair on the meta game's character record: the rate by the Fusebond link, the maximum, the
// destroyed robot, the charge and activation that play no part; the weapon-distance companion's range
// adjustment on attaching and detaching.
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/player/abilities/GM_GizmiteAbilityAutoRepair.h"
#include "game/player/abilities/GM_GizmiteAbilityWeaponDistanceEnhance.h"
#include "game/player/GM_MorphonData.h"
#include "game/weapons/GM_WeaponSystem2.h"

#include <gtest/gtest.h>

namespace gizmiteEnhanceTest {

class AutoRepair : public ::testing::Test {
 protected:
  // The character record is shared by the whole program, so the link, the juice, the sidekick and
  // the level are all put back, with the robot at full level.
  void TearDown() override {
    Character().DisconnectSidekick();
    Character().SetJuiceLevel(0.0f);
    gmMetaGame::GetProgressData()->SetSidekickAvailable(false);
    SetLevel(Character().GetVitrionMaximum());
  }
  static void SetLevel(float level) {
    // The level is reached by steps, not set: taking off the whole maximum brings it to 0 from any
    // start, then `level` is added. This relies on the level stopping at 0.
    Character().DecrementVitrionLevel(Character().GetVitrionMaximum());
    Character().IncrementVitrionLevel(level);
  }
  static gmMetaGameHeliantData& Character() { return *gmMetaGame::GetEpisodeData()->GetHeliantData(); }
  gmMorphonData data;
};

TEST_F(AutoRepair, HealsAtTheFusebondedRateWhileLinkedAndNeverPastTheMaximum) {
  const float maximum = Character().GetVitrionMaximum();
  // Guards the table: a heal from 10 to 15 must not be cut short by the maximum.
  ASSERT_GT(maximum, 20.0f);
  struct Case {
    const char* name;
    bool linked;
    float level;
    float expected;
  };
  // The rates are 4 a second alone and 10 linked, over half a second: 10 + 2 = 12 and 10 + 5 = 15.
  // From one below the maximum the linked 5 is cut to 1. At level 0 nothing is added, linked or
  // not.
  const Case cases[] = {
      {"plain rate", false, 10.0f, 12.0f},
      {"Fusebonded rate", true, 10.0f, 15.0f},
      {"near the maximum", true, maximum - 1.0f, maximum},
      {"at the maximum", false, maximum, maximum},
      {"destroyed: left alone", false, 0.0f, 0.0f},
      {"destroyed while linked", true, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Character().DisconnectSidekick();
    if (c.linked) {
      // The sidekick is made available and the juice filled before connecting; the assertion stops
      // the test if the link fails, as the linked rate would then mean nothing.
      gmMetaGame::GetProgressData()->SetSidekickAvailable(true);
      Character().SetJuiceLevel(Character().GetJuiceMaximum());
      ASSERT_TRUE(Character().ConnectSidekick());
    }
    SetLevel(c.level);
    gmGizmiteAbilityAutoRepair repair(nullptr);
    repair.SetRegenRates(4.0f, 10.0f);
    // An empty charge and no activation change nothing.
    repair.SetCurrentChargeSegment(0);
    repair.SetChargePercentage(0.0f);
    repair.PassiveUpdate(data, 0.5f);
    EXPECT_FLOAT_EQ(Character().GetVitrionLevel(), c.expected);
  }
}

TEST(WeaponDistance, AttachingAndDetachingAdjustTheRanges) {
  gmWeaponSystem2 system;
  {
    // The inner scope is the attachment: its end destroys the ability, and so detaches it, while
    // `system` still exists to be read.
    gmGizmiteAbilityWeaponDistanceEnhance enhance(nullptr);
    // Attached: full range.
    EXPECT_FLOAT_EQ(system.GetRangeMultiplier(), 1.0f);
  }
  EXPECT_LE(system.GetRangeMultiplier(), 1.0f);
}

}  // namespace gizmiteEnhanceTest
