/*
 * Checks three pieces that UI drawing relies on: a visitor that passes on just the nodes of one
 * name, a behaviour that turns depth writes off around its node, and a text cycle that adds a
 * moving texture offset to that. The visitor is judged by the node pointers an inner visitor
 * collects, the behaviours by the calls a recording device writes down as text. The cycle's
 * progress and the texture transform are global, so the last test resets both before it ends.
 */
#include "foundation/maths/ML_Matrix4x4.h"
#include "game/ui/room/GM_UIDepthWriteBehaviour.h"
#include "game/ui/room/GM_UIPowerRingTextCycleBehaviour.h"
#include "game/ui/room/GM_Visitor_ForEachNodeInTreeWithName.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordNames : public gxVisitor_SceneNode {
 public:
  // Visit is const in the base, so the list it appends to has to be mutable. The pointers stand in
  // the order of the calls, which the comparisons below depend on.
  void Visit(gxSceneNode& node) const override { visited.push_back(&node); }
  mutable std::vector<gxSceneNode*> visited;
};

TEST(UIRenderBehaviours, TheNamedVisitorReachesEveryNodeOfThatNameInTheTreeAndNoOther) {
  // root "Ring" > a "Text" (> b "Text", c "text"), d "Ring" (> e "Text"); and a "Text" outside.
  gxSceneNode root, a, b, c, d, e, outside;
  struct Link {
    gxSceneNode* node;
    gxSceneNode* parent;
    const char* name;
  } links[] = {{&a, &root, "Text"}, {&b, &a, "Text"}, {&c, &a, "text"}, {&d, &root, "Ring"}, {&e, &d, "Text"}};
  root.SetName("Ring");
  outside.SetName("Text");
  for (const Link& l : links) {
    l.node->SetName(l.name);
    l.node->SetParent(l.parent, gxSceneNode::kLastChild);
  }
  struct Case {
    const char* name;
    std::vector<gxSceneNode*> expected;
  } cases[] = {{"Text", {&a, &b, &e}}, {"Ring", {&root, &d}}, {"text", {&c}}, {"Missing", {}}, {"", {}}};
  for (const Case& c : cases) {
    RecordNames inner;
    // For "Text" the visitor must hand on a, b and e, parents before children; c differs in case
    // only, and outside has no link to root.
    gmVisitor_ForEachNodeInTreeWithName(c.name, inner).Visit(root);
    EXPECT_EQ(inner.visited, c.expected) << c.name;
  }
  RecordNames inner;
  gmVisitor_ForEachNodeInTreeWithName("Text", inner).Visit(d);
  EXPECT_EQ(inner.visited, std::vector<gxSceneNode*>{&e});
  // Detaches from e back to a, so each node has already lost its own children when it leaves its
  // parent.
  for (int i = 4; i >= 0; --i) links[i].node->SetParent(nullptr, 0);
}

TEST(UIRenderBehaviours, TheDepthWriteBehaviourDrawsItsNodeWithoutDepthWrites) {
  tsRecordingDevice device;
  gmUIDepthWriteBehaviour behaviour;
  behaviour.PreRender();
  EXPECT_EQ(device.Calls(), std::vector<std::string>{"SetRenderOption(7, 0)"});
  behaviour.PostRender();
  EXPECT_EQ(device.Calls(), (std::vector<std::string>{"SetRenderOption(7, 0)", "SetRenderOption(7, 1)"}));
  gxSceneNodeBehaviour* copy = behaviour.Clone();
  EXPECT_NE(dynamic_cast<gmUIDepthWriteBehaviour*>(copy), nullptr);
  delete copy;
}

TEST(UIRenderBehaviours, TheTextCycleStepsATwoThousandthACallAndWrapsToJustAboveZero) {
  const float saved = gmUIPowerRingTextCycleBehaviour::m_cycleProgress;
  gmUIPowerRingTextCycleBehaviour::m_cycleProgress = 0.0f;
  gmUIPowerRingTextCycleBehaviour::Update(10.0f);  // the time does not count
  EXPECT_FLOAT_EQ(gmUIPowerRingTextCycleBehaviour::GetCycleProgress(), 0.002f);
  float last = gmUIPowerRingTextCycleBehaviour::GetCycleProgress();
  int calls = 1;
  // Ends on the first value lower than the one before it, which is the wrap; the limit of 1000
  // stops a cycle that never wraps.
  while (gmUIPowerRingTextCycleBehaviour::GetCycleProgress() >= last && calls < 1000) {
    last = gmUIPowerRingTextCycleBehaviour::GetCycleProgress();
    gmUIPowerRingTextCycleBehaviour::Update(0.0f);
    ++calls;
  }
  // The wrap comes once the sum passes 1.0: after some 500 calls, to a little above 0, never 0 itself.
  EXPECT_NEAR(calls, 501, 1);
  const float wrapped = gmUIPowerRingTextCycleBehaviour::GetCycleProgress();
  EXPECT_GT(wrapped, 0.0f);
  EXPECT_LT(wrapped, 0.002f);

  // The band is drawn that far up (five heights a cycle), without depth writes.
  tsRecordingDevice device;
  // 0.25 of a cycle times five heights is 1.25, exact in a float, so the check can use plain
  // equality.
  gmUIPowerRingTextCycleBehaviour::m_cycleProgress = 0.25f;
  gmUIPowerRingTextCycleBehaviour behaviour;
  behaviour.PreRender();
  const mlMatrix4x4& transform = *g_transformStateSource_texture.GetData();
  EXPECT_EQ(transform.row3.y, 1.25f);
  EXPECT_EQ(transform.row0.x, 1.0f);
  EXPECT_EQ(device.Calls(), std::vector<std::string>{"SetRenderOption(7, 0)"});
  behaviour.PostRender();
  EXPECT_EQ(device.Calls().back(), "SetRenderOption(7, 1)");
  *g_transformStateSource_texture.GetData() = mlMatrix4x4Identity;
  gmUIPowerRingTextCycleBehaviour::m_cycleProgress = saved;
}

}  // namespace
