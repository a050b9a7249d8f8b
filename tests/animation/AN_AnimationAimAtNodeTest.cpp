/*
 * Checks a source that turns one node so that its x axis points at another. A source only names
 * the two nodes; registering it on an actor yields a controller that looks them up, and the
 * actor's update then does the turning. The tests cover the aim itself, targets that give no
 * usable turn, the name lookup, and copies of the source.
 */
#include "animation/AN_AnimationAimAtNode.h"

#include "animation/AN_AnimationAimAtNodeController.h"
#include "tests/animation/AN_RuleSourceFixture.h"

#include <gtest/gtest.h>

namespace an_test {
namespace {

// A head above a body turned a quarter about z, and a target beside the body.
std::vector<Joint> Figure(const mlVector3D& target) {
  return {
      {"Body", -1, mlVector3D(0.0f, 0.0f, 0.0f), QuarterTurn(mlVectorZ)},
      {"Head", 0, mlVector3D(0.0f, 0.0f, 1.0f), QuarterTurn(mlVectorY)},
      {"Target", -1, target},
  };
}

anAnimationAimAtNode Aim(const char* aim, const char* target) {
  anAnimationAimAtNode source;
  source.SetName("look");
  source.aimNodeName = aim;
  source.targetNodeName = target;
  return source;
}

class AimAtNode : public RuleSourceTest {
 protected:
  // Runs before the base fixture's members are destroyed, so the actor and its controllers go
  // first.
  ~AimAtNode() override { m_actor.reset(); }

  // The head's x axis in the actor's frame.
  mlVector3D HeadX() const { return m_actor->GetActorSpaceOrientation(Record("Head")).TransformVector(mlVectorX); }
};

TEST_F(AimAtNode, AimingNodesXAxisPointsAtTheTargetEveryFrame) {
  anAnimationAimAtNode& source = Keep(Aim("Head", "Target"));
  MakeActor(Figure(mlVector3D(3.0f, 4.0f, 1.0f)));
  m_actor->RegisterAnimation(&source);
  for (int frame = 0; frame < 2; ++frame) {
    m_actor->UpdateAnimation(0.1f);
    // The head is at (0, 0, 1) in actor space, so the aim is (3, 4, 0) / 5. The body's turn must
    // not show in it, and aiming again from the aimed pose must give the same answer.
    EXPECT_TRUE(ts::VectorNear(HeadX(), mlVector3D(0.6f, 0.8f, 0.0f), 1e-5f)) << frame;
  }
}

TEST_F(AimAtNode, TargetsAlongXOrAtTheOriginChangeNothing) {
  // The head's x axis points down (-z) from (0, 0, 1): a target at (0, 0, -1) lies along it.
  for (const mlVector3D& target : {mlVector3D(0.0f, 0.0f, -1.0f), mlVector3D(0.005f, 0.0f, 1.005f)}) {
    // The second target is offset from the head by (0.005, 0, 0.005), about 0.007 away, which
    // counts as lying at the head's origin.
    anAnimationAimAtNode& source = Keep(Aim("Head", "Target"));
    MakeActor(Figure(target));
    m_actor->RegisterAnimation(&source);
    m_actor->UpdateAnimation(0.1f);
    EXPECT_TRUE(ts::SameRotation(Record("Head")->transform.GetRotation(), QuarterTurn(mlVectorY), 1e-5f)) << target.z;
    m_actor.reset();
  }
}

TEST_F(AimAtNode, NamesFindTheLastNodeAndNothingOnInstancedActorsOrNull) {
  anAnimationAimAtNode& source = Keep(Aim("Head", "Target"));
  std::vector<Joint> joints = Figure(mlVector3D(3.0f, 4.0f, 1.0f));
  joints.push_back({"Target", 0, mlVector3D(1.0f, 0.0f, 0.0f)});
  MakeActor(joints);
  auto* controller = static_cast<anAnimationAimAtNodeController*>(m_actor->RegisterAnimation(&source));
  // Two joints are named Target, at indices 2 and 3, and the later one wins.
  EXPECT_EQ(controller->GetTargetNode(), m_actor->GetNode(3));
  EXPECT_TRUE(controller->IsPlaying());
  EXPECT_FLOAT_EQ(controller->GetPriority(), 1.0f);
  anAnimationAimAtNode& nowhere = Keep(Aim("Head", "NULL"));
  auto* none = static_cast<anAnimationAimAtNodeController*>(m_actor->RegisterAnimation(&nowhere));
  EXPECT_EQ(none->GetTargetNode(), nullptr);
  m_actor.reset();
  anAnimationActor instanced(m_prototype.get(), true);
  auto* unused = static_cast<anAnimationAimAtNodeController*>(instanced.RegisterAnimation(&source));
  // An instanced actor gives the controller no node record to turn, and the update below has to
  // cope with that.
  EXPECT_EQ(unused->GetAimNodeData(), nullptr);
  instanced.UpdateAnimation(0.1f);
}

TEST_F(AimAtNode, CopiesAndBlocksAimTheSameNodeAtTheSameTarget) {
  anAnimationAimAtNode& source = Keep(Aim("Head", "Target"));
  for (const bool binary : {false, true}) {
    std::unique_ptr<anAnimationSource> read = RoundTrip(source, binary);
    // Cloning what was read tests the block and the copy in one go. Name 0 is the aiming node,
    // name 1 the target, and an index past them gives an empty name.
    std::unique_ptr<anAnimationSource> clone(read->Clone());
    auto* copy = dynamic_cast<anAnimationAimAtNode*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "look");
    EXPECT_EQ(copy->GetAnimatedNodeName(0), "Head");
    EXPECT_EQ(copy->GetAnimatedNodeName(1), "Target");
    EXPECT_EQ(copy->GetAnimatedNodeName(2), "");
  }
}

}  // namespace
}  // namespace an_test
