// The alert voice lines, heard through the game's sound layer over the fake driver.
#include "tests/support/TS_SoundListTones.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_SampleDataFile.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class AlertVoices : public ::testing::Test {
 protected:
  void SetUp() override {
    m_game.Start(tsSoundListFile({
        {"Alert_Heavy", 10.0f, 0.7f, 1.0f, 1.0f, 2, {"AlertHeavy"}},
        {"Alert_Light", 10.0f, 0.7f, 1.0f, 1.0f, 2, {"AlertLight"}},
    }));
    ASSERT_NE(gmOneShotSoundPlayer::Instance(), nullptr);
    gmSoundSystem3::BeginFrame();
  }
  void TearDown() override {
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  // How many positional nodes were given the sound.
  static int Played(gmSoundID id) {
    int count = 0;
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i)
      count += gmOneShotSoundPlayer::GetNode(i).GetSoundID() == id ? 1 : 0;
    return count;
  }

  tsSoundGame m_game;
};

TEST_F(AlertVoices, EachSoldierSaysItsAlertLineOnlyWhenItsAlertRises) {
  struct Case {
    std::uint64_t type;
    int light;
    int heavy;
  };
  const Case cases[] = {
      {0x400, 2, 0},      // light grunt: line 3
      {0x800, 2, 0},      // medium grunt: line 3
      {0x1000, 0, 2},     // heavy grunt: line 2
      {0x40000, 0, 2},    // jet sniper: line 2
      {0x80000, 0, 0},    // guerrilla: nothing
      {0x1000000, 0, 0},  // sentry drone: nothing
  };
  for (const Case& c : cases) {
    const int lightBefore = Played(gmSoundID_Alert_Light);
    const int heavyBefore = Played(gmSoundID_Alert_Heavy);
    tsAI::Thinker creature(c.type);
    creature.UpdateKnowledgeModel(0.1f);
    creature.SetAlert(true);
    creature.UpdateKnowledgeModel(0.1f);  // rises: a line
    creature.UpdateKnowledgeModel(0.1f);  // stays: silent
    creature.SetAlert(false);
    creature.UpdateKnowledgeModel(0.1f);  // falls: silent
    creature.DoStateChange(gmCreatureAI::AISTATE_COMBAT);
    creature.UpdateKnowledgeModel(0.1f);  // rises again through a state change: a line
    EXPECT_EQ(Played(gmSoundID_Alert_Light) - lightBefore, c.light) << std::hex << c.type;
    EXPECT_EQ(Played(gmSoundID_Alert_Heavy) - heavyBefore, c.heavy) << std::hex << c.type;
  }
}

// The sample disc plays every sound a soldier starts by its number (a hard hit, the pain cry, the alert lines,
// the steps): a number the list does not define stops the game the first time it sounds, so each must name a
// block of "soundlst.txt" whose tones the level's bank holds.
TEST(SampleSoldierSounds, EachNumberedSoundIsInTheListWithTonesOfTheLevelBank) {
  std::map<std::string, std::vector<std::string>> tones = ts::SoundListTones(ts::SampleDataFile("soundlst.txt"));
  const std::set<std::string> bank = ts::SoundBankTones(ts::SampleDataFile("sounde/Level.txt"));
  ASSERT_FALSE(bank.empty());
  const int sounds[] = {gmCreatureBase::c_hitSound, gmCreatureAI::c_painSound, gmCreatureAI::c_smallGruntAlertSound,
                        gmCreatureAI::c_otherSoldierAlertSound, gmSoundID_BadBot_Footstep_Light};
  for (const int sound : sounds) {
    const std::string name = gmSoundList::GetSoundIDName(static_cast<gmSoundID>(sound));
    SCOPED_TRACE(std::to_string(sound) + " " + name);
    ASSERT_FALSE(name.empty());
    ASSERT_EQ(tones.count(name), 1u) << "not in the list";
    ASSERT_FALSE(tones[name].empty());
    for (const std::string& tone : tones[name]) EXPECT_EQ(bank.count(tone), 1u) << tone;
  }
}

}  // namespace
