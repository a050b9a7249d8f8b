// The meta game's static data read from "MetaGame.tdb": the sample disc's file, and small databases over its
// dictionary that show which object fills which record, what a missing field keeps and how the values are
// converted; the look-ups over the records.
#include "game/flow/metagame/GM_MetaGameStaticData.h"

#include "files/data/DB_DictionaryManager.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "graphics/device/GX_Color.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test starts the dictionary manager afresh, puts a "MetaGame.tdb" next to the dictionary and
// builds its own gmMetaGameStaticData from it. The records belong to that object, so a pointer
// taken from it is good only while the object lives.
class MetaGameStaticData : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    // Only the dictionary is written here. The database differs from test to test and must be in
    // the root before BuildData runs.
    root.Write("MetaGame.tmd", ts::SampleDataFile("MetaGame.tmd"));
  }
  void TearDown() override { dbDictionaryManager::Shutdown(); }

  // The static data built from a database of these objects.
  std::unique_ptr<gmMetaGameStaticData> Build(const std::vector<ts::MetaGameObject>& objects,
                                              const std::vector<std::string>& dictionaries = {"MetaGame.tmd"},
                                              const std::map<std::string, std::string>& bases = {}) {
    // `bases` maps a derived type to its base type, as "Gadget" to "Gizmite". A second Build in
    // the same test replaces the database of the first, while the data already built stays with
    // its owner.
    root.Write("MetaGame.tdb", ts::MetaGameDatabase(objects, dictionaries, bases));
    auto data = std::make_unique<gmMetaGameStaticData>();
    data->BuildData();
    return data;
  }

  // A member, so the files outlast TearDown: the dictionary manager is shut down before the root
  // goes.
  tsTempDataRoot root;
};

