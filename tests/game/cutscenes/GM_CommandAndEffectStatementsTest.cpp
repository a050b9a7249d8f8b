/*
 * Compiles cut scene scripts from short source text, updates single statements by hand and checks
 * what they change in the fader, the letterbox bars, the HUD, the camera shake, the player's robot
 * and the meta game. Most tests go through OneLine, which wraps one line in a thread; the fixtures
 * set up the objects the statement acts on, and the test then reads those objects back. Some of
 * the state is static or global, such as the early-out flag, the blur weight and the reference
 * position, so it outlives a script and can carry over between tests.
 */
#include "files/data/DB_DictionaryManager.h"
#include "game/cutscenes/GM_CutSceneStatementBase.h"
#include "game/cutscenes/statements/GM_StatementCommand.h"
#include "game/cutscenes/statements/GM_StatementSpecialEffect.h"
#include "game/effects/GM_LetterboxBars.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_ShakeScript.h"
#include "game/ui/hud/GM_HUD.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "tests/game/cutscenes/TS_CutSceneFixture.h"
#include "tests/support/TS_MetaGameData.h"

#include <memory>

namespace {

// The thread of a script compiled from one statement line: its statement runs with the script as parent.
struct OneLine {
  // The line becomes the only statement of an unnamed thread. The tests update that statement
  // directly, so the thread needs no start event.
  explicit OneLine(const std::string& line)
      : script(std::make_unique<gmCutSceneScript>()) {
    script->LoadSourceText("line.cs", "thread\n{\n" + line + "\n}\n");
  }
  // The reference points into the script, so it holds only while this OneLine lives. A temporary
  // OneLine lasts to the end of its full expression, which is long enough for
  // `OneLine(...).Statement().Update(...)`.
  gmCutSceneStatementBase& Statement() const { return *script->GetThread(0)->GetStatement(0); }
  // Updates of `step` until the statement is finished; how many it took (at most 100).
  int UpdatesToFinish(float step) const {
    // The count is 0 for a statement that is already finished. The limit of 100 stops one that
    // never finishes from hanging the test; it then shows up as a wrong count.
    int updates = 0;
    while (!Statement().IsFinished() && updates < 100) {
      EXPECT_FLOAT_EQ(Statement().Update(step), step) << "the whole step is handed on";
      ++updates;
    }
    return updates;
  }
  std::unique_ptr<gmCutSceneScript> script;
};

// View 0 with its HUD, the fader and the letterbox bars.
class SpecialEffects : public CutSceneViews {
 protected:
  void TearDown() override {
    // The early-out flag is static and the blur weight global, so both are put back here or the
    // next test would start with this one's values.
    gmCutSceneScript::m_hqCommEarlyOut = false;
    g_gxMotionBlurDebugWeight = blurBefore;
    CutSceneViews::TearDown();
  }
  gmScreenFader fader;
  gmLetterboxBars bars;
  // Read while the fixture is constructed, before the test body can run a blur statement, so it
  // holds the weight to restore.
  float blurBefore = g_gxMotionBlurDebugWeight;
};

TEST_F(SpecialEffects, EachEffectHoldsItsThreadAsLongAsItsRowSays) {
  // A timed effect finishes one update after its time is used up: 2 seconds take four half-second
  // steps plus one, so 5, and 1.5 seconds take 4. The crop effects finish on their first update
  // although they carry a time, as do the HUD switches and the two Off effects.
  const struct {
    const char* line;
    int updates;  // of half a second
  } cases[] = {
      {"specialEffect cropIn 1", 1},           {"specialEffect cropOut 1", 1},
      {"specialEffect hudOn", 1},              {"specialEffect hudOff", 1},
      {"specialEffect fadeToColor 2 Color(0,0,0,1)", 5},
      {"specialEffect fadeFromColor 1 Color(1,0,0,1)", 3},
      {"specialEffect cameraShake 1 0.5 Vector3D(0,0,1) 0.2", 3},
      {"specialEffect MotionBlurOn 1 0.4", 3}, {"specialEffect MotionBlurOff", 1},
      {"specialEffect hqMessage 1 HQ_KEY", 3}, {"specialEffect hqMessageOff", 1},
      {"specialEffect sparkle 1.5", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    OneLine line(c.line);
    EXPECT_EQ(line.UpdatesToFinish(0.5f), c.updates);
  }
}

TEST_F(SpecialEffects, FadesTakeTheWholeColourFromClearOrFromTheColour) {
  OneLine to("specialEffect fadeToColor 2 Color(0,0,0,1)");
  to.Statement().Update(0.5f);
  EXPECT_FLOAT_EQ(fader.GetFadeTarget(), 1.0f);
  EXPECT_FLOAT_EQ(fader.GetFadeDuration(), 2.0f);
  EXPECT_FLOAT_EQ(fader.m_colour.r + fader.m_colour.g + fader.m_colour.b, 0.0f) << "black";
  EXPECT_FLOAT_EQ(fader.GetFadeLevel(), 0.0f) << "from clear";
  // A target of 0.5 that the script never asks for. If the statement set its fade again on the
  // second update, the target would return to 1.
  fader.SetFadeTarget(0.5f, 9.0f);
  to.Statement().Update(0.5f);
  EXPECT_FLOAT_EQ(fader.GetFadeTarget(), 0.5f) << "the fade is set once";

  OneLine from("specialEffect fadeFromColor 1 Color(1,0,0,1)");
  from.Statement().Update(0.1f);
  EXPECT_FLOAT_EQ(fader.m_colour.r, 1.0f);
  EXPECT_FLOAT_EQ(fader.GetFadeLevel(), 1.0f) << "from the colour";
  EXPECT_FLOAT_EQ(fader.GetFadeTarget(), 0.0f);
  EXPECT_FLOAT_EQ(fader.GetFadeDuration(), 1.0f);
}

TEST_F(SpecialEffects, BarsHUDShakeAndBlurReachTheirServices) {
  // The script is gone after this line, but the target it gave the bars stays, so it can be
  // checked afterwards.
  OneLine(("specialEffect cropIn 1")).Statement().Update(0.1f);
  EXPECT_FLOAT_EQ(bars.GetTargetTopEdge(), gmLetterboxBars::c_shownTopEdge);
  OneLine out("specialEffect cropOut 0.5");
  out.Statement().Update(0.1f);
  EXPECT_FLOAT_EQ(bars.GetTargetTopEdge(), 0.0f);

  gmHUD* hud = View()->GetHUD()->GetHUDNode();
  // Off comes before on, so that each of the two has a visible change to make.
  OneLine("specialEffect hudOff").Statement().Update(0.1f);
  EXPECT_FALSE(hud->IsShown());
  OneLine("specialEffect hudOn").Statement().Update(0.1f);
  EXPECT_TRUE(hud->IsShown());

  gmShakeScript* shake = View()->GetShakeScript();
  ASSERT_NE(shake, nullptr);
  // The count before the shake is also the index of the record the shake will add, which is how
  // its amplitude is found below.
  const int records = shake->GetRecordCount();
  OneLine quake("specialEffect cameraShake 1 0.5 Vector3D(0,0,1) 0.2");
  quake.Statement().Update(0.1f);
  quake.Statement().Update(0.1f);
  EXPECT_EQ(shake->GetRecordCount(), records + 1) << "one shake, on the first update only";
  EXPECT_FLOAT_EQ(shake->GetRecord(records).amplitude.z, 1.0f);

  OneLine blur("specialEffect MotionBlurOn 1 0.4");
  blur.Statement().Update(0.1f);
  EXPECT_FLOAT_EQ(g_gxMotionBlurDebugWeight, 0.4f);
  // Clearing the weight between two updates shows that blur is written again each time, unlike a
  // fade, which is set once.
  g_gxMotionBlurDebugWeight = 0.0f;
  blur.Statement().Update(0.1f);
  EXPECT_FLOAT_EQ(g_gxMotionBlurDebugWeight, 0.4f) << "every update";
  OneLine("specialEffect MotionBlurOff").Statement().Update(0.1f);
  // Switching blur off leaves a weight of 0.6, not 0.
  EXPECT_FLOAT_EQ(g_gxMotionBlurDebugWeight, 0.6f);
}

// A script and its serialised twins run side by side on one event (the village square's does): a fade read from
// either serialised form must fade to its own colour, and a shake read from the text form shake by its own
// vector, not the defaults (white, no shake).
TEST_F(SpecialEffects, AFadeAndAShakeReadFromTheSerialisedFormsKeepTheirColourAndVector) {
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    auto read = ThroughSerialised("thread Main Go\n{\nspecialEffect fadeToColor 1 Color(0,0.5,0,1)\n}\n", binary);
    ASSERT_EQ(read->GetNumThreads(), 1);
    ASSERT_EQ(read->GetThread(0)->GetNumStatements(), 1);
    // Back to white before each pass. Otherwise the green left by the text pass would satisfy the
    // checks of the binary pass even if that form had lost its colour.
    fader.m_colour = gxColor(1.0f, 1.0f, 1.0f, 0.0f);
    read->GetThread(0)->GetStatement(0)->Update(0.1f);
    EXPECT_FLOAT_EQ(fader.m_colour.r, 0.0f);
    EXPECT_FLOAT_EQ(fader.m_colour.g, 0.5f);
    EXPECT_FLOAT_EQ(fader.m_colour.b, 0.0f);
  }
  gmShakeScript* shake = View()->GetShakeScript();
  ASSERT_NE(shake, nullptr);
  auto read = ThroughSerialised("thread Main Go\n{\nspecialEffect cameraShake 1 0.5 Vector3D(0,2,0) 0.2\n}\n", false);
  ASSERT_EQ(read->GetThread(0)->GetNumStatements(), 1);
  const int records = shake->GetRecordCount();
  read->GetThread(0)->GetStatement(0)->Update(0.1f);
  ASSERT_EQ(shake->GetRecordCount(), records + 1);
  EXPECT_FLOAT_EQ(shake->GetRecord(records).amplitude.y, 2.0f);
  EXPECT_FLOAT_EQ(shake->GetRecord(records).amplitude.x, 0.0f);
}

TEST_F(SpecialEffects, AnHQMessageWithoutCommandsReportsFourNonesAndWhite) {
  OneLine brief("specialEffect hqMessage 2 HQ_SAMPLE_LINE");
  brief.Statement().Update(0.1f);
  const gmCutSceneMessageBriefData& data = brief.script->GetMessageBrief();
  EXPECT_EQ(data.key, "HQ_SAMPLE_LINE");
  // 90 is the value of a command slot the line does not fill. With "4 5" below, slots 0 and 1 take
  // the numbers and slot 2 still holds 90.
  for (int command : data.commands) EXPECT_EQ(command, 90);
  // With channels from 0 to 1 the product is 1 only if all four are 1, so one check covers the
  // whole colour.
  EXPECT_FLOAT_EQ(data.colour.r * data.colour.g * data.colour.b * data.colour.a, 1.0f) << "white";

  OneLine with("specialEffect hqMessage 2 HQ_OTHER 4 5");
  with.Statement().Update(0.1f);
  EXPECT_EQ(with.script->GetMessageBrief().commands[0], 4);
  EXPECT_EQ(with.script->GetMessageBrief().commands[1], 5);
  EXPECT_EQ(with.script->GetMessageBrief().commands[2], 90);
}

TEST_F(SpecialEffects, TheHQSkipEndsEveryEffectOnItsNextUpdate) {
  // Set before any statement runs. One update of 0.1 seconds then has to end effects that would
  // otherwise last 2, 3 and 5 seconds.
  gmCutSceneScript::m_hqCommEarlyOut = true;
  for (const char* text : {"specialEffect fadeToColor 2 Color(0,0,0,1)", "specialEffect cameraShake 3 1 Vector3D(1,0,0) 1",
                           "specialEffect sparkle 5"}) {
    SCOPED_TRACE(text);
    OneLine line(text);
    line.Statement().Update(0.1f);
    EXPECT_TRUE(line.Statement().IsFinished());
  }
}

// Without the player's HUD an effect keeps its time and nothing else.
TEST_F(CutScenes, WithoutAPlayerHUDAnEffectOnlyKeepsItsTime) {
  // The fader and bars do exist here, so their unchanged targets come from the missing HUD and not
  // from missing services.
  gmScreenFader fader;
  gmLetterboxBars bars;
  OneLine crop("specialEffect cropIn 1");
  // With the HUD the same line finishes in 1 update; here it waits out its second, two half-second
  // steps and one more.
  EXPECT_EQ(crop.UpdatesToFinish(0.5f), 3) << "no longer ended at once";
  EXPECT_FLOAT_EQ(bars.GetTargetTopEdge(), 0.0f);
  OneLine fade("specialEffect fadeToColor 2 Color(0,0,0,1)");
  fade.Statement().Update(0.5f);
  EXPECT_FLOAT_EQ(fader.GetFadeTarget(), 0.0f);
}

// The player's robot in a level, for the commands that move or change it.
class Commands : public CutScenes {
 protected:
  void SetUp() override {
    CutScenes::SetUp();
    gmPlayerManager::Startup();
    gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3D(1.0f, 2.0f, 0.0f), 0.0f, 1.0f));
  }
  void TearDown() override {
    // The robot was built on `scene`, a member of this fixture. Clearing the manager here happens
    // while the scene still exists, since members are destroyed only after TearDown.
    gmPlayerManager::Clear();
    CutScenes::TearDown();
    // Only tests that called StartMetaGame have these two to shut down. They go in the reverse of
    // their starting order, the meta game before the dictionaries.
    if (gmMetaGame::GetStarted()) gmMetaGame::Shutdown();
    if (m_dictionaries) dbDictionaryManager::Shutdown();
  }
  void StartMetaGame() {
    // The order matters: dictionaries first, then the sample data on the test disc, and the meta
    // game last.
    dbDictionaryManager::Startup(true);
    m_dictionaries = true;
    ts::WriteSampleMetaGame(m_disc);
    gmMetaGame::Startup();
  }
  // Looks the robot up on every call and dereferences it unchecked, so use it only between SetUp
  // and TearDown.
  gmMorphonCreature& Robot() const { return *gmPlayerManager::GetPlayerCreature(0); }

  gxSceneNode scene;
  bool m_dictionaries = false;
};

