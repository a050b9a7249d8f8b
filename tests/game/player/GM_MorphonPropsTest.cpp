// The robot's props on their attach node's chain: placed through it, shrunk smoothly away in the car, hidden
// with any hidden node of the chain, only the two companions' props attached; and which effect instances a
// level's companions get: one fist glow per "Hand" name, the jet pack's boosters in episode 7 alone.
#include "animation/AN_AnimationActorNodeData.h"
#include "game/player/effects/GM_MorphonGraphicFXSet.h"
#include "game/player/GM_MorphonProps.h"
#include "graphics/scene/GX_SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace morphonPropsTest {

// Nothing is attached by SetUp: each test calls Attach itself and then Track, which writes the
// pack's transform. Root and chest are raised 1.0 and 0.5, so a prop placed through the whole
// chain ends at z 1.5, while one placed through the chest alone would end at 0.5.
class Props : public ::testing::Test {
 protected:
  void SetUp() override {
    root.transform.SetTranslation(mlVector3D(0.0f, 0.0f, 1.0f));
    root.flags = gmMorphonProps::c_visibleTree;
    chest.transform.SetTranslation(mlVector3D(0.0f, 0.0f, 0.5f));
    chest.flags = gmMorphonProps::c_visibleTree;
    chest.parent = &root;
    mlTransform offset;
    // The scale and the x shift come from this offset alone and the height from the chain alone,
    // so a wrong value in a test tells which of the two went astray.
    offset.SetScale(2.0f);
    offset.SetTranslation(mlVector3D(0.1f, 0.0f, 0.0f));
    props.SetProp(gmMorphonProps::Prop_JetPack, &pack, offset);
  }
  // The pointer is followed as it is, so a test reads this only after Track has placed the pack.
  const mlTransform& Placed() const { return *pack.GetLocalToParentTransform(); }

  anAnimationActorNodeData root, chest;
  gxSceneNode model, pack;
  gmMorphonProps props;
};

TEST_F(Props, APropFollowsItsChainAndShrinksAwayInTheCar) {
  // An id that belongs to no prop gives -1 and must leave the slots as they were; a known id gives
  // the slot's own number.
  EXPECT_EQ(props.Attach(gmMorphonProps::c_glideId + 1, &model, &chest), -1) << "not a prop's companion";
  EXPECT_FALSE(props.IsAttached(gmMorphonProps::Prop_JetPack));
  ASSERT_EQ(props.Attach(gmMorphonProps::c_jetPackId, &model, &chest), gmMorphonProps::Prop_JetPack);
  EXPECT_EQ(pack.GetParent(), &model);
  struct Case {
    float blend, scale;
  };
  // The blend is eased as 3t² - 2t³ before it multiplies the offset's scale. For 0.25 that is
  // 0.1875 - 0.03125 = 0.15625, so the scale is 0.3125, where a straight line would give 0.5. The
  // ends and the middle alone could not tell the two apart.
  for (const Case& c : {Case{1.0f, 2.0f}, Case{0.5f, 1.0f}, Case{0.0f, 0.0f}, Case{0.25f, 2.0f * 0.15625f}}) {
    props.Track(c.blend);
    ASSERT_NE(pack.GetLocalToParentTransform(), nullptr);
    EXPECT_NEAR(Placed().GetScale(), c.scale, 1e-5f) << c.blend;
    // Only the scale follows the blend: the prop keeps its place on the node even at blend 0.
    EXPECT_NEAR(Placed().GetTranslation().x, 0.1f, 1e-5f);
    EXPECT_NEAR(Placed().GetTranslation().z, 1.5f, 1e-5f) << "through the chest and the root";
    // Both low bits stay set even at scale 0, so a prop shrunk to nothing still counts as shown;
    // only a hidden node clears them.
    EXPECT_EQ(pack.GetFlags() & 3u, 3u);
  }
}

TEST_F(Props, AHiddenNodeOfTheChainHidesIt) {
  props.Attach(gmMorphonProps::c_jetPackId, &model, &chest);
  // Each node is hidden alone and then restored. The root is the parent of the attach node, so its
  // round fails if Track looks at the chest's flags only.
  for (anAnimationActorNodeData* hidden : {&root, &chest}) {
    hidden->flags = 0;
    props.Track(1.0f);
    EXPECT_EQ(pack.GetFlags() & 3u, 0u);
    hidden->flags = gmMorphonProps::c_visibleTree;
    props.Track(1.0f);
    EXPECT_EQ(pack.GetFlags() & 3u, 3u);
  }
}

