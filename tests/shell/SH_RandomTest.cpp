// The sound layer draws from the shell's random source while one lives: tone, pitch and ambience draws step
// the shell generator's seed word, so a seed set there repeats them and another seed changes them.
#include "shell/SH_Random.h"

#include "files/data/DB_DictionaryManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/UT_RandomSeed.h"
#include "platform/cdvd/CD_Clock_Testing.h"
#include "shell/SH_RandomGenerator.h"
#include "sound/game/GM_Ambience.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One sound with three tones and a wide pitch range, so that each draw shows in what it picks.
const char kSoundList[] =
    "~SoundList\n{\n\t3 0\n\t~Boom_Near\n\t{\n\t\tMinDist:        4\n\t\tVolume:         0.8\n"
    "\t\tMinPitchBend:   0.5\n\t\tMaxPitchBend:   2.0\n\t\tStem:           2\n\t\tParent:         \"None\"\n"
    "\t\t\"BoomA\"\n\t\t\"BoomB\"\n\t\t\"BoomC\"\n\t}\n}\n";

constexpr int kRounds = 16;
constexpr int kDrawsPerRound = 3;

struct SoundDraws {
  std::vector<std::string> tones;
  std::vector<float> pitches;
  std::vector<float> ambience;
  bool operator==(const SoundDraws&) const = default;
};

class ShellRandomSound : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root.Write("soundlst.txt", kSoundList);
    gmSoundList::SetAllSoundProperties();
    ASSERT_NE(gmSoundList::GetPlaybackParameters(gmSoundID_Boom_Near), nullptr);
  }
  void TearDown() override { gmSoundList::DestroyAllSoundProperties(); }

  // The shell's generator seeded with `seed`, then rounds of a tone, a pitch and an ambience draw.
  SoundDraws Draw(std::uint32_t seed) {
    m_random.m_generator->SetSeed(seed);
    SoundDraws draws;
    for (int i = 0; i < kRounds; ++i) {
      draws.tones.emplace_back(gmSoundList::GetToneName(gmSoundID_Boom_Near).c_str());
      draws.pitches.push_back(gmSoundList::GetPitchBend(gmSoundID_Boom_Near));
      draws.ambience.push_back(gmAmbience::Random());
    }
    return draws;
  }

  tsTempDataRoot m_root;
  shRandom m_random;
};

TEST_F(ShellRandomSound, TheSameSeedRepeatsTheDrawsAndAnotherChangesThem) {
  const std::uint32_t ownBefore = gmSoundRandom::OwnSeed();
  for (const std::uint32_t seed : {1234u, 0u, 77u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    const SoundDraws first = Draw(seed);
    // Every draw stepped the shell's word, and nothing else.
    std::uint32_t expected = seed;
    for (int i = 0; i < kRounds * kDrawsPerRound; ++i) expected = expected * 1664525u + 1013904223u;
    EXPECT_EQ(m_random.m_generator->m_seed, expected);
    EXPECT_EQ(Draw(seed), first);

    const SoundDraws other = Draw(seed + 1);
    EXPECT_NE(other.tones, first.tones);
    EXPECT_NE(other.pitches, first.pitches);
    EXPECT_NE(other.ambience, first.ambience);
    for (float pitch : first.pitches) {
      EXPECT_GE(pitch, 0.5f);
      EXPECT_LE(pitch, 2.0f);
    }
  }
  EXPECT_EQ(gmSoundRandom::OwnSeed(), ownBefore) << "the sound layer's own word is left alone";
}

// Once the shell's source is gone, the hook it left points at nothing: the sound layer steps its own word.
TEST(ShellRandom, AfterTheShellSourceTheSoundLayerStepsItsOwnWord) {
  { shRandom random; }
  std::uint32_t& own = gmSoundRandom::OwnSeed();
  const std::uint32_t before = own;
  EXPECT_EQ(gmSoundRandom::Draw(), (before * 1664525u + 1013904223u) >> 16);
  EXPECT_EQ(own, before * 1664525u + 1013904223u);
}

}  // namespace

// The level's seed from the configuration's "randomSeed", and the draws it gives.
namespace {

class RandomSeed : public ::testing::Test {
 protected:
  void Start(const std::string& seed) {
    dbDictionaryManager::Startup(true);
    ts::GameConfigChanges changes;
    changes.values["randomSeed"] = seed;
    m_root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
  }
  void TearDown() override {
    platform::cdvd::SetClockReading(nullptr);
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    dbDictionaryManager::Shutdown();
  }
  std::vector<std::uint32_t> Draws(std::uint32_t seed) {
    m_random.m_generator->SetSeed(seed);
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < 3; ++i) draws.push_back(m_random.m_generator->Draw());
    return draws;
  }

  tsTempDataRoot m_root;
  shRandom m_random;
};

TEST_F(RandomSeed, ZeroAnd1234GiveOneSequenceAndOtherValuesThemselves) {
  const std::vector<std::uint32_t> first = {46812, 13566, 49121};
  for (const char* seed : {"0", "1234"}) {
    Start(seed);
    EXPECT_EQ(GetRandomSeed(), 1234u) << seed;
    EXPECT_EQ(Draws(GetRandomSeed()), first) << seed;
    TearDown();
  }
  Start("7");
  EXPECT_EQ(GetRandomSeed(), 7u);
  m_random.m_generator->SetSeed(1234);
  EXPECT_EQ(m_random.m_generator->DrawUnit(), 46812.0f * shRandom::s_reciprocalMax);
}

// The shell's generator is the one the game seeds at each level start, while it lives.
TEST_F(RandomSeed, TheGameSeedsTheShellsGenerator) {
  Start("7");
  m_random.m_generator->SetSeed(99);
  EXPECT_TRUE(SeedRandomGenerator());
  EXPECT_EQ(m_random.m_generator->m_seed, 7u);
  shRandom::s_instance = nullptr;
  m_random.m_generator->SetSeed(99);
  EXPECT_FALSE(SeedRandomGenerator()) << "no shell generator lives";
  EXPECT_EQ(m_random.m_generator->m_seed, 99u);
  shRandom::s_instance = &m_random;
}

TEST_F(RandomSeed, MinusOneTakesTheClockWithoutItsYear) {
  Start("-1");
  for (const std::uint8_t year : {0x03, 0x26}) {
    // 12 March, 10:20:30 (BCD).
    const CdClock reading = {0, 0x30, 0x20, 0x10, 0, 0x12, 0x03, year};
    platform::cdvd::SetClockReading(&reading);
    EXPECT_EQ(GetRandomSeed(), 9109230u) << "year " << int(year);
  }
  const CdClock later = {0, 0x31, 0x20, 0x10, 0, 0x12, 0x03, 0x26};
  platform::cdvd::SetClockReading(&later);
  EXPECT_EQ(GetRandomSeed(), 9109231u) << "one second later";
}

// The noise table, the sound layer and the shell step one word with one draw.
TEST(ShellRandom, EveryDrawStepsTheSharedWord) {
  shRandom random;
  random.m_generator->SetSeed(1234);
  EXPECT_EQ(gmSoundRandom::Draw(), 46812u);
  EXPECT_EQ(random.m_generator->Draw(), 13566u);
  EXPECT_EQ(gmSoundRandom::DrawUnit(), 49121.0f * shRandom::s_reciprocalMax);
}

}  // namespace