TEST_F(Commands, WalkHeliantWalksTheRobotForwardForItsTime) {
  OneLine walk("command WalkHeliant 2");
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Zeroed before each update, so the speed checked below can only come from that update. Four
    // steps of 0.5 seconds make the 2 seconds, and the command finishes on the fourth itself,
    // without the extra update a timed effect takes.
    Robot().GetMorphonData().SetLocalVelocity(mlVector3DZero);
    walk.Statement().Update(0.5f);
    EXPECT_FLOAT_EQ(Robot().GetMorphonData().localVelocity.Magnitude(), gmMorphonData::c_scriptedWalkSpeed);
    EXPECT_EQ(walk.Statement().IsFinished(), i == 3) << "blocks for two seconds";
  }
  Robot().GetMorphonData().SetLocalVelocity(mlVector3DZero);
  walk.Statement().Update(0.5f);
  EXPECT_FLOAT_EQ(Robot().GetMorphonData().localVelocity.Magnitude(), 0.0f) << "nothing once finished";
}

TEST_F(Commands, HeliantStatesFollowTheirCommands) {
  const struct {
    const char* line;
    int state;
  } cases[] = {{"command WarpInHeliant", 27}, {"command SuspendHeliant", 29}, {"command SetHeliantState 12", 12},
               {"command HideHeliant", 29},   {"command ShowHeliant", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // State 5 is none of the expected results, so every row has to change the state to pass.
    Robot().SetState(5);
    OneLine line(c.line);
    EXPECT_EQ(line.UpdatesToFinish(0.1f), 1);
    EXPECT_EQ(Robot().GetCurrentStateIndex(), c.state);
  }
}

TEST_F(Commands, TheReferencePositionKeepsTheOldObjectWhenNoCompanionIsThere) {
  // The scene's address is only a non-null marker different from the robot; the test compares it
  // and never reads through it.
  gmPositionable* before = reinterpret_cast<gmPositionable*>(&scene);
  g_cutsceneReferencePos = before;
  OneLine("command SetReferencePosition Sidekick").Statement().Update(0.1f);
  EXPECT_EQ(g_cutsceneReferencePos, before) << "no companion: kept";
  OneLine("command SetReferencePosition WarpGate").Statement().Update(0.1f);
  EXPECT_EQ(g_cutsceneReferencePos, before);
  OneLine("command SetReferencePosition Heliant").Statement().Update(0.1f);
  EXPECT_EQ(g_cutsceneReferencePos, &Robot());
  OneLine("command SetReferencePosition Vitrion").Statement().Update(0.1f);
  EXPECT_EQ(g_cutsceneReferencePos, &Robot()) << "no pickup nearer than the robot itself";
}

TEST_F(Commands, ScriptOptionsStayForLaterRuns) {
  OneLine early("command DisableEarlyOut");
  OneLine local("command ConvertFromLocalSpace");
  ASSERT_TRUE(early.script->AllowsEarlyOut());
  early.Statement().Update(0.1f);
  local.Statement().Update(0.1f);
  EXPECT_FALSE(early.script->AllowsEarlyOut());
  EXPECT_FALSE(local.script->IsDataInWorldSpace());
  // Both the statement and its thread are reset, but the option is kept on the script, so neither
  // reset brings early out back.
  early.Statement().Reset();
  early.script->GetThread(0)->Reset();
  EXPECT_FALSE(early.script->AllowsEarlyOut()) << "nothing switches it back";
}

TEST_F(Commands, ResumeGameEndsTheCutSceneWhileTheScriptRunsOn) {
  // Updating a statement directly starts no cut scene, so the active flag is set by hand to give
  // the command something to end.
  gmCutSceneSystem::SetCutSceneActive(true);
  OneLine("command ResumeGame").Statement().Update(0.1f);
  EXPECT_FALSE(gmCutSceneSystem::IsCutSceneActive());
}

TEST_F(Commands, AConfirmationWithoutAnHQLinkFinishesAtOnce) {
  OneLine ask("command HQRequestConfirmation");
  EXPECT_EQ(ask.UpdatesToFinish(0.1f), 1);
}

TEST_F(Commands, EpisodeCommandsSetTheMissionAndIntroduceTheNextCinema) {
  StartMetaGame();
  gmMetaGameEpisodeData& episode = *gmMetaGame::GetEpisodeData();
  OneLine("command EpisodeComplete").Statement().Update(0.1f);
  EXPECT_EQ(episode.GetMissionStatus(), 3);
  OneLine("command EpisodeFailed").Statement().Update(0.1f);
  EXPECT_EQ(episode.GetMissionStatus(), 2);

  // The counters live through the whole loop, so the rows hold running totals: the FMV row still
  // expects 1 intro, the one raised by the row before it.
  EventCount intro("CS_NextIntro");
  EventCount movie("FMV_NextIntro");
  const struct {
    const char* name;
    int intros;
    int movies;
    bool closes;
  } cases[] = {{"CS_Empty", 0, 0, true}, {"CS_NextIntro", 1, 0, false}, {"FMV_NextIntro", 1, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gmCutSceneScript script;
    // The second thread is never updated and waits 5 seconds, so it can be finished only if the
    // command closed it. That happens for the empty name and the movie, while the CS_NextIntro row
    // leaves it open.
    script.LoadSourceText("intro.cs", std::string("thread\n{\ncommand IntroduceEpisode ") + c.name +
                                          "\n}\nthread Other\n{\nwaitTime 5\n}\n");
    script.GetThread(0)->GetStatement(0)->Update(0.1f);
    EXPECT_EQ(intro.Count(), c.intros);
    EXPECT_EQ(movie.Count(), c.movies);
    EXPECT_EQ(script.GetThread(1)->IsFinished(), c.closes) << "the script's threads are closed";
  }
  EXPECT_TRUE(gmMetaGame::GetProgressData()->IsEpisodeReturnedTo(episode.GetEpisode()));
}

TEST_F(Commands, TheSecondHalfOfEpisodeFiveRagdollsTheRobotAndForgetsTheReference) {
  StartMetaGame();
  gmMetaGame::GetEpisodeData()->SetEpisode(5);
  // Pointed at the robot first, so that the null at the end shows the command cleared it.
  g_cutsceneReferencePos = &Robot();
  OneLine("command SwitchMidEpisodeTransition").Statement().Update(0.1f);
  gmMetaGameProgressData& progress = *gmMetaGame::GetProgressData();
  EXPECT_TRUE(progress.GetUseAlternativeEpisodeDirectory(5));
  EXPECT_EQ(progress.GetWarpGateState(5, 1), 3);
  EXPECT_EQ(Robot().GetCurrentStateIndex(), 10);
  EXPECT_EQ(g_cutsceneReferencePos, nullptr);
}

}  // namespace