TEST_F(Props, ADetachedPropLeavesTheModelAndIsPlacedNoMore) {
  props.Attach(gmMorphonProps::c_jetPackId, &model, &chest);
  props.Track(1.0f);
  props.Detach(gmMorphonProps::Prop_JetPack);
  EXPECT_FALSE(props.IsAttached(gmMorphonProps::Prop_JetPack));
  EXPECT_EQ(pack.GetParent(), nullptr) << "hidden at once";
  // Had the pack still been tracked, the raised chest would put it at 5.0 + 1.0 = 6.0.
  chest.transform.SetTranslation(mlVector3D(0.0f, 0.0f, 5.0f));
  props.Track(1.0f);
  EXPECT_NEAR(Placed().GetTranslation().z, 1.5f, 1e-5f) << "a detached prop is not placed";
  props.Detach(5);  // no such prop: nothing
  props.Attach(gmMorphonProps::c_jetPackId, &model, &chest);
  EXPECT_EQ(pack.GetParent(), &model) << "attached again";
}

TEST_F(Props, TheOffsetTurnsAQuarterAboutYBeforeItsTranslation) {
  // Scale 2 and a quarter turn about Y: the prop's +X points down the attach node's -Z, its +Z along +X.
  const mlTransform offset = gmMorphonProps::Offset(2.0f, mlVector3D(-0.2f, 0.0f, 0.0f));
  // This replaces the offset SetUp gave, so none of its 0.1 shift may show in the results.
  props.SetOffset(gmMorphonProps::Prop_JetPack, offset);
  props.Attach(gmMorphonProps::c_jetPackId, &model, &chest);
  props.Track(1.0f);
  struct Case {
    mlVector3D in, out;
  };
  // First case: +X scaled by 2 and turned is (0, 0, -2), the shift makes it (-0.2, 0, -2), and the
  // chain adds 1.5 to z, giving -0.5. Were the shift turned or scaled as well, x would not be
  // -0.2.
  for (const Case& c : {Case{mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(-0.2f, 0.0f, -0.5f)},
                        Case{mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(1.8f, 0.0f, 1.5f)},
                        Case{mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(-0.2f, 2.0f, 1.5f)}}) {
    const mlVector3D p = Placed().TransformPoint(c.in);
    EXPECT_NEAR(p.x, c.out.x, 2e-3f);
    EXPECT_NEAR(p.y, c.out.y, 2e-3f);
    EXPECT_NEAR(p.z, c.out.z, 2e-3f);
  }
}

TEST(GraphicFX, TheSameHandNameGetsOneFistGlowOnItsFirstNode) {
  // One flag comes back per node, in the same order. The repeated "RightHand" is marked at index 0
  // only, and "lhand" counts too, so the match ignores case.
  const std::vector<std::string> nodes = {"RightHand", "LeftFoot", "RightHand", "lhand", "RightHand"};
  EXPECT_EQ(gmMorphonGraphicFXSet::EnhanceNodes(nodes), (std::vector<bool>{true, false, false, true, false}));
}

TEST(GraphicFX, EachCompanionGetsItsEffectsAndTheBoostersComeInEpisodeSevenOnly) {
  const std::uint64_t jetPack = std::uint64_t(1) << 25;
  using Names = std::vector<std::string>;
  EXPECT_EQ(gmMorphonGraphicFXSet::Instances(jetPack, 0), Names{});
  EXPECT_EQ(gmMorphonGraphicFXSet::Instances(jetPack, 7),
            (Names{"Ultimate Glide Booster Lower", "Ultimate Glide Booster Lower"}));
  // Two bits in one mask give one joined list, and an effect may stand in it twice, once per
  // instance.
  EXPECT_EQ(gmMorphonGraphicFXSet::Instances((std::uint64_t(1) << 24) | (std::uint64_t(1) << 40), 0),
            (Names{"Glide Contrail", "Glide Contrail", "Reflection Shield Effect"}));
  EXPECT_EQ(gmMorphonGraphicFXSet::Instances(std::uint64_t(1) << 32, 0),
            (Names{"Melee Enhance Effect", "Melee Swing Effect", "Melee Impact Effect"}));
  // The episode alone brings nothing: without the companion's bit there are no boosters in 7
  // either.
  EXPECT_EQ(gmMorphonGraphicFXSet::Instances(0, 7), Names{});
}

}  // namespace morphonPropsTest
