// The warp gate the player arrives through: it opens on its clock (the opening animation to 3.44 s, the portal's
// edge for 1.56 s, the portal for 1 s), is the level's active gate from its edge forming on, asks for the warp
// tunnel from its portal's growing, and its open fraction follows its state. A gate that goes clears the active
// gate and the tunnel.
#include "game/actors/creatures/GM_CreatureWarpGate.h"

#include <gtest/gtest.h>

#include <memory>

namespace creatureWarpGateTest {

class WarpGate : public ::testing::Test {
 protected:
  void TearDown() override {
    gmCreatureWarpGate::s_activeWarpGate = nullptr;
    gmCreatureWarpGate::s_renderWarpGateEffect = false;
  }
  // Updates of 0.02 s up to `seconds` since the gate began opening.
  void RunTo(gmCreatureWarpGate& gate, float seconds) {
    for (; m_clock + 0.01f < seconds; m_clock += kStep) gate.Update(kStep);
  }
  static constexpr float kStep = 0.02f;
  float m_clock = 0.0f;
};

TEST_F(WarpGate, TheGateThePlayerArrivesThroughOpensOnItsClockAndBecomesTheActiveGate) {
  gmCreatureWarpGate gate(nullptr);
  EXPECT_EQ(gate.GetState(), gmCreatureWarpGate::State_Dormant);
  gate.Update(kStep);
  EXPECT_EQ(gate.GetState(), gmCreatureWarpGate::State_Dormant) << "a dormant gate stays closed";
  EXPECT_EQ(gmCreatureWarpGate::s_activeWarpGate, nullptr);
  gate.SpawnAtGate();
  EXPECT_TRUE(gate.IsSpawnGate());
  const struct {
    float seconds;
    int state;
    bool active;
    bool tunnel;
    float open;
  } timeline[] = {
      {3.40f, gmCreatureWarpGate::State_Opening, false, false, 0.0f},
      {3.52f, gmCreatureWarpGate::State_EdgeForming, true, false, 0.0f},
      {4.94f, gmCreatureWarpGate::State_EdgeForming, true, false, 0.0f},
      {5.56f, gmCreatureWarpGate::State_PortalOpening, true, true, 0.5f},
      {6.16f, gmCreatureWarpGate::State_Open, true, true, 1.0f},
      {20.0f, gmCreatureWarpGate::State_Open, true, true, 1.0f},
  };
  for (const auto& t : timeline) {
    SCOPED_TRACE(t.seconds);
    RunTo(gate, t.seconds);
    EXPECT_EQ(gate.GetState(), t.state);
    EXPECT_EQ(gmCreatureWarpGate::s_activeWarpGate == &gate, t.active);
    EXPECT_EQ(gmCreatureWarpGate::s_renderWarpGateEffect, t.tunnel);
    EXPECT_NEAR(gate.GetOpenFraction(), t.open, 0.06f);
  }
  // The opening animation ran forward to its end and holds there while the gate is open.
  EXPECT_FLOAT_EQ(gate.GetAnimationTime(), gmCreatureWarpGate::c_animationLength);
}

TEST_F(WarpGate, AGateThatGoesTakesTheActiveGateAndTheTunnelWithIt) {
  auto gate = std::make_unique<gmCreatureWarpGate>(nullptr);
  gmCreatureWarpGate other(nullptr);
  gate->SpawnAtGate();
  RunTo(*gate, 5.6f);
  ASSERT_EQ(gmCreatureWarpGate::s_activeWarpGate, gate.get());
  ASSERT_TRUE(gmCreatureWarpGate::s_renderWarpGateEffect);
  // Another gate, closed, leaves the active one alone.
  other.Update(kStep);
  EXPECT_EQ(gmCreatureWarpGate::s_activeWarpGate, gate.get());
  gate.reset();
  EXPECT_EQ(gmCreatureWarpGate::s_activeWarpGate, nullptr);
  EXPECT_FALSE(gmCreatureWarpGate::s_renderWarpGateEffect);
}

}  // namespace creatureWarpGateTest
