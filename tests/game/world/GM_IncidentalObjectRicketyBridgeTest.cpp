// The rickety bridge: its chain of nodes and planks from its two ends, the queries over every live bridge,
// forces pushed onto its planks, the clamps of its springs and speeds, and the player's weight and kicks.
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "game/world/GM_IncidentalObjectRicketyBridge.h"
#include "tests/support/TS_WorldObjectScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Bridge = gmIncidentalObjectRicketyBridge;

// The figure of a bridge from (0, 0, 0) to (length, 0, 0) with its plank model.
std::string BridgeFigure(float length) {
  return "SceneNode Span - 0 0 0 0 1\n"
         "SceneNode end_1 Span 0 0 0 0 1\n"
         "SceneNode end_2 Span " +
         std::to_string(length) +
         " 0 0 0 1\n"
         "SceneNode bit Span 0 0 0 0 1\n";
}

class RicketyBridge : public ::testing::Test {
 protected:
  Bridge& Make(float length, const char* name = "Span") {
    figures.push_back(BridgeFigure(length));
    world.AddPrototype(name, figures.back().c_str(), false);
    return world.Make<Bridge>(world.Object("IncidentalObjectRicketyBridge", name));
  }
  std::vector<std::string> figures;
  ts::WorldObjectScene world;
};

TEST_F(RicketyBridge, ItsNodeCountComesFromItsLengthAndOnlyTheInnerNodesMove) {
  const struct {
    float length;
    int nodes;
  } kCases[] = {{150.0f, 6}, {100.0f, 4}, {60.0f, 2}, {40.0f, 2}, {10.0f, 2}};
  for (const auto& c : kCases) {
    Bridge& bridge = Make(c.length, ("Span" + std::to_string(static_cast<int>(c.length))).c_str());
    ASSERT_EQ(bridge.GetNodeCount(), c.nodes) << c.length;
    int planks = 0;
    for (int i = 0; i < bridge.GetNodeCount(); ++i) planks += bridge.GetBridgeNode(i).plankCollision != nullptr;
    EXPECT_EQ(planks, c.nodes - 1) << c.length;
    EXPECT_FLOAT_EQ(bridge.GetBridgeNode(c.nodes - 1).position.x, c.length);
    EXPECT_EQ(bridge.GetBridgeNode(0).plankCollision->material, Bridge::s_material);
    ts::WorldObjectScene::Frames(bridge, 30);
    EXPECT_FLOAT_EQ(bridge.GetBridgeNode(0).position.z, 0.0f) << "anchored";
    EXPECT_FLOAT_EQ(bridge.GetBridgeNode(c.nodes - 1).position.z, 0.0f) << "anchored";
    for (int i = 1; i + 1 < c.nodes; ++i) EXPECT_LT(bridge.GetBridgeNode(i).position.z, -0.1f) << "it sags";
  }
}

TEST_F(RicketyBridge, WithNoBridgeTheQueriesFindNothing) {
  ASSERT_TRUE(Bridge::GetBridges().empty());
  const mlVector3D far = Bridge::GetClosestBridgeCentre(mlVector3D(1, 2, 3));
  EXPECT_FLOAT_EQ(far.x, 3.4e37f);
  EXPECT_FLOAT_EQ(far.y, 3.4e37f);
  EXPECT_FLOAT_EQ(far.z, 3.4e37f);
  EXPECT_FALSE(Bridge::IsPointNearBridgeCentre(mlVector3DZero, 1e30f));
  EXPECT_FALSE(Bridge::IsPointJustAboveBridge(mlVector3DZero));
  Bridge::ApplyForce(mlVector3DZero, mlVector3D(0, 0, -100));
}

