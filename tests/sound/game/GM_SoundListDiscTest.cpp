// The sample disc's own "soundlst.txt": every sound the program can name is defined, with a stem that the
// plays its callers use accept, and tones that the disc's tone libraries hold.
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_SampleDataFile.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The names that the disc's tone libraries hold (data/sounde/*.txt: tones, noises, sequences and tunes).
std::set<std::string> DiscToneNames() {
  std::set<std::string> names;
  // Matches one of the four keywords at the very start of a line, then the name, quoted or not, up
  // to the next quote or space. A line such as: tone "Boom" 1, gives Boom. Indented lines do not
  // match.
  const std::regex entry(R"re(^(tone|noise|sequence|tune)\s+"?([^"\s]+)"?)re");
  for (const char* file :
       {"Effects.txt", "Engine.txt", "FrontEnd.txt", "Level.txt", "Music.txt", "Player.txt", "Test.txt"}) {
    std::istringstream in(ts::SampleDataFile(std::string("sounde/") + file));
    // str() gives the whole text however far the stream has been read, so this catches a file that
    // is missing or empty. The check is not fatal, and the other files are still read.
    EXPECT_FALSE(in.str().empty()) << file;
    std::string line;
    std::smatch match;
    // The match points into line, which the next read overwrites, so the name is copied into the
    // set before the loop goes on.
    while (std::getline(in, line))
      if (std::regex_search(line, match, entry)) names.insert(match[2]);
  }
  return names;
}

class DiscSoundList : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, so the bodies can rely on
    // a started game. TearDown still runs, which is why it checks for a device before asking it
    // about a frame.
    const std::string list = ts::SampleDataFile("soundlst.txt");
    ASSERT_FALSE(list.empty()) << "data/soundlst.txt not found";
    game.Start(list);
  }
  void TearDown() override {
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }

  tsSoundGame game;
};

TEST_F(DiscSoundList, EverySoundIsDefinedWithAStemAToneAndASanePitch) {
  const std::set<std::string> tones = DiscToneNames();
  // None and Max mark the ends of the ID range and are not sounds, so both are left out.
  for (int id = gmSoundID_None + 1; id < gmSoundID_Max; ++id) {
    const gmSoundID sound = static_cast<gmSoundID>(id);
    const char* name = gmSoundList::GetSoundIDName(sound);
    const gmSoundList::playbackParameters* p = gmSoundList::GetPlaybackParameters(sound);
    // Fatal, because the checks below read through the pointer.
    ASSERT_NE(p, nullptr) << id << " " << name << " is not defined";
    EXPECT_NE(p->Stem, 0) << name;
    EXPECT_GT(p->MinDist, 0.0f) << name;
    EXPECT_GT(p->Volume, 0.0f) << name;
    EXPECT_LE(p->Volume, 1.0f) << name;
    // Equal ends are allowed and mean a fixed pitch. The outer limits are a quarter of the unbent
    // pitch 1.0 and four times it.
    EXPECT_LE(p->MinPitchBend, p->MaxPitchBend) << name;
    EXPECT_GE(p->MinPitchBend, 0.25f) << name;
    EXPECT_LE(p->MaxPitchBend, 4.0f) << name;
    // A positional voice needs dialogue or effects, an immediate one any of the three volume options.
    EXPECT_NE(p->Stem & (gmSoundList::Stem_Dialogue | gmSoundList::Stem_Effects | gmSoundList::Stem_Music), 0) << name;
    // Several draws reach every tone of a sound with two or three.
    std::set<std::string> drawn;
    // With three equally likely tones, the chance that 24 draws miss a given one is (2/3)^24,
    // about 6 in 100,000. The set keeps a drawn name once, so an unknown tone is reported once per
    // sound.
    for (int draw = 0; draw < 24; ++draw) drawn.insert(gmSoundList::GetToneName(sound).c_str());
    for (const std::string& tone : drawn)
      EXPECT_TRUE(tones.count(tone)) << name << " names tone \"" << tone << "\", which no tone library holds";
  }
}

