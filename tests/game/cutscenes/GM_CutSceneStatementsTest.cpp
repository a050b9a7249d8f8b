/*
 * Drives cut-scene statements step by step and pins what Update returns: the part of the step that
 * is left for whatever runs next. Most statements are built on their own through Make, which joins
 * the factory and LoadSource; the bad-line and camera cases compile a script and take the
 * statements from its thread. Finished, blocked and returned time are checked separately, because
 * a statement can be finished and still block, or keep a step and yet be finished. The sound cases
 * need a sound list and both players running, and the camera cases watch slot 2 of the view.
 */
#include "game/cutscenes/GM_CutSceneStatementBase.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_CameraScript.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "graphics/scene/GX_Scene.h"
#include "tests/support/TS_RecordingDevice.h"
#include "game/cutscenes/GM_CutSceneSystem_Testing.h"
#include "game/cutscenes/statements/GM_StatementCommand.h"
#include "game/cutscenes/statements/GM_StatementDoAction.h"
#include "game/cutscenes/statements/GM_StatementPlaySound.h"
#include "game/cutscenes/statements/GM_StatementSpecialEffect.h"
#include "game/cutscenes/statements/GM_StatementWaitTime.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "tests/game/cutscenes/TS_CutSceneFixture.h"
#include "tests/sound/TS_SoundDataWriter.h"
#include "tests/support/TS_SerialiserReader.h"

#include <memory>