// Values that are stored as read are compared exactly. Those that BuildData converts, from frames
// to seconds or from per cent to a fraction, are compared with a tolerance.
TEST_F(MetaGameStaticData, TheSampleDiscFillsEveryKindOfRecord) {
  root.Write("MetaGame.tdb", ts::SampleDataFile("MetaGame.tdb"));
  gmMetaGameStaticData data;
  data.BuildData();

  const gmMetaGameHeliantStaticData* valcor = data.GetHeliantStaticData(0);
  ASSERT_NE(valcor, nullptr);
  EXPECT_EQ(valcor->m_health, 100.0f);
  EXPECT_EQ(data.GetHeliantStaticData(2)->m_health, 150.0f);
  EXPECT_EQ(valcor->m_zoomLevels, (std::vector<float>{1.0f, 1.75f, 3.0f, 5.0f}));
  EXPECT_EQ(data.GetHeliantStaticData(2)->m_zoomLevels, (std::vector<float>{1.0f, 2.0f, 4.0f}));
  ASSERT_EQ(valcor->m_meleeHits.size(), 2u);
  EXPECT_EQ(valcor->m_meleeHits[1].nodeName, "LHand");
  // A glider that flies, and water that hurts with the head under.
  EXPECT_EQ(valcor->m_flightMass, 100.0f);
  EXPECT_EQ(valcor->m_flightLiftFactor, 6.0f);
  EXPECT_EQ(valcor->m_flightSinStallAngle, 0.25f);
  EXPECT_EQ(data.GetHeliantStaticData(2)->m_flightPoweredThrust, 14000.0f);
  EXPECT_EQ(valcor->m_waterDamageHeight, 1.5f);
  // The packs' props just behind the chest, Medrix's on its back.
  EXPECT_EQ(valcor->m_glidePackScale, 1.0f);
  EXPECT_EQ(valcor->m_glidePackOffset.x, -0.2f);
  EXPECT_EQ(data.GetHeliantStaticData(2)->m_jetpackOffset.z, 0.05f);
  // The hit times are frames at 30 per second turned into seconds: end frame 24 becomes 0.8,
  // collision start frame 6 becomes 0.2.
  EXPECT_FLOAT_EQ(valcor->m_meleeHits[1].endTime, 24.0f / 30.0f);
  EXPECT_FLOAT_EQ(valcor->m_meleeHits[0].collisionStartTime, 6.0f / 30.0f);
  EXPECT_FLOAT_EQ(valcor->m_meleeHits[0].windowStopTime, 12.0f / 30.0f);
  EXPECT_TRUE(data.GetHeliantStaticData(2)->m_meleeHits.empty()) << "Medrix's arrays are empty";
  // The sample's cameras are framed for the 1.8-unit walker; a field the object does not set keeps its default.
  EXPECT_EQ(valcor->m_cameraPivotLookingDown.x, 0.35f);
  EXPECT_EQ(valcor->m_cameraDistanceLookingForward, 4.0f);
  EXPECT_EQ(valcor->m_cameraFieldOfView, 55.0f);
  EXPECT_EQ(valcor->m_height, 1.8f);
  EXPECT_EQ(valcor->m_jetBikeCameraOffset.z, 2.0f);
  EXPECT_EQ(valcor->m_vehicleCameraMinDistance, 5.4f);
  // There are three characters, 0 to 2, so 3 is the first index without a record. 0xFFFF is what
  // an unset character holds, and it must find nothing rather than read past the table.
  EXPECT_EQ(data.GetHeliantStaticData(3), nullptr);
  EXPECT_EQ(data.GetHeliantStaticData(0xFFFF), nullptr);

  // A Gizmite is named by one bit, and its number counts from one: bit 39 is number 40, as its
  // name key shows.
  const gmMetaGameGizmiteStaticData* range = data.GetGizmiteStaticData(1ull << 39);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->m_gizmite, 1ull << 39);
  EXPECT_FLOAT_EQ(range->m_rangeBonus, 0.25f);
  EXPECT_EQ(range->m_team, 4);
  EXPECT_EQ(range->m_slot, 3);
  EXPECT_EQ(range->GetNameKey(), "KEY_GIZMITE_40");
  EXPECT_EQ(data.GetGizmiteStaticData(1)->m_team, 0);
  EXPECT_EQ(data.GetGizmiteStaticData(1ull << 25)->m_team, 2);
  // The armour's absorption, automatic repair's rates and the emergency warp gate's time.
  const gmMetaGameGizmiteStaticData* armour = data.GetGizmiteStaticData(1ull << 27);
  ASSERT_NE(armour, nullptr);
  // The absorption stays in per cent, 50 and not 0.5, unlike the bonuses above, which become
  // fractions. Code that uses it has to divide by 100 itself.
  EXPECT_EQ(armour->m_absorbPercentage, 50.0f);
  EXPECT_EQ(armour->m_maxAbsorbPerHit, 10.0f);
  EXPECT_EQ(armour->m_maxDamageToAbsorb, 200.0f);
  const gmMetaGameGizmiteStaticData* repair = data.GetGizmiteStaticData(1ull << 44);
  ASSERT_NE(repair, nullptr);
  EXPECT_EQ(repair->m_healthRegenPerSecond, 4.0f);
  EXPECT_EQ(repair->m_fusebondedHealthRegenPerSecond, 10.0f);
  ASSERT_NE(data.GetGizmiteStaticData(1ull << 31), nullptr);
  EXPECT_EQ(data.GetGizmiteStaticData(1ull << 31)->m_timeActive, 10.0f);
  EXPECT_EQ(range->m_timeActive, 0.0f) << "a field a record leaves at its default";

  EXPECT_FLOAT_EQ(data.GetGizmiteTeamStaticData(2)->m_vitrionMaximumBonus, 0.25f);
  EXPECT_FLOAT_EQ(data.GetGizmiteTeamStaticData(2)->m_juiceMaximumBonus, 0.12f);
  // The teams run from 0 to 5. An index on either side gives null, so a Gizmite without a team can
  // be looked up with its -1.
  EXPECT_EQ(data.GetGizmiteTeamStaticData(6), nullptr);
  EXPECT_EQ(data.GetGizmiteTeamStaticData(-1), nullptr);

  const gmMetaGameEpisodeStaticData* sample = data.GetEpisodeStaticData(0);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->m_directoryName, "Levels/Sample/");
  EXPECT_EQ(sample->GetNameKey(), "SAMPLE");
  EXPECT_EQ(sample->m_bossType, 1u);
  EXPECT_EQ(data.GetTotalNumberOfGizmitesPlaced(), 3);
  // Nine episodes, 0 to 8; a look-up outside them gives null and is not fatal.
  EXPECT_EQ(data.GetEpisodeStaticData(9), nullptr);
  EXPECT_EQ(data.GetEpisodeStaticData(-1), nullptr);

  EXPECT_FLOAT_EQ(data.GetDifficultyData(1)->m_healthMultiplierMinion, 1.5f);
  EXPECT_EQ(data.GetDifficultyData(4), nullptr);
  EXPECT_EQ(data.GetGlobalData()->GetDataVersionNumber(), 1);
  // Packed as alpha, red, green, blue from the top byte down: 0xFFFF7F00 is opaque, full red, half
  // green and no blue.
  EXPECT_EQ(data.GetGlobalData()->m_crosshairColour, 0xFFFF7F00u);
  EXPECT_EQ(data.GetGlobalData()->m_crosshairLimbHitColour, 0xFFFF0000u);
  EXPECT_EQ(data.GetGlobalData()->m_crosshairTwoWeaponHitColour, 0xFFFFFFFFu) << "not set: white";
  EXPECT_EQ(data.GetGlobalData()->m_hulloxSpawnPosition.z, 60.0f);
}

