// The particle-pipeline components: the pipelines registered at systems start-up, the "PP-" types in table
// order with formal lists read from their contexts, defaults and per-update writes into the contexts, the
// per-instance effects (seed, pause when hidden, fade on kill) and the shared 1,000-point trail.
#include "foundation/maths/ML_Vector4D.h"
#include "game/effects/GM_BlockSceneUpdate.h"
#include "game/effects/components/GM_Component_ParticlePipeline.h"
#include "game/effects/components/GM_Component_ParticlePipelineInstance.h"
#include "game/effects/components/GM_Component_ParticlePipelineType.h"
#include "game/effects/components/GM_Component_ParticlePipeline_Parameters.h"
#include "game/effects/components/GM_Component_VertexBufferPP.h"
#include "game/effects/components/GM_Component_VertexBufferPPInstance.h"
#include "game/effects/components/GM_Component_VertexBufferPPType.h"
#include "game/effects/components/GM_Component_VertexBufferPP_Parameters.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_MicroManager.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_ParticleContext_ColorTable.h"
#include "graphics/effects/GX_ParticleEffectContext.h"
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"
#include "graphics/effects/GX_ParticleEffect_VertexBuffer.h"
#include "graphics/effects/GX_ParticleManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_DeviceTest.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace particlePipelineComponentTest {

using EI = gmDataDrivenEffectInstance;
using CI = gmDataDrivenEffectComponentInstance;

// The "PP-" types of the data-driven effect system, in its table order.
const char* const kTypes[][2] = {
    {"PP-BufferColorTableQuad", "gxxPPP_BufferColorTableQuad"},
    {"PP-CubeEmitterColorSimpleQuadAnimation", "gxxPPP_CubeEmitterColorSimpleQuadAnimation"},
    {"PP-CubeEmitterColorTableQuadAnimation", "gxxPPP_CubeEmitterColorTableQuadAnimation"},
    {"PP-CubeEmitterColorTableSpriteAnimation", "gxxPPP_CubeEmitterColorTableSpriteAnimation"},
    {"PP-PointEmitterColorBlackBodySprite", "gxxPPP_PointEmitterColorBlackBodySprite"},
    {"PP-PointEmitterColorSimpleGraphMotionQuadAnimation", "gxxPPP_PointEmitterColorSimpleGraphMotionQuadAnimation"},
    {"PP-PointEmitterColorSimpleGraphMotionSprite", "gxxPPP_PointEmitterColorSimpleGraphMotionSprite"},
    {"PP-PointEmitterColorSimpleGraphQuadAnimation", "gxxPPP_PointEmitterColorSimpleGraphQuadAnimation"},
    {"PP-PointEmitterColorSimpleGraphSprite", "gxxPPP_PointEmitterColorSimpleGraphSprite"},
    {"PP-PointEmitterColorTableQuad", "gxxPPP_PointEmitterColorTableQuad"},
    {"PP-PointEmitterColorTableQuadAnimation", "gxxPPP_PointEmitterColorTableQuadAnimation"},
    {"PP-PointEmitterColorTableSprite", "gxxPPP_PointEmitterColorTableSprite"},
    {"PP-PointTailEmitterColorSimpleGraphLineAnimation", "gxxPPP_PointTailEmitterColorSimpleGraphLineAnimation"},
    {"PP-PointTailEmitterColorSimpleGraphLineTx", "gxxPPP_PointTailEmitterColorSimpleGraphLineTx"},
    {"PP-Ribbon", "gxxPPP_Ribbon"},
    {"PP-RibbonTrail", "gxxPPP_RibbonTrail"},
    {"PP-SpiralColorGraphQuad", "gxxPPP_SpiralColorGraphQuad"},
    {"PP-SpiralColorGraphQuadAnimation", "gxxPPP_SpiralColorGraphQuadAnimation"},
    {"PP-SplinePointEmitterColorSimpleGraphSprite", "gxxPPP_SplinePointEmitterColorSimpleGraphSprite"},
};

// The systems' particle pipelines and a level's pipeline manager, with a VU1 micro manager of the test's own
// when no device runs one.
class Pipelines {
 public:
  // The global micro manager is filled only when it is empty, so one run by a device stays in use
  // and m_micro stays null. The systems' pipelines come up before the level's manager, which needs
  // them registered to build effects from their contexts.
  Pipelines() {
    if (vu1MicroManager == nullptr) {
      m_micro = std::make_unique<gxMicroManager>();
      vu1MicroManager = m_micro.get();
    }
    gmParticlePipelineManager::StartupParticlePipelines();
    gmParticlePipelineManager::Startup();
  }
  // Takes things down in the reverse order of the constructor. A non-null m_micro is the record
  // that this object set the global, so a device's own manager is left alone, and the global is
  // cleared before the object it points at is deleted.
  ~Pipelines() {
    gmParticlePipelineManager::Shutdown();
    gmParticlePipelineManager::ShutdownParticlePipelines();
    if (m_micro) {
      vu1MicroManager = nullptr;
      m_micro.reset();
    }
  }

 private:
  std::unique_ptr<gxMicroManager> m_micro;
};

using Component = std::unique_ptr<gmDataDrivenEffectComponent>;

// Makes a component of the named type with its default constants. An unknown type fails the test
// through EXPECT and comes back as null, because a function that returns a value cannot use
// ASSERT; a caller that goes on to use the result has to check it.
Component Make(const char* type) {
  gmDataDrivenEffectComponentType* t = gmDataDrivenEffectSystem::GetInstance()->GetComponentType(type);
  EXPECT_NE(t, nullptr) << type;
  return Component(t != nullptr ? t->CreateComponent(nullptr, true) : nullptr);
}

// Looks a formal up by name, so that the tests do not depend on where a context's variables land
// in the list. A missing name is reported here, but the negative index is still returned.
int Index(const gmDataDrivenEffectComponent& c, const char* name) {
  const int i = c.FindFormalIndex(name);
  EXPECT_GE(i, 0) << name;
  return i;
}

