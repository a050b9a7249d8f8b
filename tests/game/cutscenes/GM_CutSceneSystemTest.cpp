/*
 * Checks the cut-scene system as a whole: which scripts and movies a playlist brings in, when a
 * requested cinema fires, where auto-play resumes and which call may be replayed. Tests write
 * scripts and playlists to the fixture's disc and restart the system so that it picks them up. The
 * dictionaries, the configuration and the meta game are started only where a test needs them, and
 * before the restart, since they settle the episode directory, the character and what is loaded at
 * all. Requests are then followed through Update and the testing hooks that show what is pending.
 */
#include "files/data/DB_DictionaryManager.h"
#include "game/cutscenes/GM_CutSceneStatementBase.h"
#include "game/cutscenes/GM_CutSceneSystem_Testing.h"
#include "game/cutscenes/GM_HQCommLink.h"
#include "foundation/util/UT_Localisation.h"
#include "game/cutscenes/GM_CutSceneEvent.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/flow/GM_FMVSystem.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_Options.h"

#include <algorithm>
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "tests/game/cutscenes/TS_CutSceneFixture.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_MetaGameData.h"

namespace {

// Adds to the base fixture a counter for the event "Bell" and helpers that bring up optional
// systems. Whatever a test started has to be recognisable in TearDown, by the system's own started
// query or by m_dictionaries.
class CutSceneSystem : public CutScenes {
 protected:
  void SetUp() override {
    CutScenes::SetUp();
    bell = std::make_unique<EventCount>("Bell");
  }
  // The counter goes while the base fixture is still up. The dictionaries are shut down last,
  // because the configuration and the meta game are started after them.
  void TearDown() override {
    bell.reset();
    CutScenes::TearDown();
    if (gmMetaGame::GetStarted()) gmMetaGame::Shutdown();
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    if (m_dictionaries) dbDictionaryManager::Shutdown();
  }
  // The playlist at the data root (no episode directory without the meta game), then the system again.
  void Restart(const std::vector<std::string>& names, const std::vector<std::string>& movies = {}) {
    std::string list = "~CinemaPlaylist\n{\n\t~Scripts\n\t{\n";
    for (const std::string& name : names) list += "\t\t" + name + "\n";
    list += "\t}\n";
    // An empty movie list leaves the Fmv block out altogether, whereas the Scripts block is
    // written even when it has no names.
    if (!movies.empty()) {
      list += "\t~Fmv\n\t{\n";
      for (const std::string& name : movies) list += "\t\t" + name + "\n";
      list += "\t}\n";
    }
    list += "}\n";
    // The directory is put in front of the file name with no separator, so it has to be empty or
    // end in a slash.
    const std::string directory =
        gmMetaGame::GetStarted() ? gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName().c_str() : "";
    m_disc.Write(directory + "CinemaPlaylist.txt", list);
    gmCutSceneSystem::Shutdown();
    gmCutSceneSystem::Startup();
  }
  // Callers start the dictionaries first, and shut the configuration down before calling this a
  // second time.
  void Configure(const std::string& value) {
    ts::GameConfigChanges changes;
    changes.values["cutScenes"] = value;
    // A file of its own each time: the dictionaries keep what they read.
    const std::string name = "configs/cutScenes" + value + ".tmd";
    m_disc.Write(name, ts::GameConfigDictionary(false, changes));
    // The file was written relative to the disc, but the game is given the name with a leading
    // slash.
    utGameConfig::Startup(qorString(("/" + name).c_str()));
  }

