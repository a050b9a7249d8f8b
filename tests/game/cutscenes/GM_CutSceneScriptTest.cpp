#include "game/cutscenes/GM_CutSceneNamedActor.h"
#include "game/cutscenes/GM_CutSceneNamedKeyframe.h"
#include "game/cutscenes/GM_CutSceneStatementBase.h"
#include "tests/game/cutscenes/TS_CutSceneFixture.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_WritingSerialiser.h"

namespace {

// A camera, a player, three keyframes and a thread on an event with a wait, a trigger, a command and an
// effect of every timing, beside a clean-up thread.
const char* const kScript =
    "// a sample\n"
    "actor Cam Camera\n"
    "singletonActor Hero Player\n"
    "pooledActor Node SceneNode\n"
    "event Done\n"
    "keyframeDef K1 (1 2 3) (1 0 0 0) 60\n"
    "keyframeDef K2 4 5 6 0.5 0.5 0.5 0.5 45\n"
    "keyframeDef K3 7 8 9 1 0 0 0 90\n"
    "thread Main Go\n{\n"
    "waitTime 1.5\n"
    "doAction a waitTime 0.5\n"
    "keyframe Node K2 timeToTake 1\n"
    "playSound \"NoSuch\" 0.25\n"
    "triggerEvent Done Float(2)\n"
    "command SetHeliantState 4\n"
    "specialEffect fadeFromColor 0.5 Color(0,0,0,1)\n"
    "cameraPunctuation Still 1\n"
    "}\n"
    "thread CleanUp\n{\ncommand WalkHeliant 0.5\n}\n";

// Frames of 0.25 s from the event until the script ends; -1 when it runs past `limit`.
int FramesToEnd(gmCutSceneScript& script, int limit = 100) {
  CutScenes::Fire("Go");
  for (int frame = 1; frame <= limit; ++frame) {
    script.Update(0.25f);
    if (!script.IsActive()) return frame;
  }
  return -1;
}

TEST_F(CutScenes, TheSerialisedFormsReadAsTheSourceAndRunAlike) {
  auto source = Compile(kScript);
  auto text = ThroughSerialised(kScript, false);
  auto binary = ThroughSerialised(kScript, true);
  for (gmCutSceneScript* script : {source.get(), text.get(), binary.get()}) {
    SCOPED_TRACE(script == source.get() ? "source" : script == text.get() ? "text" : "binary");
    ASSERT_EQ(script->GetNumActors(), 3);
    EXPECT_EQ(script->GetActor(1)->GetName(), "Hero");
    EXPECT_EQ(script->GetActor(1)->GetBinding(), gmCutSceneNamedActor::Binding_Singleton);
    EXPECT_EQ(script->GetActor(2)->GetType(), gmCutSceneNamedActor::Type_SceneNode);
    ASSERT_EQ(script->GetNumEvents(), 1);
    EXPECT_EQ(script->GetEvent(0), "Done");
    ASSERT_EQ(script->GetNumKeyframes(), 3);
    EXPECT_FLOAT_EQ(script->GetKeyframe(1)->GetPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(script->GetKeyframe(1)->GetOrientation().z, 0.5f);
    EXPECT_FLOAT_EQ(script->GetKeyframe(1)->GetFov(), 45.0f);
    ASSERT_EQ(script->GetNumThreads(), 2);
    EXPECT_EQ(script->GetThread(0)->GetTriggerEventName(), "Go");
    ASSERT_EQ(script->GetThread(0)->GetNumStatements(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(script->GetThread(0)->GetStatement(i)->GetType(), std::vector<int>({0, 1, 4, 3, 2, 6, 5, 7})[i]);
    EXPECT_FLOAT_EQ(script->GetThread(0)->CalculateTotalTime(), 1.5f + 0.5f + 1.0f + 0.25f + 0.5f);
    EXPECT_FLOAT_EQ(script->GetThread(1)->CalculateTotalTime(), 0.5f);
    EXPECT_TRUE(script->GetThread(1)->IsDormant());
    // The waits end in frames 6 and 8 and the keyframe in frame 13 (the trigger's own update ran a frame step
    // first); the sound of no sound ends at once but keeps the rest of that frame, so the fade starts with
    // nothing and ends at the start of its third update: frame 16.
    EXPECT_EQ(FramesToEnd(*script), 16);
  }
  EXPECT_EQ(source->GetNamedKeyframe("K1"), nullptr) << "a compiled source keeps no keyframe names";
  EXPECT_NE(text->GetNamedKeyframe("K1"), nullptr) << "a serialised script keeps them";
}

TEST_F(CutScenes, TheSerialisedTextCarriesItsLabels) {
  const std::string text = tl::CutSceneScriptSerialised("test.cs", kScript, false);
  for (const char* label : {"// -------- Number of actors", "// Actor gbin", "// Keyframe orientation",
                            "// -------- Number of curves", "// Event that triggers this action/thread",
                            "// Param keyframe name"}) {
    EXPECT_NE(text.find(label), std::string::npos) << label;
  }
}

TEST_F(CutScenes, AScriptWithoutThreadsEndsTheCutSceneOnItsFirstUpdate) {
  auto script = Compile("actor Cam Camera\n");
  script->Activate(true);
  gmCutSceneSystem::SetCutSceneActive(true);
  script->Update(0.1f);
  EXPECT_FALSE(script->IsActive());
  EXPECT_FALSE(gmCutSceneSystem::IsCutSceneActive());
  EXPECT_EQ(script->GetMessageBrief().finished, 1);
}

TEST_F(CutScenes, AnEndedScriptCanBeTriggeredAgain) {
  auto script = Compile(kScript);
  EXPECT_EQ(FramesToEnd(*script), 16);
  EXPECT_FALSE(script->GetThread(0)->IsRunning());
  EXPECT_EQ(FramesToEnd(*script), 16) << "the event wait stays bound";
}

TEST_F(CutScenes, ASkipEndsTheRunThroughCleanUpOncePerRun) {
  testsupport::GameCommandPad pad;
  pad.Start();
  auto script = Compile(kScript);
  Fire("Go");
  ASSERT_TRUE(gmCutSceneSystem::IsCutSceneActive());
  pad.Frame();  // the cut scene's command mode is taken
  script->Update(0.25f);
  pad.pads.pads[0].buttons = platform::pad::kCross;  // command 7
  pad.pads.pads[0].PressuresFromButtons();
  pad.Frame();
  script->Update(0.25f);
  EXPECT_TRUE(script->IsEarlyOutTaken());
  EXPECT_TRUE(script->GetThread(0)->IsFinished()) << "forced to completion";
  EXPECT_FALSE(script->GetThread(1)->IsDormant()) << "the clean-up runs";
  EXPECT_TRUE(script->IsActive()) << "until its clean-up's half second is done";
  pad.pads.pads[0].buttons = 0;
  pad.pads.pads[0].PressuresFromButtons();
  pad.Frame();
  script->Update(0.25f);
  EXPECT_FALSE(script->IsActive());
  EXPECT_FALSE(gmCutSceneSystem::IsCutSceneActive());
  EXPECT_FALSE(script->IsEarlyOutTaken()) << "cleared for the next run";
  EXPECT_TRUE(script->GetThread(1)->IsDormant());

  // A script that may not be skipped ignores the press.
  script->AllowScriptToEarlyOut(false);
  Fire("Go");
  pad.pads.pads[0].buttons = platform::pad::kCross;
  pad.pads.pads[0].PressuresFromButtons();
  pad.Frame();
  script->Update(0.25f);
  EXPECT_FALSE(script->IsEarlyOutTaken());
  EXPECT_FALSE(script->GetThread(0)->IsFinished());
  pad.Stop();
}

TEST_F(CutScenes, ASkipEndsEveryScriptRunningInThatUpdate) {
  testsupport::GameCommandPad pad;
  pad.Start();
  const char* script = "thread Main Go\n{\nwaitTime 5\n}\nthread CleanUp\n{\ncommand Done 0\n}\n";
  Load("Source.cs", script);
  m_disc.Write("Cinema/Twin.cst", tl::CutSceneScriptSerialised("Twin.cs", script, false));
  gmCutSceneSystem::LoadScript(pkFilenameParser("Cinema/Twin.cst"));
  ASSERT_EQ(OwnScripts().size(), 2u);
  Fire("Go");
  pad.Frame();
  gmCutSceneSystem::Update(0.25f);
  pad.pads.pads[0].buttons = platform::pad::kCross;
  pad.pads.pads[0].PressuresFromButtons();
  pad.Frame();
  gmCutSceneSystem::Update(0.25f);
  // The first script's end ends the cut scene before the second is updated: the second still takes the skip.
  EXPECT_FALSE(OwnScripts()[0]->IsActive());
  EXPECT_FALSE(OwnScripts()[1]->IsActive());
  EXPECT_FALSE(gmCutSceneSystem::IsCutSceneActive());
  EXPECT_FALSE(gmCutSceneSystem::IsSkipTaken()) << "for that update only";
  pad.Stop();
}

// Counts and statement types are checked before anything is sized from them.
TEST_F(CutScenes, DamagedSerialisedCountsStopTheProgramNamingTheFile) {
  auto file = [](int actors, int threadStatements, int statementType) {
    tsWritingSerialiser w(true);
    w.BeginBlock("", nullptr);
    int zero = 0, one = 1;
    float second = 1.0f;
    qorString name("T"), none("NULL");
    w.Serialise(actors);
    w.Serialise(zero).Serialise(zero).Serialise(zero).Serialise(one);  // events, keyframes, curves, one thread
    w.Serialise(threadStatements).Word(name).Word(none).Serialise(statementType).Serialise(second);
    w.EndBlock("");
    return w.Bytes();
  };
  const struct {
    std::string bytes;
    const char* line;
  } cases[] = {
      {file(1000000, 1, 0), "actor count 1000000"},
      {file(-1, 1, 0), "actor count -1"},
      {file(0, 1 << 30, 0), "statement count 1073741824"},
      {file(0, 1, 8), "statement type 8 is not 0 to 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EXIT(
        {
          m_disc.Write("Cinema/Bad.bin", c.bytes);
          gmCutSceneScript script;
          script.Serialise("Cinema/Bad.bin", false);
        },
        ::testing::ExitedWithCode(1), std::string("Cinema/Bad.bin: ") + c.line);
  }
  // The same bytes with sound counts read.
  m_disc.Write("Cinema/Good.bin", file(0, 1, 0));
  gmCutSceneScript script;
  EXPECT_TRUE(script.Serialise("Cinema/Good.bin", false));
  ASSERT_EQ(script.GetNumThreads(), 1);
  EXPECT_EQ(script.GetThread(0)->GetNumStatements(), 1);
  EXPECT_FALSE(script.Serialise("Cinema/Missing.cst", true));
  EXPECT_TRUE(HasMessage("Could not open serialised script Cinema/Missing.cst"));
}

}  // namespace

namespace {

// One statement of every kind, every command and every special effect, each with the words its kind reads.
const char* const kEveryStatement =
    "actor Hero Player\n"
    "keyframeDef K1 (1 2 3) (1 0 0 0) 60\n"
    "thread Main Go\n{\n"
    "waitTime 1.5\n"
    "doAction a waitTime 0.5\n"
    "doAction b specialEffect cameraShake 1 0.5 Vector3D(0,-0.5,0) 0.2\n"
    "doAction c command WalkHeliant 0.5\n"
    "doAction d specialEffect fadeToColor 0.5 Color(0,0,0,1)\n"
    "triggerEvent Done Float(2)\n"
    "triggerEvent Plain\n"
    "playSound \"NoSuch\" 0.25\n"
    "keyframe Hero K1 timeToTake 1\n"
    "cameraPunctuation Still 1\n"
    "command DisableEarlyOut\n"
    "command ConvertFromLocalSpace\n"
    "command SetReferencePosition Sidekick\n"
    "command WalkHeliant 2\n"
    "command WarpInHeliant\n"
    "command SuspendHeliant\n"
    "command SetHeliantState 4\n"
    "command HideHeliant\n"
    "command ShowHeliant\n"
    "command DisableCreatures\n"
    "command EnableCreatures\n"
    "command IntroduceEpisode CS_Empty\n"
    "command EpisodeComplete\n"
    "command EpisodeFailed\n"
    "command ResumeGame\n"
    "command TriggerCleanUp\n"
    "command SwitchMidEpisodeTransition\n"
    "command HQRequestConfirmation\n"
    "command Linger 0.75\n"
    "specialEffect fadeToColor 2 Color(0,0,0,1)\n"
    "specialEffect fadeFromColor 1 Color(1,0.5,0,1)\n"
    "specialEffect cropIn 1\n"
    "specialEffect cropOut 0.5\n"
    "specialEffect cameraShake 1 0.5 Vector3D(0,2,0) 0.2\n"
    "specialEffect hudOn\n"
    "specialEffect hudOff\n"
    "specialEffect MotionBlurOn 1 0.4\n"
    "specialEffect MotionBlurOff\n"
    "specialEffect lensFilterOn 2 Color(0,0,1,1) 0.5\n"
    "specialEffect lensFilterOff\n"
    "specialEffect hqMessage 2 HQ_SAMPLE_LINE\n"
    "specialEffect hqMessageOff\n"
    "specialEffect sparkle 3\n"
    "waitTime 0.25\n"
    "}\n"
    "thread After Done\n{\nspecialEffect cameraShake 2 1 Vector3D(1,0,0) 0.5\nwaitTime 1\n}\n";

// Each statement's type and its text form written back, thread by thread.
std::vector<std::string> Statements(gmCutSceneScript& script) {
  std::vector<std::string> lines;
  for (int t = 0; t < script.GetNumThreads(); ++t) {
    gmCutSceneThread* thread = script.GetThread(t);
    for (int s = 0; s < thread->GetNumStatements(); ++s) {
      tsWritingSerialiser writer(false);
      thread->GetStatement(s)->SaveSource(writer);
      lines.push_back(std::to_string(t) + " " + std::to_string(thread->GetStatement(s)->GetType()) + " " + writer.Bytes());
    }
  }
  return lines;
}

}  // namespace

// The ".cst" forms carry every statement, in both forms alike. Written back as text they match the source but
// for what a record has no room for: the blur weight and the HQ brief's key, and the word of a command or an
// effect the game does not know (read back as "Wait", with its time).
TEST_F(CutScenes, BothSerialisedFormsKeepEveryStatementOfEveryKind) {
  auto source = Compile(kEveryStatement);
  ASSERT_EQ(source->GetNumThreads(), 2);
  ASSERT_EQ(source->GetThread(0)->GetNumStatements(), 44);
  ASSERT_EQ(source->GetThread(1)->GetNumStatements(), 2);
  auto text = ThroughSerialised(kEveryStatement, false);
  auto binary = ThroughSerialised(kEveryStatement, true);
  const std::vector<std::string> fromText = Statements(*text);
  EXPECT_EQ(Statements(*binary), fromText);
  const std::vector<std::string> fromSource = Statements(*source);
  ASSERT_EQ(fromText.size(), fromSource.size());
  for (std::size_t i = 0; i < fromSource.size(); ++i) {
    if (fromSource[i].find("MotionBlurOn") != std::string::npos || fromSource[i].find("hqMessage ") != std::string::npos ||
        fromSource[i].find("Linger") != std::string::npos || fromSource[i].find("sparkle") != std::string::npos)
      continue;
    EXPECT_EQ(fromText[i], fromSource[i]) << "statement " << i;
  }
  for (gmCutSceneScript* script : {text.get(), binary.get()}) {
    SCOPED_TRACE(script == text.get() ? "text" : "binary");
    EXPECT_FLOAT_EQ(script->GetThread(0)->CalculateTotalTime(), source->GetThread(0)->CalculateTotalTime());
    EXPECT_FLOAT_EQ(script->GetThread(1)->CalculateTotalTime(), 3.0f);
    EXPECT_EQ(script->GetThread(1)->GetTriggerEventName(), "Done");
  }
}