// Writes formal 0, which the list tests below show to be "Position" for the emitter pipelines and
// for the trail alike. The setter takes a pointer to floats, and the fourth is only padding.
void SetPosition(gmDataDrivenEffectComponent& c, const mlVector3D& p) {
  const float f[4] = {p.x, p.y, p.z, 0.0f};
  c.SetVector3DConstant(0, f);
}

// The order of the members matters: the effect system registers the "PP-" types only when the
// pipeline manager is already there, so the pipelines are declared first. Destruction runs the
// other way, and the system goes while the pipelines still stand.
class ParticlePipelines : public ::testing::Test {
 protected:
  Pipelines pipelines;
  tsEffects::System system;
};

// Checks one table against three sources: the records in the particle manager, the manager's
// static list of names and the component types in the effect system. A pipeline added or moved in
// one of them but not in the others shows up here with its index.
TEST_F(ParticlePipelines, TheNineteenPipelinesAreRegisteredInOrderAndEveryTypeFindsItsOwn) {
  const gxxParticleManager* manager = gmParticlePipelineManager::GetParticleManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->GetPipelineCount(), 19);
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(manager->GetRecord(static_cast<unsigned int>(i)).name, kTypes[i][1]) << i;
    EXPECT_STREQ(gmParticlePipelineManager::c_pipelineNames[i], kTypes[i][1]);
  }
  // The "PP-" types follow the sprites in table order (the test's own fixture type comes last).
  const auto& types = system.system.GetComponentTypes();
  std::vector<std::string> pp;
  for (const gmDataDrivenEffectComponentType* type : types)
    if (std::strncmp(type->GetName(), "PP-", 3) == 0) pp.push_back(type->GetName());
  // ASSERT rather than EXPECT, as the loop below indexes the collected names up to 18 and would
  // read past the end of a shorter list.
  ASSERT_EQ(pp.size(), 19u);
  for (int i = 0; i < 19; ++i) EXPECT_EQ(pp[static_cast<std::size_t>(i)], kTypes[i][0]);
  for (const auto& row : kTypes) {
    Component c = Make(row[0]);
    ASSERT_NE(c, nullptr);
    // The emitter components and the trail have different classes, and this base is what they
    // share, so the name can be read for every row without telling the kinds apart.
    const auto& base = static_cast<const gmComponent_ParticlePipelineBase&>(*c);
    EXPECT_STREQ(base.GetPipelineName(), row[1]);
    EXPECT_TRUE(c->GetFadesOnKill()) << row[0];
    EXPECT_TRUE(c->DoUpdate()) << row[0];
  }
}

// Both kinds of effect are created through the manager and owned by the test, while the manager's
// node is their parent. Deleting an effect takes it off the node again, which the child count
// shows at the end.
TEST_F(ParticlePipelines, EffectsHangBelowTheManagersOneNodeInTheEffectsDisplayList) {
  gmParticlePipelineManager* manager = gmParticlePipelineManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  gmBlockSceneUpdate* node = manager->GetNode();
  EXPECT_EQ(node->GetFlags() & 0x3u, 0x3u);
  std::unique_ptr<gxxParticleEffect_DataDriven> a(manager->CreateEffect("gxxPPP_Ribbon"));
  std::unique_ptr<gxxParticleEffect_VertexBuffer> b(
      manager->CreateVertexBufferEffect("gxxPPP_BufferColorTableQuad", nullptr));
  EXPECT_EQ(node->GetChildCount(), 2);
  EXPECT_EQ(a->GetParent(), node);
  EXPECT_EQ(b->GetParent(), node);
  EXPECT_EQ(a->GetDisplayListIndex(), 23);
  EXPECT_EQ(b->GetDisplayListIndex(), 23);
  // The component times its effect; the trail's shared effect times itself.
  EXPECT_FALSE(a->IsSelfTimed());
  EXPECT_TRUE(b->IsSelfTimed());
  // The node stops the scene's update walk: the effects below keep their time.
  a->Play();
  // The half second left waiting gives the check below its meaning: if the node passed its update
  // on to its children, the playing effect could move off time 0.
  a->SetTimeStep(0.5f);
  node->Update();
  EXPECT_EQ(a->GetTime(), 0.0f);
  a.reset();
  EXPECT_EQ(node->GetChildCount(), 1);
}