  // The sample files have to be on the disc, and the dictionaries running, by the time the meta
  // game starts.
  void StartMetaGame() {
    StartDictionaries();
    ts::WriteSampleMetaGame(m_disc);
    gmMetaGame::Startup();
  }
  // The registered movie events' names and files, in order.
  static std::vector<std::pair<std::string, std::string>> Movies() {
    std::vector<std::pair<std::string, std::string>> movies;
    for (int i = 0; i < gmCutSceneSystem::GetNumMovieEvents(); ++i) {
      const gmCutSceneEvent* movie = gmCutSceneSystem::GetMovieEvent(i);
      movies.emplace_back(movie->m_eventName, movie->m_movieFile.FullFilename().c_str());
    }
    return movies;
  }
  // Strips the directory and keeps the extension, so "Cinema/One.cs" becomes "One.cs". It goes
  // over every loaded script, the game-wide ones included.
  static std::vector<std::string> ScriptFiles() {
    std::vector<std::string> names;
    for (int i = 0; i < gmCutSceneSystem::GetNumScripts(); ++i)
      names.emplace_back(pkFilenameParser(qorString(gmCutSceneSystem::GetScript(i)->GetName().c_str())).Filename().c_str());
    return names;
  }

  void StartDictionaries() {
    dbDictionaryManager::Startup(true);
    m_dictionaries = true;
  }

