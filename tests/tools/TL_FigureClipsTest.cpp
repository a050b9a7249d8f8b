// An animated figure's "Clip" lines, as tl_walker_generator reads them: the clips they name go into their
// source set, in the figure's order, each line a channel; a line the generator cannot make into a clip stops it
// with the clip's name and the fault.
#include "tools/TL_SceneDescription.h"
#include "tools/animation/TL_WalkerScene.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A small figure with the joints a walk moves, and the set "Moves".
const char* const c_figure =
    "SceneNode Figure - 0 0 0 0 1\n"
    "anAnimationPrototype AnimProto_Figure Figure 0 0 0 0 1\n"
    "Mesh Hips AnimProto_Figure 0 0 1 0 1 box 0.1\n"
    "Mesh Spine Hips 0 0 0.3 0 1 box 0.1\n"
    "Mesh LeftUpperArm Spine 0 0.2 0.2 0 1 box 0.05\n"
    "Mesh RightUpperArm Spine 0 -0.2 0.2 0 1 box 0.05\n"
    "Mesh LeftThigh Hips 0 0.1 -0.1 0 1 box 0.05\n"
    "Mesh LeftShin LeftThigh 0 0 -0.4 0 1 box 0.05\n"
    "Mesh RightThigh Hips 0 -0.1 -0.1 0 1 box 0.05\n"
    "Mesh RightShin RightThigh 0 0 -0.4 0 1 box 0.05\n"
    "SceneNode Outside Figure 0 0 0 0 1\n"
    "anAnimationSourceSet Moves Figure 0 0 0 0 1\n";

struct Made {
  std::string error;
  std::string text;
};

Made Make(const std::string& clips) {
  std::string parseError;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(c_figure + clips, parseError);
  EXPECT_EQ(parseError, "");
  tl::WalkerScene scene(nodes);
  return {scene.Error(), scene.Error().empty() ? scene.Write(false) : std::string()};
}

// How many times `what` stands in `text`.
int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::string::size_type at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The numbers of a piece of written text, in order.
std::vector<float> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<float> numbers;
  for (float v = 0; in >> v;) numbers.push_back(v);
  return numbers;
}

TEST(FigureClips, TheLinesOfOneClipMakeOneStreamOfItsSetWithAChannelEach) {
  const Made made = Make(
      "Clip Kick Moves 0 0 0 0 1 pitch 1 0 0 0.2 -40 0.5 0 joint RightThigh\n"
      "Clip Run Moves 0 0 0 0 1 walk 2 0.6 45\n"
      "Clip Kick Moves 0 0 0 0 1 lift 1 0 0 0.2 0.1 0.5 0 joint Hips\n"
      "Clip Look Moves 0 0 0 0 1 yaw 1 0 0 1 30 joint Spine\n");
  ASSERT_EQ(made.error, "");
  // The set holds the three clips and nothing else: no walker moves beside them.
  EXPECT_NE(made.text.find("sourceCount\t3"), std::string::npos) << made.text;
  EXPECT_EQ(Count(made.text, "\"Kick\""), 1);
  EXPECT_EQ(Count(made.text, "\"Run\""), 1);
  EXPECT_EQ(Count(made.text, "\"Look\""), 1);
  EXPECT_EQ(Count(made.text, "\"walk\""), 0);
  // In the figure's order, the clip lines themselves no node of the scene.
  EXPECT_LT(made.text.find("\"Kick\""), made.text.find("\"Run\""));
  EXPECT_LT(made.text.find("\"Run\""), made.text.find("\"Look\""));
  EXPECT_EQ(made.text.find("Clip"), std::string::npos);
}

