// The material assignments' own rules: the water family with its render behaviour, the reflective kinds,
// the animated additive and monochrome specular kinds: what each reads, which nodes it suits, what it
// writes into the elements and which list and block it gives them.
#include "files/data/DB_BoolData.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_FloatData.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_StringData.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/UT_GameConfig.h"
#include "game/render/shaders/GM_MaterialAssignment_AnimatedAdditive.h"
#include "game/render/shaders/GM_MaterialAssignment_Chrome.h"
#include "game/render/shaders/GM_MaterialAssignment_Crystal.h"
#include "game/render/shaders/GM_MaterialAssignment_FlowingWater.h"
#include "game/render/shaders/GM_MaterialAssignment_Glass.h"
#include "game/render/shaders/GM_MaterialAssignment_HeatHaze.h"
#include "game/render/shaders/GM_MaterialAssignment_OceanWater.h"
#include "game/render/shaders/GM_MaterialAssignment_ReflectionPass1.h"
#include "game/render/shaders/GM_MaterialAssignment_TranslucentWater.h"
#include "game/render/shaders/GM_MaterialAssignment_WarpGate.h"
#include "game/render/shaders/GM_MonochromeHighlightAssignment.h"
#include "game/render/displaylists/GM_RenderBehaviour_Water.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Shader_DualTexture.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Checks the material assignments one kind at a time on meshes built in memory. A test turns label
// and value texts into a data object, passes it to GatherParameters, asks Suits about nodes, then
// runs AssignProperties and AssignShaders and reads back the elements, the display list and the
// shader blocks. Gathering normally comes first, since it supplies the names and numbers the later
// calls use. The geometry sets are empty and only give a shader block somewhere to be stored. The
// fixture supplies the device and the texture archive, and resets the global colour multiplier and
// the episode after each test.
struct KindsSet : gxGeometrySet {
  void GetDescription(gxGeometryDescription&) override {}
};

// A data object of the kind with the fields given as label/value text pairs (numbers as floats, "true" and
// "false" as booleans, anything else as a string).
std::unique_ptr<dbObject> KindsObject(const char* type,
                                      std::initializer_list<std::pair<const char*, const char*>> fields) {
  auto object = std::make_unique<dbObject>();
  object->SetTypeName(type);
  for (const auto& [label, value] : fields) {
    const std::string text = value;
    char* end = nullptr;
    // The text counts as a number only if strtof stops at its very end: "0.25" is used up and
    // becomes a float, while "sky" stops at its first letter and becomes a string. An empty text
    // would also leave end on the terminator, which is why emptiness is tested separately below. A
    // name strtof understands, such as "inf" or "nan", would become a float.
    const float number = std::strtof(value, &end);
    if (text == "true" || text == "false") {
      auto* data = new dbBoolData();
      data->SetLabel(label);
      data->SetDataBool(text == "true");
      object->AddData(data);
    } else if (!text.empty() && end != nullptr && *end == '\0') {
      auto* data = new dbFloatData();
      data->SetLabel(label);
      data->SetDataFloat(number);
      object->AddData(data);
    } else {
      auto* data = new dbStringData();
      data->SetLabel(label);
      data->SetDataString(value);
      object->AddData(data);
    }
  }
  return object;
}

// Builds a mesh of count elements with the default material. Each element gets a geometry set of
// its own, so a shader block written to one does not show up on another; the chrome test relies on
// this.
std::unique_ptr<gxMeshSurface> KindsMesh(const char* name, int count) {
  auto mesh = std::make_unique<gxMeshSurface>();
  mesh->SetName(name);
  for (int i = 0; i < count; ++i) {
    mesh->AppendElement(gxMeshElement(gxMaterialDefault, nullptr));
    mesh->GetElement(i).SetGeometrySet(new KindsSet);
  }
  return mesh;
}

// The reference leads to the element's own properties, so changes made through it reach the mesh.
// The index is not checked here and must be below the element count.
gxSurfaceProperties& Surface(gxMeshSurface& mesh, int element) {
  return *mesh.GetElement(element).GetSurfaceProperties();
}