// The sample characters' aim points lie inside their figures (data/Anim/Valcor.figure and its kin): standing,
// within the 1.8-high body between the hips' foot (0.85) and the shoulders (1.55); in the car form, within the
// body laid forward over the wheels, the hips lowered 0.55 to 0.45 with their 0.15 half-size round them. A
// character that leaves either height at its default (3.8 and 2) would be aimed at above its head.
TEST_F(MetaGameStaticData, TheSampleCharactersTargetHeightsLieInsideTheirFigures) {
  root.Write("MetaGame.tdb", ts::SampleDataFile("MetaGame.tdb"));
  gmMetaGameStaticData data;
  data.BuildData();
  // Both ends are excluded, since the checks below use strict comparisons: a height right on the
  // edge of the body fails.
  struct Span {
    float low, high;
  };
  const Span standing{0.85f, 1.55f};
  // The lowered hips at 0.45, less and plus their half-size of 0.15, give 0.3 to 0.6.
  const Span vehicle{0.3f, 0.6f};
  for (const int character : {0, 1, 2}) {
    SCOPED_TRACE(character);
    const gmMetaGameHeliantStaticData* tuning = data.GetHeliantStaticData(character);
    ASSERT_NE(tuning, nullptr);
    // The standing span was measured on a body 1.8 high. If a character's height changes, this
    // fails first and shows that the span has to be measured again.
    EXPECT_EQ(tuning->m_height, 1.8f);
    EXPECT_GT(tuning->m_targetHeight, standing.low);
    EXPECT_LT(tuning->m_targetHeight, standing.high);
    EXPECT_GT(tuning->m_targetHeightVehicle, vehicle.low);
    EXPECT_LT(tuning->m_targetHeightVehicle, vehicle.high);
  }
}

