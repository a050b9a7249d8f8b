/*
 * Checks the table of sounds read from the sound list, and the stack of tone libraries that a
 * level's batches build up. The table tests look sounds up by name or ID and follow the random
 * draws for tone and pitch. The level tests write a level file, read it with LoadSoundLevel, which
 * loads no library yet, and then change the stack with LoadBatch or the trigger event. Loaded
 * shows the result from the driver's side, next to the counts that the sound list keeps.
 */
#include "sound/game/GM_SoundList.h"

#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Repeats the random step of the test game, so that a test can foresee a draw. The unsigned 32-bit
// arithmetic wraps, and the sequence depends on that.
std::uint32_t Step(std::uint32_t seed) {
  return seed * 1664525u + 1013904223u;
}

// Holds what a reader of the list must cope with: a name the program does not know, extra items
// after the tones of a sound, and a second Boom_Near whose other values must be ignored. The -1
// makes the file state the real number of tones.
std::vector<tsSoundDefinition> SampleSounds() {
  return {
      {"Boom_Near", 4.0f, 0.8f, 0.9f, 1.1f, 2, {"BoomA", "BoomB", "BoomC"}},
      {"NotASound", 1.0f, 1.0f, 1.0f, 1.0f, 2, {"Nothing"}},
      {"UI_Scroll", 1.0f, 0.5f, 1.0f, 1.0f, 2, {"Click"}, -1, {"extra", "items"}},
      {"Boom_Near", 9.0f, 0.1f, 1.0f, 1.0f, 2, {"Second"}},
  };
}

class SoundList : public ::testing::Test {
 protected:
  void Start(const std::vector<tsSoundDefinition>& sounds = SampleSounds()) { game.Start(tsSoundListFile(sounds)); }
  // The libraries the driver holds, by name.
  std::multiset<std::string> Loaded() const {
    // A multiset, so a library that is loaded twice shows up twice.
    std::multiset<std::string> names;
    for (const auto& [handle, name] : game.driver.loaded) names.insert(name);
    return names;
  }
  void WriteLevel(const std::string& directory, const std::vector<tsSoundBatch>& batches, bool binary,
                  const std::string& file = "soundlvl") {
    game.sound.disc.Write(directory + file + (binary ? ".bt" : ".txt"), tsSoundLevelFile(batches, binary));
  }

  tsSoundGame game;
};

TEST_F(SoundList, TheFirstDefinitionWinsAndOtherBlocksAreSkipped) {
  Start();
  EXPECT_EQ(gmSoundList::GetSoundIDFromString("Boom_Near"), 25);
  EXPECT_EQ(gmSoundList::GetSoundIDFromString("Fusebond"), gmSoundID_Fusebond);
  EXPECT_STREQ(gmSoundList::GetSoundIDName(gmSoundID_Max), "Max");
  const gmSoundList::playbackParameters* boom = gmSoundList::GetPlaybackParameters(gmSoundID_Boom_Near);
  ASSERT_NE(boom, nullptr);
  EXPECT_FLOAT_EQ(boom->MinDist, 4.0f);
  EXPECT_FLOAT_EQ(boom->Volume, 0.8f);
  EXPECT_EQ(gmSoundList::GetSoundStem(gmSoundID_UI_Scroll), 2) << "the sound after the extra items was read";
  EXPECT_EQ(gmSoundList::GetToneName(gmSoundID_UI_Scroll), "Click");
  EXPECT_EQ(gmSoundList::GetPlaybackParameters(gmSoundID_Boom), nullptr) << "not in the file";
  // The lookup minds upper and lower case. None and Max have names but cannot be looked up as
  // sounds.
  for (const char* name : {"None", "Max", "boom_near", "NotASound", ""})
    EXPECT_EQ(gmSoundList::GetSoundIDFromStringNoFatalError(name), gmSoundID_None) << name;
}

