// Projected sprites: how they are made and which texture's list they join, how the manager draws one list
// (additive blending always, the enabled sprites in creation order, moved by the position tweak and sent eight
// times their size), what happens without a manager or its textures, and the actor sprite sets that place,
// switch and colour their members.
#include "game/effects/decals/GM_ProjectedSprite.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/effects/decals/GM_ActorNodeProjectedSprite.h"
#include "game/effects/decals/GM_ActorOffsetProjectedSprite.h"
#include "game/effects/decals/GM_ActorProjectedSpriteSet.h"
#include "game/effects/decals/GM_ProjectedSpriteManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_Texture.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace projectedSpriteTest {

using List = gmProjectedSpriteManager::List;

// Copies the node addresses from Begin to End through GetNext, so the result keeps the list's own
// order. A null list gives an empty vector, which makes a missing list compare equal to an empty
// one.
std::vector<const gmProjectedSprite_Base*> Members(const List* list) {
  std::vector<const gmProjectedSprite_Base*> members;
  if (list == nullptr) return members;
  for (const gmProjectedSprite_Base* node = list->Begin(); node != list->End(); node = node->GetNext())
    members.push_back(node);
  return members;
}

// The device's sprite batcher, recorded: one entry per sprite, and the sets opened and closed.
class SpriteBatcher : public gxMicrocodePrimitive {
 public:
  // Holds the arguments just as the manager passed them, so positions already carry the tweak and
  // sizes the factor of eight.
  struct Sprite {
    float x, y, z;
    unsigned int colour;
    float size;
  };
  // Opened and closed sets are counted apart, so a set that is opened but never closed shows up as
  // two unequal numbers.
  void PrimitiveStartSpriteSet() override { ++sets; }
  void PrimitiveEndSpriteSet() override { ++ends; }
  void PrimitiveAddSpriteVertex(float x, float y, float z, unsigned int colour, float size) override {
    sprites.push_back({x, y, z, colour, size});
  }
  void PrimitiveStartTriStripSet() override {}

  int sets = 0;
  int ends = 0;
  std::vector<Sprite> sprites;
};

// A manager whose two textures come from an archive of empty effect textures, and a recording device.
class ProjectedSprites : public ::testing::Test {
 protected:
  // The batcher must be in place before the first Render asks the device for it. Loading the
  // textures may leave calls in the recording, so these are cleared and each test then counts just
  // what its own drawing sends.
  ProjectedSprites() {
    device.primitiveRendererAnswer = &batcher;
    manager.LoadTextures();
    device.ClearCalls();
  }
  std::unique_ptr<gmProjectedSprite> Spot(float size, unsigned char intensity) {
    return std::unique_ptr<gmProjectedSprite>(gmProjectedSprite_CreateStandardSpot(size, intensity));
  }
  std::unique_ptr<gmProjectedSprite> Scorch(float size, unsigned char intensity) {
    return std::unique_ptr<gmProjectedSprite>(gmProjectedSprite_CreateScorch(size, intensity));
  }

  // The order of these four matters: the manager comes last, so it is built when the device and
  // the archive already exist and is destroyed before them. Sprites held by a test body are gone
  // earlier still, while the manager is alive to unlink them.
  tsRecordingDevice device;
  SpriteBatcher batcher;
  gmTextureArchive archive;
  gmProjectedSpriteManager manager;
};

TEST_F(ProjectedSprites, TheTwoEffectTexturesEachGetAListInAddressOrder) {
  ASSERT_NE(manager.GetSpotTexture(), nullptr);
  ASSERT_NE(manager.GetScorchTexture(), nullptr);
  EXPECT_EQ(manager.GetSpotTexture()->GetName(), "FX_CircleShadow");
  EXPECT_EQ(manager.GetScorchTexture()->GetName(), "FX_Scorch");
  EXPECT_EQ(archive.GetTextureClass(manager.GetSpotTexture()), gmTextureArchive::FX);
  std::vector<const gxTexture*> textures;
  for (auto entry = manager.BeginTextures(); entry != manager.EndTextures(); ++entry) {
    textures.push_back(entry->first);
    EXPECT_TRUE(entry->second->IsEmpty());
  }
  ASSERT_EQ(textures.size(), 2u);
  // The entries are walked in rising order of the texture pointers, not in the order of loading or
  // of the names, so nothing may rely on the spots coming first.
  EXPECT_LT(textures[0], textures[1]);
  EXPECT_EQ(manager.GetList(manager.GetSpotTexture()), manager.GetSpotList());
  EXPECT_EQ(manager.GetList(manager.GetScorchTexture()), manager.GetScorchList());
}