// The sounds the program's code names, each through the play its caller uses: a stem the play rejects, or an
// undefined sound, stops the program; a defined one is heard.
TEST_F(DiscSoundList, TheCodesSoundsPlayThroughTheirCallersPlays) {
  // The first two kinds go to the one-shot player and the last two to the looping player. The kind
  // is needed again at the end of a case, because a voice is stopped through the player that
  // started it.
  enum Play { Positional, Immediate, LoopingImmediate, LoopingPositional };
  // The caller is text for the failure trace and has no effect on the play.
  struct Case {
    gmSoundID id;
    Play play;
    const char* caller;
  };
  const Case cases[] = {
      {gmSoundID_HUD_LowHealth, Immediate, "health gauge"},
      {gmSoundID_Gizmite_Charged, Immediate, "companion gauge"},
      {gmSoundID_UI_InGame_Scroll, Immediate, "in-game menu"},
      {gmSoundID_UI_InGame_Select, Immediate, "pause screen"},
      {gmSoundID_UI_PressStart, Immediate, "title screen"},
      {gmSoundID_UI_Scroll, Immediate, "episode-lost screen"},
      {gmSoundID_Dropship, LoopingImmediate, "jet bike engine"},
      {gmSoundID_PlayerDamage_Guerilla_EMP, Positional, "robot drain"},
      {gmSoundID_Robot_Impact, Positional, "creature pain"},
      {gmSoundID_Robot_Impact_Weapon, Positional, "creature hit"},
      {gmSoundID_Hullox_LegLift, Positional, "loud second footstep"},
      {gmSoundID_ArtilleryGuy_Fire, Positional, "artillery mortar"},
      {gmSoundID_Alert_Heavy, Positional, "soldier alert"},
      {gmSoundID_Alert_Light, Positional, "small grunt alert"},
      {gmSoundID_BadBot_Footstep_Light, Positional, "light grunt walk"},
      {gmSoundID_Skyrend_Sword_Hit, Positional, "sword hit"},
      {gmSoundID_Sarge_Sword_Hit, Positional, "sword hit"},
      {gmSoundID_ElectroField_Hit, Positional, "electric field"},
      {gmSoundID_BasicArmour_Hit, Positional, "armour"},
      {gmSoundID_SuperHeavyArmour_Hit, Positional, "super heavy armour"},
      {gmSoundID_VitrionShield_Hit, Positional, "shield"},
      {gmSoundID_Player_Impact_VitrionScreen, Positional, "ballistic shield"},
      {gmSoundID_Impact_Wood, Positional, "surface impact"},
      {gmSoundID_Impact_Thud, Positional, "shield-arm ball's bounce"},
      {gmSoundID_ShieldArm_Roll, LoopingPositional, "shield-arm ball's roll"},
      {gmSoundID_ShieldArm_Transform, Positional, "shield-arm ball standing"},
      {gmSoundID_Lava, LoopingPositional, "level loop"},
      {gmSoundID_Ambience_Sea, LoopingPositional, "level loop"},
      {gmSoundID_Helicopter, LoopingPositional, "level loop"},
  };
  gmOneShotSoundPlayer* oneShots = gmOneShotSoundPlayer::Instance();
  ASSERT_NE(oneShots, nullptr);
  // Checked for null in the looping cases alone. If that assertion fails, the test returns with
  // the sound frame still open, and TearDown closes it.
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(gmSoundList::GetSoundIDName(c.id)) + " for the " + c.caller);
    gmSoundSystem3::BeginFrame();
    // 0 is also what a refused play returns, so a case that starts nothing fails the check after
    // the switch.
    unsigned int voice = 0;
    switch (c.play) {
      case Positional:
        voice = oneShots->PlayVoice(c.id, mlVector3DZero, false, 5, true, false);
        break;
      case Immediate:
        voice = oneShots->PlayVoiceImmediate(c.id, 0.0f, false);
        break;
      case LoopingImmediate:
        ASSERT_NE(loops, nullptr);
        voice = loops->PlayVoiceImmediate(c.id, 0.0f, false);
        break;
      case LoopingPositional:
        ASSERT_NE(loops, nullptr);
        voice = loops->PlayVoice(c.id, mlVector3DZero, false, 5, true, false);
        break;
    }
    gmSoundSystem3::EndFrame();
    EXPECT_NE(voice, 0u);
    // A play reaches the driver when a later frame begins, so a whole frame runs before the voices
    // are counted.
    game.Frame();
    EXPECT_GE(tsSoundGame::Voices(gmSoundList::GetSoundIDName(c.id)), 1);
    // Stopping the voice keeps the sounds of one case from piling up in the players during the
    // next.
    gmSoundSystem3::BeginFrame();
    if (c.play == Positional || c.play == Immediate)
      oneShots->StopVoice(voice, false);
    else
      loops->StopVoice(voice, false);
    gmSoundSystem3::EndFrame();
  }
}

}  // namespace
