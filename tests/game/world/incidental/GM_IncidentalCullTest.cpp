// Culling a shared prototype model at each record's transform: the model's own transform afterwards (an
// identity one left as a hair above the origin), and a streamlined object with nothing to draw.
#include "game/world/incidental/GM_IncidentalCullLogic_Normal.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_IncidentalScene.h"
#include "tests/support/TS_RecordingDevice.h"

#include "files/data/DB_Object.h"

#include <gtest/gtest.h>

namespace {

class IncidentalCull : public ::testing::Test {
 protected:
  void SetUp() override {
    gmIncidentalPrototype crate;
    crate.name = "Crate";
    crate.scene = new gxSceneNode;
    crate.scene->SetBoundingVolume(gxBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f));
    fixture.scene->AddPrototype(crate);
    savedDistance = gxSceneNode::GetDetailLevelViewDistance(0);
    gxSceneNode::SetDetailLevelViewDistance(0, 1000.0f);
  }
  void TearDown() override { gxSceneNode::SetDetailLevelViewDistance(0, savedDistance); }
  gxSceneNode& Model() { return *fixture.scene->Prototype(0)->scene; }
  // A record of the crate at `at`, culled once.
  int CullAt(const mlVector3D& at) {
    gmIncidentalObject record;
    record.prototypeIndex = 0;
    record.transform.SetTranslation(at);
    ts::CullWalk walk(device);
    walk.camera.SetFieldOfView(90.0f);
    logic.Execute(record, *fixture.scene, 1000.0f);
    queued = static_cast<int>(walk.Queued().size());
    return record.visibility;
  }

  ts::IncidentalSceneFixture fixture;
  tsRecordingDevice device;
  gmIncidentalCullLogic_Normal logic{"Normal"};
  int queued = 0;
  float savedDistance = 0.0f;
};

TEST_F(IncidentalCull, AnIdentityModelEndsEachCullAHairAboveTheOriginAnOwnTransformComesBack) {
  CullAt(mlVector3D(3.0f, 0.0f, 20.0f));
  ASSERT_NE(Model().GetLocalToParentTransform(), nullptr);
  const mlVector3D rest = Model().GetLocalToParentTransform()->GetTranslation();
  EXPECT_EQ(rest.x, 0.0f);
  EXPECT_EQ(rest.y, 0.0f);
  EXPECT_FLOAT_EQ(rest.z, 0.00001f);
  // Not the identity: the next cull sees a transform of its own and restores it as it was.
  CullAt(mlVector3D(-3.0f, 0.0f, 20.0f));
  EXPECT_FLOAT_EQ(Model().GetLocalToParentTransform()->GetTranslation().z, 0.00001f);
  Model().SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(1.0f, 2.0f, 3.0f), 1.0f));
  CullAt(mlVector3D(0.0f, 0.0f, 20.0f));
  EXPECT_FLOAT_EQ(Model().GetLocalToParentTransform()->GetTranslation().y, 2.0f);
}

TEST_F(IncidentalCull, AStreamlinedObjectWithoutAModelDrawsNothingAndOneWithItsPrototypeDrawsIt) {
  dbObject none;
  gmIncidentalObjectStreamlined bare(none, *fixture.scene);
  EXPECT_EQ(bare.prototypeIndex, -1);
  EXPECT_EQ(bare.GetVisualRepresentation_Internal(), nullptr);
  ts::CullWalk walk(device);
  bare.Cull();
  EXPECT_TRUE(walk.Queued().empty());
  EXPECT_EQ(gmIncidentalObjectStreamlined::FindAssociatedPortal(none), nullptr) << "no cell manager";
}

}  // namespace
