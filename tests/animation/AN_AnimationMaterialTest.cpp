/*
 * Follows a material channel from binding to drawing and through its stream forms. Binding puts a
 * proxy render behaviour on the actor's node; applying the channel lists a step on that proxy,
 * which changes the shared mesh material or the texture transform before the mesh draws and puts
 * the material back afterwards. The fixture's Draw runs one such frame in the required order:
 * reset, apply, PreRender, PostRender. A recording device with real shader slots lets the tests
 * see which shaders a geometry set's block holds. The block tests need no device and check which
 * splines each stream version yields.
 */
#include "animation/AN_AnimationMaterial.h"

#include "animation/AN_AnimationMaterial_RenderBehaviour.h"
#include "animation/AN_AnimationNode_RenderBehaviourProxy.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_Shader.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_ChannelNode.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SmallMesh.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using an_test::ChannelNode;
using an_test::ConstantSpline;

// A device whose shader slots are real: a shader block number stands for the list of shaders it holds.
class ShaderSlotDevice : public tsRecordingMeshDevice {
 public:
  ShaderSlotDevice() {
    shaderAnswer = &textureTransform;
    // Block 0 is the empty list, so a device with no shader set already has a matching block
    // number.
    m_blocks.push_back({});
  }
  void SetShader(int slot, gxShader* shader) override { m_slots[slot] = shader; }
  gxShader* GetShader(int slot) const override { return m_slots[slot]; }
  // Slots past the end of the block's list are cleared, so no shader of an earlier block lingers.
  // The number must come from GetShaderBlock or MakeBlock, or be 0, since it indexes the list
  // unchecked.
  void SetShaderBlock(unsigned int block) override {
    for (int i = 0; i < 4; ++i)
      m_slots[i] = i < static_cast<int>(m_blocks[block].size()) ? m_blocks[block][i] : nullptr;
  }
  // Turns the current slots into a number. Reading stops at the first empty slot, so shaders after
  // a gap are not counted. An equal list gives back its existing number and a new one is appended,
  // so equal lists share a number and comparing numbers compares contents.
  unsigned int GetShaderBlock() const override {
    std::vector<gxShader*> shaders;
    for (gxShader* s : m_slots) {
      if (s == nullptr) break;
      shaders.push_back(s);
    }
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
      if (m_blocks[b] == shaders) return static_cast<unsigned int>(b);
    }
    m_blocks.push_back(shaders);
    return static_cast<unsigned int>(m_blocks.size() - 1);
  }
  // The reference points into m_blocks, so it may dangle once GetShaderBlock appends another list.
  const std::vector<gxShader*>& Block(unsigned int block) const { return m_blocks[block]; }
  // Loads the slots and lets GetShaderBlock number them. The slots stay loaded afterwards, and
  // shaders past the fourth are dropped.
  unsigned int MakeBlock(const std::vector<gxShader*>& shaders) {
    for (int i = 0; i < 4; ++i) m_slots[i] = i < static_cast<int>(shaders.size()) ? shaders[i] : nullptr;
    return GetShaderBlock();
  }

  gxShader textureTransform;
  gxShader others[4];

 private:
  gxShader* m_slots[4] = {};
  // Mutable because the const GetShaderBlock records lists it has not met before.
  mutable std::vector<std::vector<gxShader*>> m_blocks;
};

const std::vector<mlVector3D> kMaterialTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// A prototype mesh with a material of colour (0.2, 0.4, 0.6) and opacity 0.9, and an actor node of
// copied mode drawing it through the proxy.
class MaterialTest : public ::testing::Test {
 protected:
  MaterialTest() {
    gxMaterial material;
    material.diffuse = gxColor(0.2f, 0.4f, 0.6f, 0.9f);
    ts::BuildMesh(mesh, device, kMaterialTriangle, {{0, 1, 2}}, ts::kSmallMeshAttributes, &material);
    // Borrowed from the mesh element. The tests read the material through it to see what the proxy
    // changes during drawing.
    properties = mesh.GetElement(0).GetSurfaceProperties();
    channel.SetName(qorString("Head"));
  }
  // Runs while node, channel and mesh still exist, as members go after this body. Some tests reach
  // it with the data already deleted or with this node not bound, so the call has to cope with an
  // instance that has nothing left.
  ~MaterialTest() override { channel.DeleteExtraInstanceData(node.instance); }

