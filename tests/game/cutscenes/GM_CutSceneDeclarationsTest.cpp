#include "game/cutscenes/GM_CutSceneNamedActor.h"
#include "game/cutscenes/GM_CutSceneNamedKeyframe.h"
#include "tests/game/cutscenes/TS_CutSceneFixture.h"

namespace {

TEST_F(CutScenes, ActorsBindByTheirKindAndAShortLineIsDroppedWithAMessage) {
  auto script = Compile(
      "actor Cam Camera\n"
      "actor Hero Player extra words\n"
      "singletonActor Thing Lamp\n"
      "pooledActor Node SceneNode\n"
      "actor Lonely\n");
  ASSERT_EQ(script->GetNumActors(), 4) << "all plain actors first, then singletons, then pooled";
  const struct {
    const char* name;
    int type;
    int binding;
  } expected[] = {{"Cam", gmCutSceneNamedActor::Type_Camera, gmCutSceneNamedActor::Binding_Plain},
                  {"Hero", gmCutSceneNamedActor::Type_Player, gmCutSceneNamedActor::Binding_Plain},
                  {"Thing", gmCutSceneNamedActor::Type_Unresolved, gmCutSceneNamedActor::Binding_Singleton},
                  {"Node", gmCutSceneNamedActor::Type_SceneNode, gmCutSceneNamedActor::Binding_Pooled}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(script->GetActor(i)->GetName(), expected[i].name);
    EXPECT_EQ(script->GetActor(i)->GetType(), expected[i].type);
    EXPECT_EQ(script->GetActor(i)->GetBinding(), expected[i].binding);
  }
  EXPECT_TRUE(HasMessage("Error reading actor: \"actor Lonely\""));
  EXPECT_TRUE(gmCutSceneSystem::IsCompileErrorFound());
  EXPECT_EQ(script->GetNamedActor("Hero"), script->GetActor(1));
  EXPECT_EQ(script->GetNamedActor("hero"), nullptr) << "names compare exactly";
}

TEST_F(CutScenes, KeyframesReadTheSameWithBracketsAndIgnoreAnEleventhWord) {
  auto script = Compile(
      "keyframeDef A 1 2 3 (1 0 0 0) 60\n"
      "keyframeDef B (1 2 3) 1 0 0 0 60 99\n"
      "keyframeDef Short 1 2 3 1 0 0 0\n"
      "thread\n{\nkeyframe Cam A\nkeyframe Cam B\n}\n"
      "actor Cam Camera\n");
  ASSERT_EQ(script->GetNumKeyframes(), 2);
  EXPECT_TRUE(HasMessage("Error reading keyframe on this line:"));
  EXPECT_TRUE(HasMessage("\"keyframeDef Short 1 2 3 1 0 0 0\""));
  for (int i = 0; i < 2; ++i) {
    const gmCutSceneNamedKeyframe* k = script->GetKeyframe(i);
    EXPECT_FLOAT_EQ(k->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(k->GetPosition().z, 3.0f);
    EXPECT_FLOAT_EQ(k->GetOrientation().w, 1.0f);
    EXPECT_FLOAT_EQ(k->GetFov(), 60.0f) << "word 10, not the eleventh";
  }
  // The names served the compile only: the statements hold their keyframes, lookups find none.
  EXPECT_EQ(script->GetNamedKeyframe("A"), nullptr);
  ASSERT_EQ(script->GetThread(0)->GetNumStatements(), 2);
}

TEST_F(CutScenes, EventsAreWholeWordsAnywhereEvenInAThreadBody) {
  auto script = Compile(
      "event First\n"
      "thread\n{\nwaitTime 1\nevent Inner here\n}\n"
      "pooledevent NotOne\n"
      "event");
  ASSERT_EQ(script->GetNumEvents(), 2) << "a keyword ending the text is no declaration";
  EXPECT_EQ(script->GetEvent(0), "First");
  EXPECT_EQ(script->GetEvent(1), "Inner");
  EXPECT_EQ(gmEventSystem::RegisterEvent("Inner")->GetState(), gmEvent::State_Registered);
  EXPECT_TRUE(HasMessage("Unknown statement type \"event\"")) << "the body line is also a statement line";
}

TEST_F(CutScenes, ASourceLongerThanTheLimitCompilesFromItsFirstBytes) {
  std::string text = "event Early\n";
  text.append(static_cast<std::size_t>(gmCutSceneScript::c_maxSourceBytes) - text.size() - 6, ' ');
  text += "\nevent Late\n";  // "event" starts within the limit, its name beyond it
  ASSERT_GT(text.size(), static_cast<std::size_t>(gmCutSceneScript::c_maxSourceBytes));
  m_disc.Write("Cinema/Long.cs", text);
  gmCutSceneScript script;
  ASSERT_TRUE(script.LoadSourceFile(pkFilenameParser("Cinema/Long.cs")));
  ASSERT_EQ(script.GetNumEvents(), 1);
  EXPECT_EQ(script.GetEvent(0), "Early");
  EXPECT_EQ(script.GetName(), "Cinema/Long.cs");
}

TEST_F(CutScenes, AMissingSourceIsAMessageAndTheFlag) {
  gmCutSceneScript script;
  EXPECT_FALSE(script.LoadSourceFile(pkFilenameParser("Cinema/Nowhere.cs")));
  EXPECT_TRUE(HasMessage("Could not open source file Cinema/Nowhere.cs - Open Failed!"));
  EXPECT_TRUE(gmCutSceneSystem::IsCompileErrorFound());
  EXPECT_EQ(script.GetNumThreads(), 0);
}

}  // namespace
