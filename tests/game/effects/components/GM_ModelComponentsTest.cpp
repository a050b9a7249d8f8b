// The model components over small models built here: the transform each loads (Euler threshold, scale along
// the model's own axes), the first mesh surface drawn, the texture found once per model, the texture scroll,
// the haze and shield-impact values a haze model sends, and the discovery capsule: its parts, its pieces and
// rays moved out by "Expansion", depth writes on for the shell only; the registry's table with them.
#include "game/effects/components/GM_ComponentModelDatabase.h"
#include "game/effects/components/GM_Component_GizmiteDiscoveryModel.h"
#include "game/effects/components/GM_Component_TweakableModel.h"
#include "game/effects/components/GM_Component_TweakableModelHaze.h"
#include "game/effects/components/GM_Component_TweakableModelUV.h"
#include "game/effects/components/GM_VisitorGetTexture.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Transform.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "game/effects/parameters/GM_ParameterBehaviorSystem.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PS2StateBlock.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_RecordingMeshDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Base = gmComponent_ModelBase_SingleStateBlock;

// A mesh surface node with one element drawn through a geometry set of its own (the mesh device's).

gxMeshSurface* Mesh(const char* name, gxSceneNode* parent, const mlVector3D& at, gxTexture* texture = nullptr) {
  // Every caller here passes a parent, and none deletes the mesh afterwards, so a mesh made
  // without a parent would be left to the caller.
  auto* mesh = new gxMeshSurface;
  mesh->SetName(name);
  mesh->SetFlags(mesh->GetFlags() | gxSceneNode::kNodeMeshSurface);
  // The device holds one reference of each set it makes.
  auto* set = new tsGeometrySet;
  // Taken before the element gets the set, so the count includes one reference that no element
  // accounts for.
  set->AddReference();
  {
    // The element is a local of this block, while the tests read it back through GetElement(0)
    // long after. They therefore rely on what the mesh stores and not on this object.
    gxMeshElement element(gxMaterial(), texture);
    element.SetGeometrySet(set);
    mesh->AppendElement(element);
  }
  // A mesh wanted at the origin keeps the transform it was constructed with, and SetPosition is
  // not called for it.
  if (at.x != 0.0f || at.y != 0.0f || at.z != 0.0f) mesh->SetPosition(at);
  mesh->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 0.1f));
  // Adding as the last child keeps siblings in the order of the calls. The tests for the first
  // mesh surface and for the first texture both depend on that order.
  if (parent != nullptr) mesh->SetParent(parent, gxSceneNode::kLastChild);
  return mesh;
}

// The translation of a "SetTransformModelToCamera([...], flags)" record.
mlVector3D Translation(const std::string& record) {
  // Zeroed first because sscanf stops at the first mismatch: a record of another shape leaves
  // zeros in the remaining numbers and not garbage.
  float m[12] = {};
  std::sscanf(record.c_str(), "SetTransformModelToCamera([%g %g %g; %g %g %g; %g %g %g; %g %g %g]", &m[0], &m[1],
              &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], &m[10], &m[11]);
  // The twelve numbers are four rows of three, the last being the translation: [1 0 0; 0 1 0; 0 0
  // 1; 2 3 4] gives (2, 3, 4).
  return mlVector3D(m[9], m[10], m[11]);
}
// One row of the same record, row being 0 to 3. Rows 0 to 2 are where the model's x, y and z axes
// land, with their scale as length; row 1 starts at m[3].
mlVector3D Row(const std::string& record, int row) {
  float m[12] = {};
  std::sscanf(record.c_str(), "SetTransformModelToCamera([%g %g %g; %g %g %g; %g %g %g; %g %g %g]", &m[0], &m[1],
              &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], &m[10], &m[11]);
  return mlVector3D(m[3 * row], m[3 * row + 1], m[3 * row + 2]);
}