// Every pipeline's list: the standard head, then the variables of its contexts in stage order.
TEST_F(ParticlePipelines, APipelineListIsTheStandardHeadThenEveryContextVariableWithBlendAndPaletteConstantOnly) {
  // Starts at row 1 because row 0 is the trail. Its type has a parameter class of its own, so the
  // cast below would be wrong for it; its list has a separate test.
  for (std::size_t t = 1; t < std::size(kTypes); ++t) {
    SCOPED_TRACE(kTypes[t][0]);
    auto* type = static_cast<gmComponentType_ParticlePipeline*>(system.system.GetComponentType(kTypes[t][0]));
    ASSERT_NE(type, nullptr);
    const gmComponent_ParticlePipeline_Parameters& p = *type->GetParameters();
    const gmParameterDescriptionFormal* f = p.GetFormalList();
    const struct {
      const char* name;
      gmParameterType type;
      gmParameterTimeType time;
    } head[] = {{"Position", ParameterType_Vector3D, ParameterTime_Component},
                {"Orientation", ParameterType_Quaternion, ParameterTime_Component},
                {"Texture", ParameterType_Texture, ParameterTime_ConstantOnly},
                {"Current Time", ParameterType_Float, ParameterTime_Component}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_STREQ(f[i].name, head[i].name);
      EXPECT_EQ(f[i].type, head[i].type);
      EXPECT_EQ(f[i].time, head[i].time);
    }
    // The variables follow in stage order, the effect's own context first.
    std::unique_ptr<gxxParticleEffect_DataDriven> sample(
        gmParticlePipelineManager::GetInstance()->CreateEffect(kTypes[t][1]));
    // The place in the formal list, counted on across all the contexts. With a head of 4 and n
    // variables in the first context, that context fills places 4 to 4 + n - 1 and the next one
    // starts at 4 + n.
    int at = 4;
    // Stage -1 stands for the effect's own context and 0 to 3 for the stages after it. A pipeline
    // without a given stage returns null there and adds nothing to the list.
    for (int stage = -1; stage < 4; ++stage) {
      const gxxContext* context = gmComponent_ParticlePipeline_Parameters::GetStageContext(*sample, stage);
      if (context == nullptr) continue;
      for (int i = 0; i < gxxContextManager::GetVariableCount(context->GetTypeIndex()); ++i, ++at) {
        const std::string& name = gxxContextManager::GetVariableName(context->GetTypeIndex(), i);
        // Stops the test before f[at] is read beyond the list when the contexts hold more
        // variables than the list has formals.
        ASSERT_LT(at, p.GetCount());
        EXPECT_EQ(name, f[at].name);
        // Compares addresses, not text. The formal has the same characters as the context
        // manager's string but in storage of its own, so the list does not depend on that string
        // staying where it is.
        EXPECT_NE(static_cast<const void*>(f[at].name), static_cast<const void*>(name.c_str())) << "an own copy";
        EXPECT_EQ(f[at].type, gmComponent_ParticlePipeline_Parameters::MapMemberType(
                                  gxxContextManager::GetVariableType(context->GetTypeIndex(), i)));
        // The lengths 16 and 21 are those of the two literals, so this is a match on the start of
        // the name that ignores case. A longer name that begins with either text is expected to be
        // constant-only too.
        const bool constantOnly = strncasecmp(name.c_str(), "Pixel Blend Mode", 16) == 0 ||
                                  strncasecmp(name.c_str(), "Texture Palette Index", 21) == 0;
        EXPECT_EQ(f[at].time, constantOnly ? ParameterTime_ConstantOnly : ParameterTime_Component) << name;
      }
    }
    // Together these two checks close the list: the last context variable is the last counted
    // formal, and an entry of type None follows it as the terminator, which the count leaves out.
    EXPECT_EQ(at, p.GetCount());
    EXPECT_EQ(f[p.GetCount()].type, ParameterType_None);
    // The lambda is called on the spot and gives the index of the blend mode, or -1 when there is
    // none. The check for at least 4 therefore catches both a missing entry and one that has
    // slipped into the standard head.
    const int blend = p.GetCount() > 0 ? [&] {
      for (int i = 0; i < p.GetCount(); ++i)
        if (std::strcmp(f[i].name, "Pixel Blend Mode") == 0) return i;
      return -1;
    }() : -1;
    ASSERT_GE(blend, 4);
    EXPECT_EQ(f[blend].time, ParameterTime_ConstantOnly);
    EXPECT_EQ(f[blend].type, ParameterType_Int);
  }
}

// The mapping cannot be turned round: 0, 1, 2, 7 and 9 all become Int, and 6 and 8 both become
// Vector4D. Code that writes a parameter back has to ask the context for the member's kind. The
// unknown kind -1 falls back to Int instead of failing.
TEST_F(ParticlePipelines, MemberTypesTravelAsTheirParameterTypes) {
  const struct {
    int member;
    gmParameterType type;
  } cases[] = {{0, ParameterType_Int},      {1, ParameterType_Int},      {2, ParameterType_Int},
               {3, ParameterType_Float},    {4, ParameterType_Vector2D}, {5, ParameterType_Vector3D},
               {6, ParameterType_Vector4D}, {7, ParameterType_Int},      {8, ParameterType_Vector4D},
               {9, ParameterType_Int},      {-1, ParameterType_Int}};
  for (const auto& c : cases)
    EXPECT_EQ(gmComponent_ParticlePipeline_Parameters::MapMemberType(c.member), c.type) << c.member;
}

// The trail's list differs from the emitters' in three ways: two formals of its own follow the
// standard head, the particles' colour closes the list, and the variables in between have no
// constant-only exceptions.
TEST_F(ParticlePipelines, TheTrailListEndsWithTheParticlesColourAndLeavesTheColourTableOut) {
  auto* type = static_cast<gmComponentType_VertexBufferPP*>(system.system.GetComponentType("PP-BufferColorTableQuad"));
  ASSERT_NE(type, nullptr);
  const gmComponent_VertexBufferPP_Parameters& p = *type->GetParameters();
  const gmParameterDescriptionFormal* f = p.GetFormalList();
  const char* const head[] = {"Position", "Orientation", "Texture", "Current Time", "Particles Per Meter", "Drift"};
  const gmParameterType headTypes[] = {ParameterType_Vector3D, ParameterType_Quaternion, ParameterType_Texture,
                                       ParameterType_Float,    ParameterType_Float,      ParameterType_Vector3D};
  for (int i = 0; i < 6; ++i) {
    EXPECT_STREQ(f[i].name, head[i]);
    EXPECT_EQ(f[i].type, headTypes[i]);
  }
  const int last = p.GetCount() - 1;
  EXPECT_EQ(p.GetColorIndex(), last);
  EXPECT_STREQ(f[last].name, "Color");
  EXPECT_EQ(f[last].type, ParameterType_Int);
  // The colour is the one formal here resolved over a particle's life instead of the component's
  // time. It feeds the colour table, so the table's own entries must not appear as formals as
  // well.
  EXPECT_EQ(f[last].time, ParameterTime_Particle);
  bool blend = false;
  // Runs over the context variables alone: the six head entries lie before them and the particles'
  // colour after them.
  for (int i = 6; i < last; ++i) {
    EXPECT_EQ(f[i].time, ParameterTime_Component) << f[i].name << ": every variable resolves over time";
    // Rejects names of exactly six characters that begin with "Color", that is "Color" plus one
    // more character. "Color" itself has five characters and "Color Base" has ten, so neither is
    // caught.
    EXPECT_NE(std::strncmp(f[i].name, "Color", 5) == 0 && std::strlen(f[i].name) == 6, true)
        << f[i].name << " is the colour table's";
    blend = blend || std::strcmp(f[i].name, "Pixel Blend Mode") == 0;
  }
  EXPECT_TRUE(blend);
}

