// The linked Gizmites' multipliers over the sample disc's static data: Gizmite 1 (team 0), 1 << 37 and
// 1 << 25 (team 2, melee +10 % and +15 %), the range Gizmite 1 << 39 (team 4, range 25 %) and 1 << 43
// (team 4); team 2's Vitrion bonus is 25 %, team 0's 10 %, team 4's 30 %.
#include "game/flow/metagame/GM_MetaGameBonusModifiers.h"

#include "files/data/DB_DictionaryManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

class BonusModifiers : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(root);
    gmMetaGame::Startup();
    Heliant().SetHeliant(0);
  }
  void TearDown() override {
    gmMetaGame::Shutdown();
    dbDictionaryManager::Shutdown();
  }

  static gmMetaGameHeliantData& Heliant() { return *gmMetaGame::GetEpisodeData()->GetHeliantData(); }
  static void Link(const std::array<std::uint64_t, 4>& slots) {
    for (int slot = 0; slot < 4; ++slot) Heliant().AttachGizmite(slot, slots[static_cast<std::size_t>(slot)]);
  }
  static const gmMetaGameBonusModifiers& Modifiers() { return *gmMetaGame::GetBonusModifiers(); }

  tsTempDataRoot root;
};

constexpr std::uint64_t kTeam0 = 1;
constexpr std::uint64_t kTeam2a = 1ull << 37;
constexpr std::uint64_t kTeam2b = 1ull << 25;
constexpr std::uint64_t kRange = 1ull << 39;  // team 4
constexpr std::uint64_t kTeam4 = 1ull << 43;
// A Gizmite the data has no object for: default tuning, no team.
constexpr std::uint64_t kUntuned = 1ull << 33;

TEST_F(BonusModifiers, ByTheLinkedSlots) {
  const struct {
    const char* what;
    std::array<std::uint64_t, 4> slots;
    float ranged;
    float melee;
    float health;
  } cases[] = {
      {"none linked", {0, 0, 0, 0}, 0.75f, 1.0f, 1.0f},
      {"the range Gizmite in slot 3", {0, 0, 0, kRange}, 1.0f, 1.0f, 1.0f},
      {"the range Gizmite in slot 0", {kRange, 0, 0, 0}, 1.0f, 1.0f, 1.0f},
      {"teams 2, 2, 4", {kTeam2a, kTeam2b, kTeam4, 0}, 0.75f, 1.25f, 1.25f},
      {"teams 2, 2, 4, 4", {kTeam2a, kTeam2b, kTeam4, kRange}, 1.0f, 1.25f, 1.55f},
      {"teams 0, 2, 4 once each", {kTeam0, kTeam2a, kTeam4, 0}, 0.75f, 1.10f, 1.0f},
      {"one Gizmite in two slots counts twice", {kTeam2a, 0, kTeam2a, 0}, 0.75f, 1.2f, 1.25f},
      {"a Gizmite without tuning", {kUntuned, kUntuned, 0, 0}, 0.75f, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    Link(c.slots);
    EXPECT_FLOAT_EQ(Modifiers().GetTotalRangedWeaponDistanceBonusMultiplier(), c.ranged) << c.what;
    EXPECT_FLOAT_EQ(Modifiers().GetTotalMeleeDamageBonusMultiplier(), c.melee) << c.what;
    EXPECT_FLOAT_EQ(Modifiers().GetHealthBonusMultiplier(), c.health) << c.what;
  }
}

TEST_F(BonusModifiers, AThirdOfOneTeamAddsNothingMore) {
  // Three of team 4 (the range Gizmite, 1 << 43 and 1 << 43 again): its bonus once.
  Link({kRange, kTeam4, kTeam4, 0});
  EXPECT_FLOAT_EQ(Modifiers().GetHealthBonusMultiplier(), 1.30f);
}

TEST_F(BonusModifiers, TheFinalEpisodesSetCounts) {
  Link({kRange, 0, 0, 0});
  gmMetaGame::GetEpisodeData()->SetEpisode(7);
  // The ultimate cannon (1 << 22, team 3), 1 << 25 (team 2) and 1 << 43 (team 4): no two of one team, only the
  // melee bonus of 1 << 25 itself; the character's range Gizmite does not count.
  EXPECT_FLOAT_EQ(Modifiers().GetTotalRangedWeaponDistanceBonusMultiplier(), 0.75f);
  EXPECT_FLOAT_EQ(Modifiers().GetTotalMeleeDamageBonusMultiplier(), 1.15f);
  EXPECT_FLOAT_EQ(Modifiers().GetHealthBonusMultiplier(), 1.0f);
}

}  // namespace