  std::unique_ptr<EventCount> bell;
  // Set by StartDictionaries; TearDown goes by it.
  bool m_dictionaries = false;
};

TEST_F(CutSceneSystem, AnEventCinemaFiresAtOnceWhenIdleAndAfterARunningCutScene) {
  // Idle and with no delay, the event fires inside this call and leaves nothing queued.
  gmCutSceneSystem::TriggerCinema("Bell", gmCutSceneSystem::Type_Event, 0.0f);
  EXPECT_EQ(bell->Count(), 1);
  EXPECT_EQ(gmCutSceneSystemTesting::PendingType(), gmCutSceneSystem::Type_None);

  gmCutSceneSystem::SetCutSceneActive(true);
  gmCutSceneSystem::TriggerCinema("Bell", gmCutSceneSystem::Type_Event, 0.0f);
  for (int i = 0; i < 3; ++i) gmCutSceneSystem::Update(1.0f);
  EXPECT_EQ(bell->Count(), 1) << "it waits for the cut scene, its delay standing still";
  gmCutSceneSystem::SetCutSceneActive(false);
  gmCutSceneSystem::Update(0.1f);
  EXPECT_EQ(bell->Count(), 2) << "on the first update after the cut scene";
  // One more update shows that the request was dropped when it fired.
  gmCutSceneSystem::Update(0.1f);
  EXPECT_EQ(bell->Count(), 2);
}

TEST_F(CutSceneSystem, AMovieStartsOnTheNextUpdateWhichRunsNoScript) {
  Load("Wait.cs", "thread\n{\nwaitTime 1\n}\n");
  gmCutSceneScript* script = OwnScripts()[0];
  script->Activate(true);
  gmCutSceneSystem::TriggerCinema("FMV/CG/a.pss", gmCutSceneSystem::Type_Movie, 0.0f);
  EXPECT_TRUE(gmCutSceneSystem::IsFMVPlaybackPending()) << "a movie never starts inside the call";
  EXPECT_TRUE(gmCutSceneSystem::IsCutSceneActive());
  EXPECT_TRUE(gmCutSceneSystem::IsFMVPlaying());
  // This step goes to starting the movie. If the script had been given it as well, its 1 s wait
  // would stand at 1.2 s after the next update and end there, instead of one update later.
  gmCutSceneSystem::Update(0.6f);
  EXPECT_FALSE(gmCutSceneSystem::IsFMVPlaybackPending());
  gmCutSceneSystem::Update(0.6f);
  EXPECT_TRUE(script->IsActive()) << "only this update counted for the wait";
  gmCutSceneSystem::Update(0.6f);
  EXPECT_FALSE(script->IsActive());
}

TEST_F(CutSceneSystem, ADelayOfThreeStepsFiresThreeOrFourFramesLater) {
  // A thirtieth has no exact float value, so three steps can fall just short of the delay. That is
  // why both 3 and 4 frames are accepted.
  const float step = 1.0f / 30.0f;
  gmCutSceneSystem::TriggerCinema("Bell", gmCutSceneSystem::Type_Event, 3.0f * step);
  int frames = 0;
  // The limit of 10 keeps the loop from running for ever if the event never fires.
  while (bell->Count() == 0 && frames < 10) {
    gmCutSceneSystem::Update(step);
    ++frames;
  }
  EXPECT_GE(frames, 3);
  EXPECT_LE(frames, 4);
  // A later request replaces a queued one.
  gmCutSceneSystem::TriggerCinema("Bell", gmCutSceneSystem::Type_Event, 1.0f);
  gmCutSceneSystem::TriggerCinema("Other", gmCutSceneSystem::Type_Nothing, 1.0f);
  // Forty steps are about 1.33 s, past the 1 s delay of both requests, so a first request that had
  // survived would have raised the count to 2.
  for (int i = 0; i < 40; ++i) gmCutSceneSystem::Update(step);
  EXPECT_EQ(bell->Count(), 1);
}

TEST_F(CutSceneSystem, ResumeStartsTheSecondAutoPlayScriptAndTheListRunsOut) {
  // The thread's name puts the script on the auto-play list, and the thread stays dormant until
  // its script is started from there.
  const char* autoPlay = "thread AutoPlay\n{\nwaitTime 1\n}\n";
  Load("A.cs", autoPlay);
  Load("B.cs", autoPlay);
  gmCutSceneScript* a = OwnScripts()[0];
  gmCutSceneScript* b = OwnScripts()[1];
  EXPECT_EQ(b->GetUniqueID(), a->GetUniqueID() + 1) << "identifiers follow the loading order";
  EXPECT_TRUE(a->GetThread(0)->IsDormant());
  // Resuming skips the first entry of the list and starts index 1, leaving the first script
  // inactive.
  gmCutSceneSystem::Resume();
  EXPECT_EQ(gmCutSceneSystem::GetAutoPlayIndex(), 1);
  EXPECT_FALSE(a->IsActive());
  EXPECT_TRUE(b->IsActive());
  EXPECT_FALSE(b->GetThread(0)->IsDormant());
  EXPECT_TRUE(b->GetThread(0)->IsRunning());
  // The list has two scripts, so index 2 means it has run out. Asking again must not move the
  // index further.
  gmCutSceneSystem::NextAutoPlayScript();
  EXPECT_EQ(gmCutSceneSystem::GetAutoPlayIndex(), 2);
  gmCutSceneSystem::NextAutoPlayScript();
  EXPECT_EQ(gmCutSceneSystem::GetAutoPlayIndex(), 2) << "held at the list's size";
}

TEST_F(CutSceneSystem, EpisodeThreesSecondHalfResumesFromTheFirstAutoPlayScript) {
  StartDictionaries();
  ts::WriteSampleMetaGame(m_disc);
  gmMetaGame::Startup();
  const char* autoPlay = "thread AutoPlay\n{\nwaitTime 1\n}\n";
  Load("A.cs", autoPlay);
  Load("B.cs", autoPlay);
  gmMetaGame::GetEpisodeData()->SetEpisode(3);
  // With episode 3 and this flag together, Resume begins at index 0. Further down only the flag is
  // cleared while the episode stays 3, and index 1 is chosen again.
  gmMetaGame::GetProgressData()->SetUseAlternativeEpisodeDirectory(3, true);
  gmCutSceneSystem::Resume();
  EXPECT_EQ(gmCutSceneSystem::GetAutoPlayIndex(), 0);
  EXPECT_TRUE(OwnScripts()[0]->IsActive());
  EXPECT_FALSE(OwnScripts()[1]->IsActive());
  gmMetaGame::GetProgressData()->SetUseAlternativeEpisodeDirectory(3, false);
  gmCutSceneSystem::Resume();
  EXPECT_EQ(gmCutSceneSystem::GetAutoPlayIndex(), 1) << "the ordinary directory: the second again";
}

TEST_F(CutSceneSystem, FreeLookNeedsACutScene) {
  EXPECT_FALSE(gmCutSceneSystem::AllowHeliantToFreeLook());
  gmCutSceneSystem::SetCutSceneActive(true);
  EXPECT_TRUE(gmCutSceneSystem::AllowHeliantToFreeLook()) << "no view runs a punctuation camera";
}

TEST_F(CutSceneSystem, ThePlaylistLoadsItsScriptsInOrderAndReportsABadName) {
  m_disc.Write("Cinema/One.cs", "event One\n");
  // The second script is stored in serialised form under the extension "cst", with "Two.cs" as the
  // name inside it. Both forms may stand in the same playlist.
  m_disc.Write("Cinema/Two.cst", tl::CutSceneScriptSerialised("Two.cs", "event Two\n", false));
  Restart({"One.cs", "NoExtension", "Two.cst"});
  ASSERT_EQ(OwnScripts().size(), 2u);
  EXPECT_EQ(OwnScripts()[0]->GetName(), "Cinema/One.cs");
  EXPECT_EQ(OwnScripts()[1]->GetEvent(0), "Two");
  // Identifiers start at 1 and count loaded scripts, not playlist lines: the third line gets 2
  // because the second loaded nothing.
  EXPECT_EQ(OwnScripts()[1]->GetUniqueID(), 2) << "the bad name takes no identifier";
  EXPECT_TRUE(HasMessage("Invalid script extension for filename:"));
  EXPECT_TRUE(HasMessage("\"Cinema/NoExtension\""));
}

TEST_F(CutSceneSystem, TheConfigurationsOffLoadsNothing) {
  m_disc.Write("Cinema/One.cs", "event One\n");
  StartDictionaries();
  const struct {
    const char* value;
    int setting;
    int scripts;
    int movies;  // the playlist's one and the credits
  } cases[] = {{"Off", 0, 0, 0}, {"Play", 1, 1, 2}, {"NoMovies", 2, 1, 0}, {"NoHQ", 3, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Configure(c.value);
    Restart({"One.cs"}, {"FMV/CG/EP1/Intro.pss"});
    EXPECT_EQ(gmCutSceneSystem::GetConfigSetting(), c.setting);
    EXPECT_EQ(static_cast<int>(OwnScripts().size()), c.scripts);
    if (c.setting == 0) EXPECT_EQ(gmCutSceneSystem::GetNumScripts(), 0) << "not even the game-wide scripts";
    EXPECT_EQ(gmCutSceneSystem::GetNumMovieEvents(), c.movies);
    // The credits are registered without standing in the playlist, so firing them shows whether
    // movies are on at all. "Play" leaves a movie pending and "NoMovies", which follows, expects
    // none, so the restart between them has to drop it.
    CutScenes::Fire("FMV_Credits");
    EXPECT_EQ(gmCutSceneSystem::IsFMVPlaybackPending(), c.movies > 0);
    // Lets the next case start the configuration again from its own file.
    utGameConfig::Shutdown();
  }
}

TEST_F(CutSceneSystem, MoviesRegisterAsEventsInTheCharactersVariant) {
  StartMetaGame();
  const struct {
    int heliant;  // -1: none chosen
    const char* file;
  } cases[] = {{0, "FMV/CG/EP1/Introvlc.pss"}, {1, "FMV/CG/EP1/Introbsk.pss"}, {2, "FMV/CG/EP1/Intromdx.pss"},
               {-1, "FMV/CG/EP1/Intro.pss"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heliant);
    // A fresh meta game for each case; otherwise the last one, which chooses no character, would
    // still find the 2 chosen before it.
    gmMetaGame::Shutdown();
    gmMetaGame::Startup();
    if (c.heliant >= 0) gmMetaGame::GetEpisodeData()->GetHeliantData()->SetHeliant(static_cast<unsigned short>(c.heliant));
    // "#Heliant" is replaced by the character's ending, or removed if none is chosen. For
    // character 1 the first entry becomes the file "FMV/CG/EP1/Introbsk.pss" under the event
    // "FMV_Intro": the event's name has neither directory, marker nor extension.
    Restart({}, {"FMV/CG/EP1/Intro#Heliant.pss", "Clip.m2v", "Clip#Heliant.avi", "NoExtension"});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"FMV_Intro", c.file}, {"FMV_Clip", "Clip.m2v"}, {"FMV_Credits", "FMV/CG/MISC/Credits.pss"}};
    EXPECT_EQ(Movies(), expected) << "another extension is ignored; the credits come last";
  }
}

