// The depth-write behaviours of nodes and mesh elements: which meshes get selective translucency and how each
// element is drawn, the behaviour that turns depth writes back on, and effect groups without depth writes.
#include "game/render/displaylists/GM_PreciseColorBlendAndDepthWriteClearBehaviour.h"
#include "game/render/GM_PrimitiveRenderer.h"
#include "game/render/displaylists/GM_ReenableDepthWriteBehaviour.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "game/render/displaylists/GM_SelectiveTranslucentElementBehaviour.h"
#include "game/render/GM_TriStripRenderer.h"
#include "graphics/device/GX_Material.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_RecordingPrimitiveRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Tests how depth writes are switched for translucent meshes and effect groups, and how the scoped
// renderers change device state and put it back. The recording device keeps each call as text, so
// the checks compare strings such as "SetRenderOption(7, 0)" and their order. Meshes are filled
// from a list of blend modes, behaviours are attached by the static functions under test, and then
// their render hooks are called directly, without drawing a scene.
constexpr int kBlendNoProperties = -100;
constexpr int kBlendOpaque = 0, kBlendAlpha = 2, kBlendMultiply = 3, kBlendAdd = 4, kBlendAddSmooth = 5, kBlendAddAlpha = 10;

// A mesh whose elements blend with the given modes (kBlendNoProperties: an element without surface properties).
void Fill(gxMeshSurface& mesh, const std::vector<int>& modes) {
  for (int mode : modes) {
    mesh.AppendElement(gxMeshElement(gxMaterial(), nullptr));
    gxMeshElement& element = mesh.GetElement(mesh.GetElementCount() - 1);
    // An appended element comes with surface properties, so the case without them is made by
    // deleting them.
    if (mode == kBlendNoProperties) {
      element.DeleteSurfaceProperties();
    } else {
      element.GetSurfaceProperties()->GetRenderStateGroup(0).SetPixelBlend(mode);
    }
  }
}

// The last depth-write setting sent to the device: 0, 1, or -1 for none.
int LastDepthWrite(const tsRecordingDevice& device) {
  const std::vector<std::string> calls = device.CallsNamed("SetRenderOption");
  // Searches from the newest call back and skips other options, so the answer is the setting in
  // force now, not the first one sent.
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
    if (*it == "SetRenderOption(7, 0)") return 0;
    if (*it == "SetRenderOption(7, 1)") return 1;
  }
  return -1;
}

TEST(SelectiveTranslucency, OnlyAlphaAddAndAddAlphaMeshesGetItWithDepthWritesForTheOthers) {
  const struct {
    std::vector<int> modes;
    bool attached;
    // Bit i is set when element i is drawn with depth writes. In the second case opaque element 0
    // and multiply element 3 give 0x1 + 0x8 = 0x9; the add element and the one without properties
    // get no bit.
    unsigned int mask;
  } cases[] = {
      {{kBlendAlpha, kBlendOpaque}, true, 0x2},
      {{kBlendOpaque, kBlendAdd, kBlendNoProperties, kBlendMultiply}, true, 0x9},
      {{kBlendAddAlpha}, true, 0x0},
      {{kBlendMultiply, kBlendAddSmooth}, false, 0},
      {{kBlendOpaque, kBlendOpaque}, false, 0},
      {{kBlendNoProperties}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.modes.size() << " elements, first " << c.modes[0]);
    gxMeshSurface mesh;
    Fill(mesh, c.modes);
    gmSelectiveTranslucentElementBehaviour::AttachToNode(mesh);
    auto* behaviour = dynamic_cast<gmSelectiveTranslucentElementBehaviour*>(mesh.GetElementBehaviour());
    EXPECT_EQ(behaviour != nullptr, c.attached);
    // The two behaviours come as a pair: the element behaviour changes depth writes during the
    // mesh, and this one restores them afterwards.
    EXPECT_EQ(dynamic_cast<gmReenableDepthWriteBehaviour*>(mesh.GetRenderBehaviour()) != nullptr, c.attached);
    if (behaviour) {
      EXPECT_EQ(behaviour->GetDepthWriteMask(), c.mask);
    }
  }
}

TEST(SelectiveTranslucency, AMeshKeepsItsBehavioursAndTheElementsDrawByTheirBit) {
  tsRecordingDevice device;
  gmRegulatedRenderStateEnvironment environment;
  gxMeshSurface mesh;
  Fill(mesh, {kBlendAlpha, kBlendOpaque});
  auto* own = new gmPreciseColorBlendAndDepthWriteClearBehaviour;
  // Set before AttachToNode, so the mesh already has a render behaviour when the selective one is
  // attached.
  mesh.SetRenderBehaviour(own, kBehaviourBound);
  gmSelectiveTranslucentElementBehaviour::AttachToNode(mesh);
  EXPECT_EQ(mesh.GetRenderBehaviour(), own) << "a render behaviour already there stays, alone";
  gxMeshElementBehaviour* behaviour = mesh.GetElementBehaviour();
  ASSERT_NE(behaviour, nullptr);
  gmSelectiveTranslucentElementBehaviour::AttachToNode(mesh);
  EXPECT_EQ(mesh.GetElementBehaviour(), behaviour) << "attached once";

  for (int i = 0; i < 2; ++i) {
    // The mask is 0x2, so element 0 (alpha) sends depth write 0 and element 1 (opaque) sends 1.
    EXPECT_TRUE(behaviour->Render(mesh, mesh.GetElement(i), i));
    EXPECT_EQ(LastDepthWrite(device), i == 1 ? 1 : 0) << i;
  }
  // A clone has to carry the mask with it; with an empty mask the opaque element would lose its
  // depth writes.
  std::unique_ptr<gxMeshElementBehaviour> copy(behaviour->Clone());
  EXPECT_EQ(static_cast<gmSelectiveTranslucentElementBehaviour*>(copy.get())->GetDepthWriteMask(), 0x2u);

  // The re-enabling behaviour puts the base setting back.
  gmReenableDepthWriteBehaviour reenable;
  reenable.PostRender();
  EXPECT_EQ(LastDepthWrite(device), 1);
  // PostRender sends this global rather than a fixed 1. It is set back to true straight after the
  // call, since later tests expect a base of 1.
  g_gmBaseDepthWriteOption = false;
  reenable.PostRender();
  g_gmBaseDepthWriteOption = true;
  EXPECT_EQ(LastDepthWrite(device), 0);
  delete mesh.GetElementBehaviour();
  mesh.AttachElementBehaviour(nullptr);
}