TEST_F(MetaGameStaticData, EachObjectFillsTheRecordItsIndexNames) {
  // A second dictionary that includes the first and derives Gadget from Gizmite. It shows that
  // objects of a derived type are collected along with those of the base.
  root.Write("Extra.tmd",
             "3523\n~IncludedFiles\n{\n\t\"MetaGame.tmd\"\n}\n~Dictionary\n{\n\t~Gadget\n\t{\n\t\t:Gizmite\n\t}\n}\n");
  // The index fields do not all count alike: "Gizmite" counts from one, with 0 for none, so "48"
  // fills bit 47, while characters, teams, episodes and difficulty levels count from zero.
  const auto data = Build(
      {
          {"Gizmite", 1, {{"Gizmite", "1"}, {"PowerCost", "11"}}},
          {"Gizmite", 2, {{"Gizmite", "48"}, {"PowerCost", "48"}}},
          {"Gizmite", 3, {{"Gizmite", "0"}, {"PowerCost", "99"}}},  // none: skipped
          {"Gadget", 4, {{"Gizmite", "6"}, {"PowerCost", "6"}}},    // a type derived from Gizmite
          {"Heliant", 5, {{"Heliant", "2"}, {"Health", "77"}}},
          {"GizmiteTeam", 6, {{"Team", "5"}, {"VitrionMaximumBonus", "25"}}},
          {"Episode", 7, {{"Episode", "8"}, {"GizmiteCount", "4"}}},
          {"Difficulty", 8, {{"DifficultyLevel", "3"}, {"HealthMultiplier_Devourax", "2.5"}}},
      },
      {"MetaGame.tmd", "Extra.tmd"}, {{"Gadget", "Gizmite"}});
  EXPECT_EQ(data->GetGizmiteStaticData(1)->m_powerCost, 11);
  EXPECT_EQ(data->GetGizmiteStaticData(1)->m_gizmite, 1u);
  EXPECT_EQ(data->GetGizmiteStaticData(1ull << 47)->m_powerCost, 48);
  EXPECT_EQ(data->GetGizmiteStaticData(1ull << 47)->m_gizmite, 1ull << 47);
  EXPECT_EQ(data->GetGizmiteStaticData(1ull << 5)->m_powerCost, 6) << "read as a Gizmite";
  // 0x30 has bits 4 and 5 set, and bit 5 alone is 0x20. Comparing the pointers shows that both
  // find the very same record, not just equal values.
  EXPECT_EQ(data->GetGizmiteStaticData(0x30), data->GetGizmiteStaticData(0x20)) << "the highest bit set counts";
  EXPECT_EQ(data->GetGizmiteStaticData(0), nullptr);
  EXPECT_EQ(data->GetGizmiteStaticData(1ull << 48), nullptr) << "no Gizmite above bit 47";
  // Bits 0, 5 and 47 were filled by objects above, and the rest must still cost the default 10.
  // This also shows that the object with Gizmite 0 and its cost of 99 landed in no record.
  for (int bit = 1; bit < 47; ++bit)
    if (bit != 5) {
      EXPECT_EQ(data->GetGizmiteStaticData(1ull << bit)->m_powerCost, 10) << "default, bit " << bit;
    }
  EXPECT_EQ(data->GetGizmiteStaticData(1ull << 20)->m_nodeToKeepIndex, 0) << "no node given: the first";
  EXPECT_EQ(data->GetHeliantStaticData(2)->m_health, 77.0f);
  EXPECT_EQ(data->GetHeliantStaticData(0)->m_health, 100.0f);
  EXPECT_EQ(data->GetHeliantStaticData(0)->m_zoomLevels.size(), 4u) << "no object: the four default levels";
  EXPECT_FLOAT_EQ(data->GetGizmiteTeamStaticData(5)->m_vitrionMaximumBonus, 0.25f);
  EXPECT_EQ(data->GetGizmiteTeamStaticData(5)->m_team, 5);
  // A team record that no object filled keeps -1 as its team, which tells it apart from a filled
  // one.
  EXPECT_EQ(data->GetGizmiteTeamStaticData(0)->m_team, -1);
  EXPECT_EQ(data->GetTotalNumberOfGizmitesPlaced(), 4);
  // 0x20000000 is the creature bit that reads the Devourax multiplier, so this checks the field's
  // name in the database and the look-up together.
  EXPECT_FLOAT_EQ(data->GetDifficultyData(3)->GetHealthMultiplier(0x20000000), 2.5f);
}

