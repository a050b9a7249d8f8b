/*
 * Checks a source that makes one node copy another's orientation. The source holds two node names;
 * registering it with an actor gives a controller that finds the nodes and does the copying during
 * each UpdateAnimation. Orientations are compared in the actor's space, since master and
 * constrained node hang under differently turned parents. The actor is built before the source is
 * registered.
 */
#include "animation/AN_AnimationNodeConstraint.h"

#include "animation/AN_AnimationNodeConstraintController.h"
#include "tests/animation/AN_RuleSourceFixture.h"

#include <gtest/gtest.h>

namespace an_test {
namespace {

// The second value is the parent's index in this list, -1 for the root. Left and Right are turned
// about different axes, so copying Left's local rotation to RightHand would give a wrong result.
const std::vector<Joint> kTwoArms = {
    {"Body", -1, mlVector3D(0.0f, 0.0f, 0.0f), QuarterTurn(mlVectorZ)},
    {"Left", 0, mlVector3D(1.0f, 0.0f, 0.0f), QuarterTurn(mlVectorX)},
    {"Right", 0, mlVector3D(-1.0f, 0.0f, 0.0f), QuarterTurn(mlVectorY)},
    {"RightHand", 2, mlVector3D(1.0f, 0.0f, 0.0f)},
};

anAnimationNodeConstraint Constraint(const char* master, const char* constrained) {
  anAnimationNodeConstraint source;
  source.SetName("copy");
  source.masterNode.SetString(master);
  source.constrainedNode.SetString(constrained);
  return source;
}

class NodeConstraint : public RuleSourceTest {
 protected:
  // Drops the actor before the base fixture is torn down.
  ~NodeConstraint() override { m_actor.reset(); }
};

TEST_F(NodeConstraint, ConstrainedNodeTakesTheMastersOrientationFromItsRestEachFrame) {
  anAnimationNodeConstraint& source = Keep(Constraint("Left", "RightHand"));
  MakeActor(kTwoArms);
  auto* controller = static_cast<anAnimationNodeConstraintController*>(m_actor->RegisterAnimation(&source));
  // Registering alone sets this controller playing, with no SetPlaying call.
  EXPECT_TRUE(controller->IsPlaying());
  EXPECT_FLOAT_EQ(controller->GetPriority(), 1.0f);
  for (int frame = 0; frame < 2; ++frame) {
    m_actor->UpdateAnimation(0.1f);
    EXPECT_TRUE(ts::SameRotation(m_actor->GetActorSpaceOrientation(Record("RightHand")),
                                 m_actor->GetActorSpaceOrientation(Record("Left")), 1e-5f));
  }
}

TEST_F(NodeConstraint, MissingMasterLeavesTheNodeAloneAndUnreset) {
  anAnimationNodeConstraint& source = Keep(Constraint("Nobody", "RightHand"));
  MakeActor(kTwoArms);
  m_actor->RegisterAnimation(&source);
  // Turned by hand after registration. If the node were in the actor's reset, the updates would
  // bring back its rest rotation.
  Record("RightHand")->transform.SetRotation(QuarterTurn(mlVectorZ));
  m_actor->UpdateAnimation(0.1f);
  m_actor->UpdateAnimation(0.1f);
  EXPECT_TRUE(ts::SameRotation(Record("RightHand")->transform.GetRotation(), QuarterTurn(mlVectorZ), 1e-6f));
}

TEST_F(NodeConstraint, BlockAndCloneKeepBothNames) {
  anAnimationNodeConstraint& source = Keep(Constraint("Left", "RightHand"));
  EXPECT_EQ(source.GetAnimatedNodeName(0), "Left");
  // An index past the two names still answers with the constrained node.
  EXPECT_EQ(source.GetAnimatedNodeName(5), "RightHand");
  for (const bool binary : {false, true}) {
    std::unique_ptr<anAnimationSource> read = RoundTrip(source, binary);
    auto* copy = dynamic_cast<anAnimationNodeConstraint*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->masterNode, source.masterNode);
    EXPECT_EQ(copy->constrainedNode, source.constrainedNode);
    std::unique_ptr<anAnimationSource> clone(copy->Clone());
    EXPECT_EQ(static_cast<anAnimationNodeConstraint*>(clone.get())->constrainedNode, source.constrainedNode);
  }
}

}  // namespace
}  // namespace an_test