  // One frame: reset, apply at `weight`, and the proxy's drawing; `during` sees the mesh while it draws.
  template <class F>
  void Draw(float weight, F&& during) {
    // The reset comes first because it empties the proxy's list of steps; done after the apply, it
    // would leave nothing to draw with.
    channel.ResetNode(&node.instance);
    channel.ApplyToNode(&node.instance, 0.5f, weight);
    // The proxy sits on the actor's own node, not on the mesh. The unchecked cast relies on an
    // earlier successful Bind having put it there.
    auto* proxy = static_cast<anAnimationNode_RenderBehaviourProxy*>(own.GetRenderBehaviour());
    proxy->PreRender();
    during();
    proxy->PostRender();
  }
  const gxMaterial& Material() const { return properties->GetMaterial(); }

  // Declared first, so it is built before the device, mesh and nodes and destroyed after them.
  ts::GraphicsLibrary library;
  ShaderSlotDevice device;
  gxMeshSurface mesh;
  gxSurfaceProperties* properties;
  gxSceneNode own;
  // Holds the addresses of mesh and own, so it is declared after both.
  ChannelNode node{"Head", &mesh, &own};
  anAnimationMaterial channel;
};

TEST_F(MaterialTest, TextureOffsetsWrapAndScalesDoNot) {
  // Offsets are reduced to their fraction above the floor and enter row 3 negated: 2.25 leaves
  // 0.25 and gives -0.25, -0.25 wraps to 0.75 and gives -0.75, and 1 gives 0. Scales pass through
  // unchanged, even 2.
  struct Case {
    float offsetU, scaleV;
    float rowThreeU, rowOneV;
  } const cases[] = {
      {2.25f, 1.0f, -0.25f, 1.0f},
      {-0.25f, 0.5f, -0.75f, 0.5f},
      {1.0f, 2.0f, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetU);
    // The splines left null stand for no change: the V offset stays 0 in row 3 and the U scale
    // stays 1 in row 0.
    channel.SetTextureOffsetSplines(ConstantSpline(c.offsetU), nullptr);
    channel.SetTextureScaleSplines(nullptr, ConstantSpline(c.scaleV));
    ASSERT_TRUE(node.Bind(channel));
    // The change mask is cleared and the texture source given a bit of its own, so finding exactly
    // 0x10 after the draw shows that this source, and no other, was marked as changed.
    g_shaderSourceChanges = 0;
    g_transformStateSource_texture.SetChangeBit(0x10);
    Draw(1.0f, [] {});
    EXPECT_FLOAT_EQ(g_textureTransform.row3.x, c.rowThreeU);
    EXPECT_FLOAT_EQ(g_textureTransform.row3.y, 0.0f);
    EXPECT_FLOAT_EQ(g_textureTransform.row0.x, 1.0f);
    EXPECT_FLOAT_EQ(g_textureTransform.row1.y, c.rowOneV);
    EXPECT_EQ(g_shaderSourceChanges, 0x10u);
    // The bit lives in a global that other tests share, so it goes back to 0. The instance data
    // goes too, because the next case binds the same node again.
    g_transformStateSource_texture.SetChangeBit(0);
    channel.DeleteExtraInstanceData(node.instance);
  }
}