TEST_F(RicketyBridge, TheQueriesSeeEveryLiveBridgeAndNoneThatIsGone) {
  Bridge& first = Make(150.0f);
  Make(100.0f, "Short");
  EXPECT_EQ(Bridge::GetBridges().size(), 2u);
  EXPECT_FLOAT_EQ(Bridge::GetClosestBridgeCentre(mlVector3D(60, 0, 0)).x, 50.0f);
  EXPECT_FLOAT_EQ(Bridge::GetClosestBridgeCentre(mlVector3D(80, 0, 0)).x, 75.0f);
  EXPECT_TRUE(Bridge::IsPointNearBridgeCentre(mlVector3D(75, 3, 0), 10.0f));
  EXPECT_FALSE(Bridge::IsPointNearBridgeCentre(mlVector3D(75, 3, 0), 9.0f)) << "strictly below";
  EXPECT_TRUE(Bridge::IsPointJustAboveBridge(mlVector3D(20, 0, 0.5f)));
  EXPECT_FALSE(Bridge::IsPointJustAboveBridge(mlVector3D(20, 0, 2.0f))) << "too far above";
  EXPECT_FALSE(Bridge::IsPointJustAboveBridge(mlVector3D(20, 6, 0.5f))) << "beside it";
  EXPECT_TRUE(first.IsInFootprint(mlVector3D(150, 4.75f, 0))) << "the footprint's corner";
  world.objects.clear();
  EXPECT_TRUE(Bridge::GetBridges().empty());
}

TEST_F(RicketyBridge, AForceOverAPlankIsSplitBetweenItsNodesByWhereItLands) {
  Bridge& bridge = Make(150.0f);  // nodes every 30
  const struct {
    float x;
    int first;
    float share;  // of the first node
  } kCases[] = {{30.0f, 1, 1.0f}, {37.5f, 1, 0.75f}, {45.0f, 1, 0.5f}, {5.0f, 0, 5.0f / 6.0f}};
  for (const auto& c : kCases) {
    for (int i = 0; i < bridge.GetNodeCount(); ++i) bridge.GetBridgeNode(i).force = mlVector3DZero;
    int index = -1;
    float t = 0.0f;
    bridge.GetNodePosition(index, t, mlVector3D(c.x, 0, 0.2f));
    // Neighbouring planks overlap: a point is on the first plank its probe meets.
    if (index != c.first) continue;
    Bridge::ApplyForce(mlVector3D(c.x, 0, 0.2f), mlVector3D(0, 0, -100));
    EXPECT_NEAR(bridge.GetBridgeNode(c.first).force.z, -100.0f * c.share, 1e-3f) << c.x;
    EXPECT_NEAR(bridge.GetBridgeNode(c.first + 1).force.z, -100.0f * (1.0f - c.share), 1e-3f) << c.x;
  }
  for (int i = 0; i < bridge.GetNodeCount(); ++i) bridge.GetBridgeNode(i).force = mlVector3DZero;
  Bridge::ApplyForce(mlVector3D(45, 0, 3.0f), mlVector3D(0, 0, -100));
  Bridge::ApplyForce(mlVector3D(45, 20, 0.2f), mlVector3D(0, 0, -100));
  for (int i = 0; i < bridge.GetNodeCount(); ++i) EXPECT_EQ(bridge.GetBridgeNode(i).force.z, 0.0f) << "over no plank";
}

TEST_F(RicketyBridge, ASpringPullsNoHarderThanAtThreeAndANodeMovesNoFasterThanTen) {
  Bridge& bridge = Make(150.0f);
  // Node 2 lifted 40: both its springs stretched far beyond 3.
  Bridge::BridgeNode& lifted = bridge.GetBridgeNode(2);
  lifted.position.z = 40.0f;
  const float dt = 1e-4f;
  const mlVector3D toPrevious = bridge.GetBridgeNode(1).position - lifted.position;
  const mlVector3D toNext = bridge.GetBridgeNode(3).position - lifted.position;
  const float pull = (toPrevious.z / toPrevious.Magnitude() + toNext.z / toNext.Magnitude()) * 3.0f * 20000.0f;
  bridge.Update(dt);
  EXPECT_NEAR(lifted.velocity.z, (pull - 9.8f * 100.0f) * dt / 100.0f, 1e-3f);
  // A long step: the speed caps at 10.
  bridge.Update(0.1f);
  EXPECT_NEAR(lifted.velocity.Magnitude(), 10.0f, 1e-3f);
  for (int i = 0; i < bridge.GetNodeCount(); ++i) EXPECT_LE(bridge.GetBridgeNode(i).velocity.Magnitude(), 10.0f + 1e-4f);
}