TEST_F(SoundList, OneToneNeverDrawsAPitchAlwaysDoes) {
  Start();
  std::uint32_t seed = tsSoundGame::seed;
  EXPECT_EQ(gmSoundList::GetToneName(gmSoundID_UI_Scroll), "Click");
  EXPECT_EQ(tsSoundGame::seed, seed) << "a single tone is taken without a draw";
  EXPECT_FLOAT_EQ(gmSoundList::GetPitchBend(gmSoundID_UI_Scroll), 1.0f);
  seed = Step(seed);
  EXPECT_EQ(tsSoundGame::seed, seed) << "an empty pitch range still draws";

  const char* tones[] = {"BoomA", "BoomB", "BoomC"};
  for (int i = 0; i < 8; ++i) {
    seed = Step(seed);
    const std::uint32_t r = seed >> 16;
    // The upper 16 bits pick the tone. r runs from 0 to 65535, so the index is 0, 1 or 2: r =
    // 40000 gives 120000 / 65536 = 1, which is BoomB.
    EXPECT_EQ(gmSoundList::GetToneName(gmSoundID_Boom_Near), tones[r * 3 / 65536]);
    seed = Step(seed);
    // Dividing by 65535 and not 65536 lets the pitch reach both ends: a draw of 0 gives 0.9 and a
    // draw of 65535 gives 1.1.
    EXPECT_FLOAT_EQ(gmSoundList::GetPitchBend(gmSoundID_Boom_Near),
                    0.9f + 0.2f * static_cast<float>(seed >> 16) * (1.0f / 65535.0f));
  }
  EXPECT_EQ(tsSoundGame::seed, seed);
}

TEST_F(SoundList, BadDefinitionsStopTheProgramNamingFileAndSound) {
  struct Case {
    tsSoundDefinition sound;
    const char* line;
  };
  // A number after the tones is written to the file as the tone count, so a count of 3 with a
  // single name makes the reader run out of block.
  const Case cases[] = {
      {{"Boom", 1, 1, 1, 1, 2, {}, 0},
       "Bad data in soundlst.txt at offset [0-9]+: sound \"Boom\": tone count 0 below 1"},
      {{"Boom", 1, 1, 1, 1, 2, {"A"}, 3}, "sound \"Boom\": 3 tone names run past the end of its block"},
      {{"Boom", 1, 1, 1, 1, 0, {"A"}}, "sound \"Boom\": stem 0"},
  };
  for (const Case& c : cases) EXPECT_EXIT(Start({c.sound}), ::testing::ExitedWithCode(1), c.line) << c.line;
}

TEST_F(SoundList, AListStopsAtABlockWithoutAType) {
  std::string list = tsSoundListFile({{"UI_Scroll", 1.0f, 0.5f, 1.0f, 1.0f, 2, {"Click"}}});
  // The last brace closes the whole list, so the new blocks become its final entries: one with an
  // empty type, then a Boom block that a reader would reach if it carried on.
  list.insert(list.rfind('}'), "\t3 0\n\t~\n\t{\n\t}\n\t1 0\n\t~Boom\n\t{\n\t}\n");
  Start({});
  game.sound.disc.Write("soundlst.txt", list);
  // Start has already read the list once, so the table is emptied and filled again from the new
  // file.
  gmSoundList::DestroyAllSoundProperties();
  gmSoundList::SetAllSoundProperties();
  EXPECT_EQ(gmSoundList::GetSoundStem(gmSoundID_UI_Scroll), 2) << "what came before is kept";
  EXPECT_EQ(gmSoundList::GetPlaybackParameters(gmSoundID_Boom), nullptr) << "the rest is not read";
}

TEST_F(SoundList, AskingAboutAnUndefinedSoundStopsTheProgramNamingIt) {
  Start();
  EXPECT_EXIT(gmSoundList::GetSoundStem(gmSoundID_Boom), ::testing::ExitedWithCode(1),
              "the stem of sound 24 \"Boom\", which \"soundlst.txt\" does not define");
  EXPECT_EXIT(gmSoundList::GetToneName(gmSoundID_Gun), ::testing::ExitedWithCode(1), "a tone of sound 83 \"Gun\"");
  EXPECT_EXIT(gmSoundList::GetPitchBend(gmSoundID_None), ::testing::ExitedWithCode(1), "the pitch of sound 0 \"None\"");
  EXPECT_EXIT(gmSoundList::GetSoundIDFromString("None"), ::testing::ExitedWithCode(1), "\"None\" is no sound name");
}