// Changes a copy of the material and writes it back whole, so the other colours keep their values.
void SetSpecular(gxMeshSurface& mesh, int element, const gxColor& specular) {
  gxMaterial material = Surface(mesh, element).GetMaterial();
  material.specular = specular;
  Surface(mesh, element).SetMaterial(material);
}

// The device is declared before the archive, so it is built first and destroyed last, and the
// archive has a device for its whole life.
class MaterialKinds : public ::testing::Test {
 protected:
  void TearDown() override {
    // The multiplier and the episode are global. A test that fails between PreRender and
    // PostRender, or one that sets an episode, would otherwise pass its values on to the next
    // test.
    g_dualTextureColorMultiplier = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
    gmMetaGame::GetEpisodeData()->SetEpisode(0);
  }
  // The texture offset that the flowing kinds' update writes, at game time t.
  static mlVector2D OffsetAt(gmMaterialAssignment_OceanWater& water, float t) {
    // A new clock for each call keeps the times from adding up. It stays in scope until Update has
    // run, since Update is not handed a clock. Two ticks of length t bring the time to t, not 2t:
    // at 0.5 s the half-speed flow is expected at 0.25.
    gmGameTime clock;
    clock.SetTickDuration(t);
    clock.Tick();
    clock.Tick();
    water.Update();
    // The transform is global and each water's Update overwrites it, so the offset is copied out
    // at once. It stands in the translation row of the matrix.
    const mlMatrix4x4& transform = *g_transformStateSource_texture.GetData();
    return mlVector2D(transform.row3.x, transform.row3.y);
  }
  tsRecordingDevice device;
  gmTextureArchive archive;
};

TEST_F(MaterialKinds, FlowingWaterScalesItsFlowByItsSpeedAndOceanWaterDoesNot) {
  auto object = KindsObject("FlowingWater", {{"NodePrefix", "Pool"}, {"FlowDirection", "90"}, {"FlowSpeed", "0.5"}});
  gmMaterialAssignment_FlowingWater flowing;
  flowing.GatherParameters(*object);
  // The angle becomes (sin, cos), so 90 degrees gives (1, 0), and the speed of 0.5 shortens that
  // to (0.5, 0).
  EXPECT_NEAR(flowing.GetFlowDirection().x, 0.5f, 1e-3f);
  EXPECT_NEAR(flowing.GetFlowDirection().y, 0.0f, 1e-3f);
  gmMaterialAssignment_OceanWater ocean;
  // The same object serves both kinds; its type name does not keep the ocean from reading the
  // fields.
  ocean.GatherParameters(*object);
  EXPECT_NEAR(ocean.GetFlowDirection().x, 1.0f, 1e-3f);
  EXPECT_NEAR(ocean.GetFlowDirection().y, 0.0f, 1e-3f);
  // One flow period is 2 s: the offset runs 0 to 1 (flowing) or 0 to 2 (ocean), then starts again.
  const struct {
    // Seconds of game time, chosen on both sides of the wrap. 2.1 s is 0.1 s into the second
    // period, giving 0.1 * 0.5 = 0.05 for flowing and 0.1 for ocean. 5.0 s leaves 1.0 s after two
    // whole periods, giving 0.5 and 1.0.
    float t;
    float flowing;
    float ocean;
  } times[] = {{0.5f, 0.25f, 0.5f}, {1.9f, 0.95f, 1.9f}, {2.1f, 0.05f, 0.1f}, {5.0f, 0.5f, 1.0f}};
  for (const auto& at : times) {
    EXPECT_NEAR(OffsetAt(flowing, at.t).x, at.flowing, 2e-3f) << at.t;
    EXPECT_NEAR(OffsetAt(ocean, at.t).x, at.ocean, 2e-3f) << at.t;
    EXPECT_NEAR(OffsetAt(ocean, at.t).y, 0.0f, 2e-3f) << at.t;
  }
}