// Each object carries a value that differs from the default, at an index just outside its table.
// If one were written to a neighbouring record or clamped to the last, a loop below would find it.
TEST_F(MetaGameStaticData, IndicesOutsideTheirTablesSkipTheObject) {
  const auto data = Build({
      {"Heliant", 1, {{"Heliant", "3"}, {"Health", "1"}}},  // enum names go no further, numbers do
      {"Gizmite", 2, {{"Gizmite", "49"}, {"PowerCost", "1"}}},
      {"GizmiteTeam", 3, {{"Team", "6"}, {"VitrionMaximumBonus", "1"}}},
      {"Episode", 4, {{"Episode", "9"}, {"GizmiteCount", "1"}}},
      {"Episode", 5, {{"Episode", "-1"}, {"GizmiteCount", "1"}}},
      {"Difficulty", 6, {{"DifficultyLevel", "4"}, {"HealthMultiplier_Minion", "9"}}},
  });
  for (unsigned short heliant = 0; heliant < 3; ++heliant)
    EXPECT_EQ(data->GetHeliantStaticData(heliant)->m_health, 100.0f);
  for (int bit = 0; bit < 48; ++bit) EXPECT_EQ(data->GetGizmiteStaticData(1ull << bit)->m_powerCost, 10);
  for (int team = 0; team < 6; ++team) EXPECT_EQ(data->GetGizmiteTeamStaticData(team)->m_vitrionMaximumBonus, 0.0f);
  // The two skipped episodes hold one Gizmite each, so the total would be 1 or 2 if either had
  // been counted.
  EXPECT_EQ(data->GetTotalNumberOfGizmitesPlaced(), 0);
  for (int level = 0; level < 4; ++level) EXPECT_EQ(data->GetDifficultyData(level)->m_healthMultiplierMinion, 0.0f);
}

// A hit is put together from one entry of each of the six arrays. If a single array has another
// count, no hits are made at all, not even the four that could be completed.
TEST_F(MetaGameStaticData, MeleeHitsNeedSixArraysOfOneCount) {
  // An array value starts with its count, then lists that many entries.
  const std::string names5 = "5 \"a\" \"b\" \"c\" \"d\" \"e\"";
  const std::string frames5 = "5 3 6 9 12 15";
  const std::string frames4 = "4 3 6 9 12";
  struct Case {
    const char* what;
    std::string endFrames;
    std::size_t hits;
  } cases[] = {{"five names, four end frames", frames4, 0}, {"all five", frames5, 5}};
  for (const Case& c : cases) {
    const auto data = Build({{"Heliant",
                              1,
                              {{"Heliant", "1"},
                               {"MeleeComboHitNodeName", names5},
                               {"MeleeComboHitEndFrame", c.endFrames},
                               {"MeleeComboHitCollisionStartFrame", frames5},
                               {"MeleeComboHitCollisionStopFrame", frames5},
                               {"MeleeComboHitWindowStartFrame", frames5},
                               {"MeleeComboHitWindowStopFrame", frames5}}}});
    const auto& hits = data->GetHeliantStaticData(1)->m_meleeHits;
    ASSERT_EQ(hits.size(), c.hits) << c.what;
    if (!hits.empty()) {
      EXPECT_EQ(hits[4].nodeName, "e");
      // Frame 15 at 30 per second is 0.5 seconds, and frame 3 is 0.1.
      EXPECT_FLOAT_EQ(hits[4].windowStopTime, 0.5f);
      EXPECT_FLOAT_EQ(hits[0].endTime, 0.1f);
    }
  }
}

TEST_F(MetaGameStaticData, EpisodeTracksAndBoss) {
  // The first number of a track array is its count. The first episode gives 18 tracks to overrun
  // the sixteen places, the second gives two to leave places empty.
  const auto data = Build({
      {"Episode", 1, {{"Episode", "0"}, {"WarpGateMusicTrack", "18 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18"}}},
      {"Episode", 2, {{"Episode", "1"}, {"BossType", "5"}, {"WarpGateMusicTrack", "2 7 9"}}},
  });
  const gmMetaGameEpisodeStaticData* first = data->GetEpisodeStaticData(0);
  EXPECT_EQ(first->GetWarpGateMusicTrack(0), 1);
  EXPECT_EQ(first->GetWarpGateMusicTrack(15), 16) << "the first sixteen are kept";
  // Reading past the sixteenth place gives 0, the same as a place that was never filled.
  EXPECT_EQ(first->GetWarpGateMusicTrack(16), 0);
  EXPECT_EQ(first->m_bossType, 1u) << "no boss named: 1";
  EXPECT_EQ(data->GetEpisodeStaticData(1)->m_bossType, 0x20000000u);
  EXPECT_EQ(data->GetEpisodeStaticData(1)->GetWarpGateMusicTrack(1), 9);
  EXPECT_EQ(data->GetEpisodeStaticData(1)->GetWarpGateMusicTrack(2), 0);
  // The bits expected for boss types 0 to 5, then two values outside them. The last entry is asked
  // for as -1, since 7 - 8 = -1; both 6 and -1 fall back to 1.
  const std::uint64_t bosses[] = {1, 0x08000000, 0x04000000, 0x10000000, 0x80000000, 0x20000000, 1, 1};
  for (int type = 0; type < 8; ++type)
    EXPECT_EQ(gmMetaGameEpisodeStaticData::BossTypeBits(type - (type == 7 ? 8 : 0)), bosses[type]) << type;
}