TEST_F(MaterialTest, ColourAndOpacityAreWeighedClampedAndPutBack) {
  channel.SetDiffuseColorSpline(ConstantSpline(mlVector3D(2.0f, 0.5f, -1.0f)));
  channel.SetTransparencySpline(ConstantSpline(0.25f));
  ASSERT_TRUE(node.Bind(channel));
  // The colour is multiplied by the weight and then clamped to 0..1, without mixing in the
  // material's own colour: at 0.5, red is 2 * 0.5 = 1, green 0.25, and blue -0.5 becomes 0.
  // Clamping first would give red 0.5. Opacity is 1 - weight * transparency, so 1 - 0.5 * 0.25 =
  // 0.875.
  struct Case {
    float weight;
    mlVector3D colour;
    float opacity;
  } const cases[] = {
      {1.0f, {1.0f, 0.5f, 0.0f}, 0.75f},
      {0.5f, {1.0f, 0.25f, 0.0f}, 0.875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    Draw(c.weight, [&] {
      EXPECT_FLOAT_EQ(Material().diffuse.r, c.colour.x);
      EXPECT_FLOAT_EQ(Material().diffuse.g, c.colour.y);
      EXPECT_FLOAT_EQ(Material().diffuse.b, c.colour.z);
      EXPECT_FLOAT_EQ(Material().GetOpacity(), c.opacity);
    });
    // The material belongs to the prototype's mesh, not to the actor, so a value left behind after
    // PostRender would show wherever else that mesh is drawn.
    EXPECT_FLOAT_EQ(Material().diffuse.r, 0.2f);
    EXPECT_FLOAT_EQ(Material().diffuse.g, 0.4f);
    EXPECT_FLOAT_EQ(Material().diffuse.b, 0.6f);
    EXPECT_FLOAT_EQ(Material().GetOpacity(), 0.9f);
  }
  // A frame in which the channel is not applied draws the mesh as it is.
  channel.ResetNode(&node.instance);
  EXPECT_EQ(static_cast<anAnimationNode_RenderBehaviourProxy*>(own.GetRenderBehaviour())->GetChannelBehaviours(),
            nullptr);
}

TEST_F(MaterialTest, ApplyingTwiceListsTheStepOnce) {
  channel.SetTransparencySpline(ConstantSpline(0.5f));
  ASSERT_TRUE(node.Bind(channel));
  channel.ApplyToNode(&node.instance, 0.0f, 1.0f);
  // With no reset in between, a second apply must find its step already listed. Linking the same
  // step again could make the list point at itself.
  channel.ApplyToNode(&node.instance, 0.0f, 1.0f);
  auto* proxy = static_cast<anAnimationNode_RenderBehaviourProxy*>(own.GetRenderBehaviour());
  ASSERT_NE(proxy->GetChannelBehaviours(), nullptr);
  EXPECT_EQ(proxy->GetChannelBehaviours()->next, nullptr);
  // The proxy hangs on the actor's node but remembers the prototype's mesh as the thing to draw.
  EXPECT_EQ(proxy->GetPrototypeNode(), &mesh);
}

TEST_F(MaterialTest, BindsOnlyToAMeshAndGivesAnInstancedNodeItsOwn) {
  gxSceneNode group;
  // The prototype node here is a plain scene node with no material to animate, so Bind refuses it.
  ChannelNode notMesh("Head", &group, &own);
  EXPECT_FALSE(notMesh.Bind(channel));
  // A null actor node stands for an instanced one. Bind then makes a scene node, stores it in the
  // node's data with the visible flag and gives it the proxy.
  ChannelNode instanced("Head", &mesh, nullptr);
  ASSERT_TRUE(instanced.Bind(channel));
  ASSERT_NE(instanced.data.sceneNode, nullptr);
  EXPECT_NE(instanced.data.flags & anAnimationActorNodeData::kFlagVisible, 0);
  EXPECT_NE(dynamic_cast<anAnimationNode_RenderBehaviourProxy*>(instanced.data.sceneNode->GetRenderBehaviour()),
            nullptr);
  channel.DeleteExtraInstanceData(instanced.instance);
  // The node that Bind made is left to its holder, here the test, to delete.
  delete instanced.data.sceneNode;
}

TEST_F(MaterialTest, TheTextureTransformShaderRunsFirstAndOnlyOnce) {
  auto* geometry = new tsGeometrySet;
  mesh.GetElement(0).SetGeometrySet(geometry);
  gxShader* const tt = &device.textureTransform;
  // The transform shader goes in front and the others move up one slot. A list that already holds
  // it, at whatever place, stays as it is, and so does one with all four slots taken, where a
  // shader would otherwise be pushed out.
  struct Case {
    std::vector<gxShader*> before, after;
  } const cases[] = {
      {{&device.others[0], &device.others[1]}, {tt, &device.others[0], &device.others[1]}},
      {{}, {tt}},
      {{&device.others[0], tt}, {&device.others[0], tt}},  // present already
      {{&device.others[0], &device.others[1], &device.others[2], &device.others[3]},
       {&device.others[0], &device.others[1], &device.others[2], &device.others[3]}},  // full: kept
  };
  for (const Case& c : cases) {
    // Each case gives the geometry set a fresh block, because the previous pass left its result
    // there.
    geometry->SetShaderBlock(device.MakeBlock(c.before));
    anAnimationMaterial::SetupTextureProcess(mesh, tt);
    EXPECT_EQ(device.Block(geometry->GetShaderBlock()), c.after);
    // A second binding finds it there.
    anAnimationMaterial::SetupTextureProcess(mesh, tt);
    EXPECT_EQ(device.Block(geometry->GetShaderBlock()), c.after);
  }
}

TEST(MaterialBlock, VersionsReadTheirOwnLayout) {
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    {
      // Block version 1: the diffuse colour spline alone.
      ts::SerialiserWriter w(binary);
      ts::AnimationStreamWriter block(w);
      // The spline follows the channel header directly: this layout has no type version and no
      // flags saying which splines are present.
      block.BeginChannel("anAnimationMaterial", "Head", 1).Spline<mlVector3D>("Linear", {0, 2}, {{1, 0, 0}, {0, 1, 0}});
      block.EndChannel();
      ts::SerialiserReader r(w.Bytes(), binary);
      anAnimationMaterial channel;
      channel.Serialise(*r);
      ASSERT_NE(channel.diffuseColorSpline, nullptr);
      EXPECT_EQ(channel.transparencySpline, nullptr);
      EXPECT_FLOAT_EQ(channel.GetLength(), 2.0f);
    }
    {
      // Material version 2: the offsets under their own labels, no scales.
      ts::SerialiserWriter w(binary);
      ts::AnimationStreamWriter block(w);
      block.BeginChannel("anAnimationMaterial", "Head").TypeVersion(2);
      // In this layout a flag tells whether a spline follows. After a false one the next flag
      // comes at once, so the reader must not try to read a spline there.
      block.Flag("hasDiffuseColorSpline\t", false).Flag("hasTransparencySpline\t", true);
      block.Spline<float>("Linear", {0, 1}, {0, 1});
      block.Flag("hasTextureOffestUSpline\t", true).Spline<float>("Linear", {0, 3}, {0, 1});
      block.Flag("hasTextureOffestVSpline\t", false).EndChannel();
      ts::SerialiserReader r(w.Bytes(), binary);
      anAnimationMaterial channel;
      channel.Serialise(*r);
      EXPECT_EQ(channel.diffuseColorSpline, nullptr);
      EXPECT_NE(channel.transparencySpline, nullptr);
      ASSERT_NE(channel.textureOffsetUSpline, nullptr);
      EXPECT_EQ(channel.textureOffsetVSpline, nullptr);
      EXPECT_EQ(channel.textureScaleUSpline, nullptr);
      // The length is that of the longest spline: the offset's last key at 3 outlasts the
      // transparency's at 1.
      EXPECT_FLOAT_EQ(channel.GetLength(), 3.0f);
    }
  }
}