namespace {

using Statement = std::unique_ptr<gmCutSceneStatementBase>;

// Gives null in two cases, an unknown keyword and a LoadSource that refuses the words. The words
// must hold at least the keyword, which LoadSource receives again as its first entry.
Statement Make(const std::vector<std::string>& words) {
  Statement statement(gmCutSceneStatementBase::StatementFactory(words[0]));
  if (statement != nullptr && !statement->LoadSource(words)) statement.reset();
  return statement;
}

TEST(CutSceneStatements, TheFactoryKnowsEachKeywordAndTypeAndNothingElse) {
  // The position in this array is the type number the loop expects, so the order matters:
  // "doAction" has to be 1 and "cameraPunctuation" 7.
  const char* keywords[] = {"waitTime", "doAction",      "triggerEvent", "playSound",
                            "keyframe", "specialEffect", "command",      "cameraPunctuation"};
  for (int type = 0; type < 8; ++type) {
    SCOPED_TRACE(type);
    Statement byWord(gmCutSceneStatementBase::StatementFactory(std::string(keywords[type])));
    Statement byType(gmCutSceneStatementBase::StatementFactory(type));
    ASSERT_NE(byWord, nullptr);
    ASSERT_NE(byType, nullptr);
    EXPECT_EQ(byWord->GetType(), type);
    EXPECT_EQ(byType->GetType(), type);
  }
  // Keywords are matched with their case, and a type outside 0 to 7 gives null instead of some
  // default statement.
  EXPECT_EQ(gmCutSceneStatementBase::StatementFactory(std::string("WaitTime")), nullptr);
  EXPECT_EQ(gmCutSceneStatementBase::StatementFactory(-1), nullptr);
  EXPECT_EQ(gmCutSceneStatementBase::StatementFactory(8), nullptr);
}

TEST(CutSceneStatements, AWaitEndsOnTheStepThatUsesItUpAndHandsOnTheRest) {
  Statement wait = Make({"waitTime", "2.5"});
  ASSERT_NE(wait, nullptr);
  // An unfinished wait hands back the whole step, so the returned time alone does not tell a
  // caller whether to go on; IsFinished has to be asked too. Of the 2.5 s, two steps use 2 s, the
  // third needs 0.5 s more and returns the other 0.5 s.
  EXPECT_FLOAT_EQ(wait->Update(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(wait->Update(1.0f), 1.0f);
  EXPECT_FALSE(wait->IsFinished());
  EXPECT_FLOAT_EQ(wait->Update(1.0f), 0.5f);
  EXPECT_TRUE(wait->IsFinished());
  EXPECT_FALSE(wait->IsBlocked());
  wait->Reset();
  EXPECT_FLOAT_EQ(wait->Update(3.0f), 0.5f) << "a reset wait starts again from its whole time";
}

TEST(CutSceneStatements, CommandsAndEffectsLastTheirTime) {
  const struct {
    std::vector<std::string> words;
    // A command ends in the update that reaches its time, an effect one update later:
    // "WalkHeliant" with 2 s takes 2 updates, "fadeToColor" with 2 s takes 3. Those without a time
    // end in their first update.
    int updatesToFinish;  // with steps of 1 s
  } cases[] = {
      {{"command", "DisableEarlyOut"}, 1},
      {{"command", "WalkHeliant", "2"}, 2},
      {{"command", "Anything", "3"}, 3},
      {{"specialEffect", "hudOff"}, 1},
      // Without the player's HUD an effect only keeps its time: the bars would end it at once.
      {{"specialEffect", "cropIn", "1"}, 2},
      {{"specialEffect", "fadeToColor", "2", "Color(0,0,0,1)"}, 3},
      {{"specialEffect", "cameraShake", "1", "0.5", "Vector3D(1,0,0)", "0.2"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[1]);
    Statement statement = Make(c.words);
    ASSERT_NE(statement, nullptr);
    // Runs the updates before the last one, so a case with 1 skips the loop and goes straight to
    // the finishing update below.
    for (int i = 1; i < c.updatesToFinish; ++i) {
      EXPECT_FLOAT_EQ(statement->Update(1.0f), 1.0f);
      EXPECT_FALSE(statement->IsFinished()) << "update " << i;
    }
    EXPECT_FLOAT_EQ(statement->Update(1.0f), 1.0f) << "they hand on the whole step";
    EXPECT_TRUE(statement->IsFinished());
  }
  // These two names differ only in the case of their first letter and have different numbers, so
  // the lookup must stay case-sensitive.
  EXPECT_EQ(gmStatementCommand::StringToEnum("SetHeliantState"), 6);
  EXPECT_EQ(gmStatementCommand::StringToEnum("setHeliantState"), 18);
  EXPECT_EQ(gmStatementSpecialEffect::StringToEnum("hqMessageOff"), 12);
  EXPECT_EQ(gmStatementSpecialEffect::StringToEnum("other"), 13);
}

// A prefix is added only when the name begins with "HQ_"; "XHQ_X" has it further in and stays as
// it is. Heroes 0 and 2 get "MX_", hero 1 gets "BK_" and hero 3 gets none, while the sidekick's
// introduction takes "VC_" for both heroes tried.
TEST(CutSceneStatements, HQLinesTakeTheSpeakersPrefixOfTheHero) {
  const struct {
    const char* name;
    int hero;
    const char* lookup;
  } cases[] = {
      {"HQ_X", 0, "MX_HQ_X"},       {"HQ_IntroSidekick", 0, "VC_HQ_IntroSidekick"},
      {"HQ_X", 1, "BK_HQ_X"},       {"HQ_IntroSidekick", 1, "VC_HQ_IntroSidekick"},
      {"HQ_X", 2, "MX_HQ_X"},       {"HQ_X", 3, "HQ_X"},
      {"Boom", 0, "Boom"},          {"XHQ_X", 0, "XHQ_X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gmStatementPlaySound::LookupName(c.name, c.hero), c.lookup);
  }
}

class CutSceneSounds : public CutScenes {
 protected:
  void SetUp() override {
    CutScenes::SetUp();
    gmSoundList::SetAllSoundProperties();
    // The stem decides which way a sound is played: "Boom" is the one-shot and "Lava" the looping
    // sound of the tests below.
    ts::SerialiserReader list(tsSoundListFile({{"Boom", 1, 1, 1, 1, gmSoundList::Stem_Effects, {"B"}},
                                               {"Lava", 1, 1, 1, 1, gmSoundList::Stem_Looping | 2, {"L"}},
                                               {"Test_MusicSting", 1, 1, 1, 1, gmSoundList::Stem_Sting | 4, {"S"}}}),
                              false);
    gmSoundList::LoadSoundList(*list, gmSoundList::c_soundListFileName);
    gmOneShotSoundPlayer::Startup();
    gmLoopingSoundPlayer::Startup();
  }
  // Undoes SetUp in reverse, so the players are gone before the sound properties, and those before
  // the base fixture.
  void TearDown() override {
    gmLoopingSoundPlayer::Shutdown();
    gmOneShotSoundPlayer::Shutdown();
    gmSoundList::DestroyAllSoundProperties();
    CutScenes::TearDown();
  }
};

TEST_F(CutSceneSounds, OneShotsEndAtOnceAndADurationKeepsTheRestOfTheFrame) {
  Statement plain = Make({"playSound", "Boom"});
  // The next voice number serves as a probe: if it has moved after the update, a voice was
  // started.
  const unsigned before = gmOneShotSoundPlayer::GetNextUniqueID();
  EXPECT_FLOAT_EQ(plain->Update(0.5f), 0.5f) << "no duration: the step goes on";
  EXPECT_TRUE(plain->IsFinished());
  EXPECT_NE(gmOneShotSoundPlayer::GetNextUniqueID(), before) << "a voice started";

  Statement timed = Make({"playSound", "Boom", "2"});
  // The 2 s are not waited for. They only change the returned time from the whole step to 0, and
  // the statement is finished after this single half second.
  EXPECT_FLOAT_EQ(timed->Update(0.5f), 0.0f) << "a duration keeps the step";
  EXPECT_TRUE(timed->IsFinished()) << "yet a one-shot never blocks";

  Statement unknown = Make({"playSound", "NoSuchSound"});
  // A name that is not in the list returns 0 even without a duration, but still finishes, so a
  // misspelt sound cannot hold up its thread.
  EXPECT_FLOAT_EQ(unknown->Update(0.5f), 0.0f);
  EXPECT_TRUE(unknown->IsFinished());
}

TEST_F(CutSceneSounds, ALoopingSoundBlocksForItsDurationThenStopsItsVoice) {
  Statement instant = Make({"playSound", "Lava"});
  const unsigned first = gmLoopingSoundPlayer::GetNextUniqueID();
  EXPECT_FLOAT_EQ(instant->Update(0.25f), 0.25f);
  EXPECT_TRUE(instant->IsFinished()) << "started and stopped in one update";
  EXPECT_NE(gmLoopingSoundPlayer::GetNextUniqueID(), first);
  // The static cast relies on Make having built this from "playSound". False here means the voice
  // is no longer held once the update returns, whereas the timed one below still holds its voice.
  EXPECT_FALSE(static_cast<gmStatementPlaySound*>(instant.get())->IsLooping());

  Statement timed = Make({"playSound", "Lava", "1"});
  EXPECT_FLOAT_EQ(timed->Update(0.5f), 0.0f);
  EXPECT_TRUE(timed->IsBlocked());
  EXPECT_TRUE(static_cast<gmStatementPlaySound*>(timed.get())->IsLooping());
  // 0.5 s and 0.75 s make 1.25 s against a duration of 1 s, so 0.25 s is left to hand on.
  EXPECT_FLOAT_EQ(timed->Update(0.75f), 0.25f) << "the overshoot";
  EXPECT_TRUE(timed->IsFinished());
}

TEST_F(CutScenes, ATriggerFiresItsEventOnceAndHoldsWhileAMovieWaits) {
  EventCount bell("Bell");
  Statement trigger = Make({"triggerEvent", "Bell", "String(x)"});
  // The movie is pending before the first update, which shows that it does not keep the event from
  // firing. The trigger fires and finishes at once, and only IsBlocked reports the wait.
  gmCutSceneSystemTesting::SetMoviePending(true);
  EXPECT_FLOAT_EQ(trigger->Update(0.1f), 0.1f);
  EXPECT_EQ(bell.Count(), 1);
  EXPECT_TRUE(trigger->IsFinished());
  EXPECT_TRUE(trigger->IsBlocked()) << "a movie is pending";
  gmCutSceneSystemTesting::SetMoviePending(false);
  EXPECT_FALSE(trigger->IsBlocked());
  trigger->Update(0.1f);
  EXPECT_EQ(bell.Count(), 1) << "a finished trigger fires no more";
}

TEST_F(CutScenes, BadStatementLinesAreMessagesAndDropped) {
  // Five of the six statement lines are bad, each for a reason of its own. One bad line does not
  // end the compile or spoil its neighbours, so the good doAction ends up at index 0.
  auto script = Compile(
      "actor Cam Camera\nkeyframeDef K 0 0 0 1 0 0 0 90\n"
      "thread\n{\n"
      "waitTime\n"
      "keyframe Ghost K\n"
      "keyframe Cam Missing\n"
      "doAction a jump 2\n"
      "doAction b waitTime 1\n"
      "cameraPunctuation Orbit 2 Vector3D(1,0,0)\n"
      "}\n");
  ASSERT_EQ(script->GetThread(0)->GetNumStatements(), 1) << "only the good doAction is kept";
  auto* action = dynamic_cast<gmStatementDoAction*>(script->GetThread(0)->GetStatement(0));
  ASSERT_NE(action, nullptr);
  EXPECT_FLOAT_EQ(action->GetTotalTime(), 1.0f) << "forwarded to the wrapped wait";
  for (const char* message : {"Too few words for the statement \"waitTime\"", "Unknown actor in keyframe statement \"Ghost\"",
                              "Unknown keyframe in keyframe statement \"Missing\"",
                              "Unknown statement type in doAction \"jump\"",
                              "Too few words for the statement \"cameraPunctuation Orbit 2 Vector3D(1,0,0)\""}) {
    EXPECT_TRUE(HasMessage(message)) << message;
  }
  // The flag is raised even though the script compiled to something usable with the bad lines left
  // out.
  EXPECT_TRUE(gmCutSceneSystem::IsCompileErrorFound());
}

}  // namespace

namespace {

TEST_F(CutSceneViews, ACameraKeyframeOfNoTimeCutsAndOneWithATimeHoldsTheCutSceneCamera) {
  auto script = Compile(
      "actor Cam Camera\nkeyframeDef K 1 2 3 1 0 0 0 50\n"
      "thread\n{\nkeyframe Cam K\nkeyframe Cam K timeToTake 1\n}\n");
  gmCutSceneThread* thread = script->GetThread(0);
  // The camera script registered for cut scenes; the keyframes below switch it on and request it
  // in slot 2.
  gmCameraScript* camera = View()->GetScript(gmView::PunctuationCutScene);
  ASSERT_NE(camera, nullptr);
  gmCutSceneStatementBase* cut = thread->GetStatement(0);
  gmCutSceneStatementBase* hold = thread->GetStatement(1);

  cut->Update(0.1f);
  EXPECT_TRUE(cut->IsFinished()) << "a time of 0 ends in its first update";
  EXPECT_TRUE(View()->GetCamera()->IsTeleportPending()) << "the camera jumps";
  EXPECT_TRUE(camera->IsActive());
  EXPECT_FALSE(View()->GetSlot(2).pending) << "controller 2 is disabled at the end";

  // Progress is read before the step is added, so the three updates see 0 s, 0.5 s and 1 s of the
  // 1 s. The keyframe therefore ends in the third, although the second has already used the time
  // up.
  hold->Update(0.5f);
  EXPECT_FALSE(hold->IsFinished());
  EXPECT_TRUE(View()->GetSlot(2).pending);
  EXPECT_EQ(View()->GetSlot(2).requestedType, gmView::PunctuationCutScene);
  hold->Update(0.5f);
  EXPECT_FALSE(hold->IsFinished()) << "the progress is taken before the step";
  hold->Update(0.1f);
  EXPECT_TRUE(hold->IsFinished());
  EXPECT_FALSE(View()->GetSlot(2).pending);
}

TEST_F(CutSceneViews, ACutSceneShowsTwoHUDComponentsAndItsEndAllTheRest) {
  gmPlayerHUD* hud = View()->GetHUD();
  ASSERT_NE(hud, nullptr);
  gmCutSceneSystem::SetCutSceneActive(true);
  // 0x90 is bits 4 and 7, the two components that stay during a cut scene.
  EXPECT_EQ(hud->GetComponentsVisible(), 0x90);
  // Puts a request into slot 2, so that the end of the cut scene has something to clear.
  View()->SetCameraScriptType(2, gmView::PunctuationCutScene, -1.0f, false);
  gmCutSceneSystem::SetCutSceneActive(false);
  // 0x37F is bits 0 to 6, 8 and 9. Bit 7, shown during the cut scene, is off again, while bit 4 is
  // set in both masks.
  EXPECT_EQ(hud->GetComponentsVisible(), 0x37F);
  EXPECT_FALSE(View()->GetSlot(2).pending) << "the cut-scene camera's request goes";
}

}  // namespace