TEST_F(MaterialKinds, WaterReadsItsDefaults) {
  auto object = KindsObject("OceanWater", {});
  gmMaterialAssignment_OceanWater ocean;
  ocean.GatherParameters(*object);
  // Angles go through sine and cosine, so the components are compared with a tolerance, while
  // values taken over as they are use the stricter float comparison.
  EXPECT_NEAR(ocean.GetFlowDirection().x, 0.0f, 1e-3f);
  EXPECT_NEAR(ocean.GetFlowDirection().y, -1.0f, 1e-3f) << "180 degrees";
  EXPECT_FLOAT_EQ(ocean.GetFlowSpeed(), 0.1f);
  EXPECT_FLOAT_EQ(ocean.GetAnimationSpeed(), 1.0f);
  EXPECT_FLOAT_EQ(ocean.GetReflectivity(), 1.0f);
  EXPECT_EQ(ocean.GetReflectionTexture(), nullptr) << "no name, no texture";
  const gmWaterHarmonic& harmonic = ocean.GetHarmonic(0);
  // A harmonic's default angle is 0, which by the same (sin, cos) rule points along (0, 1).
  EXPECT_NEAR(harmonic.values[gmWaterHarmonic::kDirectionX], 0.0f, 1e-3f);
  EXPECT_NEAR(harmonic.values[gmWaterHarmonic::kDirectionY], 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(harmonic.values[gmWaterHarmonic::kPeriod], 1.0f);
  gmMaterialAssignment_FlowingWater flowing;
  flowing.GatherParameters(*object);
  // The default speed is already multiplied in here: -1 * 0.1 = -0.1. The ocean above keeps the
  // full length and holds its speed of 0.1 apart.
  EXPECT_NEAR(flowing.GetFlowDirection().y, -0.1f, 1e-3f);
  EXPECT_FALSE(flowing.GetRenderLater());
}

TEST_F(MaterialKinds, WaterSuitsMeshSurfacesByNodePrefix) {
  auto object = KindsObject("OceanWater", {{"NodePrefix", "Sea"}});
  gmMaterialAssignment_OceanWater water;
  water.GatherParameters(*object);
  for (const auto& [name, suits] :
       {std::pair{"sea_01", true}, std::pair{"SEAWALL", true}, std::pair{"deepsea", false}, std::pair{"Se", false}}) {
    // Only the start of the name counts, and case does not: "SEAWALL" begins with the prefix
    // "Sea", "deepsea" merely contains it, and "Se" is shorter than the prefix. The model name
    // plays no part.
    auto mesh = KindsMesh(name, 1);
    EXPECT_EQ(water.Suits(*mesh, "Level"), suits) << name;
  }
  gxSceneNode plain;
  plain.SetName("sea_02");
  EXPECT_FALSE(water.Suits(plain, "Level")) << "not a mesh surface";
}

TEST_F(MaterialKinds, HeatHazeAndWarpGateSuitEveryNodeOfTheirModel) {
  auto object = KindsObject("HeatHaze", {{"ModelName", "Furnace"}});
  gmMaterialAssignment_HeatHaze haze;
  haze.GatherParameters(*object);
  // Both kinds read the same ModelName field, so one object is enough for the two.
  gmMaterialAssignment_WarpGate gate;
  gate.GatherParameters(*object);
  gxSceneNode plain;
  auto mesh = KindsMesh("Anything", 1);
  for (gmMaterialAssignment* kind :
       {static_cast<gmMaterialAssignment*>(&haze), static_cast<gmMaterialAssignment*>(&gate)}) {
    // The node's own class and name do not matter here: a plain scene node suits as well as a
    // mesh. The model name must match as a whole, apart from case, so "Furnaces" fails where a
    // prefix test would have let it through.
    EXPECT_TRUE(kind->Suits(plain, "FURNACE"));
    EXPECT_TRUE(kind->Suits(*mesh, "furnace"));
    EXPECT_FALSE(kind->Suits(*mesh, "Furnaces"));
  }
  // Neither reads a speed or a reflectivity: both animate at 1.
  EXPECT_FLOAT_EQ(haze.GetAnimationSpeed(), 1.0f);
  EXPECT_FLOAT_EQ(gate.GetReflectivity(), 1.0f);
  haze.AssignProperties(*mesh);
  EXPECT_NE(mesh->GetFlags() & 0x20000, 0u);
  EXPECT_EQ(Surface(*mesh, 0).GetRenderStateGroup(0).GetPixelBlend(), gxPixelBlend_Alpha);
  EXPECT_EQ(Surface(*mesh, 0).GetRenderStateGroup(0).GetTextureClamp(), 3);
  haze.AssignShaders(*mesh);
  EXPECT_EQ(mesh->GetDisplayListIndex(), 24);
}

TEST_F(MaterialKinds, AfterAWaterNodeTheMultiplierIsWhiteAgain) {
  auto object =
      KindsObject("FlowingWater", {{"Reflectivity", "0.25"}, {"AnimationSpeed", "2"}, {"Harmonic1Frequency", "4"}});
  gmMaterialAssignment_FlowingWater water;
  water.GatherParameters(*object);
  auto mesh = KindsMesh("Pool", 2);
  water.AssignProperties(*mesh);
  water.AssignShaders(*mesh);
  EXPECT_EQ(mesh->GetDisplayListIndex(), 17);
  // The behaviour is attached to the mesh by the assign calls above and points back to the
  // assignment without copying it. The assignment therefore has to outlive the mesh, as it does
  // here by being declared first.
  auto* behaviour = dynamic_cast<gmRenderBehaviour_Water*>(mesh->GetRenderBehaviour());
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour->GetAssignment(), &water);
  gmGameTime clock;
  clock.SetTickDuration(0.3f);
  clock.Tick();
  clock.Tick();
  // PreRender puts the reflectivity into the global multiplier and leaves alpha at 1. PostRender
  // has to follow it, or whatever is drawn next with two textures would be darkened to a quarter
  // as well.
  behaviour->PreRender();
  EXPECT_FLOAT_EQ(g_dualTextureColorMultiplier.r, 0.25f);
  EXPECT_FLOAT_EQ(g_dualTextureColorMultiplier.a, 1.0f);
  const gmWaterHarmonic& first = *gmShaderContextSource::WaterHarmonic1.GetData();
  // The period is the reciprocal of the frequency read: 1 / 4 = 0.25.
  EXPECT_FLOAT_EQ(first.values[gmWaterHarmonic::kPeriod], 0.25f);
  // The phase is animation speed * time * period, wrapped to the period: 2 * 0.3 * 0.25 = 0.15,
  // which is below 0.25 and so stays 0.15.
  EXPECT_NEAR(first.values[gmWaterHarmonic::kPhase], std::fmod(2.0f * 0.3f * 0.25f, 0.25f), 1e-6f);
  behaviour->PostRender();
  EXPECT_EQ(g_dualTextureColorMultiplier, gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  // The caller owns the clone, but the clone shares the assignment instead of copying it, so the
  // assignment must outlive cloned behaviours too.
  std::unique_ptr<gxSceneNodeBehaviour> copy(behaviour->Clone());
  EXPECT_EQ(dynamic_cast<gmRenderBehaviour_Water*>(copy.get())->GetAssignment(), &water);
}

TEST_F(MaterialKinds, OceanAndTranslucentWaterSetTheirStages) {
  auto object = KindsObject("OceanWater", {{"ReflectionTexture", "sky"}});
  gmMaterialAssignment_OceanWater ocean;
  ocean.GatherParameters(*object);
  ASSERT_NE(ocean.GetReflectionTexture(), nullptr);
  // The data gives only "sky"; the prefix comes from the archive's class for new textures, which
  // gathering switches for the fetch and must put back. Otherwise textures loaded later would be
  // filed as effects too.
  EXPECT_EQ(ocean.GetReflectionTexture()->GetName(), "FX_sky") << "an effect texture";
  EXPECT_EQ(archive.GetClassForNewTextures(), gmTextureArchive::None) << "the class comes back";
  auto mesh = KindsMesh("Sea", 1);
  ocean.AssignProperties(*mesh);
  gxSurfaceProperties& surface = Surface(*mesh, 0);
  EXPECT_NE(surface.GetAttributes() & gxSurfaceProperties::kAttributeSecondGroup, 0u);
  EXPECT_EQ(surface.GetTexture(1), ocean.GetReflectionTexture());
  EXPECT_EQ(surface.GetRenderStateGroup(0).GetPixelBlend(), gxPixelBlend_Alpha);
  EXPECT_EQ(surface.GetRenderStateGroup(0).GetTextureClamp(), 0);
  EXPECT_EQ(surface.GetRenderStateGroup(1).GetPixelBlend(), gxPixelBlend_AddAlpha);
  EXPECT_EQ(surface.GetRenderStateGroup(1).GetTextureClamp(), 3);

  // Declared before the mesh so that it outlives the surface that points to it.
  gxTexture own("Ripples", "Ripples");
  auto pond = KindsMesh("Pond", 1);
  Surface(*pond, 0).SetTexture(0, &own);
  // Used without GatherParameters: what is checked here does not depend on any field.
  gmMaterialAssignment_TranslucentWater translucent;
  translucent.AssignProperties(*pond);
  // The pond's own texture has to be moved before the first stage is overwritten, or it would be
  // lost. The first stage is meant for the screen and ends up null here.
  EXPECT_EQ(Surface(*pond, 0).GetTexture(1), &own) << "moved to the second stage";
  EXPECT_EQ(Surface(*pond, 0).GetTexture(0), nullptr) << "no creature-effects manager, no screen";
  EXPECT_EQ(Surface(*pond, 0).GetRenderStateGroup(1).GetPixelBlend(), gxPixelBlend_Add);
  translucent.AssignShaders(*pond);
  EXPECT_EQ(pond->GetElement(0).GetGeometrySet()->GetShaderBlock(), 0x80000001u) << "the default block";
}

TEST_F(MaterialKinds, ChromeSuitsOnlyElementsMarkedByTheirSpecularColour) {
  auto object = KindsObject("Chrome", {{"ModelName", "Walker"}});
  gmMaterialAssignment_Chrome chrome;
  chrome.GatherParameters(*object);
  auto reflectionObject = KindsObject("FirstPassReflection", {});
  gmMaterialAssignment_ReflectionPass1 reflection;
  reflection.GatherParameters(*reflectionObject);
  auto mesh = KindsMesh("Head", 2);
  // Chrome is marked by full green with alpha 0, so this alpha of 0.5 misses it, while reflection
  // looks at green and not at that alpha. Element 1 keeps the default specular colour throughout.
  SetSpecular(*mesh, 0, gxColor(0.0f, 1.0f, 0.0f, 0.5f));
  EXPECT_FALSE(chrome.Suits(*mesh, "Walker")) << "alpha 0.5 is not chrome";
  EXPECT_TRUE(reflection.Suits(*mesh, "Walker")) << "green above 0 reflects";
  SetSpecular(*mesh, 0, gxColor(0.0f, 1.0f, 0.0f, 0.0f));
  // One marked element is enough for the whole mesh to suit. The assign calls then have to pick
  // out the marked elements themselves, which the checks on element 1 confirm.
  EXPECT_TRUE(chrome.Suits(*mesh, "walker"));
  EXPECT_FALSE(chrome.Suits(*mesh, "Other"));
  EXPECT_TRUE(reflection.Suits(*mesh, "Other")) << "an empty model name suits every model";
  chrome.AssignProperties(*mesh);
  EXPECT_NE(mesh->GetElement(0).GetAttributes() & gmMaterialAssignment_Chrome::c_chromeElementAttribute, 0u);
  EXPECT_EQ(mesh->GetElement(1).GetAttributes() & gmMaterialAssignment_Chrome::c_chromeElementAttribute, 0u);
  // A block number set beforehand makes a write visible: element 0 must lose the 5 and element 1
  // must keep it.
  mesh->GetElement(0).GetGeometrySet()->SetShaderBlock(5);
  mesh->GetElement(1).GetGeometrySet()->SetShaderBlock(5);
  chrome.AssignShaders(*mesh);
  EXPECT_NE(mesh->GetElement(0).GetGeometrySet()->GetShaderBlock(), 5u);
  EXPECT_EQ(mesh->GetElement(1).GetGeometrySet()->GetShaderBlock(), 5u) << "only chrome elements";
}

// The "Texture" of a chrome assignment is fetched as an effect texture and kept, but never reaches the
// elements: a chrome element keeps its own texture in its first stage (the chrome program maps it by the
// reflected view) and gets none in its second. The effect texture is no texture of the model, so the
// creatures' texture group would not hold it where the element draws.
TEST_F(MaterialKinds, ChromeKeepsTheElementsOwnTextureAndOnlyHoldsItsEffectTexture) {
  auto object = KindsObject("Chrome", {{"ModelName", "Walker"}, {"Texture", "chrome"}});
  gmMaterialAssignment_Chrome chrome;
  // Taken before gathering, so that the check compares with whatever class the archive started
  // with.
  const int classBefore = archive.GetClassForNewTextures();
  chrome.GatherParameters(*object);
  ASSERT_NE(chrome.GetTexture(), nullptr);
  EXPECT_EQ(archive.GetTextureClass(chrome.GetTexture()), gmTextureArchive::FX);
  EXPECT_EQ(archive.GetClassForNewTextures(), classBefore) << "the class for new textures is put back";

  gxTexture own("Checker", "Checker");
  gxTexture second("Second", "Second");
  auto mesh = KindsMesh("Head", 2);
  for (int i = 0; i < 2; ++i) {
    // The two elements differ only in the alpha of their specular colour, so any difference in the
    // result comes from the chrome mark.
    SetSpecular(*mesh, i, gxColor(0.0f, 1.0f, 0.0f, i == 0 ? 0.0f : 0.5f));  // element 0 chrome, 1 not
    Surface(*mesh, i).SetTexture(0, &own);
    // Both elements start with settings chrome does not use, so the reset to opaque and 0 shows on
    // element 0 and its absence shows on element 1.
    Surface(*mesh, i).GetRenderStateGroup(0).SetPixelBlend(gxPixelBlend_Alpha);
    Surface(*mesh, i).GetRenderStateGroup(0).SetTextureBlend(1);
  }
  // Only element 1 gets a second texture, to show that it is kept. Element 0 had none to begin
  // with, so its null below proves only that none was added.
  Surface(*mesh, 1).SetTexture(1, &second);
  ASSERT_TRUE(chrome.Suits(*mesh, "Walker"));
  chrome.AssignProperties(*mesh);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Surface(*mesh, i).GetTexture(0), &own);
    EXPECT_NE(Surface(*mesh, i).GetTexture(0), chrome.GetTexture());
    EXPECT_NE(Surface(*mesh, i).GetTexture(1), chrome.GetTexture());
  }
  EXPECT_EQ(Surface(*mesh, 0).GetTexture(1), nullptr);
  EXPECT_EQ(Surface(*mesh, 0).GetRenderStateGroup(0).GetPixelBlend(), gxPixelBlend_Opaque);
  EXPECT_EQ(Surface(*mesh, 0).GetRenderStateGroup(0).GetTextureBlend(), 0);
  EXPECT_EQ(Surface(*mesh, 1).GetTexture(1), &second) << "an element that is not chrome is left alone";
  EXPECT_EQ(Surface(*mesh, 1).GetRenderStateGroup(0).GetPixelBlend(), gxPixelBlend_Alpha);
  EXPECT_EQ(Surface(*mesh, 1).GetRenderStateGroup(0).GetTextureBlend(), 1);
}

