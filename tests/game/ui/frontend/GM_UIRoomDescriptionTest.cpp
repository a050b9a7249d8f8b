// The sample disc's room pieces (data/Scenes/RingWorldEffects.scenepart) as the room's description takes them
// in: every node the room's effect controllers look up is there, of the kind they need, under the parent
// they look below; and the scene generator's "Include" line that joins them to the room.
#include "game/ui/room/GM_UIGizmiteEffects.h"
#include "game/ui/room/GM_UIOptionsScreensEffects.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/room/GM_UIWarpGateEffects.h"
#include "tests/support/TS_FrontEndRoom.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr char kPart[] = "RingWorldEffects.scenepart";

// A room description of two lines that takes the pieces in under its root.
std::vector<tl::SceneDescriptionNode> Room(std::string& error) {
  const std::string room = "Scene RingWorld - 0 0 0 0 1\nInclude RingWorldEffects.scenepart RingWorld 0 0 0 0 1\n";
  std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(room, error);
  // The text itself tells whether the file was found: an empty one is reported as a failed read,
  // which expansion turns into an error.
  const auto read = [](const std::string& name, std::string& text) {
    text = ts::SampleDataFile("Scenes/" + name);
    return !text.empty();
  };
  // Expansion works on parsed nodes, so it is skipped after a parse error, and that first message
  // is what the caller sees in error.
  if (error.empty()) tl::ExpandSceneIncludes(nodes, read, error);
  return nodes;
}

TEST(RoomDescription, HoldsEveryNodeTheControllersLookUpOfTheKindTheyNeed) {
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = Room(error);
  ASSERT_EQ(error, "");
  // The map points into nodes, which stays unchanged for the rest of the test, so the pointers
  // hold.
  std::map<std::string, const tl::SceneDescriptionNode*> byName;
  for (const tl::SceneDescriptionNode& node : nodes) {
    // emplace refuses a name already present and returns false in second, so a duplicate is
    // reported and the first node keeps the entry.
    EXPECT_TRUE(byName.emplace(node.name, &node).second) << "one node of each name: " << node.name;
    if (node.name != "RingWorld") {
      EXPECT_NE(node.parent, "-") << node.name << " hangs under the room";
    }
  }
  // Names the controllers colour or shift need a mesh; the others any node.
  std::vector<std::pair<std::string, bool>> wanted;
  for (int i = 0; i < gmUIRingEffects::c_ringCount; ++i) wanted.emplace_back(gmUIRingEffects::GetRingName(i), false);
  for (const std::string& name : ts::FrontEndRoom::ExtraRoomNames()) wanted.emplace_back(name, false);
  for (const std::string& name : ts::FrontEndRoom::BarNames()) wanted.emplace_back(name, true);
  for (const char* name : {"A_CHAR_BSK", "A_CHAR_VLC", "A_CHAR_MDX", "A_Gizm_Out"}) wanted.emplace_back(name, true);
  for (int i = 0; i < gmUIOptionsScreensEffects::c_nodeCount; ++i) {
    wanted.emplace_back(gmUIOptionsScreensEffects::GetNodeName(i), true);
  }
  for (int i = 0; i < gmUIWarpGateEffects::c_nodeCount; ++i) {
    // Nodes 6 and 7 may be of any kind; the gate's others must be meshes.
    wanted.emplace_back(gmUIWarpGateEffects::GetNodeName(i), i != 6 && i != 7);
  }
  for (int i = 0; i < gmUIGizmiteEffects::c_pieceCount; ++i)
    wanted.emplace_back(gmUIGizmiteEffects::GetPieceName(i), true);
  wanted.emplace_back("Gizmites", false);
  for (const auto& [name, mesh] : wanted) {
    auto it = byName.find(name);
    // Stops the test here, because the iterator is dereferenced for its class next.
    ASSERT_NE(it, byName.end()) << name;
    if (mesh) {
      EXPECT_EQ(it->second->className, "Mesh") << name;
    }
  }
  // Each symbol's four parts lie below its root.
  for (int n = 1; n <= 50; ++n) {
    // For n = 7 the root is Gizm_7 and its parts are A_Gizm_T_7, A_Gizm_7, A_Gizm_G_7 and
    // A_Gizm_N_7, each naming Gizm_7 directly as its parent.
    const std::string root = "Gizm_" + std::to_string(n);
    ASSERT_NE(byName.count(root), 0u) << root;
    for (const std::string prefix : {"A_Gizm_T_", "A_Gizm_", "A_Gizm_G_", "A_Gizm_N_"}) {
      auto it = byName.find(prefix + std::to_string(n));
      ASSERT_NE(it, byName.end()) << prefix << n;
      EXPECT_EQ(it->second->parent, root);
      EXPECT_EQ(it->second->className, "Mesh");
    }
  }
}

TEST(RoomDescription, AnIncludeHangsItsTopNodesUnderItsParentAndAFileItCannotReadIsAnError) {
  const std::map<std::string, std::string> files = {
      {"a", "Mesh A - 0 0 0 0 1 box 1\nMesh A2 A 1 0 0 0 1 box 1\nInclude b A 0 0 0 0 1\n"},
      {"b", "Mesh B - 0 0 2 0 1 box 1\n"},
      {"loop", "Include loop - 0 0 0 0 1\n"},
  };
  const auto read = [&files](const std::string& name, std::string& text) {
    auto it = files.find(name);
    if (it == files.end()) return false;
    text = it->second;
    return true;
  };
  std::string error;
  std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(
      "Scene Root - 0 0 0 0 1\nInclude a Root 0 0 0 0 1\nMesh C Root 0 0 0 0 1 box 1\n", error);
  ASSERT_TRUE(tl::ExpandSceneIncludes(nodes, read, error)) << error;
  std::vector<std::string> order;
  for (const tl::SceneDescriptionNode& node : nodes) order.push_back(node.name + "<" + node.parent);
  // An include's nodes take its place in the list, so all of a's come before C. A has no parent in
  // its own file and gets Root from the include line; B gets A from the nested one, while A2 keeps
  // the parent it was given.
  EXPECT_EQ(order, (std::vector<std::string>{"Root<-", "A<Root", "A2<A", "B<A", "C<Root"}));

  // "missing" has no entry, so read returns false; "loop" reads well but includes itself, so
  // expansion has to give up instead of recursing for ever.
  for (const char* line : {"Include missing Root 0 0 0 0 1", "Include loop Root 0 0 0 0 1"}) {
    error.clear();
    nodes = tl::ParseSceneDescription(std::string("Scene Root - 0 0 0 0 1\n") + line + "\n", error);
    EXPECT_FALSE(tl::ExpandSceneIncludes(nodes, read, error));
    // "Include " is 8 characters long, so the four after it are "miss" or "loop", enough to show
    // that the message names the file.
    EXPECT_NE(error.find(std::string(line).substr(8, 4)), std::string::npos) << error;
  }
}

}  // namespace
