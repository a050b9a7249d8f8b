/*
 * Exercises the threads of a script, which run their statements one after another. Each script is
 * compiled from text, and the first tests check how the header line and the body settle a thread's
 * name, its trigger and whether it starts out running, waiting or dormant. The others call Update
 * on a thread directly, or fire its event, and follow the current index to see how the time of one
 * frame passes from statement to statement. EventCount shows how often a trigger really fired.
 */
#include "game/cutscenes/GM_CutSceneStatementBase.h"
#include "tests/game/cutscenes/TS_CutSceneFixture.h"

namespace {

TEST_F(CutScenes, AThreadWithAnEmptyBodyIsFinishedAtOnceWhateverItsName) {
  // With statements in the body these headers would give different starts: "AutoPlay" and
  // "CleanUp" sleep, and a second word makes the thread wait for an event. An empty body overrides
  // all of that.
  for (const char* header : {"thread", "thread AutoPlay", "thread CleanUp", "thread Waits Ev"}) {
    SCOPED_TRACE(header);
    // The body holds a line of blanks, which counts as no statement.
    auto script = Compile(std::string(header) + "\n{\n  \n}\n");
    ASSERT_EQ(script->GetNumThreads(), 1);
    gmCutSceneThread* thread = script->GetThread(0);
    EXPECT_EQ(thread->GetNumStatements(), 0);
    EXPECT_TRUE(thread->IsFinished());
    EXPECT_FALSE(thread->IsDormant()) << "never dormant, never on the auto-play list";
  }
  // -1 is the index with nothing on the list; the empty "AutoPlay" thread was not added to it.
  EXPECT_EQ(gmCutSceneSystem::GetAutoPlayIndex(), -1);
}

TEST_F(CutScenes, TheHeaderNamesTheThreadAndItsTrigger) {
  auto script = Compile(
      "thread\n{\nwaitTime 1\n}\n"
      "thread Named\n{\nwaitTime 1\n}\n"
      "thread CleanUp\n{\nwaitTime 1\n}\n"
      "thread OnEvent Ring\n{\nwaitTime 1\n}\n"
      "thread Brace {\nwaitTime 1\n}\n"
      "thread Too Many Words Here\n{\nwaitTime 1\n}\n"
      "thread NoBody\n");
  ASSERT_EQ(script->GetNumThreads(), 5) << "the four-word header and the braceless body are dropped";
  EXPECT_TRUE(HasMessage("Too many words in the thread header \"thread Too Many Words Here\""));
  EXPECT_TRUE(HasMessage("No braces around the body of the thread \"thread NoBody\""));
  // A thread without a trigger runs from the start, except "CleanUp", which sleeps. One with a
  // trigger is neither running nor dormant: it waits. A header with no name at all gives the name
  // "NULL".
  const struct {
    const char* name;
    const char* event;
    bool running;
    bool dormant;
  } expected[] = {{"NULL", "", true, false},   {"Named", "", true, false},  {"CleanUp", "", false, true},
                  {"OnEvent", "Ring", false, false}, {"Brace", "{", false, false}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const gmCutSceneThread* thread = script->GetThread(i);
    EXPECT_EQ(thread->GetName(), expected[i].name);
    EXPECT_EQ(thread->GetTriggerEventName(), expected[i].event);
    EXPECT_EQ(thread->IsRunning(), expected[i].running);
    EXPECT_EQ(thread->IsDormant(), expected[i].dormant);
    EXPECT_EQ(thread->GetNumStatements(), 1);
  }
  // The brace on the header line is the trigger: the thread waits for an event named "{".
  Fire("{");
  EXPECT_TRUE(script->GetThread(4)->IsRunning());
  EXPECT_TRUE(script->IsActive());
  EXPECT_TRUE(gmCutSceneSystem::IsCutSceneActive());
}

TEST_F(CutScenes, AFinishedStatementHandsTheRestOfTheFrameToTheNext) {
  EventCount bell("Bell");
  auto script = Compile(
      "thread\n{\n"
      "waitTime 0.5\n"
      "triggerEvent Bell\n"
      "command Nothing 0\n"
      "waitTime 1\n"
      "}\n");
  gmCutSceneThread* thread = script->GetThread(0);
  thread->Update(0.25f);
  EXPECT_EQ(bell.Count(), 0);
  EXPECT_EQ(thread->GetCurrentIndex(), 0);
  // The wait needs 0.25 s of this step and hands on the other 0.25 s. The trigger and the
  // zero-time command pass that on untouched, so the last wait has already used it when the update
  // returns.
  thread->Update(0.5f);
  EXPECT_EQ(bell.Count(), 1) << "the trigger runs in the frame the wait ends";
  EXPECT_TRUE(thread->GetStatement(2)->IsFinished()) << "and the zero-time command after it";
  EXPECT_EQ(thread->GetCurrentIndex(), 3);
  thread->Update(0.5f);
  EXPECT_FALSE(thread->IsFinished()) << "the last wait had 0.25 s of that frame and 0.5 s of this";
  // 0.25 s, 0.5 s and 0.25 s make exactly the 1 s of the last wait, and reaching the time exactly
  // is enough to finish it.
  thread->Update(0.25f);
  EXPECT_TRUE(thread->IsFinished());
  EXPECT_EQ(bell.Count(), 1);
  thread->Reset();
  EXPECT_FALSE(thread->IsFinished());
  EXPECT_EQ(thread->GetCurrentIndex(), 0);
}

TEST_F(CutScenes, AThreadThatTriggersItsOwnEventFiresItOnceAndGoesOn) {
  EventCount go("Go");
  auto script = Compile("thread Loop Go\n{\ntriggerEvent Go\nwaitTime 1\n}\n");
  Fire("Go");
  EXPECT_EQ(go.Count(), 2) << "the first fire and the statement's own, no more";
  gmCutSceneThread* thread = script->GetThread(0);
  // When Fire returns, the thread has started and already passed its own trigger. The nested event
  // must not start it over, or the two would call each other without end.
  EXPECT_EQ(thread->GetCurrentIndex(), 1);
  thread->Update(1.0f);
  EXPECT_TRUE(thread->IsFinished());
}

TEST_F(CutScenes, AForcedThreadIsFinishedAndAResetCleanUpSleepsAgain) {
  auto script = Compile("thread CleanUp\n{\nwaitTime 5\n}\nthread\n{\nwaitTime 5\nwaitTime 5\n}\n");
  gmCutSceneThread* cleanUp = script->GetThread(0);
  gmCutSceneThread* main = script->GetThread(1);
  main->ForceCompletion();
  EXPECT_TRUE(main->IsFinished());
  EXPECT_FALSE(main->IsRunning());
  // Wakes the thread first, so that the reset has something to undo.
  cleanUp->SetDormant(false);
  cleanUp->Reset();
  EXPECT_TRUE(cleanUp->IsDormant());
  // The total is the sum of the statements' times, 5 s and 5 s, and having been forced to the end
  // does not change it.
  EXPECT_FLOAT_EQ(main->CalculateTotalTime(), 10.0f);
}

}  // namespace