TEST_F(SoundList, LibraryNamesGainTlbUnlessTheyHaveADot) {
  Start();
  // The text and the binary form must give the same names.
  for (bool binary : {false, true}) {
    WriteLevel("levels/one/", {{0, -1, "first", {"Jungle", "Music.VB", "x.Tlb"}}}, binary);
    gmSoundList::LoadSoundLevel("levels/one/", false);
    const gmSoundList::toneLibBatch& batch = gmSoundList::GetBatch(0);
    EXPECT_EQ(batch.name, "first");
    EXPECT_EQ(batch.libraryNames, (std::vector<qorString>{"Jungle.tlb", "Music.VB", "x.Tlb"})) << binary;
  }
}

TEST_F(SoundList, BatchesPushAndPopTheStackOnEachTrigger) {
  Start();
  gmEventSystem::Startup();
  // The first number of a batch is how many libraries it takes off the stack before it adds its
  // own. The stack goes from a b c to a b d e (one off, two on) and then to a b f (two off, one
  // on). The third trigger finds no batch left and changes nothing.
  WriteLevel("levels/one/", {{0, -1, "start", {"a", "b", "c"}}, {1, -1, "cave", {"d", "e"}}, {2, -1, "out", {"f"}}},
             false);
  gmSoundList::LoadSoundLevel("levels/one/", true);
  EXPECT_EQ(Loaded().size(), 0u) << "reading the level loads nothing";
  gmSoundList::LoadBatch(0, false, false);
  EXPECT_EQ(gmSoundList::GetNumLoadedToneLibs(), 3);
  EXPECT_EQ(gmSoundList::GetNextBatch(), 1);
  EXPECT_EQ(Loaded(),
            (std::multiset<std::string>{"sound/english/a.tlb", "sound/english/b.tlb", "sound/english/c.tlb"}));

  gmSoundList::InitialiseLoadSoundTrigger();
  // Registering by name gives the event that the sound list already listens to, so triggering it
  // here loads the next batch.
  gmEvent* trigger = gmEventSystem::RegisterEvent("LoadNextSoundBatch");
  const int heights[] = {4, 3, 3};
  for (int height : heights) {
    trigger->Trigger();
    EXPECT_EQ(gmSoundList::GetNumLoadedToneLibs(), height);
    EXPECT_EQ(Loaded().size(), static_cast<std::size_t>(height));
  }
  EXPECT_EQ(Loaded(),
            (std::multiset<std::string>{"sound/english/a.tlb", "sound/english/b.tlb", "sound/english/f.tlb"}));
  EXPECT_EQ(gmSoundList::GetStackSlot(2).name, "sound/english/f.tlb");
  gmSoundList::UninitialiseLoadSoundTrigger();
  trigger->Trigger();
  EXPECT_EQ(gmSoundList::GetNextBatch(), 3) << "no longer listening";

  // This clears the batches as well as the stack, so the level must be read again before a batch
  // can be loaded.
  gmSoundList::UnloadAllBatches();
  EXPECT_TRUE(Loaded().empty());
  EXPECT_EQ(gmSoundList::GetNumLoadedToneLibs(), 0);
  EXPECT_FALSE(gmSoundList::GetBatch(0).defined);
  gmEventSystem::Shutdown();
}

TEST_F(SoundList, ALevelWithoutBatchesLoadsNothingNotEvenThePlayers) {
  // Gives the player libraries that could be loaded. The first true passed to LoadBatch asks for
  // them, yet without a first batch they stay out.
  tsSoundGame::character = "Hero";
  tsSoundGame::gizmites = {"Zip", "-", "-", "-"};
  Start();
  WriteLevel("levels/empty/", {}, false);
  gmSoundList::LoadSoundLevel("levels/empty/", false);
  gmSoundList::LoadBatch(0, true, false);
  EXPECT_TRUE(Loaded().empty());
  EXPECT_EQ(gmSoundList::GetNextBatch(), 0);
  gmSoundList::LoadSoundLevel("levels/missing/", false);
  gmSoundList::LoadBatch(0, true, false);
  EXPECT_TRUE(Loaded().empty()) << "a missing file loads nothing, silently";
}