TEST_F(ProjectedSprites, ASpriteIsMadeOffUnplacedGreyAndJoinsItsTexturesListAtTheTail) {
  const struct {
    unsigned char intensity;
    std::uint32_t colour;
  } cases[] = {{128, 0xFF808080u}, {0, 0xFF000000u}, {255, 0xFFFFFFFFu}, {1, 0xFF010101u}};
  // The intensity is repeated in red, green and blue under a full alpha: 1 gives 0xFF010101. The
  // pair of sprites lives for the inner loop and is then deleted, so both lists are empty again
  // when a, b and c are made below.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.intensity));
    for (const auto& sprite : {Spot(2.5f, c.intensity), Scorch(2.5f, c.intensity)}) {
      EXPECT_EQ(sprite->GetColour(), c.colour);
      EXPECT_FALSE(sprite->IsEnabled());
      EXPECT_EQ(sprite->GetSize(), 2.5f);
      // The largest finite float marks a sprite that has not been placed yet, and later tests use
      // the same number to show that an update left the position alone.
      EXPECT_EQ(sprite->GetGroundX(), 3.4028235e38f);
      EXPECT_EQ(sprite->GetGroundY(), 3.4028235e38f);
    }
  }
  const auto a = Spot(1, 1), b = Scorch(1, 1), c = Spot(1, 1);
  EXPECT_EQ(Members(manager.GetSpotList()), (std::vector<const gmProjectedSprite_Base*>{a.get(), c.get()}));
  EXPECT_EQ(Members(manager.GetScorchList()), (std::vector<const gmProjectedSprite_Base*>{b.get()}));
}

TEST_F(ProjectedSprites, RenderSendsTheEnabledSpritesInCreationOrderMovedAndEightTimesTheirSize) {
  const auto first = Spot(2.0f, 128), off = Spot(5.0f, 255), last = Spot(0.5f, 10), scorch = Scorch(1.0f, 255);
  for (gmProjectedSprite* s : {first.get(), off.get(), last.get(), scorch.get()}) s->SetEnabled(true);
  // Switched off after having been on, and standing between two enabled spots in the list: the
  // walk has to step over it and still reach the last one.
  off->SetEnabled(false);
  first->SetGroundPosition(10.0f, 20.0f);
  last->SetGroundPosition(-3.0f, 0.5f);
  manager.Render(manager.GetSpotTexture());
  ASSERT_EQ(batcher.sets, 1);
  EXPECT_EQ(batcher.ends, 1);
  ASSERT_EQ(batcher.sprites.size(), 2u) << "only the enabled ones, and no scorch";
  const SpriteBatcher::Sprite& a = batcher.sprites[0];
  // The tweak takes 1 from x and 0.7 from y: (10, 20) is sent as (9, 19.3) and (-3, 0.5) as (-4,
  // -0.2). The size 2 goes out as 2 * 8 = 16, and 0.5 as 4.
  EXPECT_FLOAT_EQ(a.x, 9.0f);
  EXPECT_FLOAT_EQ(a.y, 19.3f);
  EXPECT_EQ(a.z, 0.0f);
  EXPECT_EQ(a.size, 16.0f);
  EXPECT_EQ(a.colour, 0xFF808080u);
  const SpriteBatcher::Sprite& b = batcher.sprites[1];
  EXPECT_FLOAT_EQ(b.x, -4.0f);
  EXPECT_FLOAT_EQ(b.y, -0.2f);
  EXPECT_EQ(b.size, 4.0f);
  EXPECT_EQ(b.colour, 0xFF0A0A0Au);
  // The spot texture bound once, additive blending set before it.
  const std::vector<std::string> textures = device.CallsNamed("SetTexture");
  ASSERT_EQ(textures.size(), 1u);
  EXPECT_EQ(textures[0], "SetTexture(0, " + tsRecordingDevice::Pointer(manager.GetSpotTexture()) + ")");
  EXPECT_EQ(device.CallsNamed("SetRenderState"), (std::vector<std::string>{"SetRenderState(8, 4)"}));
}