TEST(MaterialBlock, ReadsBackWhatItWrites) {
  anAnimationMaterial channel;
  channel.SetName(qorString("Head"));
  channel.SetDiffuseColorSpline(ConstantSpline(mlVector3D(0.1f, 0.2f, 0.3f)));
  // Offsets have only V and scales only U, so a reader or writer that swapped the two axes or the
  // two pairs would fill the wrong spline.
  channel.SetTextureOffsetSplines(nullptr, ConstantSpline(0.5f));
  channel.SetTextureScaleSplines(ConstantSpline(2.0f), nullptr);
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    const std::unique_ptr<anAnimationChannel> read = an_test::RoundTrip(channel, binary);
    const auto& copy = static_cast<const anAnimationMaterial&>(*read);
    ASSERT_NE(copy.diffuseColorSpline, nullptr);
    EXPECT_FLOAT_EQ(copy.diffuseColorSpline->GetDataSlow(0.5f).z, 0.3f);
    EXPECT_EQ(copy.transparencySpline, nullptr);
    EXPECT_EQ(copy.textureOffsetUSpline, nullptr);
    ASSERT_NE(copy.textureOffsetVSpline, nullptr);
    ASSERT_NE(copy.textureScaleUSpline, nullptr);
    EXPECT_FLOAT_EQ(copy.textureScaleUSpline->GetDataSlow(0.5f), 2.0f);
    EXPECT_EQ(copy.textureScaleVSpline, nullptr);
  }
}

}  // namespace