TEST_F(MaterialKinds, GlassAndCrystalWithoutAPrefixSuitNothing) {
  // An empty prefix matches no node for these kinds. That is the opposite of the reflection and
  // monochrome kinds, where an empty model name suits every model.
  auto empty = KindsObject("Glass", {});
  gmMaterialAssignment_Glass glass;
  glass.GatherParameters(*empty);
  gmMaterialAssignment_Crystal crystal;
  crystal.GatherParameters(*empty);
  auto mesh = KindsMesh("Crate", 1);
  EXPECT_FALSE(glass.Suits(*mesh, "Level"));
  EXPECT_FALSE(crystal.Suits(*mesh, "Level"));
  EXPECT_FLOAT_EQ(crystal.GetRefraction(), -1.0f);
  // AssignProperties does not ask Suits itself: it writes to this mesh although Suits has just
  // refused it. The caller has to ask first.
  crystal.AssignProperties(*mesh);
  // The refraction travels as a plain number in the red channel and may be negative, so clamping
  // this colour to the range 0 to 1 would lose it.
  EXPECT_FLOAT_EQ(Surface(*mesh, 0).GetMaterial().diffuse.r, -1.0f) << "the refraction in the colour";
  EXPECT_FLOAT_EQ(Surface(*mesh, 0).GetMaterial().diffuse.g, 1.0f);
  EXPECT_FLOAT_EQ(Surface(*mesh, 0).GetMaterial().diffuse.b, 0.5f);
  EXPECT_FLOAT_EQ(Surface(*mesh, 0).GetMaterial().diffuse.a, 1.0f) << "alpha unchanged";
  EXPECT_EQ(Surface(*mesh, 0).GetRenderStateGroup(1).GetTextureBlend(), 5);
  crystal.AssignShaders(*mesh);
  EXPECT_EQ(mesh->GetDisplayListIndex(), 24);

  auto named = KindsObject("Glass", {{"NodePrefix", "Crate"}, {"Diffuse", "0.25"}});
  // Gathering again replaces the earlier values, so the new prefix takes the place of the empty
  // one.
  glass.GatherParameters(*named);
  auto crate = KindsMesh("CrateB", 1);
  EXPECT_TRUE(glass.Suits(*crate, "AnyModel"));
  glass.AssignProperties(*crate);
  EXPECT_EQ(Surface(*crate, 0).GetRenderStateGroup(0).GetPixelBlend(), gxPixelBlend_AddAlpha);
  EXPECT_FLOAT_EQ(Surface(*crate, 0).GetMaterial().diffuse.b, 0.25f);
  glass.AssignShaders(*crate);
  EXPECT_EQ(crate->GetDisplayListIndex(), 21);
}