TEST_F(ProjectedSprites, AListOfDisabledSpritesBindsNoTextureButLeavesAdditiveBlending) {
  const auto a = Spot(1.0f, 255), b = Spot(1.0f, 255);
  const struct {
    const char* what;
    const gxTexture* texture;
  } cases[] = {{"only disabled sprites", manager.GetSpotTexture()},
               {"an empty list", manager.GetScorchTexture()},
               {"a texture the manager does not hold", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Another blend mode is set first, so the additive one cannot simply be left over from the
    // case before. Clearing the calls afterwards keeps this line out of the recording that is
    // compared below.
    device.SetRenderState(gxRenderState_PixelBlend, 2);
    device.ClearCalls();
    manager.Render(c.texture);
    EXPECT_EQ(batcher.sets, 0);
    EXPECT_TRUE(batcher.sprites.empty());
    EXPECT_TRUE(device.CallsNamed("SetTexture").empty());
    EXPECT_EQ(device.CallsNamed("SetRenderState"), (std::vector<std::string>{"SetRenderState(8, 4)"}));
  }
}

TEST_F(ProjectedSprites, ADeletedSpriteLeavesItsListAndTheOthersKeepTheirOrder) {
  gmProjectedSprite* made[4];
  for (gmProjectedSprite*& s : made) s = gmProjectedSprite_CreateStandardSpot(1.0f, 255);
  // This order meets each position in the list: 2 goes from the middle, 0 from the head, 3 from
  // the tail, and 1 as the sole node left, after which the list must be empty.
  for (int gone : {2, 0, 3, 1}) {
    SCOPED_TRACE(gone);
    std::vector<const gmProjectedSprite_Base*> expected = Members(manager.GetSpotList());
    // The expected list is the one before the deletion without the doomed address. After the
    // delete only addresses are compared, so the dead sprite is never read.
    expected.erase(std::find(expected.begin(), expected.end(), made[gone]));
    delete made[gone];
    EXPECT_EQ(Members(manager.GetSpotList()), expected);
  }
  EXPECT_TRUE(manager.GetSpotList()->IsEmpty());
}

// The manager that goes first lets its sprites go: their owners delete them afterwards, unharmed, and a
// sprite made with no manager, or before the textures are loaded, joins no list and is never drawn.
TEST(ProjectedSpritesWithoutManager, SpritesOutsideAnyListAreNeverDrawnAndOutliveTheManager) {
  tsRecordingDevice device;
  SpriteBatcher batcher;
  device.primitiveRendererAnswer = &batcher;
  gmTextureArchive archive;
  // Made while no manager exists, which is why this test does without the fixture: the fixture's
  // manager would already be there.
  std::unique_ptr<gmProjectedSprite> none(gmProjectedSprite_CreateStandardSpot(1.0f, 255));
  EXPECT_FALSE(none->IsLinked()) << "no manager";
  std::unique_ptr<gmProjectedSprite> early, kept;
  {
    gmProjectedSpriteManager manager;
    early.reset(gmProjectedSprite_CreateScorch(1.0f, 255));
    EXPECT_FALSE(early->IsLinked()) << "textures not loaded";
    // Drawing before LoadTextures must be harmless. The check for zero sets further down covers
    // these two calls as well, because nothing resets the counter in between.
    manager.Render(nullptr);
    manager.RenderScorches();
    manager.LoadTextures();
    kept.reset(gmProjectedSprite_CreateStandardSpot(1.0f, 255));
    // All three are enabled, so a sprite that stays undrawn does so because it is in no list and
    // not because it is switched off.
    for (gmProjectedSprite* s : {none.get(), early.get(), kept.get()}) s->SetEnabled(true);
    manager.Render(manager.GetScorchTexture());
    EXPECT_EQ(batcher.sets, 0) << "the early scorch is in no list";
    manager.Render(manager.GetSpotTexture());
    EXPECT_EQ(batcher.sprites.size(), 1u) << "only the spot made after LoadTextures";
    EXPECT_TRUE(kept->IsLinked());
  }
  EXPECT_EQ(gmProjectedSpriteManager::GetInstance(), nullptr);
  EXPECT_FALSE(kept->IsLinked()) << "let go by the manager";
  // With the manager gone, each destructor has to notice that its sprite is unlinked and must not
  // reach for a list that no longer exists.
  kept.reset();
  early.reset();
  none.reset();
}

// An actor whose local-to-parent transform turns (the engine's fast rotation is good to about 1e-3) a quarter about z and moves it to (10, 5, 2).
class TurnedActor : public anAnimationActor {
 public:
  TurnedActor() {
    // A quarter turn about z takes (x, y) to (-y, x); the move is added after the turn.
    SetLocalToParentTransform(mlTransform(mlQuaternion(mlVector3D(0, 0, 1), 1.5707964f), mlVector3D(10, 5, 2), 1.0f));
  }
};

TEST_F(ProjectedSprites, AnOffsetSpriteFollowsTheActorsTransformOnlyWhileEnabled) {
  auto* spot = gmProjectedSprite_CreateStandardSpot(1.0f, 255);
  // The offset sprite takes over the spot and deletes it, so the raw pointer is just for looking
  // and must not be deleted here.
  gmActorOffsetProjectedSprite offset(spot, mlVector2D(2.0f, -1.0f));
  anAnimationActor bare;
  offset.Update(&bare);
  EXPECT_EQ(spot->GetGroundX(), 3.4028235e38f) << "disabled: left where it was";
  spot->SetEnabled(true);
  offset.Update(&bare);
  EXPECT_EQ(spot->GetGroundX(), 2.0f) << "no transform: the offset itself";
  EXPECT_EQ(spot->GetGroundY(), -1.0f);
  TurnedActor turned;
  offset.Update(&turned);
  EXPECT_NEAR(spot->GetGroundX(), 11.0f, 2e-3f) << "(2, -1) turned a quarter is (1, 2), then moved";
  EXPECT_NEAR(spot->GetGroundY(), 7.0f, 2e-3f);
}

TEST_F(ProjectedSprites, ASetAddsAtTheFrontSwitchesAndColoursEveryMemberAndDeletesThem) {
  gmActorProjectedSpriteSet set;
  EXPECT_FALSE(set.IsEnabled());
  gmProjectedSprite* sprites[3];
  for (int i = 0; i < 3; ++i) {
    // Each sprite gets its index as its x offset, so the position read back later tells which
    // member was placed.
    sprites[i] = gmProjectedSprite_CreateStandardSpot(1.0f, 255);
    set.Add(new gmActorOffsetProjectedSprite(sprites[i], mlVector2D(static_cast<float>(i), 0.0f)));
  }
  ASSERT_EQ(set.GetCount(), 3);
  EXPECT_EQ(set.GetFirst()->GetSprite(), sprites[2]) << "the last added first";
  EXPECT_EQ(set.GetFirst()->GetNext()->GetNext()->GetSprite(), sprites[0]);
  set.SetIntensity(80);
  set.SetEnabled(true);
  EXPECT_TRUE(set.IsEnabled());
  anAnimationActor actor;
  // The update has to follow SetEnabled, since a disabled sprite is not moved. The actor has no
  // transform, so member i lands at x = i. The intensity 80 is 0x50, hence the colour 0xFF505050.
  set.Update(&actor);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(sprites[i]->IsEnabled());
    EXPECT_EQ(sprites[i]->GetColour(), 0xFF505050u);
    EXPECT_EQ(sprites[i]->GetGroundX(), static_cast<float>(i));
  }
  set.SetEnabled(false);
  EXPECT_FALSE(set.IsEnabled());
  for (gmProjectedSprite* s : sprites) EXPECT_FALSE(s->IsEnabled());
  // Switching the set off keeps its sprites linked in the manager's list; they leave it when Clear
  // deletes them.
  EXPECT_EQ(Members(manager.GetSpotList()).size(), 3u);
  set.Clear();
  EXPECT_EQ(set.GetCount(), 0);
  EXPECT_TRUE(manager.GetSpotList()->IsEmpty()) << "the members' sprites deleted with them";
}