// The mask is an unsigned int with one bit for each element, so 32 is the most it can describe. 33
// is the first count that must end the process, with exit code 1 and the count in the message.
TEST(SelectiveTranslucencyDeath, MoreThanThirtyTwoElementsIsFatal) {
  EXPECT_EXIT(
      {
        gxMeshSurface mesh;
        Fill(mesh, std::vector<int>(33, kBlendAlpha));
        gmSelectiveTranslucentElementBehaviour::AttachToNode(mesh);
      },
      ::testing::ExitedWithCode(1), "33 elements");
}

TEST(PreciseColorBlend, EveryEffectGroupOfTheSubtreeDrawsWithoutDepthWrites) {
  tsRecordingDevice device;
  gmRegulatedRenderStateEnvironment environment;
  gxSceneNode root;
  auto* group = new gxxEffectGroup;
  group->SetParent(&root, 0);
  auto* plain = new gxSceneNode;
  plain->SetParent(&root, gxSceneNode::kLastChild);
  auto* inner = new gxxEffectGroup;
  // This group sits one level further down, under a node that is not a group, so the walk has to
  // go on through plain nodes.
  inner->SetParent(plain, 0);
  gmPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToEffectGroups(root);
  EXPECT_EQ(root.GetRenderBehaviour(), nullptr);
  EXPECT_EQ(plain->GetRenderBehaviour(), nullptr);
  for (gxSceneNode* node : {static_cast<gxSceneNode*>(group), static_cast<gxSceneNode*>(inner)}) {
    auto* behaviour = dynamic_cast<gmPreciseColorBlendAndDepthWriteClearBehaviour*>(node->GetRenderBehaviour());
    ASSERT_NE(behaviour, nullptr);
    behaviour->PreRender();
    EXPECT_EQ(LastDepthWrite(device), 0);
    // Restores depth writes before the next node is tried, so the 0 seen for the second group
    // comes from its own PreRender.
    behaviour->PostRender();
    EXPECT_EQ(LastDepthWrite(device), 1);
  }
}

}  // namespace

namespace {

// The scoped renderers: state-block mode off while they live and back only when it was on; the strip renderer's
// clip status and set.
TEST(ScopedRenderers, StateBlockModeIsPutBackOnlyWhenItWasOn) {
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    tsRecordingDevice device;
    // The device's answer when asked for a render state, which the renderer reads as the current
    // state-block mode.
    device.renderStateAnswer = mode;
    {
      gmPrimitiveRenderer draw;
      EXPECT_TRUE(gmPrimitiveRenderer::IsActive());
      draw(gxRenderPrimitiveType_TriangleList, nullptr, 0);
    }
    EXPECT_FALSE(gmPrimitiveRenderer::IsActive());
    const std::vector<std::string> expected =
        mode ? std::vector<std::string>{"SetRenderState(24, 0)", "SetRenderState(24, 1)"} : std::vector<std::string>{};
    // Compared only after the inner scope has closed, because the second call is sent by the
    // destructor. In mode 0 neither call may appear.
    EXPECT_EQ(device.CallsNamed("SetRenderState"), expected);
    EXPECT_EQ(device.CallsNamed("RenderPrimitive").size(), 1u);
  }
}

TEST(ScopedRenderers, TheStripRendererOpensAndClosesTheDevicesStripSet) {
  tsRecordingDevice device;
  tsRecordingPrimitiveRenderer primitive;
  // Has to be in place before the strip renderer is built, as its constructor already opens the
  // strip set on this object.
  device.primitiveRendererAnswer = &primitive;
  device.renderStateAnswer = 1;
  {
    gmTriStripRenderer strips;
    EXPECT_TRUE(gmTriStripRenderer::IsActive());
    EXPECT_EQ(strips.GetPrimitive(), &primitive);
    EXPECT_EQ(primitive.Count("PrimitiveStartTriStripSet"), 1);
    // The set stays open for as long as the renderer lives; the matching end is counted after the
    // scope.
    EXPECT_EQ(primitive.Count("PrimitiveEndTriStripSet"), 0);
  }
  EXPECT_FALSE(gmTriStripRenderer::IsActive());
  EXPECT_EQ(primitive.Count("PrimitiveEndTriStripSet"), 1);
  // Order matters here: state-block mode goes off first and comes back last, and the state set in
  // between is not restored.
  EXPECT_EQ(device.CallsNamed("SetRenderState"),
            (std::vector<std::string>{"SetRenderState(24, 0)", "SetRenderState(0, 452984895)", "SetRenderState(24, 1)"}));
}

}  // namespace