TEST_F(MaterialKinds, TheReflectionMapFallsBackToTheFirstEpisodes) {
  tsTempDataRoot root;
  // The contents are not real pictures. Only the presence of the files matters here, and just two
  // episodes have one.
  root.Write("REFLECTIONS/AMAZON1.QTF", "picture");
  root.Write("REFLECTIONS/GREENLAND.QTF", "picture");
  EXPECT_STREQ(gmMaterialAssignment_ReflectionPass1::GetReflectionMapName(7), "ferronis");
  // Episode 7 is the last with a name of its own; a number past it or below 0 gets the first
  // episode's name.
  EXPECT_STREQ(gmMaterialAssignment_ReflectionPass1::GetReflectionMapName(8), "amazon1");
  EXPECT_STREQ(gmMaterialAssignment_ReflectionPass1::GetReflectionMapName(-1), "amazon1");
  // The second fallback: 7 is in range, but its file "ferronis" was not written above, so the
  // loader turns to the first episode's map.
  gmMetaGame::GetEpisodeData()->SetEpisode(7);
  gxTexture* map = gmMaterialAssignment_ReflectionPass1::LoadReflectionMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetName(), "FX_amazon1");
  // Episode 4 has its file, so this load shows that the fallback is not taken without need.
  gmMetaGame::GetEpisodeData()->SetEpisode(4);
  gxTexture* greenland = gmMaterialAssignment_ReflectionPass1::LoadReflectionMap();
  ASSERT_NE(greenland, nullptr);
  EXPECT_EQ(greenland->GetName(), "FX_greenland");
}