TEST_F(CutSceneSystem, AFiredMovieEventQueuesItsOwnMovieOnceBlackAndSilent) {
  gmScreenFader fader;
  gmOptions::Startup();
  Restart({}, {"FMV/CG/EP1/Intro2.pss", "FMV/CG/EP1/Intro.pss"});
  for (const bool widescreen : {false, true}) {
    SCOPED_TRACE(widescreen);
    gmOptions::SetOptionBool(gmOptions::NameBool_Widescreen, widescreen);
    // The restart registers the movies afresh and so arms them again, which the second pass needs
    // because the first has used one up.
    Restart({}, {"FMV/CG/EP1/Intro2.pss", "FMV/CG/EP1/Intro.pss"});
    // Play mode and fade are put back first, so that the values checked below can only come from
    // the fired event.
    gmFMVSystem::SetPlayMode(gmFMVSystem::PlayMode_None);
    fader.SetFadeTarget(0.0f, 0.0f);
    CutScenes::Fire("FMV_Intro");
    EXPECT_EQ(gmCutSceneSystemTesting::PendingName(), "FMV/CG/EP1/Intro.pss") << "its own, not FMV_Intro2's";
    EXPECT_EQ(gmCutSceneSystemTesting::PendingType(), gmCutSceneSystem::Type_Movie);
    // The movie is not asked for at once but after three time steps.
    EXPECT_FLOAT_EQ(gmCutSceneSystemTesting::PendingDelay(), 3.0f * utLocalisation::GetTimeStep());
    EXPECT_EQ(gmFMVSystem::GetPlayMode(), widescreen ? gmFMVSystem::PlayMode_Widescreen : gmFMVSystem::PlayMode_FrameBuffer);
    EXPECT_FLOAT_EQ(fader.GetFadeTarget(), 1.0f) << "black at once";
    // Movies are indexed in playlist order: 1 is "Intro", the one fired, and 0 is "Intro2", which
    // must stay armed although its name begins the same way.
    EXPECT_FALSE(gmCutSceneSystem::GetMovieEvent(1)->m_armed) << "disarmed";
    EXPECT_TRUE(gmCutSceneSystem::GetMovieEvent(0)->m_armed);

    // Empties the queue, so that a second request from the same event would be seen.
    gmCutSceneSystemTesting::SetMoviePending(false);
    CutScenes::Fire("FMV_Intro");
    EXPECT_EQ(gmCutSceneSystemTesting::PendingType(), gmCutSceneSystem::Type_None) << "a movie plays once";
  }
  gmOptions::Shutdown();
}