TEST(MetaGameDifficulty, HealthMultiplierByCreatureType) {
  // Every multiplier has its own value and none is 1, so a wrong field shows at once and a 1 can
  // only be the answer for bits that match nothing.
  gmMetaGameDifficultyData d;
  d.m_healthMultiplierMinion = 2;
  d.m_healthMultiplierSkyrend = 3;
  d.m_healthMultiplierGaleth = 4;
  d.m_healthMultiplierHullox = 5;
  d.m_healthMultiplierGravmaul = 6;
  d.m_healthMultiplierDevourax = 7;
  // With several bits set, the order of the tests decides: Skyrend's 3 wins over Devourax's 7, and
  // an ordinary enemy's bit (0x400) wins over Devourax too.
  const struct {
    std::uint64_t bits;
    float multiplier;
  } cases[] = {{0x20000000, 7},        {0x40000000, 1}, {0, 1},          {0x08000000, 3},
               {0x04000000, 4},        {0x80000000, 5}, {0x10000000, 6}, {0x08000000 | 0x20000000, 3},
               {0x20000000 | 0x400, 2}};
  for (const auto& c : cases) EXPECT_EQ(d.GetHealthMultiplier(c.bits), c.multiplier) << std::hex << c.bits;
  // Every bit of the ordinary enemy types reads the minion multiplier.
  for (int bit = 0; bit < 64; ++bit) {
    const std::uint64_t type = 1ull << bit;
    // The mask holds bits 10 to 19, bit 24 and bits 32 to 34, and none of the boss bits in the
    // table above.
    if ((type & 0x7010FFC00ull) != 0) {
      EXPECT_EQ(d.GetHealthMultiplier(type), 2.0f) << bit;
    }
  }
}

TEST(MetaGameGlobal, ColoursPackAlphaRedGreenBlue) {
  // A channel is multiplied by 255, cut to a whole number and reduced to its low byte, without
  // clamping: 0.5 gives 127.5, so 0x7F, and 2 gives 510 (0x1FE), so 0xFE.
  const struct {
    gxColor colour;
    std::uint32_t packed;
  } cases[] = {
      {gxColor(1, 0.5f, 0, 1), 0xFFFF7F00u}, {gxColor(0, 0, 0, 0), 0u}, {gxColor(0.2f, 0.4f, 0.6f, 0.8f), 0xCC336699u},
      {gxColor(2, 0, 0, 1), 0xFFFE0000u},       // 510 keeps its low byte
      {gxColor(-1, 0, 0, 1), 0xFF010000u},      // -255 too
      {gxColor(1e30f, 0, 0, 1), 0xFF000000u}};  // no int holds it: 0
  for (const auto& c : cases) EXPECT_EQ(gmMetaGameGlobalData::PackColour(c.colour), c.packed) << std::hex << c.packed;
}

TEST(MetaGameStaticDataDeathTest, AMissingFileIsFatal) {
  // An empty data root. The dictionary manager is started inside the exit statement, so it runs
  // only in the child process and needs no shutdown here.
  tsTempDataRoot root;
  EXPECT_EXIT(
      {
        dbDictionaryManager::Startup(true);
        gmMetaGameStaticData data;
        data.BuildData();
      },
      ::testing::ExitedWithCode(1), "\"MetaGame.tdb\" cannot be read");
}

}  // namespace