TEST_F(MaterialKinds, ReflectionPutsTheMapFirstAndTheOwnTextureSecond) {
  gxTexture own("Skin", "Skin");
  // With the specular check off, the mesh suits without being marked by its colour. No model name
  // is given either, so "Anything" is accepted.
  auto object = KindsObject("FirstPassReflection", {{"CheckSpecular", "false"}});
  gmMaterialAssignment_ReflectionPass1 reflection;
  reflection.GatherParameters(*object);
  auto mesh = KindsMesh("Body", 1);
  Surface(*mesh, 0).SetTexture(0, &own);
  EXPECT_TRUE(reflection.Suits(*mesh, "Anything"));
  reflection.AssignProperties(*mesh);
  EXPECT_EQ(Surface(*mesh, 0).GetTexture(0), reflection.GetReflectionMap());
  // The map takes over the first stage, so the element's own texture has to be carried to the
  // second before that; it is then drawn over the reflection with an additive blend.
  EXPECT_EQ(Surface(*mesh, 0).GetTexture(1), &own);
  EXPECT_EQ(Surface(*mesh, 0).GetRenderStateGroup(1).GetPixelBlend(), gxPixelBlend_AddAlpha);
  EXPECT_NE(mesh->GetElement(0).GetAttributes() & 0x10000, 0u);
}

