// An animated figure's "Clip" lines, as tl_walker_generator reads them: the clips they name go into their
// source set, in the figure's order, each line a channel; a line the generator cannot make into a clip stops it
// with the clip's name and the fault.
#include "tools/TL_SceneDescription.h"
#include "tools/animation/TL_WalkerScene.h"

#include <gtest/gtest.h>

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
       "clip \"A\": unknown channel \"spin\" (pitch, yaw, roll, lift or walk)"},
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
       "clip \"B\": unknown channel \"spin\" (pitch, yaw, roll, lift or walk)"},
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