TEST(FigureClips, ALineTheGeneratorCannotMakeIntoAClipNamesTheClipAndTheFault) {
  const struct {
    const char* line;
    const char* error;
  } kCases[] = {
      {"Clip A Moves 0 0 0 0 1 spin 1 0 0 1 10 joint Hips",
       "clip \"A\": unknown channel \"spin\" (pitch, yaw, roll, lift, walk or event)"},
      {"Clip A Nowhere 0 0 0 0 1 pitch 1 0 0 1 10 joint Hips", "clip \"A\": no source set \"Nowhere\""},
      {"Clip A Hips 0 0 0 0 1 pitch 1 0 0 1 10 joint Hips", "clip \"A\": no source set \"Hips\""},
      {"Clip A Moves 0 0 0 0 1 pitch", "clip \"A\": no playback type"},
      {"Clip A Moves 0 0 0 0 1 pitch 4 0 0 1 10 joint Hips", "clip \"A\": playback type outside 0-3"},
      {"Clip A Moves 0 0 0 0 1 pitch 1.5 0 0 1 10 joint Hips", "clip \"A\": playback type outside 0-3"},
      {"Clip A Moves 0 0 0 0 1 pitch 1 0 0 1 10 joint Tail", "clip \"A\": no joint \"Tail\" in the figure"},
      {"Clip A Moves 0 0 0 0 1 pitch 1 0 0 1 10", "clip \"A\": no joint \"\" in the figure"},
      // A node of the figure outside its prototype is no joint.
      {"Clip A Moves 0 0 0 0 1 pitch 1 0 0 1 10 joint Outside", "clip \"A\": no joint \"Outside\" in the figure"},
      {"Clip A Moves 0 0 0 0 1 pitch 1 0 10 joint Hips", "clip \"A\": pitch needs two or more pairs of time and value"},
      {"Clip A Moves 0 0 0 0 1 lift 1 0 0 1 joint Hips", "clip \"A\": lift needs two or more pairs of time and value"},
      {"Clip A Moves 0 0 0 0 1 roll 1 0.5 0 0.5 10 joint Hips", "clip \"A\": key times must rise from 0 or later"},
      {"Clip A Moves 0 0 0 0 1 roll 1 -1 0 1 10 joint Hips", "clip \"A\": key times must rise from 0 or later"},
      {"Clip A Moves 0 0 0 0 1 walk 2 0 45", "clip \"A\": walk needs SECONDS (above 0) and AMPLITUDE"},
      {"Clip A Moves 0 0 0 0 1 walk 2 1", "clip \"A\": walk needs SECONDS (above 0) and AMPLITUDE"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Make(std::string(c.line) + "\n").error, c.error) << c.line;
}

// A clip's lines must agree: one playback type, one turn and one lift of a joint at most (a walk turns both
// legs and arms and lifts the hips); the first fault is the one told.
TEST(FigureClips, TheLinesOfOneClipMustNotMoveAJointTwiceOrDisagreeOnPlayback) {
  const struct {
    const char* lines;
    const char* error;
  } kCases[] = {
      {"Clip A Moves 0 0 0 0 1 pitch 1 0 0 1 10 joint Hips\nClip A Moves 0 0 0 0 1 yaw 1 0 0 1 10 joint Hips\n",
       "clip \"A\": two lines turn \"Hips\""},
      {"Clip A Moves 0 0 0 0 1 pitch 1 0 0 1 10 joint Hips\nClip A Moves 0 0 0 0 1 lift 2 0 0 1 1 joint Hips\n",
       "clip \"A\": its lines give different playback types"},
      {"Clip A Moves 0 0 0 0 1 walk 2 1 30\nClip A Moves 0 0 0 0 1 pitch 2 0 0 1 10 joint LeftShin\n",
       "clip \"A\": two lines turn \"LeftShin\""},
      {"Clip A Moves 0 0 0 0 1 lift 2 0 0 1 0.1 joint Hips\nClip A Moves 0 0 0 0 1 walk 2 1 30\n",
       "clip \"A\": two lines lift \"Hips\""},
      {"Clip A Moves 0 0 0 0 1 lift 1 0 0 1 0.1 joint Spine\nClip B Moves 0 0 0 0 1 spin 1 0 0 1 1 joint Hips\n",
       "clip \"B\": unknown channel \"spin\" (pitch, yaw, roll, lift, walk or event)"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Make(c.lines).error, c.error) << c.lines;
  // A turn and a lift of one joint, or the same joint in two clips, are fine.
  EXPECT_EQ(Make("Clip A Moves 0 0 0 0 1 pitch 1 0 0 1 10 joint Hips\n"
                 "Clip A Moves 0 0 0 0 1 lift 1 0 0 1 0.1 joint Hips\n"
                 "Clip B Moves 0 0 0 0 1 pitch 1 0 0 1 10 joint Hips\n"
                 "Clip C Moves 0 0 0 0 1 walk 2 1 30\n"
                 "Clip C Moves 0 0 0 0 1 yaw 2 0 0 1 5 joint Spine\n")
                .error,
            "");
}

// An event line: a trigger channel of its own, named by its value, on its joint, that rises at each time and
// falls before the next and by the clip's end; it neither lengthens the clip nor counts as a move of its joint.
TEST(FigureClips, AnEventLineRisesAtEachTimeAndFallsBeforeTheNextWithinTheClip) {
  const Made made = Make(
      "Clip Step Moves 0 0 0 0 1 pitch 2 0 0 1 -20 2 0 joint LeftThigh\n"
      "Clip Step Moves 0 0 0 0 1 event 2 0.5 0.55 1.95 joint LeftThigh fires Tank LeftDown\n"
      "Clip Step Moves 0 0 0 0 1 event 2 0 joint RightShin fires Tank RightDown\n");
  ASSERT_EQ(made.error, "");
  EXPECT_NE(made.text.find("sourceCount\t1"), std::string::npos);
  EXPECT_EQ(Count(made.text, "anAnimationEvent"), 2) << made.text;
  // The type, the value and the node are the line's own.
  for (const char* word : {"\"Tank\"", "\"LeftDown\"", "\"RightDown\"", "\"LeftThigh\"", "\"RightShin\""})
    EXPECT_NE(made.text.find(word), std::string::npos) << word;
  // Up at 0.5, down halfway to 0.55; up at 0.55, down 0.1 later; up at 1.95, down at the clip's end (2).
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(
      std::string(c_figure) + "Clip Step Moves 0 0 0 0 1 pitch 2 0 0 1 -20 2 0 joint LeftThigh\n"
                              "Clip Step Moves 0 0 0 0 1 event 2 0.5 0.55 1.95 joint LeftThigh fires Tank Down\n",
      error);
  ASSERT_EQ(error, "");
  const std::string text = tl::WalkerScene(nodes).Write(false);
  const std::string::size_type at = text.find("anAnimationEvent");
  ASSERT_NE(at, std::string::npos);
  const std::string::size_type keys = text.find("keyDataArray:", at);
  ASSERT_NE(keys, std::string::npos);
  const std::vector<float> read = Numbers(text.substr(keys + 13, text.find('}', keys) - keys - 13));
  const std::vector<float> expected = {0, 0, 0.5f, 1, 0.525f, 0, 0.55f, 1, 0.65f, 0, 1.95f, 1, 2, 0};
  ASSERT_EQ(read.size(), expected.size()) << text.substr(at, 600);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(read[i], expected[i], 1e-5f) << "key value " << i;
}

TEST(FigureClips, AnEventLineTheGeneratorCannotMakeNamesTheClipAndTheFault) {
  const struct {
    const char* lines;
    const char* error;
  } kCases[] = {
      {"Clip A Moves 0 0 0 0 1 event 2 0.5 joint Tail fires T V\n", "clip \"A\": no joint \"Tail\" in the figure"},
      {"Clip A Moves 0 0 0 0 1 event 2 0.5 joint Hips\n", "clip \"A\": an event needs \"fires TYPE VALUE\""},
      {"Clip A Moves 0 0 0 0 1 event 2 joint Hips fires T V\n", "clip \"A\": an event needs one or more times"},
      {"Clip A Moves 0 0 0 0 1 event 2 0.5 0.5 joint Hips fires T V\n",
       "clip \"A\": event times must rise from 0 or later"},
      {"Clip A Moves 0 0 0 0 1 event 2 -0.1 joint Hips fires T V\n",
       "clip \"A\": event times must rise from 0 or later"},
      {"Clip A Moves 0 0 0 0 1 pitch 2 0 0 1 5 joint Hips\nClip A Moves 0 0 0 0 1 event 2 0.2 joint Hips fires T V\n"
       "Clip A Moves 0 0 0 0 1 event 2 0.4 joint Spine fires T V\n",
       "clip \"A\": two lines fire \"V\""},
      // At the clip's end, or in a clip that moves nothing and so has no length.
      {"Clip A Moves 0 0 0 0 1 pitch 2 0 0 1 5 joint Hips\nClip A Moves 0 0 0 0 1 event 2 0.2 1 joint Hips fires T V\n",
       "clip \"A\": the event \"V\" fires at or after the clip's end"},
      {"Clip A Moves 0 0 0 0 1 event 2 0.2 joint Hips fires T V\n",
       "clip \"A\": the event \"V\" fires at or after the clip's end"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Make(c.lines).error, c.error) << c.lines;
  // An event on a joint another line turns is no second turn of it.
  EXPECT_EQ(Make("Clip A Moves 0 0 0 0 1 event 2 0.2 joint Hips fires T V\n"
                 "Clip A Moves 0 0 0 0 1 pitch 2 0 0 1 5 joint Hips\n"
                 "Clip A Moves 0 0 0 0 1 event 2 0.2 joint Hips fires T W\n")
                .error,
            "");
}

// "tilt DEGREES" after the scale turns a node about its own Y after its heading: a heading of 90 and a tilt of
// 90 point the node's X straight down, (x, y, z, w) = (-0.5, 0.5, 0.5, 0.5); without it the heading's turn alone.
TEST(FigureClips, ATiltTurnsTheNodeAboutItsYAfterItsHeading) {
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(
      "SceneNode Down - 0 0 1 90 1 tilt 90\nMesh Box Down 0 0 0 0 1 tilt -30 box 0.5\nSceneNode Flat - 0 0 1 90 1\n",
      error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_FLOAT_EQ(nodes[0].tiltDegrees, 90.0f);
  EXPECT_EQ(nodes[0].shape, "");
  // The shape still follows a tilt.
  EXPECT_FLOAT_EQ(nodes[1].tiltDegrees, -30.0f);
  EXPECT_EQ(nodes[1].shape, "box");
  EXPECT_EQ(nodes[1].shapeValues, std::vector<float>{0.5f});
  EXPECT_FLOAT_EQ(nodes[2].tiltDegrees, 0.0f);
  // The written turns: the tilted node's, then the plain heading's (0, 0, 0.7071068, 0.7071068).
  std::vector<tl::SceneDescriptionNode> down = {nodes[0]};
  std::vector<tl::SceneDescriptionNode> flat = {nodes[2]};
  const std::string downText = tl::SceneWriter(down, false).Write();
  const std::string flatText = tl::SceneWriter(flat, false).Write();
  const auto rotation = [](const std::string& text) {
    const std::string::size_type at = text.find("rotation");
    return at == std::string::npos ? std::vector<float>{}
                                   : Numbers(text.substr(text.find('(', at) + 1, text.find(')', at) - text.find('(', at) - 1));
  };
  const std::vector<float> expectedDown = {-0.5f, 0.5f, 0.5f, 0.5f};
  const std::vector<float> expectedFlat = {0.0f, 0.0f, 0.70710678f, 0.70710678f};
  const std::vector<float> readDown = rotation(downText);
  const std::vector<float> readFlat = rotation(flatText);
  ASSERT_EQ(readDown.size(), 4u) << downText;
  ASSERT_EQ(readFlat.size(), 4u) << flatText;
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(readDown[i], expectedDown[i], 1e-6f) << i;
    EXPECT_NEAR(readFlat[i], expectedFlat[i], 1e-6f) << i;
  }
  tl::ParseSceneDescription("SceneNode Bad - 0 0 1 0 1 tilt\n", error);
  EXPECT_EQ(error, "line 1: tilt needs DEGREES");
}

// A walk needs the legs and arms it swings.
TEST(FigureClips, AWalkOnAFigureWithoutLegsNamesTheJointItLacks) {
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(
      "SceneNode Blob - 0 0 0 0 1\nanAnimationPrototype AnimProto_Blob Blob 0 0 0 0 1\n"
      "Mesh Hips AnimProto_Blob 0 0 1 0 1 box 0.1\nanAnimationSourceSet Moves Blob 0 0 0 0 1\n"
      "Clip Run Moves 0 0 0 0 1 walk 2 1 30\n",
      error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(tl::WalkerScene(nodes).Error(), "clip \"Run\": a walk needs the joint \"LeftThigh\"");
}

}  // namespace