TEST_F(MaterialKinds, WithoutCreatureTexturesOnlyTheReflectionIsDrawn) {
  tsTempDataRoot root;
  ts::GameConfigChanges changes;
  changes.values["creatureTextures"] = "false";
  // The order matters: the dictionary manager must run before the configuration is read, and the
  // file must be written before Startup opens it.
  dbDictionaryManager::Startup(true);
  root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
  utGameConfig::Startup("/configs/0_defs.tmd");
  gxTexture own("Skin", "Skin");
  auto object = KindsObject("FirstPassReflection", {{"CheckSpecular", "false"}});
  gmMaterialAssignment_ReflectionPass1 reflection;
  reflection.GatherParameters(*object);
  auto mesh = KindsMesh("Body", 1);
  Surface(*mesh, 0).SetTexture(0, &own);
  reflection.AssignProperties(*mesh);
  EXPECT_EQ(Surface(*mesh, 0).GetTexture(0), reflection.GetReflectionMap());
  // With the setting off the own texture is dropped, not moved to the second stage as in the test
  // before.
  EXPECT_EQ(Surface(*mesh, 0).GetTexture(1), nullptr);
  // The configuration is global, and left running it would carry the changed setting into later
  // tests. The checks above are EXPECTs, which go on after a failure, so these shutdowns are still
  // reached; they run in the reverse order of the startups.
  utGameConfig::Shutdown();
  dbDictionaryManager::Shutdown();
}

