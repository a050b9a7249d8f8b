// The front-end room's effect controllers on a small room made in memory: the rings, the texture scrolling
// of the warp tunnel and globe, the character turntable and bars, the television wall, the warp gate and the
// effect system that runs them.
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/room/GM_UICharacterScreensEffects.h"
#include "game/ui/room/GM_UIDepthWriteBehaviour.h"
#include "game/ui/room/GM_UIEffectSystem.h"
#include "game/ui/room/GM_UIGizmiteEffects.h"
#include "game/ui/room/GM_UIGlobeTextureScrollController.h"
#include "game/ui/room/GM_UIOptionsScreensEffects.h"
#include "game/ui/room/GM_UIPowerRingTextCycleBehaviour.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/room/GM_UITextureScrollRenderBehaviour.h"
#include "game/ui/room/GM_UIWarpGateEffects.h"
#include "game/ui/room/GM_UIWarpTunnelOneController.h"
#include "game/ui/room/GM_UIWarpTunnelRenderBehaviour.h"
#include "game/ui/room/GM_UIWarpTunnelThreeController.h"
#include "game/ui/room/GM_UIWarpTunnelTwoController.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_FrontEndRoom.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>

namespace {

using ts::Diffuse;
using ts::Place;
using ts::kFrontEndFrame;

// A node may have no local transform at all, which counts as unscaled here, so a null transform
// reads as 1.0 instead of being followed.
float NodeScale(const gxSceneNode* node) {
  const mlTransform* transform = node->GetLocalToParentTransform();
  return transform != nullptr ? transform->GetScale() : 1.0f;
}

// The cast is unchecked, so pass only nodes that are mesh surfaces. The answer comes from the
// first element's first render state group; other elements are not looked at.
int PixelBlend(const gxSceneNode* node) {
  return static_cast<const gxMeshSurface*>(node)
      ->GetElement(0)
      .GetSurfaceProperties()
      ->GetRenderStateGroup(0)
      .GetPixelBlend();
}

// Compares axis by axis within 1e-4, because the expected places are built by float additions such
// as made height plus 37. The text in what tells apart the rows of a table-driven test.
void ExpectPlace(const mlVector3D& actual, const mlVector3D& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The graphics library, a device that makes meshes, and the room.
class RoomTest : public ::testing::Test {
 protected:
  // The names in leaveOut are nodes the room is built without, which lets a derived fixture test
  // how a controller copes with a gap. The set is moved on, as nothing here needs it afterwards.
  explicit RoomTest(std::set<std::string> leaveOut = {}) : room(device, std::move(leaveOut)) {}
  // Declaration order matters: members are built top to bottom and destroyed in reverse, so the
  // library and the device exist before the room that is built on them and outlast it.
  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  ts::FrontEndRoom room;
};

// ---------------------------------------------------------------------------------------------------------
// Rings.

class Rings : public RoomTest {
 protected:
  // The ring effects look their nodes up by name in StartUp, so the room must already stand. It
  // does, being a member of the base fixture.
  void SetUp() override { rings.StartUp(); }
  // Updates until ring 10 stops turning; the rotations it went through.
  std::vector<float> TurnMainRing() {
    // Each entry is the rotation after an update, so the starting rotation is not in the list. The
    // cap of 1000 updates keeps a ring that does not settle from hanging the run; the caller's
    // check of the final rotation then fails instead.
    std::vector<float> seen;
    for (int i = 0; i < 1000 && rings.m_Rings[10].m_Turning; ++i) {
      rings.Update(kFrontEndFrame);
      seen.push_back(rings.m_Rings[10].m_Rotation);
    }
    return seen;
  }
  gmUIRingEffects rings;
};

// The faces used here lie a fifth of a turn apart, starting at 0.1: face 0 rests at 0.1, face 2 at
// 0.1 + 2 * 0.2 = 0.5 and face 4 at 0.1 + 4 * 0.2 = 0.9.
TEST_F(Rings, TheMainRingFacesTwoAfterStartUpAndTurnsTheShortWayToEachFace) {
  EXPECT_EQ(gmUIRingEffects::GetInstance(), &rings);
  EXPECT_EQ(rings.m_MainMenuRingFace, 2);
  TurnMainRing();
  EXPECT_FLOAT_EQ(rings.m_Rings[10].m_Rotation, 0.5f);

  rings.SpinMainMenuRing(4);
  std::vector<float> seen = TurnMainRing();
  EXPECT_FLOAT_EQ(rings.m_Rings[10].m_Rotation, 0.9f);
  // From 0.5 to 0.9 is less than half a turn, so no unwrapping is needed and the rotation may only
  // grow. One falling step means the ring went the long way round.
  for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_GE(seen[i], seen[i - 1]) << "0.4 turn forwards";

  // From 0.9 to face 0 (0.1): the rotation unwraps to -0.1 and goes 0.2 forwards, not 0.8 back.
  rings.SpinMainMenuRing(0);
  EXPECT_NEAR(rings.m_Rings[10].m_Rotation, -0.1f, 1e-6f);
  seen = TurnMainRing();
  EXPECT_FLOAT_EQ(rings.m_Rings[10].m_Rotation, 0.1f);
  for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_GE(seen[i], seen[i - 1]);

  // Any other face is only stored.
  rings.SpinMainMenuRing(7);
  EXPECT_EQ(rings.m_MainMenuRingFace, 7);
  // No turn may begin and the old target of 0.1 must survive, so a face number outside the ring's
  // own leaves the ring standing where it was.
  EXPECT_FALSE(rings.m_Rings[10].m_Turning);
  EXPECT_FLOAT_EQ(rings.m_Rings[10].m_TargetRotation, 0.1f);
}

TEST_F(Rings, RaisedRingsRestAboveWhereTheyWereMadeAndADropBringsThemHome) {
  // Rings made off-centre and tilted at different heights: the raised ones rest higher by their drop
  // height (the level rings first 1.7 lower), the globe and movie screen 20 higher, the rest where made.
  struct Case {
    int ring;
    float lift;
  } cases[] = {{0, 0.0f},   {8, 37.0f},  {9, 37.0f},  {10, 0.0f},  {11, 20.0f}, {12, 20.0f},
               {28, 20.0f}, {34, 37.0f}, {39, 35.3f}, {42, 35.3f}, {43, 37.0f}, {56, 0.0f}};
  for (const Case& c : cases) {
    const std::string name = gmUIRingEffects::GetRingName(c.ring);
    mlVector3D expected = room.Made(name);
    expected.z += c.lift;
    // Both the remembered rest position and the node itself are checked: a later slide starts from
    // the first, while the second is what is drawn. A level ring such as 39 gives 37 - 1.7 = 35.3.
    ExpectPlace(rings.m_Rings[c.ring].m_RestPosition, expected, name);
    ExpectPlace(Place(rings.m_RingNodes[c.ring]), expected, name);
  }
  // The decorative stack drops 37 from where it was made to below it; the character ring lands home.
  for (int ring : {0, 8, 34, 43}) {
    gmMovingObjectState& state = rings.m_Rings[ring];
    state.m_Spinning = false;
    state.SlideRingDown(0.0f);
    // Sliding ends by itself when the ring arrives. The cap of 600 updates only stops an endless
    // loop, and the place check below then reports the ring that did not land.
    for (int i = 0; i < 600 && state.m_Sliding; ++i) rings.Update(kFrontEndFrame);
    const std::string name = gmUIRingEffects::GetRingName(ring);
    mlVector3D expected = room.Made(name);
    // Ring 0 was not lifted at start-up, so the same drop of 37 takes it below where it was made.
    // Rings 8, 34 and 43 were lifted by 37 first, so for them the two cancel out.
    if (ring == 0) expected.z -= 37.0f;
    ExpectPlace(Place(rings.m_RingNodes[ring]), expected, name);
  }
}

TEST_F(Rings, TheTablesSetScalesSpinsAndTheRenderSetUp) {
  // The main ring is shown at 0.7 and comes back to it; the grow target keeps the model's own scale.
  EXPECT_FLOAT_EQ(NodeScale(rings.m_RingNodes[10]), 0.7f);
  // Rest scale and target scale are separate values: 0.7 is what the main ring returns to, 1.0 is
  // what it grows to. Setting one from the other would lose the difference.
  EXPECT_FLOAT_EQ(rings.m_Rings[10].m_RestScale, 0.7f);
  EXPECT_FLOAT_EQ(rings.m_Rings[10].m_TargetScale, 1.0f);
  EXPECT_TRUE(rings.m_Rings[0].m_Spinning);
  EXPECT_FLOAT_EQ(rings.m_Rings[0].m_SpinSpeed, -0.0025f);
  EXPECT_TRUE(rings.m_Rings[29].m_SpinRelativeToParent);
  // Rest rotations: the outer rings, then the character ring, then the level rings; the others none.
  EXPECT_FLOAT_EQ(rings.m_Rings[3].m_RestRotation, 0.16666f);
  EXPECT_FLOAT_EQ(rings.m_Rings[8].m_RestRotation, 0.08f);
  EXPECT_FLOAT_EQ(rings.m_Rings[40].m_RestRotation, 0.3f);
  EXPECT_FLOAT_EQ(rings.m_Rings[43].m_RestRotation, -1.0f);
  // Rings 21 to 27 are hidden; their neighbours are not.
  for (int ring = 19; ring <= 29; ++ring) {
    const bool hidden = ring >= 21 && ring <= 27;
    // The low two flag bits are compared together, so a hidden ring must have both cleared and a
    // shown one both set. Rings 19, 20, 28 and 29 are in the loop to catch a range that is off by
    // one at either end.
    EXPECT_EQ(rings.m_RingNodes[ring]->GetFlags() & 0x3u, hidden ? 0u : 0x3u) << ring;
    EXPECT_EQ(rings.m_RingNodes[ring]->GetDisplayListIndex(), 3);
  }
  // Updating must not bring the flags back, so the hidden state is looked at again after the rings
  // have run for a while.
  for (int i = 0; i < 60; ++i) rings.Update(kFrontEndFrame);
  EXPECT_EQ(rings.m_RingNodes[24]->GetFlags() & 0x3u, 0u) << "they stay hidden until a screen shows them";
  // The glows blend additively and each node has a depth-write behaviour of its own, bound to it.
  EXPECT_EQ(PixelBlend(rings.m_RingNodes[10]), 4);
  auto* first = dynamic_cast<gmUIDepthWriteBehaviour*>(rings.m_RingNodes[10]->GetRenderBehaviour());
  auto* second = dynamic_cast<gmUIDepthWriteBehaviour*>(rings.m_RingNodes[11]->GetRenderBehaviour());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // A behaviour records a single owner, so two nodes sharing one object would leave one of them
  // with the wrong owner. Hence separate objects, each bound to its own node.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetOwner(), rings.m_RingNodes[10]);
  EXPECT_NE(dynamic_cast<gmUIPowerRingTextCycleBehaviour*>(rings.m_RingNodes[30]->GetRenderBehaviour()), nullptr);
  // The room's walls are opaque, its floors draw in display list 2 without writing depth.
  EXPECT_EQ(PixelBlend(room.Node("S_Room_3")), 0);
  EXPECT_EQ(room.Node("S_Floor_02")->GetDisplayListIndex(), 2);
  EXPECT_NE(dynamic_cast<gmUIDepthWriteBehaviour*>(room.Node("S_Floor_02")->GetRenderBehaviour()), nullptr);
}

// The phase grows by 0.00033 an update. From 0.9999 the first update gives 1.00023, which is left
// over the turn; the second sees that and sets exactly 0 without adding a step or keeping the
// 0.00023; the third gives 0.00033.
TEST_F(Rings, TheElectricRingWrapsToZeroOnTheUpdateAfterReachingATurn) {
  rings.m_LectricPhase = 0.9999f;
  rings.Update(kFrontEndFrame);
  EXPECT_GE(rings.m_LectricPhase, 1.0f);
  rings.Update(kFrontEndFrame);
  EXPECT_EQ(rings.m_LectricPhase, 0.0f);
  rings.Update(kFrontEndFrame);
  EXPECT_FLOAT_EQ(rings.m_LectricPhase, 0.00033f);
}

TEST_F(Rings, ShutdownLetsGoOfTheNodesAndGetRingLooksTheNodeUpAgain) {
  EXPECT_EQ(rings.GetRing(static_cast<gmUIRingEffects::Rings>(12)), room.Node("A_Globe"));
  rings.Shutdown();
  // Shutdown must clear the whole state of every ring, not just the pointer: the zero rest scale
  // shows that the table's values went too. The update that follows then runs over states with
  // null nodes.
  for (const gmMovingObjectState& state : rings.m_Rings) {
    ASSERT_EQ(state.m_Node, nullptr);
    ASSERT_EQ(state.m_RestScale, 0.0f);
  }
  rings.Update(kFrontEndFrame);  // no node is touched
}

class RingsWithGaps : public RoomTest {
 protected:
  // This fixture does not derive from Rings, whose SetUp would start the effects before the test
  // could do so itself. The four names cover a decorative ring, the globe, the electric ring and a
  // floor, which are looked up separately.
  RingsWithGaps() : RoomTest({"A_Ring_01_03", "A_Globe", "Lectric_Ring", "S_Floor_01"}) {}
};

TEST_F(RingsWithGaps, RingsTheRoomLacksAreLeftWithoutANode) {
  gmUIRingEffects rings;
  rings.StartUp();
  EXPECT_EQ(rings.m_RingNodes[2], nullptr);
  EXPECT_EQ(rings.m_Rings[2].m_Node, nullptr);
  EXPECT_EQ(rings.m_GlobeNode, nullptr);
  EXPECT_NE(rings.m_RingNodes[3], nullptr);
  // Sliding a state without a node must be harmless both when it is asked for and in the updates
  // that follow. Ring 3 above shows that a gap does not shift or stop the rings after it.
  rings.m_Rings[2].SlideRingDown(0.0f);
  for (int i = 0; i < 100; ++i) rings.Update(kFrontEndFrame);
  EXPECT_EQ(rings.GetRing(static_cast<gmUIRingEffects::Rings>(2)), nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Texture scrolling.

class Scrolling : public RoomTest {
 protected:
  // Held by the fixture so that it exists before a test body makes its first controller and is
  // still there when the last one goes.
  gmTextureArchive archive;
};

TEST_F(Scrolling, TheTunnelLayersScrollByTheirDirectionsAndWrapAfterFourTurns) {
  gmUIWarpTunnelOneController one(room.Node("WarpTunnel"));
  gmUIWarpTunnelTwoController two(room.Node("WarpTunnel2"));
  gmUIWarpTunnelThreeController three(room.Node("WarpTunnel3"));
  // A hundred steps of 0.1 s make 10 s, and the phase gains 0.3 a second, so it stands at 3.0.
  // Layer one moves by +phase and -phase, layer two by twice the phase in U.
  for (int i = 0; i < 100; ++i) {
    one.Update(0.1f);
    two.Update(0.1f);
    three.Update(0.1f);
  }
  EXPECT_NEAR(one.m_Phase, 3.0f, 1e-4f);
  EXPECT_NEAR(one.m_OffsetU, 3.0f, 1e-4f);
  EXPECT_NEAR(one.m_OffsetV, -3.0f, 1e-4f);
  EXPECT_NEAR(two.m_OffsetU, 6.0f, 1e-4f);
  EXPECT_NEAR(two.m_OffsetV, -3.0f, 1e-4f);
  EXPECT_NEAR(three.m_OffsetU, 3.0f, 1e-4f);
  EXPECT_NEAR(three.m_OffsetV, 0.05f, 1e-4f);
  // Four more seconds bring the phase to 4.2. Past four turns the offsets drop the whole turns,
  // 4.2 - 4 = 0.2 and -0.2, while the phase itself still reads 4.2. At 3.0 above nothing had been
  // taken off yet.
  for (int i = 0; i < 40; ++i) one.Update(0.1f);
  EXPECT_NEAR(one.m_Phase, 4.2f, 1e-4f);
  EXPECT_NEAR(one.m_OffsetU, 0.2f, 1e-4f);
  EXPECT_NEAR(one.m_OffsetV, -0.2f, 1e-4f);
}

TEST_F(Scrolling, EachTunnelLayerGetsItsTextureColourAndBlendWithTheDirectoryPutBack) {
  // Making the controllers loads textures from another directory through the shared archive. A
  // recognisable value is set first so that the last check can tell that it was put back, and not
  // merely left empty.
  archive.SetDirForModelTextures("/Models/");
  struct Case {
    const char* model;
    const char* texture;
    gxColor diffuse;
    int blend;
  } cases[] = {
      {"WarpTunnel", "warp_smog01", gxColor(0.2f, 0.25882354f, 0.25490198f, 1.0f), 0},
      {"WarpTunnel2", "lighting_zap0A03", gxColor(0.42745098f, 0.45490196f, 1.0f, 0.8627451f), 10},
      {"WarpTunnel3", "envMap23hairline", gxColor(1.0f, 1.0f, 1.0f, 1.0f), 12},
  };
  // All three are made before anything is checked and live to the end of the test, so a controller
  // that disturbed an earlier one's mesh or the directory would show.
  std::unique_ptr<gmUITextureScrollController> controllers[3] = {
      std::make_unique<gmUIWarpTunnelOneController>(room.Node("WarpTunnel")),
      std::make_unique<gmUIWarpTunnelTwoController>(room.Node("WarpTunnel2")),
      std::make_unique<gmUIWarpTunnelThreeController>(room.Node("WarpTunnel3"))};
  for (const Case& c : cases) {
    const gxSurfaceProperties& properties = *room.Mesh(c.model)->GetElement(0).GetSurfaceProperties();
    ASSERT_NE(properties.GetTexture(0), nullptr) << c.model;
    std::string name = properties.GetTexture(0)->GetName().c_str();
    std::string wanted = c.texture;
    // Both names are brought to upper case and searched as a part, so neither letter case nor a
    // path or extension around the name matters. The step through unsigned char is needed because
    // toupper is undefined for negative values.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (char& ch : wanted) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_NE(name.find(wanted), std::string::npos) << name;
    EXPECT_EQ(properties.GetMaterial().diffuse.r, c.diffuse.r) << c.model;
    EXPECT_EQ(properties.GetMaterial().diffuse.a, c.diffuse.a) << c.model;
    EXPECT_EQ(properties.GetRenderStateGroup(0).GetPixelBlend(), c.blend) << c.model;
    EXPECT_EQ(properties.GetRenderStateGroup(0).GetTextureClamp(), 0) << c.model;
    auto* behaviour = dynamic_cast<gmUIWarpTunnelRenderBehaviour*>(room.Node(c.model)->GetRenderBehaviour());
    ASSERT_NE(behaviour, nullptr) << "the tunnel behaviour replaces the scroll one";
    EXPECT_EQ(behaviour->GetOwner(), room.Node(c.model));
  }
  EXPECT_EQ(archive.GetDirForModelTextures(), "/Models/");
}

TEST_F(Scrolling, TheGlobeRunsDownAndWrapsAndTheBaseStepsByItsOddFractions) {
  gmUIGlobeTextureScrollController globe(room.Node("A_Globe"));
  // The globe moves by -0.017 an update, so 59 updates reach 59 * -0.017 = -1.003, the first value
  // past a whole turn. One update fewer would give -0.986 and not test the wrap.
  for (int i = 0; i < 59; ++i) globe.Update(kFrontEndFrame);
  EXPECT_NEAR(globe.m_OffsetV, -0.003f, 1e-5f) << "-1.003 wraps to -0.003";
  EXPECT_EQ(globe.m_OffsetU, 0.0f);
  gmUITextureScrollController base(room.Node("A_Globe_02"));
  base.Update(kFrontEndFrame);
  base.Update(kFrontEndFrame);
  // Two steps are taken because the second is the one that wraps: 1.95061732 becomes 0.95061732 in
  // U and 1.26825928 becomes 0.26825928 in V.
  EXPECT_NEAR(base.m_OffsetU, std::fmod(2 * 0.97530866f, 1.0f), 1e-6f);
  EXPECT_NEAR(base.m_OffsetV, std::fmod(2 * 0.63412964f, 1.0f), 1e-6f);
}

TEST_F(Scrolling, ToggleVisibilityTwiceRestoresTheFlags) {
  gxSceneNode* node = room.Node("A_Globe");
  // An unrelated bit is set on purpose. A toggle that wrote the whole flags word instead of
  // flipping bit 0x2 would lose it, and both comparisons below would fail.
  node->SetFlags(node->GetFlags() | 0x40u);
  const unsigned int before = node->GetFlags();
  gmUIGlobeTextureScrollController globe(node);
  globe.ToggleVisibility();
  EXPECT_EQ(node->GetFlags(), before & ~0x2u);
  globe.ToggleVisibility();
  EXPECT_EQ(node->GetFlags(), before);
}

TEST_F(Scrolling, TheBehaviourLoadsTheOffsetAndTurnsDepthWritesOffOnlyForTheScrollKind) {
  gmUIGlobeTextureScrollController globe(room.Node("A_Globe"));
  for (int i = 0; i < 10; ++i) globe.Update(kFrontEndFrame);
  auto* scroll = dynamic_cast<gmUITextureScrollRenderBehaviour*>(room.Node("A_Globe")->GetRenderBehaviour());
  ASSERT_NE(scroll, nullptr);
  // Cleared here so that the count below covers just this pair of PreRender and PostRender, not
  // what building the room or the controller sent to the device.
  device.ClearCalls();
  scroll->PreRender();
  // PreRender writes the offset into the translation row of a global texture matrix and leaves the
  // rest as identity. Being global it outlives the test, which is why identity is put back at the
  // end.
  const mlMatrix4x4& transform = *g_transformStateSource_texture.GetData();
  EXPECT_EQ(transform.row3.x, 0.0f);
  EXPECT_FLOAT_EQ(transform.row3.y, globe.m_OffsetV);
  EXPECT_EQ(transform.row0.x, 1.0f);
  scroll->PostRender();
  EXPECT_EQ(device.CallsNamed("SetRenderOption").size(), 2u);

  gmUIWarpTunnelOneController tunnel(room.Node("WarpTunnel"));
  tunnel.Update(1.0f);
  device.ClearCalls();
  room.Node("WarpTunnel")->GetRenderBehaviour()->PreRender();
  room.Node("WarpTunnel")->GetRenderBehaviour()->PostRender();
  // One second at 0.3 a second gives 0.3 in U and -0.3 in V. The tunnel's behaviour loads the
  // offset as the scroll one does but sends no render option, so the device's list must stay empty
  // over the pair.
  EXPECT_FLOAT_EQ(g_transformStateSource_texture.GetData()->row3.x, 0.3f);
  EXPECT_FLOAT_EQ(g_transformStateSource_texture.GetData()->row3.y, -0.3f);
  EXPECT_TRUE(device.CallsNamed("SetRenderOption").empty());
  *g_transformStateSource_texture.GetData() = mlMatrix4x4Identity;
}

TEST_F(Scrolling, ABehaviourOutlivingItsControllerLoadsNoOffsetAndAControllerOutlivingItsNodeIsSafe) {
  auto globe = std::make_unique<gmUIGlobeTextureScrollController>(room.Node("A_Globe"));
  globe->Update(kFrontEndFrame);
  // The controller goes first while its node keeps the behaviour. The update before it left a
  // non-zero offset, so the zero read below shows that the behaviour was cut loose and does not
  // reuse the last value.
  globe.reset();
  // The node keeps the behaviour; drawing it after the level select let go of the globe is harmless.
  room.Node("A_Globe")->GetRenderBehaviour()->PreRender();
  EXPECT_EQ(g_transformStateSource_texture.GetData()->row3.y, 0.0f);
  // A controller whose node (and so its behaviour) went first.
  gxSceneNode* node = room.Node("A_Globe_02");
  auto tunnel = std::make_unique<gmUIWarpTunnelTwoController>(node);
  // The opposite order: node and behaviour are gone before the controller. Both its update and its
  // destructor then have to run without following either pointer.
  delete node;
  tunnel->Update(kFrontEndFrame);
  tunnel.reset();
}

// ---------------------------------------------------------------------------------------------------------
// Character screens.

class Characters : public RoomTest {
 protected:
  void SetUp() override { effects.StartUp(); }
  void Run(float seconds) {
    // Adding 0.05 over and over does not land exactly on the total, so the margin of 1e-4 keeps
    // rounding from adding a step. Run(0.3f) is meant to make six updates, not seven.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) effects.Update(0.05f);
  }
  gmUICharacterScreensEffects effects;
};

TEST_F(Characters, BriskoAfterMedrixTurnsTheHubAThirdForwardsOverAGrownBase) {
  EXPECT_FLOAT_EQ(effects.m_HubState.m_Rotation, 0.33333f);
  effects.SetCharacterFacingCamera(2);
  for (int i = 0; i < 600 && effects.m_HubState.m_Turning; ++i) effects.Update(kFrontEndFrame);
  EXPECT_FLOAT_EQ(effects.m_HubState.m_Rotation, 0.6666f);
  effects.SetCharacterFacingCamera(1);
  // Hero 1 stands at 0, which from 0.6666 would mean turning back two thirds. Raising the base by
  // a whole turn makes the target 1.0 + 0, a third forwards.
  EXPECT_FLOAT_EQ(effects.m_HubBase, 1.0f);
  float last = effects.m_HubState.m_Rotation;
  for (int i = 0; i < 600 && effects.m_HubState.m_Turning; ++i) {
    effects.Update(kFrontEndFrame);
    ASSERT_GE(effects.m_HubState.m_Rotation, last) << "forwards";
    last = effects.m_HubState.m_Rotation;
  }
  EXPECT_FLOAT_EQ(effects.m_HubState.m_Rotation, 1.0f);
  EXPECT_EQ(effects.m_Character, 1);
  // The instant form puts the hub on the hero at once, without turning through.
  effects.SetCharacterFacingCameraInstant(2);
  // The two ways of facing hero 2 end on slightly different constants, 0.6666 when turned and
  // 0.66666 when set at once. EXPECT_FLOAT_EQ is tight enough to tell them apart, so do not merge
  // the expected values.
  EXPECT_FLOAT_EQ(effects.m_HubState.m_Rotation, 0.66666f);
  effects.SetCharacterFacingCameraInstant(1);
  // The instant form also drops the grown base: hero 1 is back at exactly 0, not at 1.0.
  EXPECT_EQ(effects.m_HubState.m_Rotation, 0.0f);
}

TEST_F(Characters, EachBarLightsTheSegmentsItsRatingReaches) {
  gmMetaGameHeliantStaticData& medrix =
      const_cast<gmMetaGameHeliantStaticData&>(*gmMetaGame::GetStaticData()->GetHeliantStaticData(2));
  const int saved = medrix.m_powerCapacity;
  // The static data is shared by the whole program, so the old value is kept and put back at the
  // end. With 45 the last row of the table expects three lit segments on hero 2's power bar.
  medrix.m_powerCapacity = 45;
  struct Case {
    unsigned short hero;
    int bar;
    int lit;
  } cases[] = {{0, 0, 6}, {0, 1, 5}, {0, 2, 4}, {1, 0, 4}, {1, 2, 6}, {2, 1, 6}, {2, 3, 3}};
  for (const Case& c : cases) {
    // The order counts: SetValues colours the bars for the hero chosen just before it.
    effects.SetCharacterFacingCameraInstant(c.hero);
    effects.SetValues();
    for (int i = 0; i < 6; ++i) {
      const gxColor& colour = Diffuse(effects.GetBar(c.bar).m_Nodes[i]);
      // EXPECT and not ASSERT: an ASSERT would leave the function on failure and skip the line
      // that restores the power capacity, upsetting later tests.
      EXPECT_FLOAT_EQ(colour.r, i < c.lit ? 1.0f : 0.2f) << "hero " << c.hero << " bar " << c.bar << " segment " << i;
    }
  }
  medrix.m_powerCapacity = saved;
}

TEST_F(Characters, SegmentsDropFromWhereTheyWereMadeRaisedPowerFirstAttackLastAFiftiethApart) {
  // Every segment rests 15 above where it was made; the drop brings it back there.
  const std::string made = "A_CH_D_60";
  mlVector3D raised = room.Made(made);
  raised.z += 15.0f;
  ExpectPlace(Place(room.Node(made)), raised, made);
  effects.SetState(1);
  EXPECT_EQ(effects.m_BarState, 3);
  // The time (in steps of 0.01 s) at which each segment first moves.
  constexpr float kStep = 0.01f;
  // Start times are zero or more, so -1 marks a segment that has not moved yet. One that stays
  // still keeps it and fails the comparison below.
  float first[4][6];
  for (auto& bar : first) {
    for (float& f : bar) f = -1.0f;
  }
  for (int frame = 0; frame < 1000; ++frame) {
    effects.Update(kStep);
    for (int b = 0; b < 4; ++b) {
      for (int i = 0; i < 6; ++i) {
        const gmMovingObjectState& s = effects.GetBar(b).m_States[i];
        // A segment counts as moving once it is more than 0.001 below its rest height, which
        // ignores rounding. The test for a negative entry keeps the first such frame and not a
        // later one.
        if (first[b][i] < 0.0f && Place(s.m_Node).z < s.m_RestPosition.z - 1e-3f) first[b][i] = frame * kStep;
      }
    }
  }
  for (int b = 0; b < 4; ++b) {
    for (int i = 0; i < 6; ++i) {
      // Power (bar 3) at once, each bar 0.1 s before the one above it, each segment 0.05 s after the last.
      const float expected = 0.1f * static_cast<float>(3 - b) + 0.05f * static_cast<float>(i);
      EXPECT_NEAR(first[b][i], expected, 1.5f * kStep) << "bar " << b << " segment " << i;
    }
  }
  ExpectPlace(Place(room.Node(made)), room.Made(made), made);
}

TEST_F(Characters, ASecondHideAndShowWithinHalfASecondRestartsTheWait) {
  effects.SetState(3);
  EXPECT_EQ(effects.m_BarState, 1);
  // The bars come back half a second after being hidden. Had the second request not restarted the
  // wait, they would return 0.2 s into the next run; with the restart they are due between 0.45
  // and 0.55 s after it.
  Run(0.3f);
  effects.SetState(3);
  Run(0.45f);
  EXPECT_EQ(effects.m_BarState, 1) << "0.75 s after the first, 0.45 s after the second";
  Run(0.1f);
  EXPECT_EQ(effects.m_BarState, 3);
  EXPECT_TRUE(effects.m_PowerBar.m_States[0].m_Sliding);
}

TEST(CharactersDeath, ABarSegmentTheRoomLacksStopsTheProgramNamingItAndTheModel) {
  // A death test runs its statement in a child process, so the room and effects are made inside
  // the block and the exit ends only the child. The text is matched against what the child writes
  // to the error stream.
  EXPECT_EXIT(
      {
        ts::GraphicsLibrary library;
        tsRecordingMeshDevice device;
        ts::FrontEndRoom room(device, {"A_CH_S_80"});
        gmUICharacterScreensEffects effects;
        effects.StartUp();
      },
      ::testing::ExitedWithCode(1), "the UI model \"RingWorld\" has no node \"A_CH_S_80\"");
}

// ---------------------------------------------------------------------------------------------------------
// The television wall.

class TVWallScreens : public RoomTest {
 protected:
  void SetUp() override { effects.StartUp(); }
  bool SmallScreenLit() const {
    // Screens 6 and 13 are left out because they are the two large ones. The small ones are 0 to 5
    // on the left and 7 to 12 on the right.
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}) {
      if (Diffuse(effects.m_Nodes[i]).r > 0.0f) return true;
    }
    return false;
  }
  gmUIOptionsScreensEffects effects;
};

TEST_F(TVWallScreens, StateOneLightsNoSmallScreenHoweverLong) {
  for (int i = 0; i < 150; ++i) effects.Update(kFrontEndFrame);
  EXPECT_TRUE(SmallScreenLit()) << "the wall idles with random screens";
  effects.SetState(1);
  for (int i = 0; i < 30 * 30; ++i) {
    effects.Update(kFrontEndFrame);
    // Screens lit when the state changed need time to fade, so the first 16 updates are not
    // judged. After that no small screen may light again.
    if (i > 15) {
      ASSERT_FALSE(SmallScreenLit()) << "update " << i;
    }
  }
  EXPECT_EQ(Diffuse(effects.m_Nodes[6]).r, 0.0f) << "the large screens stay black";
}

TEST_F(TVWallScreens, StateZeroChangesOneScreenASideOnTheNextUpdate) {
  effects.SetState(1);
  for (int i = 0; i < 30; ++i) effects.Update(kFrontEndFrame);
  effects.SetState(0);
  // The changes to state 1 and back may leave shifts running. Clearing the flags means that those
  // counted below were started by the single update that follows.
  for (gmMovingObjectState& state : effects.m_States) state.m_ColorShifting = false;
  effects.Update(kFrontEndFrame);
  int left = 0;
  int right = 0;
  for (int i = 0; i < 6; ++i) left += effects.m_States[i].m_ColorShifting ? 1 : 0;
  for (int i = 7; i < 13; ++i) right += effects.m_States[i].m_ColorShifting ? 1 : 0;
  EXPECT_GE(left, 1);
  EXPECT_LE(left, 2) << "the old one fades out and a new one in";
  EXPECT_GE(right, 1);
  EXPECT_GE(effects.m_LeftLit, 0);
  EXPECT_LE(effects.m_LeftLit, 5);
  EXPECT_GE(effects.m_RightLit, 7);
  EXPECT_LE(effects.m_RightLit, 12);
  // A new wait is between 2 and 6 seconds. The lower bound gives way by one frame because the
  // update that picks the wait may already have counted its own time off it.
  EXPECT_GE(effects.m_LeftTimer, 2.0f - kFrontEndFrame);
  EXPECT_LE(effects.m_LeftTimer, 6.0f);
}

TEST_F(TVWallScreens, StateTwoBrightensTheLargeScreens) {
  effects.SetState(2);
  for (int i = 0; i < 20; ++i) effects.Update(kFrontEndFrame);
  EXPECT_FLOAT_EQ(Diffuse(effects.m_Nodes[6]).r, 1.0f);
  EXPECT_FLOAT_EQ(Diffuse(effects.m_Nodes[13]).g, 1.0f);
  EXPECT_FALSE(SmallScreenLit());
}

// ---------------------------------------------------------------------------------------------------------
// The warp gate.

class WarpGate : public RoomTest {
 protected:
  void SetUp() override { gate.StartUp(); }
  // One test shuts the gate down itself, so this call can be the second one. Shutdown must
  // therefore stay harmless when repeated.
  void TearDown() override { gate.Shutdown(); }
  gmTextureArchive archive;
  gmUIWarpGateEffects gate;
};

TEST_F(WarpGate, TheGateOpensInFourThirdsOfASecondWithTheGlowsAndLevelRingComingLast) {
  gate.SetState(1);
  int frames = 0;
  while (gate.m_OpenAmount < 1.0f && frames < 100) {
    gate.Update(kFrontEndFrame);
    ++frames;
    // The colours and flags are judged by the shown amount, the one they were drawn from, while
    // the loop ends on m_OpenAmount. The two are kept apart and need not agree within an update.
    const float a = gate.m_ShownOpenAmount;
    const gxColor& glow = Diffuse(gate.m_Nodes[9]);
    if (a <= 0.9f) {
      ASSERT_EQ(glow.r, 0.0f) << "black until 0.9, at " << a;
    } else if (a < 1.0f) {
      // The glow is squeezed into the last tenth of the opening: at 0.95 it is 10 * (0.95 - 0.9) =
      // 0.5, and it reaches 1 just as the gate is fully open.
      ASSERT_NEAR(glow.g, 10.0f * (a - 0.9f), 1e-4f);
    }
    ASSERT_EQ((gate.m_Nodes[8]->GetFlags() & 0x2u) != 0, a > 0.98f) << a;
    ASSERT_EQ(PixelBlend(gate.m_Nodes[0]), 4);
  }
  EXPECT_NEAR(frames * kFrontEndFrame, 4.0f / 3.0f, 1.5f * kFrontEndFrame) << "1.33 s at 0.75 a second (the last step rounds up)";
  EXPECT_NEAR(Diffuse(gate.m_Nodes[10]).b, 1.0f, 1e-5f);
  EXPECT_NEAR(Diffuse(gate.m_Nodes[1]).r, 1.0f, 1e-5f);
  // Open: the halves stay as they are while the colours are still written.
  const mlQuaternion upper = gate.m_Nodes[6]->GetLocalToParentTransform()->GetRotation();
  gate.SetState(1);
  for (int i = 0; i < 10; ++i) gate.Update(kFrontEndFrame);
  const mlQuaternion after = gate.m_Nodes[6]->GetLocalToParentTransform()->GetRotation();
  EXPECT_EQ(after.x, upper.x);
  EXPECT_EQ(after.w, upper.w);
  // Shutting fades the glows first.
  gate.SetState(0);
  for (int i = 0; i < 5; ++i) gate.Update(kFrontEndFrame);
  EXPECT_EQ(Diffuse(gate.m_Nodes[9]).r, 0.0f);
  EXPECT_EQ(gate.m_Nodes[8]->GetFlags() & 0x2u, 0u);
}

TEST_F(WarpGate, TheTunnelsAreNamedPlacedAndDrawnLastAndScrollWithTheGate) {
  gxSceneNode* scene = room.Scene();
  // Children draw in order, so being last in the list is what puts the tunnels after the rest of
  // the room. The count is taken once and used for every index below.
  const int count = scene->GetChildCount();
  EXPECT_STREQ(scene->GetChild(count - 3)->GetName(), "Tunnel1");
  EXPECT_STREQ(scene->GetChild(count - 2)->GetName(), "Tunnel2");
  EXPECT_STREQ(scene->GetChild(count - 1)->GetName(), "Tunnel3");
  mlVector3D expected = Place(gate.m_Nodes[6]);
  expected = expected + mlVector3D(0.8f, 0.0f, -4.2f);
  for (int i = 1; i <= 3; ++i) {
    // With i from 1 to 3 this gives count - 3 to count - 1, matching Tunnel1 to Tunnel3 above.
    gxSceneNode* tunnel = scene->GetChild(count - 4 + i);
    ExpectPlace(Place(tunnel), expected, tunnel->GetName());
    EXPECT_FLOAT_EQ(NodeScale(tunnel), 0.61f);
    EXPECT_EQ(tunnel->GetFlags() & 0x3u, 0x3u);
  }
  // The gate was not asked to open here, yet the tunnels scroll. Ten seconds give layer two the
  // same 6.0 in U as when its controller is updated alone.
  for (int i = 0; i < 100; ++i) gate.Update(0.1f);
  EXPECT_NEAR(gate.m_TunnelTwo->m_OffsetU, 6.0f, 1e-4f);
  gate.Shutdown();
  EXPECT_EQ(gate.m_TunnelOne, nullptr);
  // The tunnels' behaviours stay with them and draw without a controller.
  scene->GetChild(count - 1)->GetRenderBehaviour()->PreRender();
}

// ---------------------------------------------------------------------------------------------------------
// The effect system.

TEST_F(Rings, TheEffectSystemMakesStartsUpdatesAndEndsAllSix) {
  // This fixture's own ring effects stand aside for the system's.
  gmTextureArchive archive;
  // Declared after the archive, so it is destroyed first and the textures' archive is still there
  // while the effects go.
  gmUIEffectSystem effects;
  effects.StartUp();
  ASSERT_NE(effects.m_RingEffects, nullptr);
  ASSERT_NE(effects.m_GizmiteEffects, nullptr);
  ASSERT_NE(effects.m_WarpGateEffects, nullptr);
  ASSERT_NE(effects.m_OptionsScreensEffects, nullptr);
  ASSERT_NE(effects.m_CharacterScreensEffects, nullptr);
  // The instance pointer follows the latest ring effects made, so code that asks for it now
  // reaches the system's rings and not the fixture's.
  EXPECT_EQ(gmUIRingEffects::GetInstance(), effects.m_RingEffects);
  EXPECT_EQ(gmUIGizmiteEffects::GetInstance(), effects.m_GizmiteEffects);
  effects.m_WarpGateEffects->SetState(1);
  for (int i = 0; i < 90; ++i) effects.Update(kFrontEndFrame);
  // Ninety updates are more than the 1.33 s the gate needs. The exact comparison holds because the
  // amount is stopped at 1.0 and does not run past it.
  EXPECT_EQ(effects.m_WarpGateEffects->m_OpenAmount, 1.0f);
  EXPECT_FALSE(effects.m_RingEffects->m_Rings[10].m_Turning) << "the main ring reached face 2";
  effects.Shutdown();
  EXPECT_EQ(effects.m_RingEffects, nullptr);
  EXPECT_EQ(effects.m_CharacterScreensEffects, nullptr);
  EXPECT_EQ(gmUIGizmiteEffects::GetInstance(), nullptr);
  EXPECT_EQ(gmUIWarpGateEffects::GetInstance(), nullptr);
}

}  // namespace