// The mesh device with state blocks shaped as the console device's, whose colour the models set.
class ModelDevice : public tsRecordingMeshDevice {
 public:
  // The base call is made for its record and its answer is dropped. The component gets a real
  // gxPS2StateBlock, because the models write into the block and not just pass it along.
  void* CreateStateBlock() override {
    tsRecordingDevice::CreateStateBlock();
    blocks.push_back(std::make_unique<gxPS2StateBlock>());
    return blocks.back().get();
  }
  // Nothing is taken out of blocks here, so a deleted block's memory lasts as long as the device.
  // The qualified calls in this and the next three overrides go straight to tsRecordingDevice,
  // past whatever tsRecordingMeshDevice would do.
  void DeleteStateBlock(void* block) override { tsRecordingDevice::DeleteStateBlock(block); }
  void* CloneStateBlock(void* block) override { return tsRecordingDevice::CloneStateBlock(block); }
  void GetStateBlock(void* block) override { tsRecordingDevice::GetStateBlock(block); }
  void ApplyGeometrySetToStateBlock(void* block, gxGeometrySet* set) override {
    tsRecordingDevice::ApplyGeometrySetToStateBlock(block, set);
  }
  // Owns the blocks handed out. Each is allocated separately, so its address holds when the vector
  // grows.
  std::vector<std::unique_ptr<gxPS2StateBlock>> blocks;
};

class Models : public ::testing::Test {
 protected:
  template <typename T>
  std::unique_ptr<T> Make() {
    gmComponentType<T> type("model");
    auto component = std::unique_ptr<T>(static_cast<T*>(type.CreateComponent(nullptr, true)));
    // No effect instance maps "Position" here: the model stands at the origin.
    const float origin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    component->SetVector3DConstant(Base::Position, origin);
    return component;
  }
  // One string for each transform loaded, in call order; the tests pick a part's load by its
  // index.
  std::vector<std::string> Loads() const { return device.CallsNamed("SetTransformModelToCamera"); }

  // Declared before the effect system, so it is constructed first and destroyed last: the system
  // can still reach the device while it goes down.
  ModelDevice device;
  tsEffects::System system;
};