TEST_F(SoundList, ThePlayersBanksLoadWithTheFirstBatchButTheCharactersNotInEpisodeSeven) {
  tsSoundGame::character = "Hero";
  // A dash and an empty string both stand for a slot without a library.
  tsSoundGame::gizmites = {"Zip", "-", "", "Zap"};
  Start();
  WriteLevel("levels/one/", {{0, -1, "start", {"a"}}}, false);
  for (int episode : {3, 7}) {
    tsSoundGame::episode = episode;
    // Empties the stack and the player's libraries, since whatever stayed from the episode before
    // would spoil the exact comparison.
    gmSoundList::UnloadAllBatches();
    gmSoundList::LoadSoundLevel("levels/one/", false);
    gmSoundList::LoadBatch(0, true, false);
    std::multiset<std::string> expected = {"sound/english/a.tlb", "sound/english/Zip.tlb", "sound/english/Zap.tlb"};
    if (episode != 7) expected.insert("sound/english/Hero.tlb");
    EXPECT_EQ(Loaded(), expected) << "episode " << episode;
    EXPECT_EQ(gmSoundList::GetGizmiteToneLib(2).loaded, 0) << "an empty name loads nothing";
  }
}

TEST_F(SoundList, TheReturnVariantIsReadOnlyWhenAskedForACompletedEpisode) {
  Start();
  WriteLevel("levels/one/", {{0, -1, "normal", {"a"}}}, false);
  WriteLevel("levels/one/", {{0, -1, "return", {"r"}}}, false, "soundlvl_ret");
  struct Case {
    int episode;
    bool completed;
    bool allowed;
    const char* batch;
  };
  // Three conditions must hold together: the caller allows it, the episode is completed, and its
  // number is in range. Episodes 8 and -1 get the normal file although they are marked as
  // completed.
  const Case cases[] = {
      {2, true, true, "return"}, {2, false, true, "normal"}, {2, true, false, "normal"},
      {8, true, true, "normal"}, {-1, true, true, "normal"},
  };
  for (const Case& c : cases) {
    tsSoundGame::episode = c.episode;
    tsSoundGame::completedEpisodes.clear();
    if (c.completed) tsSoundGame::completedEpisodes.insert(c.episode);
    gmSoundList::LoadSoundLevel("levels/one/", c.allowed);
    EXPECT_EQ(gmSoundList::GetBatch(0).name, c.batch) << c.episode << " " << c.completed << " " << c.allowed;
  }
}

TEST_F(SoundList, BadLevelsStopTheProgramNamingFileAndBatch) {
  Start();
  struct Case {
    std::vector<tsSoundBatch> batches;
    const char* line;
  };
  std::vector<tsSoundBatch> eleven(11, tsSoundBatch{0, -1, "b", {"x"}});
  // The first batch takes nothing off, and the others take one off and put one on. The stack
  // therefore stays at one library, and the number of batches is the sole error.
  for (tsSoundBatch& batch : eleven) batch.unload = &batch == &eleven[0] ? 0 : 1;
  std::vector<std::string> many(31, "x");
  // The 31 names exceed the 30 places of the stack by one, and in the next case the second batch
  // takes 2 from a stack of 1.
  const Case cases[] = {
      {eleven, "Bad data in bad/soundlvl.txt at offset [0-9]+: an 11th batch"},
      {{{0, -1, "b", many}}, "batch 0 takes the library stack past 30 libraries"},
      {{{0, -1, "b", {"x"}}, {2, 0, "c", {}}}, "batch 1 takes the library stack below 0"},
      {{{0, 4, "b", {"x", "y"}}}, "batch 0: 4 library names run past the end of its block"},
  };
  for (const Case& c : cases) {
    WriteLevel("bad/", c.batches, false);
    EXPECT_EXIT(gmSoundList::LoadSoundLevel("bad/", false), ::testing::ExitedWithCode(1), c.line) << c.line;
  }
}

TEST_F(SoundList, WithTheLibraryOffNothingIsLoadedButTheListIsRead) {
  game.Start(tsSoundListFile(SampleSounds()), false);
  EXPECT_EQ(gmSoundList::GetSoundStem(gmSoundID_Boom_Near), 2);
  WriteLevel("levels/one/", {{0, -1, "start", {"a"}}}, false);
  gmSoundList::LoadSoundLevel("levels/one/", false);
  gmSoundList::LoadBatch(0, false, false);
  // The stack is still counted with the library off, so the height of 1 says nothing about what
  // the driver holds.
  EXPECT_EQ(gmSoundList::GetNumLoadedToneLibs(), 1);
  EXPECT_EQ(game.driver.CallCount(23), 0) << "no library object was made";
  EXPECT_TRUE(Loaded().empty());
}

}  // namespace
