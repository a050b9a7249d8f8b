// The mesh components over a mesh data source of one record: what each writes into the record, that two of
// them on one mesh write their own fields of it, a mesh the source does not know (looked up again at every
// update), and what destroying an instance puts back.
#include "game/effects/components/GM_Component_MeshColorAnimation.h"
#include "game/effects/components/GM_Component_MeshTextureAnimation.h"
#include "game/effects/components/GM_Component_MeshTransformCameraFacing.h"
#include "game/effects/components/GM_Component_MeshTransformManipulation.h"

#include "foundation/maths/ML_Transform.h"
#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "game/effects/datadriven/GM_DDE_MeshDataSource.h"
#include "game/effects/datadriven/GM_DDE_MeshProxy_SingleMesh.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "graphics/scene/GX_SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// One mesh node "Lamp" at (1, 2, 3) turned a quarter about z, its record, and a proxy of another mesh.
class Source : public gmDDE_MeshDataSource {
 public:
  Source() : lampProxy(&lamp), otherProxy(&other) {
    lamp.SetName("Lamp");
    lamp.SetPosition(1.0f, 2.0f, 3.0f);
    lamp.SetOrientation(mlQuaternion(std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f)));
    other.SetName("Other");
    record.node = &lamp;
  }
  gmDDE_MeshData* GetMeshData(gmDDE_MeshProxy* proxy) override {
    ++lookups;
    auto* single = static_cast<gmDDE_MeshProxy_SingleMesh*>(proxy);
    return single->GetSceneNode() == record.node ? &record : nullptr;
  }
  gxSceneNode lamp;
  gxSceneNode other;
  gmDDE_MeshProxy_SingleMesh lampProxy;
  gmDDE_MeshProxy_SingleMesh otherProxy;
  gmDDE_MeshData record;
  int lookups = 0;
};

template <typename T>
struct Made {
  explicit Made(Source& source, gmDDE_MeshProxy* mesh) : type("mesh") {
    component.reset(static_cast<T*>(type.CreateComponent(nullptr, true)));
    g_DDE_CurrentMeshDataSource = static_cast<gmDDE_MeshDataSource*>(&source);
    instance.reset(component->CreateInstance());
    g_DDE_CurrentMeshDataSource = nullptr;
    // Set as the file reader sets it: a constant in the slot, no constant-only change.
    component->SetPointerConstant(0, mesh);
  }
  void Update() { component->UpdateComponent(0.1f, 0.1f, instance.get()); }
  gmComponentType<T> type;
  std::unique_ptr<T> component;
  std::unique_ptr<gmDataDrivenEffectComponentInstance> instance;
};

TEST(MeshComponents, ColourAndTextureOnOneMeshWriteTheirOwnFieldsAndClearOnlyTheirFlagWhenDestroyed) {
  Source source;
  auto colour = std::make_unique<Made<gmComponent_MeshColorAnimation>>(source, &source.lampProxy);
  auto texture = std::make_unique<Made<gmComponent_MeshTextureAnimation>>(source, &source.lampProxy);
  const float factor[4] = {0.5f, 0.25f, 1.0f, 0.0f};
  colour->component->SetVector3DConstant(1, factor);
  colour->component->SetFloatConstant(2, 0.75f);
  colour->component->SetIntConstant(3, static_cast<int>(0x80FF0000u));
  const float uv[4] = {2.25f, -1.75f, 0.0f, 0.0f};
  texture->component->SetVector2DConstant(1, uv);
  colour->Update();
  texture->Update();
  EXPECT_TRUE(source.record.colourTransformEnabled);
  EXPECT_FLOAT_EQ(source.record.colourScale.y, 0.25f);
  EXPECT_FLOAT_EQ(source.record.alphaScale, 0.75f);
  EXPECT_EQ(source.record.colourOffset, 0x80FF0000u);
  EXPECT_TRUE(source.record.textureOffsetEnabled);
  EXPECT_FLOAT_EQ(source.record.textureOffset.x, 2.25f);
  EXPECT_FALSE(source.record.transformEnabled);
  colour.reset();
  EXPECT_FALSE(source.record.colourTransformEnabled);
  EXPECT_TRUE(source.record.textureOffsetEnabled);
}

TEST(MeshComponents, AMeshTheSourceDoesNotHoldIsLookedUpAgainAtEachUpdate) {
  Source source;
  Made<gmComponent_MeshColorAnimation> colour(source, &source.otherProxy);
  colour.Update();
  colour.Update();
  EXPECT_EQ(source.lookups, 2);
  EXPECT_FALSE(source.record.colourTransformEnabled);
  // Found once, the record is kept: no more lookups.
  colour.component->SetPointerConstant(0, &source.lampProxy);
  source.lookups = 0;
  Made<gmComponent_MeshColorAnimation> held(source, &source.lampProxy);
  held.Update();
  held.Update();
  EXPECT_EQ(source.lookups, 1);
  EXPECT_TRUE(source.record.colourTransformEnabled);
  // A constant-only change (an edit) gives the record back and takes it again at every update from then on.
  held.component->ConstantOnlyParameterChanged();
  held.Update();
  held.Update();
  EXPECT_EQ(source.lookups, 3);
  EXPECT_TRUE(held.component->GetMeshChanged());
  EXPECT_TRUE(source.record.colourTransformEnabled);
}

TEST(MeshComponents, TheMovingKindsOffsetFromTheSavedTransformAndPutItBack) {
  Source source;
  {
    Made<gmComponent_MeshTransformManipulation> turn(source, &source.lampProxy);
    const float offset[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    turn.component->SetVector3DConstant(1, offset);
    turn.component->SetFloatConstant(2, 90.0f);
    turn.Update();
    EXPECT_TRUE(source.record.transformEnabled);
    EXPECT_FALSE(source.record.faceCamera);
    EXPECT_FLOAT_EQ(source.record.position.z, 4.0f);
    // Heading 90: a turn of -pi/2 about z.
    EXPECT_NEAR(source.record.orientation.w, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(source.record.orientation.z, -std::sqrt(0.5f), 1e-5f);
    source.lamp.SetPosition(9.0f, 9.0f, 9.0f);  // the placement's cull applies the record
  }
  EXPECT_FALSE(source.record.transformEnabled);
  EXPECT_FLOAT_EQ(source.lamp.GetLocalToParentTransform()->GetTranslation().x, 1.0f);

  {
    Made<gmComponent_MeshTransformCameraFacing> face(source, &source.lampProxy);
    face.Update();
    EXPECT_TRUE(source.record.faceCamera);
    EXPECT_FLOAT_EQ(source.record.position.y, 2.0f);
    source.lamp.SetOrientation(mlQuaternion(0.0f, 1.0f, 0.0f, 0.0f));  // turned to a camera
  }
  EXPECT_FALSE(source.record.faceCamera);
  EXPECT_FALSE(source.record.transformEnabled);
  EXPECT_NEAR(source.lamp.GetLocalToParentTransform()->GetRotation().z, std::sqrt(0.5f), 1e-5f)
      << "destroyed, the camera-facing instance puts back the mesh's own orientation";
}

}  // namespace