TEST_F(Models, EulerAnglesBelowTheThresholdTurnNothingAndScaleStretchesTheModelsOwnAxes) {
  auto model = Make<gmComponent_TweakableModel>();
  // The sine and cosine of 45 degrees, half of the quarter turn, as a quaternion needs. The real
  // part comes first in the parameter.
  const float half = std::sqrt(0.5f);
  const float turn[4] = {half, 0.0f, 0.0f, half};  // a quarter turn about z: the model's x along world y
  model->SetVector4DConstant(Base::Orientation, turn);
  const float stretch[4] = {2.0f, 1.0f, 1.0f, 0.0f};
  model->SetVector3DConstant(Base::Scale, stretch);
  mlMatrix3x4 m;
  // The threshold is 0.0001 on the angle's size, itself included: 0.00005 and -0.00009 are
  // ignored, the second showing that the sign does not matter, and 0.0001 turns the model.
  const struct {
    float euler;
    bool turned;
  } cases[] = {{0.00005f, false}, {0.0001f, true}, {-0.00009f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.euler);
    const float euler[4] = {c.euler, 0.0f, 0.0f, 0.0f};
    model->SetVector3DConstant(Base::EulerAngles, euler);
    model->SetUpTransform(mlVector3D(0, 0, 0), mlVector3D(1, 1, 1), &m);
    // The model's x axis, twice as long, lies along world y.
    EXPECT_NEAR(m.row0.y, 2.0f, 1e-5f);
    EXPECT_NEAR(m.row0.x, 0.0f, 1e-5f);
    // Still of length 1, so the stretch by 2 went to the model's x alone and not to the world axis
    // it now lies along.
    EXPECT_NEAR(std::sqrt(m.row1.MagnitudeSquared()), 1.0f, 1e-5f);
    // A tilt out of the xy plane shows in one of these two terms, whichever of the two turns is
    // applied first. The quarter turn about z leaves both at exactly zero, so no tolerance is
    // needed; one would hide an angle this small.
    const bool turned = m.row1.z != 0.0f || m.row2.y != 0.0f;
    EXPECT_EQ(turned, c.turned);
  }
  // The extra offset adds after the turn; the extra scale multiplies the parameter's.
  const float zero[4] = {};
  model->SetVector3DConstant(Base::EulerAngles, zero);
  const float offset[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  model->SetVector3DConstant(Base::PositionOffset, offset);
  // The parameter's offset (1, 0, 0) turns to (0, 1, 0) and is not stretched, or y would be 2. The
  // argument (0, 0, 5) is then added in world axes, giving (0, 1, 5). The scales multiply to (2,
  // 3, 1).
  model->SetUpTransform(mlVector3D(0, 0, 5), mlVector3D(1, 3, 1), &m);
  EXPECT_NEAR(m.row3.y, 1.0f, 1e-5f) << "the offset turned with the model";
  EXPECT_NEAR(m.row3.z, 5.0f, 1e-5f);
  EXPECT_NEAR(std::sqrt(m.row1.MagnitudeSquared()), 3.0f, 1e-5f);
}

TEST_F(Models, OnlyTheFirstMeshSurfaceDrawsAndAModelWithoutOneDrawsNothing) {
  auto root = std::make_unique<gxSceneNode>();
  auto* group = new gxSceneNode;
  group->SetParent(root.get(), gxSceneNode::kLastChild);
  gxMeshSurface* first = Mesh("First", group, mlVector3D(0, 0, 0));
  // A direct child of the root, while "First" lies one level deeper in an earlier branch. Finding
  // "First" shows that the search goes down each branch before moving to the next sibling; a
  // search by level would find this one.
  Mesh("Second", root.get(), mlVector3D(0, 0, 0));
  EXPECT_EQ(Base::RecursiveFindFirstMeshSurface(root.get()), first);
  auto model = Make<gmComponent_TweakableModel>();
  model->SetPointerConstant(Base::Model, root.get());
  device.ClearCalls();
  model->RenderComponent(0.0f, nullptr, nullptr);
  EXPECT_EQ(model->GetCachedMesh(), first);
  ASSERT_EQ(device.CallsNamed("RenderGeometrySet").size(), 1u);
  EXPECT_EQ(device.CallsNamed("RenderGeometrySet")[0],
            "RenderGeometrySet(" + tsRecordingDevice::Pointer(first->GetElement(0).GetGeometrySet()) + ", 0x0)");
  // A model with no mesh surface: nothing drawn, nothing loaded.
  gxSceneNode bare;
  // The component has already cached a mesh of the previous model. Changing the slot must make it
  // search again, or the old mesh would still be drawn.
  model->SetPointerConstant(Base::Model, &bare);
  device.ClearCalls();
  model->RenderComponent(0.0f, nullptr, nullptr);
  EXPECT_TRUE(device.CallsNamed("RenderGeometrySet").empty());
  EXPECT_TRUE(Loads().empty());
}

TEST_F(Models, TwoComponentsOnOneModelShareOneDatabaseRecordAndTheFirstTexture) {
  // Declared before the root, so the textures outlive the mesh elements that point at them.
  tsTexture a("A"), b("B");
  auto root = std::make_unique<gxSceneNode>();
  Mesh("One", root.get(), mlVector3D(0, 0, 0), &a);
  Mesh("Two", root.get(), mlVector3D(0, 0, 0), &b);
  Mesh("Three", root.get(), mlVector3D(0, 0, 0), &a);
  gxVisitor_GetTexture::t_info info;
  gxVisitor_GetTexture visit(&info);
  for (gxSceneNode* n = root->GetFirstChild(); n != nullptr; n = root->GetNextChild(n)) {
    auto* mesh = static_cast<gxMeshSurface*>(n);
    // The visits meet A, B, A. A becomes the texture kept, B is counted as different, and the
    // second A raises only the surface count. The cast holds because every child of this root came
    // from Mesh.
    visit.Visit(*mesh->GetElement(0).GetSurfaceProperties(), *mesh);
  }
  EXPECT_EQ(info.texture, &a);
  EXPECT_EQ(info.surfaceCount, 3);
  EXPECT_EQ(info.textureCount, 2) << "only the one surface whose texture differs from the first";

  ASSERT_NE(g_componentModelDatabase, nullptr);
  // The database is global and may already hold other models, so the test compares sizes and does
  // not expect a fixed one.
  const std::size_t before = g_componentModelDatabase->size();
  auto first = Make<gmComponent_TweakableModel>();
  auto second = Make<gmComponent_TweakableModel>();
  for (auto* c : {first.get(), second.get()}) {
    c->SetPointerConstant(Base::Model, root.get());
    c->DiscoverTexture();
    EXPECT_EQ(c->GetDiscoveredTexture(), &a);
  }
  // Both components looked up the same root, so the second used the record the first had added.
  EXPECT_EQ(g_componentModelDatabase->size(), before + 1);
}

TEST_F(Models, TheScrollTakesTheOffsetsFractionTowardZero) {
  // The fraction keeps the sign of the offset, as fmod does: -1.75 gives -0.75, where subtracting
  // the floor would give 0.25. Whole offsets such as -2 give no shift.
  const struct {
    float u, v, fu, fv;
  } cases[] = {{-0.25f, 3.5f, -0.25f, 0.5f}, {2.25f, -1.75f, 0.25f, -0.75f}, {1.0f, -2.0f, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    gmComponent_TweakableModelUV::LoadTextureOffset(c.u, c.v);
    EXPECT_FLOAT_EQ(g_textureTransform.row3.x, c.fu);
    EXPECT_FLOAT_EQ(g_textureTransform.row3.y, c.fv);
    // The scroll touches only the translation row; the texture's scale stays 1 on both axes.
    EXPECT_FLOAT_EQ(g_textureTransform.row0.x, 1.0f);
    EXPECT_FLOAT_EQ(g_textureTransform.row1.y, 1.0f);
  }
}

TEST_F(Models, AHazeModelWithNoImpactSendsZeroAmplitudesAndAlphaRange) {
  auto haze = Make<gmComponent_TweakableModelHaze>();
  haze->SetFloatConstant(gmComponent_TweakableModelHaze::AlphaMin, 0.25f);
  haze->SetFloatConstant(gmComponent_TweakableModelHaze::AlphaMax, 0.75f);
  // Full intensity goes first, so the zeros of the second pass must have been written by it and
  // cannot be left over from an untouched global.
  for (float intensity : {1.0f, 0.0f}) {
    SCOPED_TRACE(intensity);
    haze->SetFloatConstant(gmComponent_TweakableModelHaze::ImpactIntensity, intensity);
    haze->RenderSetExtraStates(0.25f);
    EXPECT_FLOAT_EQ(g_gmHazeHarmonic1.values[4], 0.1f * intensity);
    EXPECT_FLOAT_EQ(g_gmHazeHarmonic2.values[4], 0.1f * intensity);
    EXPECT_FLOAT_EQ(g_gmHazeHarmonic1.values[5], 10.0f);
    // In floats 0.1 is slightly above a tenth, so it goes into 0.5 only four times and the
    // remainder is about 0.1, not 0. The expected value is computed with fmod too, to land on the
    // same side of that jump.
    EXPECT_NEAR(g_gmHazeHarmonic2.values[6], std::fmod(0.25f * 2.0f, 0.1f), 1e-6f);
    // The range is maximum less minimum, scaled by the intensity: (0.75 - 0.25) * 1 = 0.5, then 0.
    // The minimum below is sent unscaled.
    EXPECT_FLOAT_EQ(g_gmShieldImpactAlphaRange, 0.5f * intensity);
    EXPECT_FLOAT_EQ(g_gmShieldImpactAlphaMinimum, 0.25f);
    EXPECT_FLOAT_EQ(g_gmShieldImpactDirection.z, 1.0f);
  }
  // A new haze model starts from the range the last one set.
  auto next = Make<gmComponent_TweakableModelHaze>();
  // Nothing here sets this slot on the new component, so the value comes from state that haze
  // models share. A test that needs a certain range has to set both ends itself.
  EXPECT_FLOAT_EQ(next->GetSlot(gmComponent_TweakableModelHaze::AlphaMax).f, 0.75f);
}

// The capsule: pieces C01..C11 out along their directions, a ray on each, a beam and a crown.
std::unique_ptr<gxSceneNode> Capsule(const char* leaveOut = "") {
  auto root = std::make_unique<gxSceneNode>();
  root->SetName("Capsule");
  char name[8];
  for (int i = 0; i < 11; ++i) {
    // Steps of half a radian run from 0 to 5, short of a full turn, so all eleven directions
    // differ and a mix-up of pieces shows in the positions.
    const float a = 0.5f * static_cast<float>(i);
    const mlVector3D at(0.3f * std::cos(a), 0.3f * std::sin(a), 0.1f);
    std::snprintf(name, sizeof name, "C%02d", i + 1);
    // The whole name is compared, so leaving out "C07" still keeps "R07". Pieces and rays
    // alternate in the tree, unlike the order in which the component draws them.
    if (std::string(name) != leaveOut) Mesh(name, root.get(), at);
    std::snprintf(name, sizeof name, "R%02d", i + 1);
    if (std::string(name) != leaveOut) Mesh(name, root.get(), at);
  }
  for (const char* part : {"Beam", "Corn"})
    if (std::string(part) != leaveOut) Mesh(part, root.get(), mlVector3D(0, 0, 0.5f));
  return root;
}

TEST_F(Models, TheCapsulesPiecesAndRaysMoveOutByTheExpansionWithDepthWritesForTheShellOnly) {
  std::unique_ptr<gxSceneNode> model = Capsule();
  auto capsule = Make<gmComponent_GizmiteDiscoveryModel>();
  // The count is static, so this also requires that no capsule component from elsewhere is still
  // alive.
  EXPECT_EQ(gmComponent_GizmiteDiscoveryModel::GetReferenceCount(), 1);
  capsule->SetPointerConstant(Base::Model, model.get());
  capsule->SetFloatConstant(gmComponent_GizmiteDiscoveryModel::Expansion, 2.0f);
  const float tall[4] = {1.0f, 3.0f, 1.0f, 0.0f};
  const float one[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  capsule->SetVector3DConstant(gmComponent_GizmiteDiscoveryModel::BeamScale, tall);
  capsule->SetVector3DConstant(gmComponent_GizmiteDiscoveryModel::CrownScale, one);
  // "Depth Write" off: the shell writes depth all the same.
  capsule->SetIntConstant(Base::DepthWrite, 0);
  unsigned int flags = gmDataDrivenEffectComponentSingleStateBlock::c_stateBlockCompilation;
  device.ClearCalls();
  capsule->RenderComponent(0.0f, nullptr, nullptr);
  EXPECT_TRUE(Loads().empty()) << "nothing before the first optimisation";
  // This step finds the parts in the model and makes the ray state block; rendering draws nothing
  // until it has run.
  capsule->OptimiseComponent(flags);
  ASSERT_TRUE(gmComponent_GizmiteDiscoveryModel::IsInitialised());
  EXPECT_NE(gmComponent_GizmiteDiscoveryModel::GetRayRenderStateBlock(), nullptr);
  EXPECT_EQ(gmComponent_GizmiteDiscoveryModel::GetBeam()->GetName(), std::string("Beam"));
  device.ClearCalls();
  capsule->RenderComponent(0.0f, nullptr, nullptr);
  const std::vector<std::string> loads = Loads();
  // Stops the test on a mismatch, since the checks below index up to 23: pieces at 0 to 10, rays
  // at 11 to 21, the beam at 22 and the crown at 23.
  ASSERT_EQ(loads.size(), 24u) << "11 pieces, 11 rays, the beam and the crown";
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    // The same formula as in Capsule; the two must change together.
    const float a = 0.5f * static_cast<float>(i);
    const mlVector3D rest(0.3f * std::cos(a), 0.3f * std::sin(a), 0.1f);
    mlVector3D d = rest;
    // The piece moves along the unit direction from the model's origin to its rest position. Piece
    // 0 rests at (0.3, 0, 0.1), its direction is about (0.949, 0, 0.316), and an expansion of 2
    // puts it near (2.197, 0, 0.732).
    d.Normalise();
    const mlVector3D piece = Translation(loads[static_cast<std::size_t>(i)]);
    EXPECT_NEAR(piece.x, rest.x + 2.0f * d.x, 1e-4f);
    EXPECT_NEAR(piece.y, rest.y + 2.0f * d.y, 1e-4f);
    EXPECT_NEAR(piece.z, rest.z + 2.0f * d.z, 1e-4f);
    const mlVector3D ray = Translation(loads[static_cast<std::size_t>(11 + i)]);
    EXPECT_NEAR(ray.x, piece.x, 1e-4f) << "each ray with its piece";
  }
  EXPECT_NEAR(Row(loads[22], 1).y, 3.0f, 1e-5f) << "the beam stretched along the model's own y";
  EXPECT_NEAR(Row(loads[23], 1).y, 1.0f, 1e-5f) << "the crown is not";
  // Depth writes: on while the shell draws, off for the rays, beam and crown, the device's own after.
  for (bool before : {false, true}) {
    SCOPED_TRACE(before);
    // What the device answers when asked for an option's present value. Trying both shows that the
    // capsule restores what it found and not a fixed value.
    device.renderOptionAnswer = before;
    device.ClearCalls();
    capsule->RenderComponent(0.0f, nullptr, nullptr);
    // A draw made before any depth write setting would be recorded as -1 and match neither
    // expected value.
    int depth = -1;
    std::vector<int> drawnWith;
    for (const std::string& call : device.Calls()) {
      // The prefix is 19 characters long, so call[19] is the digit of the value. Replaying the
      // calls in order gives each draw the setting in force at that moment.
      if (call.rfind("SetRenderOption(7, ", 0) == 0) depth = call[19] - '0';
      if (call.rfind("RenderGeometrySet(", 0) == 0) drawnWith.push_back(depth);
    }
    ASSERT_EQ(drawnWith.size(), 24u);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(drawnWith[static_cast<std::size_t>(i)], i < 11 ? 1 : 0) << i;
    EXPECT_EQ(depth, before ? 1 : 0);
  }

  // Destroyed by hand while the model still exists, so the static state can be checked after the
  // last component has gone.
  capsule.reset();
  EXPECT_FALSE(gmComponent_GizmiteDiscoveryModel::IsInitialised()) << "the last one gone, the parts go";
  EXPECT_EQ(gmComponent_GizmiteDiscoveryModel::GetRayRenderStateBlock(), nullptr);
}

TEST_F(Models, ACapsuleModelLackingAPartIsFatalNamingIt) {
  // One name from each group: a piece, a ray and one of the two single parts.
  for (const char* part : {"C07", "R01", "Corn"}) {
    SCOPED_TRACE(part);
    // The block runs in a child process, because the missing part ends the process with code 1.
    // The model and component are built inside it, so the static part table of this process stays
    // untouched.
    EXPECT_EXIT(
        {
          std::unique_ptr<gxSceneNode> model = Capsule(part);
          auto capsule = Make<gmComponent_GizmiteDiscoveryModel>();
          capsule->SetPointerConstant(Base::Model, model.get());
          unsigned int flags = 0;
          capsule->OptimiseComponent(flags);
        },
        ::testing::ExitedWithCode(1), std::string("the model \"Capsule\" has no part \"") + part + "\"");
  }
}

TEST_F(Models, TheRegistryHoldsTheTemplateTypesInTableOrderAndTheBehavioursByKind) {
  const std::vector<std::string> expected = {
      "Quad", "RotatedQuad", "RotatedQuad With Euler Angles", "Animated Quad", "Square Sprite",
      "Animated Square Sprite", "Rotated Square Sprite", "Rotated Square With Alpha Min", "Cylinder Sprite",
      "Rotated Cylinder Sprite", "Motion Trail", "Ribbon", "Zap", "Zap Sphere Eject", "Motion Strip",
      "Motion Strip Interpolated", "Shadow", "Particle Suck In", "Particle Dilate", "Particle Interpolated Dilate",
      "Particle Gravity", "Particle Sprites", "Particle Plane", "Tweakable Model", "Tweakable Model UV",
      "Tweakable Model Haze", "Multi Palette Model", "Gizmite Discovery Model", "Mesh Texture Amin",
      "Mesh Transform Amin", "Mesh Color Anim", "Mesh Transform Camera Facing"};
  const auto& types = system.system.GetComponentTypes();
  // Guards the indexing below: a shorter table ends the test here and is not read past its end.
  ASSERT_GE(types.size(), expected.size());
  // Position matters as well as presence, so a type inserted in the middle of the table fails from
  // that index on.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(types[i]->GetName(), expected[i]) << i;
  // Without the particle pipelines the "PP-" types are not there; the fixture's own type follows.
  EXPECT_EQ(types.size(), expected.size() + 1);
  // The lookup needs the exact registered name and answers null for a near match, so whoever asks
  // for a type must spell it as the table does.
  EXPECT_EQ(system.system.GetComponentType("Mesh Texture Anim"), nullptr) << "spelled \"Amin\"";
}

}  // namespace