TEST_F(ProjectedSprites, ANodeSpriteLiesUnderItsNodeInTheWorld) {
  TurnedActor actor;
  gxSceneNode world;
  // The node's place is wanted in the world, so the actor is hung under a root whose own transform
  // is left untouched.
  actor.SetParent(&world, gxSceneNode::kLastChild);
  anAnimationActorNodeData node;
  node.transform = mlTransform(mlQuaternionIdentity, mlVector3D(1.0f, 0.0f, 3.0f), 1.0f);
  auto* spot = gmProjectedSprite_CreateStandardSpot(1.0f, 255);
  gmActorNodeProjectedSprite sprite(spot, &node);
  spot->SetEnabled(true);
  sprite.Update(&actor);
  // (1, 0, 3) turned a quarter is (0, 1, 3), then moved by (10, 5, 2).
  EXPECT_NEAR(spot->GetGroundX(), 10.0f, 2e-3f);
  EXPECT_NEAR(spot->GetGroundY(), 6.0f, 2e-3f);
  // The world is declared after the actor and so is destroyed first; the actor is taken off it
  // before that happens.
  actor.SetParent(nullptr, gxSceneNode::kLastChild);
  gmActorNodeProjectedSprite none(gmProjectedSprite_CreateStandardSpot(1.0f, 255), nullptr);
  none.GetSprite()->SetEnabled(true);
  none.Update(&actor);
  EXPECT_EQ(none.GetSprite()->GetGroundX(), 3.4028235e38f) << "a node the model lacks places nothing";
}

}  // namespace projectedSpriteTest