TEST_F(CutSceneSystem, TheGameWideScriptsFollowTheProgress) {
  StartMetaGame();
  Restart({"One.cs"});
  const std::vector<std::string> first = {"One.cs",
                                          "gizmiteDiscovery.cs",
                                          "GizmiteDiscoveryWithIntro.cs",
                                          "GizmiteDataDiscovery.cs",
                                          "GizmiteDataDiscoveryWithIntro.cs",
                                          "IntroWarpGate.cs",
                                          "GizmiteQuest01ToGo.cs",
                                          "GizmiteQuest02ToGo.cs",
                                          "GizmiteQuest03ToGo.cs",
                                          "ToFerronis.cs"};
  EXPECT_EQ(ScriptFiles(), first);
  // Playlist scripts come first, so index 1 is the first game-wide one. It too is named from the
  // episode's directory.
  EXPECT_EQ(gmCutSceneSystem::GetScript(1)->GetName(),
            std::string(gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName().c_str()) + "Cinema/gizmiteDiscovery.cs");

  // The warp gate's introduction is played once; episode 3's second half gives its advice.
  gmMetaGame::GetEpisodeData()->SetEpisode(3);
  gmMetaGame::GetProgressData()->SetUseAlternativeEpisodeDirectory(3, true);
  Restart({});
  std::vector<std::string> again = ScriptFiles();
  EXPECT_EQ(std::count(again.begin(), again.end(), "IntroWarpGate.cs"), 0);
  EXPECT_EQ(again.back(), "HLXAdvice.cs");
  // Completing the episode changes which script comes last, although the alternative directory is
  // still in use.
  gmMetaGame::GetProgressData()->SetEpisodeCompleted(3);
  Restart({});
  EXPECT_EQ(ScriptFiles().back(), "HeliantWarpIn.cs");
}