TEST_F(MaterialKinds, AnimatedAdditiveTurnsEveryElementOfASuitingNodeAdditive) {
  gxTexture plain("Metal", "Metal"), glow("GLOW", "GLOW");
  auto object = KindsObject("AnimatedAdditive", {{"ModelName", "Walker"}, {"TextureName", "Glow"}});
  gmMaterialAssignment_AnimatedAdditive additive;
  additive.GatherParameters(*object);
  auto mesh = KindsMesh("Chest", 3);
  Surface(*mesh, 0).SetTexture(0, &plain);
  // Elements 1 and 2 have no texture yet, so Suits also has to cope with empty stages while it
  // looks for the name.
  EXPECT_FALSE(additive.Suits(*mesh, "Walker"));
  // "Glow" from the data matches "GLOW" without regard to case, and one element carrying it makes
  // the whole node suit.
  Surface(*mesh, 1).SetTexture(0, &glow);
  EXPECT_TRUE(additive.Suits(*mesh, "WALKER"));
  EXPECT_FALSE(additive.Suits(*mesh, "Bird"));
  // The blend goes to every element, not just the one that matched: element 0 with "Metal" and
  // element 2 with no texture turn additive as well.
  additive.AssignProperties(*mesh);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Surface(*mesh, i).GetRenderStateGroup(0).GetPixelBlend(), gxPixelBlend_AddAlpha) << i;
  additive.AssignShaders(*mesh);
  EXPECT_EQ(mesh->GetDisplayListIndex(), 26);
}

TEST_F(MaterialKinds, MonochromeHighlightWithoutAModelSuitsEveryNode) {
  auto empty = KindsObject("MonochromeSpecular", {});
  gmMonochromeHighlightAssignment specular;
  specular.GatherParameters(*empty);
  // A plain node is enough, since this kind looks only at the model name and not at meshes or
  // elements.
  gxSceneNode node;
  EXPECT_TRUE(specular.Suits(node, "Walker"));
  EXPECT_TRUE(specular.Suits(node, "Bird"));
  auto named = KindsObject("MonochromeSpecular", {{"ModelName", "Bird"}});
  // Gathering a second time narrows the same assignment from every model to one, compared without
  // regard to case.
  specular.GatherParameters(*named);
  EXPECT_TRUE(specular.Suits(node, "BIRD"));
  EXPECT_FALSE(specular.Suits(node, "Walker"));
  auto mesh = KindsMesh("Wing", 1);
  specular.AssignProperties(*mesh);
  EXPECT_EQ(Surface(*mesh, 0).GetRenderStateGroup(0).GetTextureBlend(), 4);
}

}  // namespace