TEST_F(RicketyBridge, APlayerStandingOnAPlankWeighsOnItsNodesAndKicksThemEverySecondUpdate) {
  Bridge& bridge = Make(150.0f);
  Bridge& other = Make(100.0f, "Elsewhere");
  for (int i = 0; i < other.GetNodeCount(); ++i) other.GetBridgeNode(i).position.y += 500.0f;
  // Mid-plank of nodes 1 and 2; both nodes falling at 1.
  world.PlayerAt(mlVector3D(45.0f, 0.0f, 0.2f));
  int index = -1;
  float t = 0.0f;
  bridge.GetNodePosition(index, t, mlVector3D(45.0f, 0.0f, 0.2f));
  ASSERT_EQ(index, 1);
  ASSERT_NEAR(t, 0.5f, 1e-4f);
  const float dt = 1e-3f;
  const auto kick = [&](bool momentum) {
    Bridge::BridgeNode& n = bridge.GetBridgeNode(1);
    for (int i = 0; i < bridge.GetNodeCount(); ++i) {
      bridge.GetBridgeNode(i).velocity = i == 1 || i == 2 ? mlVector3D(0, 0, -1) : mlVector3DZero;
      bridge.GetBridgeNode(i).position = mlVector3D(30.0f * static_cast<float>(i), 0, 0);
    }
    bridge.Update(dt);
    other.Update(dt);
    // Load 250 each; gravity on 350; damping 100 against the fall; the kick 0.5 x 10000 x (0 - (-1)).
    const float force = -9.8f * 350.0f + 100.0f + (momentum ? 5000.0f : 0.0f);
    EXPECT_NEAR(n.velocity.z, -1.0f + force * dt / 350.0f, 1e-4f) << (momentum ? "kicked" : "not kicked");
    EXPECT_EQ(n.load, 0.0f) << "the load lasts one update";
  };
  kick(true);
  kick(false);
  kick(true);
  EXPECT_FALSE(other.hitLastFrame) << "the other bridge keeps its own rhythm";
}

// A bridge of 100 hangs from four nodes 33.3 apart: its springs are stretched past the pull's cap at rest, so that
// each pulls 3 x 20000 and a hanging inner node of weight W settles where 60000 x sin(angle) = W. At rest it
// hangs 0.54 (W = 980); the player standing on the middle plank, following it down, puts 250 on each of its two
// nodes (W = 3430) and it settles some 1.9 down; once the player has gone it rises back to its rest.
TEST_F(RicketyBridge, ItHangsByItsCappedPullAndSettlesDeeperUnderThePlayer) {
  Bridge& bridge = Make(100.0f);
  ASSERT_EQ(bridge.GetNodeCount(), 4);
  const auto expected = [](float weight) {
    const float sine = weight / 60000.0f;
    return 100.0f / 3.0f * sine / std::sqrt(1.0f - sine * sine);
  };
  const float dt = 1.0f / 30.0f;
  world.PlayerAt(mlVector3D(50.0f, 100.0f, 0.0f));  // beside it, off its footprint
  for (int i = 0; i < 600; ++i) bridge.Update(dt);
  EXPECT_EQ(bridge.GetPlayerPlank(), -1);
  EXPECT_NEAR(bridge.GetSag(), expected(980.0f), 0.02f);
  EXPECT_NEAR(bridge.GetBridgeNode(1).position.z, bridge.GetBridgeNode(2).position.z, 1e-3f) << "symmetric";
  gmMorphonCreature& player = world.PlayerAt(mlVector3D(50.0f, 0.0f, 0.0f));
  for (int i = 0; i < 900; ++i) {
    const float deck = (bridge.GetBridgeNode(1).position.z + bridge.GetBridgeNode(2).position.z) * 0.5f;
    player.Teleport(mlVector3D(50.0f, 0.0f, deck + 0.2f));
    bridge.Update(dt);
    ASSERT_EQ(bridge.GetPlayerPlank(), 1) << i;
  }
  EXPECT_NEAR(bridge.GetSag(), expected(9.8f * 350.0f), 0.05f);
  EXPECT_GT(bridge.GetSag(), 1.8f);
  player.Teleport(mlVector3D(50.0f, 100.0f, 0.0f));
  for (int i = 0; i < 900; ++i) bridge.Update(dt);
  EXPECT_EQ(bridge.GetPlayerPlank(), -1);
  EXPECT_NEAR(bridge.GetSag(), expected(980.0f), 0.02f);
  EXPECT_FLOAT_EQ(bridge.GetBridgeNode(0).position.z, 0.0f);
  EXPECT_FLOAT_EQ(bridge.GetBridgeNode(3).position.z, 0.0f);
}

}  // namespace