// Follows values both ways: the contexts' defaults into a new component's constants, then changed
// constants through an instance's update into the context of its effect. One variable of each kind
// is used, as colours and graphs change form on the way.
TEST_F(ParticlePipelines, DefaultsComeFromTheContextsAndUpdatesWriteBackEveryKind) {
  Component c = Make("PP-PointEmitterColorSimpleGraphSprite");
  ASSERT_NE(c, nullptr);
  // The effect context's blend mode is 10, where a plain int parameter of that name would start at 0.
  EXPECT_EQ(c->GetIntConstant(Index(*c, "Pixel Blend Mode")), 10);
  EXPECT_EQ(c->GetSlot(Index(*c, "Lifetime")).f, 1.0f);
  // A colour of (0.5, 0.5, 0.5, 1) packs each channel cut to an integer: alpha 255, the rest 127.
  EXPECT_EQ(static_cast<std::uint32_t>(c->GetIntConstant(Index(*c, "Color Base"))), 0xFF7F7F7Fu);
  // A four-float value is held in its slot as a pointer to the floats, unlike the plain float read
  // from the slot above.
  const float* graph = static_cast<const float*>(c->GetSlot(Index(*c, "Alpha Square Graph")).p);
  EXPECT_EQ(graph[0], -1.0f);
  EXPECT_EQ(graph[1], 1.0f);
  EXPECT_EQ(graph[3], 0.5f);

  c->SetIntConstant(Index(*c, "Pixel Blend Mode"), 4);
  // Bytes from the top are alpha, red, green and blue: 0x80, 0xFF, 0x00 and 0x33. Unpacking
  // divides by 255, so alpha arrives as 128 / 255, about 0.502, and blue as 51 / 255 = 0.2.
  c->SetIntConstant(Index(*c, "Color Base"), static_cast<int>(0x80FF0033u));
  const float curve[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  c->SetVector4DConstant(Index(*c, "Alpha Square Graph"), curve);
  const float velocity[4] = {7.0f, 8.0f, 9.0f, 0.0f};
  c->SetVector3DConstant(Index(*c, "Initial Velocity"), velocity);
  SetPosition(*c, mlVector3D(3.0f, 4.0f, 5.0f));
  std::unique_ptr<CI> instance(c->CreateInstance());
  auto* pi = static_cast<gmComponent_ParticlePipelineInstance*>(instance.get());
  c->BeginComponent(instance.get());
  // The constants reach the effect here, so everything set above has to be in place before this
  // call. The frame time goes in as the effect's time step.
  c->UpdateComponent(0.25f, 0.0f, instance.get());
  gxxParticleEffect_DataDriven* effect = pi->m_effect;
  EXPECT_EQ(effect->GetEffectContext()->pixelBlendMode, 4);
  EXPECT_EQ(effect->GetTimeStep(), 0.25f);
  EXPECT_EQ(effect->GetTranslation().x, 3.0f);
  EXPECT_EQ(effect->GetTranslation().z, 5.0f);
  // GetVariable reports the kind of the member through this pointer. It is checked along with the
  // value because the returned pointer is untyped and the cast relies on it.
  gxxContextMemberType kind;
  const auto* colour = static_cast<const gxColor*>(effect->GetVariable("Color Base", &kind));
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(kind, gxxContextMemberType_Color);
  EXPECT_FLOAT_EQ(colour->a, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(colour->r, 1.0f);
  EXPECT_FLOAT_EQ(colour->g, 0.0f);
  EXPECT_FLOAT_EQ(colour->b, 0x33 / 255.0f);
  // A graph control takes the four floats as its own curve.
  const auto* written = static_cast<const float*>(effect->GetVariable("Alpha Square Graph", &kind));
  EXPECT_EQ(kind, gxxContextMemberType_GraphControl);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(written[i], curve[i]) << i;
  const auto* v = static_cast<const float*>(effect->GetVariable("Initial Velocity", &kind));
  EXPECT_EQ(v[0], 7.0f);
  EXPECT_EQ(v[2], 9.0f);
}

// The generator is shared by all components, so the test resets it to get a sequence it can
// repeat. The second value is kept to find out later how many seeds were drawn in between.
TEST_F(ParticlePipelines, TheFirstSeedOfTheSharedGeneratorReachesTheEmittersRandomSeed) {
  gmComponent_ParticlePipeline::ResetSeedGenerator();
  EXPECT_NEAR(gmComponent_ParticlePipeline::DrawSeed(), 23.8046f, 1e-4f);
  const float second = gmComponent_ParticlePipeline::DrawSeed();
  EXPECT_GE(second, 0.235312f);
  EXPECT_LE(second, 33.23135f);

  // Back to the start of the sequence: the emitter's instance should take the first value and
  // leave the second one next in line.
  gmComponent_ParticlePipeline::ResetSeedGenerator();
  Component c = Make("PP-PointEmitterColorTableSprite");
  std::unique_ptr<CI> instance(c->CreateInstance());
  c->BeginComponent(instance.get());
  c->UpdateComponent(0.1f, 0.0f, instance.get());
  auto* pi = static_cast<gmComponent_ParticlePipelineInstance*>(instance.get());
  // The instance keeps a pointer to the seed in its effect's context, and null when the pipeline
  // has no such variable. The ribbon further down is the null case.
  ASSERT_NE(pi->m_seedVariable, nullptr);
  EXPECT_NEAR(*static_cast<float*>(pi->m_effect->GetVariable("Random Seed", nullptr)), 23.8046f, 1e-4f);
  // A ribbon has no seed: nothing is drawn for it.
  Component ribbon = Make("PP-Ribbon");
  std::unique_ptr<CI> r(ribbon->CreateInstance());
  ribbon->BeginComponent(r.get());
  EXPECT_EQ(static_cast<gmComponent_ParticlePipelineInstance*>(r.get())->m_seedVariable, nullptr);
  // After the reset the emitter drew once. Had the ribbon drawn as well, this call would return
  // the third value and not the second.
  EXPECT_NEAR(gmComponent_ParticlePipeline::DrawSeed(), second, 1e-6f) << "the ribbon drew no seed";
}

// Walks one instance through its life by hand, with no host: create, begin, update and draw, draw
// without an update, clip, kill and end. Each step relies on the state left by the one before.
TEST_F(ParticlePipelines, AnInstanceIsHiddenUntilBegunPlaysWhenUpdatedPausesWhenNotAndHidesAtItsEnd) {
  Component c = Make("PP-SpiralColorGraphQuad");
  std::unique_ptr<CI> instance(c->CreateInstance());
  auto* pi = static_cast<gmComponent_ParticlePipelineInstance*>(instance.get());
  gxxParticleEffect_DataDriven* effect = pi->m_effect;
  EXPECT_FALSE(gmComponent_ParticlePipelineInstance::IsShown(effect));
  // The clip distances are set on the component, after the instance was made. They still reach the
  // effect's context, so they are not fixed at creation.
  c->m_LODNearClip = 3.0f;
  c->m_LODFarClip = 70.0f;
  c->BeginComponent(instance.get());
  EXPECT_TRUE(gmComponent_ParticlePipelineInstance::IsShown(effect));
  EXPECT_EQ(effect->GetState(), gxxParticleEffect::State_Playing);
  c->UpdateComponent(0.5f, 0.0f, instance.get());
  c->RenderComponent(0.0f, instance.get(), nullptr);
  EXPECT_EQ(effect->GetEffectContext()->lodNear, 3.0f);
  EXPECT_EQ(effect->GetEffectContext()->lodFar, 70.0f);
  // Kept as the mark for the two draws that follow: one without an update must leave the time
  // exactly here, and one after an update must move it on.
  const float advanced = effect->GetTime();
  EXPECT_GT(advanced, 0.0f) << "advanced by the frame time";
  // Drawn again without an update between: paused, its time kept.
  c->RenderComponent(0.0f, instance.get(), nullptr);
  EXPECT_EQ(effect->GetState(), gxxParticleEffect::State_Paused);
  EXPECT_EQ(effect->GetTime(), advanced);
  // An update plays it again.
  c->UpdateComponent(0.5f, 0.5f, instance.get());
  c->RenderComponent(0.5f, instance.get(), nullptr);
  EXPECT_EQ(effect->GetState(), gxxParticleEffect::State_Playing);
  EXPECT_GT(effect->GetTime(), advanced);
  // A clip skips the next draw.
  c->ClipComponent(instance.get());
  EXPECT_FALSE(effect->IsRenderArmed());
  // Killing stops emission: the fade is the rest of one cycle at most.
  const float fade = c->KillComponent(0.5f, instance.get());
  EXPECT_GT(fade, 0.0f);
  // The fade is limited by the lifetime in the effect's context, since a particle sent out just
  // before the kill needs no longer than that to die.
  EXPECT_LE(fade, effect->GetEffectContext()->lifetime);
  EXPECT_LE(effect->GetEndTime() - effect->GetTime(), 1.0f) << "one more cycle at most";
  // Ending does not wait for the fade: the effect is hidden and stopped at once. Keeping the
  // component alive for the length of the fade is the host's part.
  c->EndComponent(instance.get());
  EXPECT_FALSE(gmComponent_ParticlePipelineInstance::IsShown(effect));
  EXPECT_EQ(effect->GetState(), gxxParticleEffect::State_Stopped);
}

// An effect of one "PP-" component read from a file, running on a node of its own.
class PipelineEffect : public ParticlePipelines {
 protected:
  // Writes a one-component effect file in memory, reads it back into an effect and makes an
  // instance of it on the fixture's node. The position slot is filled last, but still before a
  // test calls StartEffect.
  void Make(const char* typeName, float end) {
    tsEffects::ComponentSpec spec;
    spec.type = typeName;
    spec.name = "pp";
    spec.end = end;
    // The records come from a freshly made component, so they match the formal list of the type
    // whatever its contexts hold. The full name is needed because this Make hides the free
    // function.
    spec.records = [typeName](pkSerialiser& s) {
      Component c = particlePipelineComponentTest::Make(typeName);
      c->Serialise(s, nullptr, nullptr);
    };
    effect = std::make_unique<gmDataDrivenEffect>("Pipeline Effect", c_actual, false);
    ts::SerialiserReader reader(tsEffects::EffectFile(5, true, {spec}), true);
    effect->SerialiseCurrentConfig(*reader);
    instance = std::make_unique<EI>(effect.get(), block, &node);
    block[0] = gmPointerSlot(&position);
  }
  CI* Component0() const { return instance->m_components[0]; }
  void Draw() {
    static const mlMatrix3x4 camera = mlMatrix3x4Identity;
    node.RenderWith(&camera, nullptr, mlVector3D(0.0f, 0.0f, 0.0f));
  }
  // The instance was given raw pointers to the effect, the slots and the node, so it goes first.
  // The base fixture then takes down the effect system and, after it, the pipelines.
  ~PipelineEffect() override {
    instance.reset();
    effect.reset();
  }

  // The effect's actual parameters: a single position, ended by a None entry. Its value is slot 0
  // of the block, which points at the fixture's own vector.
  static inline const gmParameterDescription c_actual[] = {
      {ParameterType_Vector3D, "Position", nullptr},
      {ParameterType_None, nullptr, nullptr},
  };
  gmEffectSceneNode node{14};
  std::unique_ptr<gmDataDrivenEffect> effect;
  gmParameterSlot block[1];
  std::unique_ptr<EI> instance;
  mlVector3D position{0.0f, 0.0f, 20.0f};
};

TEST_F(PipelineEffect, AHiddenInstancePausesItsEffectButTheHostKeepsUpdatingIt) {
  Make("PP-PointEmitterColorTableSprite", 5.0f);
  ASSERT_EQ(instance->m_componentCount, 1);
  // A checked cast, unlike the static ones elsewhere: the instance was made by the host through
  // the file, and the test wants to prove that it has the pipeline's own class.
  auto* pi = dynamic_cast<gmComponent_ParticlePipelineInstance*>(Component0());
  ASSERT_NE(pi, nullptr) << "the component makes its own instances";
  gxxParticleEffect_DataDriven* effect = pi->m_effect;
  instance->StartEffect();
  node.UpdateEffects(0.1f);
  Draw();
  EXPECT_EQ(effect->GetState(), gxxParticleEffect::State_Playing);
  const float before = effect->GetTime();

  // The instance's owner hides it and pushes the change to its components.
  instance->SetVisible(false);
  instance->SetComponentsVisible();
  EXPECT_EQ(effect->GetState(), gxxParticleEffect::State_Paused);
  EXPECT_FALSE(gmComponent_ParticlePipelineInstance::IsShown(effect));
  // The hidden component still gets its update and takes the new step of 0.2. The effect's time
  // stays put all the same, because it is paused and the draw after this passes it by.
  node.UpdateEffects(0.2f);
  EXPECT_TRUE(pi->m_updated) << "updated while hidden";
  EXPECT_EQ(effect->GetTimeStep(), 0.2f);
  Draw();
  EXPECT_EQ(effect->GetState(), gxxParticleEffect::State_Paused) << "not drawn while hidden";
  EXPECT_EQ(effect->GetTime(), before);

  // Next frame's owner hides everything, then shows what is in view.
  instance->SetVisible(false);
  instance->SetVisible(true);
  // The push comes after both calls, so the component ends up with the last of them, shown.
  instance->SetComponentsVisible();
  EXPECT_TRUE(gmComponent_ParticlePipelineInstance::IsShown(effect));
  node.UpdateEffects(0.1f);
  Draw();
  EXPECT_EQ(effect->GetState(), gxxParticleEffect::State_Playing);
  EXPECT_GT(effect->GetTime(), before);
}

// With the component's end at 0.5 the host has to pass through three states: active, killing while
// the effect is still shown, and finished with the effect hidden.
TEST_F(PipelineEffect, AKilledEmitterFadesOverWhatItsLastCycleNeedsThenHides) {
  Make("PP-PointEmitterColorTableSprite", 0.5f);
  auto* pi = static_cast<gmComponent_ParticlePipelineInstance*>(Component0());
  instance->StartEffect();
  node.UpdateEffects(0.1f);
  Draw();
  // Past its span the host asks for the fade and keeps the component until it runs out.
  for (int i = 0; i < 5; ++i) {
    // Together with the update before the loop this makes six steps of 0.1, so the time is about
    // 0.6 and past the end at 0.5, but only just, and the fade is still running.
    node.UpdateEffects(0.1f);
    Draw();
  }
  EXPECT_EQ(Component0()->m_state, CI::State_Killing);
  EXPECT_TRUE(gmComponent_ParticlePipelineInstance::IsShown(pi->m_effect));
  // Thirty more steps add three seconds, enough for the fade to run out whatever part of a cycle
  // was left.
  for (int i = 0; i < 30; ++i) node.UpdateEffects(0.1f);
  EXPECT_EQ(Component0()->m_state, CI::State_Finished);
  EXPECT_FALSE(gmComponent_ParticlePipelineInstance::IsShown(pi->m_effect));
}

// The trail's ring of points needs the console device's vertex sets.
class Trail : public tsDeviceTest<> {
 protected:
  // The device comes first, since the trail's vertex sets are built on it and Pipelines looks for
  // an existing micro manager. That is why the members are pointers filled here and not plain
  // members. The component is made last, from the system's types.
  void SetUp() override {
    tsDeviceTest<>::SetUp();
    gxPS2_RegisterGeometryOperations();
    pipelines = std::make_unique<Pipelines>();
    system = std::make_unique<tsEffects::System>();
    component.reset(static_cast<gmComponent_VertexBufferPP*>(
        particlePipelineComponentTest::Make("PP-BufferColorTableQuad").release()));
    ASSERT_NE(component, nullptr);
    // A span of 0 to 10 and ten points a metre keep the sums in the tests simple: a one-metre step
    // lays ten points, and local time 1 is a tenth of the way.
    component->m_startTime = 0.0f;
    component->m_endTime = 10.0f;
    component->SetFloatConstant(Index(*component, "Particles Per Meter"), 10.0f);
  }
  // Instances go before the component that made them, the component before its effect system, the
  // system before the pipelines, and the device last.
  void TearDown() override {
    instances.clear();
    component.reset();
    system.reset();
    pipelines.reset();
    tsDeviceTest<>::TearDown();
  }
  // There is no host here to make the instance active, so this does it before the begin. The
  // vector owns the instances through pointers, so the address returned stays good when the vector
  // grows.
  CI* Begin() {
    instances.emplace_back(component->CreateInstance());
    CI* c = instances.back().get();
    c->m_state = CI::State_Active;
    component->BeginComponent(c);
    return c;
  }
  // The position is a constant of the component, not of the instance. With two instances running
  // it has to be set again right before each one is drawn, which is why the two calls are kept
  // together.
  void At(CI* c, const mlVector3D& p, float localTime) {
    SetPosition(*component, p);
    component->RenderComponent(localTime, c, nullptr);
  }
  // A point takes two vectors: 2 * i holds its position, with U in w, and 2 * i + 1 holds the
  // normal, with V in w. Point 10 is thus at entries 20 and 21.
  mlVector3D Point(int i) const {
    const mlVector4D& q = component->GetEffect()->GetPoints()[2 * i];
    return mlVector3D(q.x, q.y, q.z);
  }
  // Life sits in the same w that starts out as V: before anything is laid it reads i / 1000, and a
  // laid point has its life there.
  float Life(int i) const { return component->GetEffect()->GetPoints()[2 * i + 1].w; }

  std::unique_ptr<Pipelines> pipelines;
  std::unique_ptr<tsEffects::System> system;
  std::unique_ptr<gmComponent_VertexBufferPP> component;
  std::vector<std::unique_ptr<CI>> instances;
};

// A screen whose depth is the world's z: the camera looks down from above along -z.
class ScreenOfDepthZ {
 public:
  // Having a rendering info alive is what gives the trail a view to project through; a test that
  // makes none runs without a view.
  ScreenOfDepthZ() {
    camera = new gxCamera;
    camera->SetParent(&scene, gxSceneNode::kLastChild);
    display.SetViewport(&viewport);
    display.SetCamera(camera);
    info = std::make_unique<gmRenderingInfo>(display, nullptr, 0);
    // With the identity matrix a point's depth on screen is its world z, so a step from z 5 to 6
    // counts as moving away and one from 6 to 5 as coming nearer.
    info->SetWorldToScreen(mlMatrix4x4Identity);
  }
  // The rendering info is built from the display, and the display refers to the viewport and the
  // camera. The info is declared last so that it is destroyed first.
  gxScene scene;
  gxCamera* camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxSceneDisplay display;
  std::unique_ptr<gmRenderingInfo> info;
};

// The effect belongs to the component, so it exists, hidden, before there is any instance. The
// points are looked at in this untouched state, before a begin clears them.
TEST_F(Trail, ThePointsSetHasOneThousandPointsAtTheOriginWithTheirRingPlaceInV) {
  gxxParticleEffect_VertexBuffer* effect = component->GetEffect();
  ASSERT_EQ(effect->GetPointCount(), 1000);
  EXPECT_FALSE(gmComponent_ParticlePipelineInstance::IsShown(effect));
  EXPECT_NE(component->GetColorTable(), nullptr);
  const mlVector4D* points = effect->GetPoints();
  // Both ends, the neighbour of the first and the middle stand for the whole ring. V is the index
  // over 1,000: 0, 0.001, 0.5 and 0.999.
  for (int i : {0, 1, 500, 999}) {
    EXPECT_EQ(points[2 * i].x, 0.0f);
    EXPECT_EQ(points[2 * i].w, 1.0f) << "U";
    EXPECT_FLOAT_EQ(points[2 * i + 1].z, 0.1f) << "normal";
    EXPECT_FLOAT_EQ(points[2 * i + 1].w, static_cast<float>(i) / 1000.0f) << "V";
  }
}

// Moving away fills the ring from place 0 upwards; coming nearer, or having no view, fills it from
// 999 downwards. The loop runs the same one-metre step in each case and mirrors the expected
// places.
TEST_F(Trail, TheFirstStepDecidesTheFillDirection) {
  const struct {
    const char* what;
    bool screen;
    float fromZ, toZ;
    bool forward;
  } cases[] = {
      {"moving away", true, 5.0f, 6.0f, true},
      {"towards the camera", true, 6.0f, 5.0f, false},
      {"no view to project through", false, 5.0f, 6.0f, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    instances.clear();
    std::unique_ptr<ScreenOfDepthZ> screen = k.screen ? std::make_unique<ScreenOfDepthZ>() : nullptr;
    CI* c = Begin();
    At(c, mlVector3D(0.0f, 0.0f, k.fromZ), 0.0f);
    EXPECT_FALSE(component->GetStarted()) << "the first frame only remembers";
    At(c, mlVector3D(0.0f, 0.0f, k.toZ), 1.0f);
    EXPECT_TRUE(component->GetStarted());
    EXPECT_EQ(component->GetFillForward(), k.forward);
    // One metre at ten a metre: ten points from the old place on, life falling from 1 towards 0.8.
    const int first = k.forward ? 0 : 999;
    const int step = k.forward ? 1 : -1;
    // Ten points were laid, so the next free place is 10 when filling upwards and 989 when filling
    // downwards.
    EXPECT_EQ(component->GetWriteIndex(), first + 10 * step);
    EXPECT_FLOAT_EQ(Point(first).z, k.fromZ);
    // The tenth point lies nine tenths of the way along the step: 5.9 going from 5 to 6, and 5.1
    // going from 6 to 5. The new position itself gets no point in this step.
    EXPECT_FLOAT_EQ(Point(first + 9 * step).z, k.fromZ + 0.9f * (k.toZ - k.fromZ));
    EXPECT_FLOAT_EQ(Life(first), 1.0f);
    // Life falls by 0.02 a point in this step: five points on it is 1 - 0.1 = 0.9, halfway to the
    // 0.8 it would reach at ten.
    EXPECT_FLOAT_EQ(Life(first + 5 * step), 0.9f);
    EXPECT_EQ(Point(first + 10 * step).z, 0.0f) << "nothing past the laid points";
    // Needed between the cases: with no instance left running, the direction is open again and the
    // next begin clears the ring.
    component->EndComponent(c);
  }
}

// The ring, the write place and the fill direction belong to the component, while the last
// position belongs to the instance. The test interleaves two instances to keep these apart.
TEST_F(Trail, ASecondInstanceSharesTheRingAndOnlyAFirstBeginAfterNoneRanClearsIt) {
  ScreenOfDepthZ screen;
  CI* a = Begin();
  At(a, mlVector3D(0.0f, 0.0f, 5.0f), 0.0f);
  At(a, mlVector3D(0.0f, 0.0f, 6.0f), 1.0f);
  ASSERT_EQ(component->GetWriteIndex(), 10);
  CI* b = Begin();
  EXPECT_EQ(component->GetRunningCount(), 2);
  EXPECT_FLOAT_EQ(Point(0).z, 5.0f) << "the second begin keeps the ring";
  // The first draw of the second instance only remembers its place. If the last position were
  // shared, a stretch of points would be laid here from the first instance's position at z 6.
  At(b, mlVector3D(1.0f, 0.0f, 5.0f), 0.0f);
  At(b, mlVector3D(1.5f, 0.0f, 5.0f), 1.0f);
  // Half a metre at ten a metre is five points, written after the ten already there. The step does
  // not change in depth, but the direction was settled by the first instance and is kept.
  EXPECT_EQ(component->GetWriteIndex(), 15) << "the second instance writes on from the first's place";
  EXPECT_FLOAT_EQ(Point(10).x, 1.0f);
  // One instance is still running after this, so the trail stays started. The second end takes the
  // count to none, which lets the next begin clear the ring.
  component->EndComponent(a);
  EXPECT_TRUE(component->GetStarted());
  component->EndComponent(b);
  EXPECT_FALSE(component->GetStarted());
  Begin();
  EXPECT_EQ(Point(0).z, 0.0f) << "cleared";
  EXPECT_EQ(Life(0), 0.0f);
}

TEST_F(Trail, AJumpNeverWritesPastTheRingAndAFullRingDropsFurtherPoints) {
  ScreenOfDepthZ screen;
  CI* c = Begin();
  At(c, mlVector3D(0.0f, 0.0f, 5.0f), 0.0f);
  At(c, mlVector3D(0.0f, 0.0f, 205.0f), 1.0f);  // 2,000 points asked for
  // 200 metres at ten a metre ask for 2,000 points, and writing stops after place 999. The index
  // then rests at 1,000, one past the end, which marks the ring as full; it does not wrap round to
  // 0.
  EXPECT_EQ(component->GetWriteIndex(), 1000);
  // The spacing stays at 0.1 metre when the points run out, so the last one is at 5 + 99.9 =
  // 104.9. The points are cut off, not stretched over the whole jump.
  EXPECT_FLOAT_EQ(Point(999).z, 5.0f + 999.0f * 0.1f);
  At(c, mlVector3D(0.0f, 0.0f, 206.0f), 2.0f);
  EXPECT_EQ(component->GetWriteIndex(), 1000);
  EXPECT_FLOAT_EQ(Point(999).z, 5.0f + 999.0f * 0.1f) << "dropped";
  // An endless density lays no more than the ring either.
  component->SetFloatConstant(Index(*component, "Particles Per Meter"), 1e30f);
  // At this density one metre asks for far more points than an int can count, so the number has to
  // be limited as well as the place.
  At(c, mlVector3D(0.0f, 0.0f, 207.0f), 3.0f);
  EXPECT_EQ(component->GetWriteIndex(), 1000);
}

// The fade is the end time less the local time, held between 0 and 1: 10 - 9.6 gives 0.4, 10 - 7 =
// 3 is cut to 1, and 10 - 12 = -2 is raised to 0. A looping component has no end to run out, so it
// gets the full second even at 9.6.
TEST_F(Trail, KillingFadesForWhatIsLeftOfTheSpanUpToOneSecond) {
  const struct {
    float localTime;
    bool looping;
    float fade;
  } cases[] = {{9.6f, false, 0.4f},  {7.0f, false, 1.0f},  {9.0f, false, 1.0f},
               {10.0f, false, 0.0f}, {12.0f, false, 0.0f}, {9.6f, true, 1.0f}};
  CI* c = Begin();
  for (const auto& k : cases) {
    component->m_looping = k.looping;
    EXPECT_NEAR(component->KillComponent(k.localTime, c), k.fade, 1e-5f) << k.localTime << " " << k.looping;
  }
}

TEST_F(Trail, TheColourTableTakesThirtyTwoColoursOfTheParticlesColourOverTheirLife) {
  // Set before the begin, so that the colour is in place when the instance starts and the table is
  // looked at.
  component->SetIntConstant(component->FindFormalIndex("Color"), static_cast<int>(0x80FF0000u));
  Begin();
  gxxParticleContext_ColorTable* table = component->GetColorTable();
  ASSERT_EQ(table->GetNumColors(), 32);
  EXPECT_EQ(table->GetPosition(0), 0);
  // The 32 colours are spread over places 0 to 9, so the last one sits at 9 and not at 31.
  EXPECT_EQ(table->GetPosition(31), 9);
  EXPECT_TRUE(gmComponent_ParticlePipelineInstance::IsShown(component->GetEffect()));
  EXPECT_EQ(component->GetEffect()->GetState(), gxxParticleEffect::State_Playing);
}

TEST_F(Trail, AComponentWithoutASpanLaysItsPointsAtLifeZero) {
  ScreenOfDepthZ screen;
  // Start and end are the same, so there is no span to divide the time by. The points are still
  // laid as usual, and only their life falls back to 0.
  component->m_endTime = component->m_startTime;
  CI* c = Begin();
  At(c, mlVector3D(0.0f, 0.0f, 5.0f), 0.0f);
  At(c, mlVector3D(0.0f, 0.0f, 6.0f), 0.0f);
  EXPECT_EQ(component->GetWriteIndex(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Life(i), 0.0f) << i;
}

// Each EXPECT_EXIT runs its statement in a child process, so the manager that one of them starts
// and never shuts down does not reach the other tests.
TEST(ParticlePipelinesDeathTest, TypesAndInstancesWithoutThePipelineManagerAreFatalNamingThePipeline) {
  EXPECT_EXIT(gmComponentType_ParticlePipeline("PP-Ribbon", "gxxPPP_Ribbon"), ::testing::ExitedWithCode(1),
              "pipeline \"gxxPPP_Ribbon\" needs the particle pipeline manager");
  // A level's manager without the systems' pipelines has no contexts to build effects from.
  EXPECT_EXIT(
      {
        gmParticlePipelineManager::Startup();
        gmComponentType_VertexBufferPP("PP-BufferColorTableQuad", "gxxPPP_BufferColorTableQuad");
      },
      ::testing::ExitedWithCode(1), "pipeline \"gxxPPP_BufferColorTableQuad\" needs .* \\(no pipelines registered\\)");
  // The component is made while the pipelines exist and outlives them through the pointer declared
  // outside the inner block. This shows that making an instance looks for the manager again and
  // does not rely on what was found when the type was registered.
  EXPECT_EXIT(
      {
        std::unique_ptr<Component::element_type> c;
        {
          Pipelines pipelines;
          tsEffects::System system;
          c = Make("PP-SpiralColorGraphQuad");
        }
        delete c->CreateInstance();
      },
      ::testing::ExitedWithCode(1), "pipeline \"gxxPPP_SpiralColorGraphQuad\" needs the particle pipeline manager");
}

// The counterpart of the fixture above: the system starts on its own, and leaves the pipeline
// types out quietly where making one directly would be fatal.
TEST(ParticlePipelinesWithoutManager, AnEffectSystemWithoutTheManagerRegistersNoPipelineTypes) {
  tsEffects::System system;
  for (const auto& row : kTypes) EXPECT_EQ(system.system.GetComponentType(row[0]), nullptr) << row[0];
  // Shows that the system did start and register its other types, so the nulls above come from the
  // absent manager and not from an empty table.
  EXPECT_NE(system.system.GetComponentType("Quad"), nullptr);
}

}  // namespace particlePipelineComponentTest