TEST_F(CutSceneSystem, HQReplayAdmitsEveryPlaylistScriptButTheFourthOfEpisodeZero) {
  StartDictionaries();
  ts::WriteSampleMetaGame(m_disc);
  gmMetaGame::Startup();
  gmMetaGame::GetEpisodeData()->SetEpisode(1);
  // 130 scripts take the identifiers past 127, the largest value a signed byte holds, so both
  // sides of that limit can be tried.
  std::vector<std::string> names;
  for (int i = 1; i <= 130; ++i) {
    names.push_back("S" + std::to_string(i) + ".cs");
    m_disc.Write(std::string(gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName().c_str()) + "Cinema/" + names.back(),
                 "event E\n");
  }
  const std::string directory = gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName().c_str();
  std::string list = "~CinemaPlaylist\n{\n\t~Scripts\n\t{\n";
  for (const std::string& name : names) list += "\t\t" + name + "\n";
  list += "\t}\n}\n";
  m_disc.Write(directory + "CinemaPlaylist.txt", list);
  gmCutSceneSystem::Shutdown();
  gmCutSceneSystem::Startup();
  // The indices 3, 127 and 129 used below depend on every script having loaded. Each identifier is
  // one more than its index: 4, 128 and 130.
  ASSERT_EQ(OwnScripts().size(), 130u);

  gmMetaGameProgressData& progress = *gmMetaGame::GetProgressData();
  gmHQCommLink last(OwnScripts()[129]);
  gmCutSceneSystem::SetActiveHQComm(&last);
  EXPECT_EQ(gmCutSceneSystem::GetActiveHQComm(), &last) << "the playlist's last script may be replayed";
  EXPECT_EQ(progress.GetHQCommPlaybackID(), 0) << "130 does not fit the progress record's byte";

  gmHQCommLink wrapped(OwnScripts()[127]);  // id 128 would wrap to -128 in a byte
  gmCutSceneSystem::SetActiveHQComm(&wrapped);
  EXPECT_EQ(gmCutSceneSystem::GetActiveHQComm(), &wrapped);

  gmHQCommLink fourth(OwnScripts()[3]);
  gmCutSceneSystem::SetActiveHQComm(&fourth);
  EXPECT_EQ(gmCutSceneSystem::GetActiveHQComm(), &fourth) << "episode 1 admits id 4";
  // 4 fits the byte, so this time the identifier is recorded as well as the link made active.
  EXPECT_EQ(progress.GetHQCommPlaybackID(), 4);
  EXPECT_TRUE(gmCutSceneSystem::AllowHQCommPlayback());
  fourth.SetState(gmHQCommLink::State_Prompting);
  EXPECT_FALSE(gmCutSceneSystem::AllowHQCommPlayback()) << "not while it rings";
  fourth.Reset();

  // Clears the recorded 4, so that the refusal below meets an empty record.
  progress.ClearHQCommPlaybackID();
  // The testing hook sets the active link directly, past the check for eligibility, which gives
  // the refusal below a link to leave alone.
  gmCutSceneSystemTesting::SetActiveHQComm(&wrapped);
  gmMetaGame::GetEpisodeData()->SetEpisode(0);
  gmCutSceneSystem::SetActiveHQComm(&fourth);
  EXPECT_EQ(gmCutSceneSystem::GetActiveHQComm(), &wrapped) << "not eligible and nothing recorded: unchanged";
  EXPECT_EQ(progress.GetHQCommPlaybackID(), 0);
  gmCutSceneSystem::PlaybackHQComm();
  EXPECT_EQ(wrapped.GetState(), gmHQCommLink::State_AboutToPlay) << "the replay plays the active link";
  EXPECT_EQ(fourth.GetState(), gmHQCommLink::State_Idle);
}

}  // namespace
