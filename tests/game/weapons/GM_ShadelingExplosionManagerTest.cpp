// The dismemberment setups: one per name (compared exactly), made on the first request from the model's node
// name list "Animation\Explosions\DISMEMBERNODES_" + name and its prototype, kept until shutdown with the
// dismember physics pool.
#include "game/weapons/GM_ShadelingExplosionManager.h"

#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember_Template.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/dismember/GM_PhysicsPoolManager.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/animation/TL_NodeNameList.h"

#include <gtest/gtest.h>

#include <memory>

namespace shadelingExplosionManagerTest {

// Each test runs against a live animation manager holding one prototype with two named child
// nodes, a temporary data root with one node name list, and a started explosion manager. Requests
// go through Get to the manager's static instance, which looks a setup up by name and, when it has
// none, makes it from the list and the prototype. The prototype must therefore be registered and
// the list written before the first request. The fixture owns the prototype and the animation
// manager only gets a raw pointer, so the teardown order matters.
class ShadelingExplosionManager : public ::testing::Test {
 protected:
  void SetUp() override {
    anAnimationManager::Startup(50, 10, 10);
    prototype = std::make_unique<anAnimationPrototype>();
    prototype->SetName("AnimProto_Test");
    for (const char* name : {"Hips", "Head"}) {
      auto* node = new gxSceneNode;
      node->SetName(name);
      node->SetParent(prototype.get(), gxSceneNode::kLastChild);
    }
    prototype->RebuildNeutralData(false);
    anAnimationManager::AddPrototype(prototype.get());
    // Six names go in, but the setup is expected to keep two limbs, as many as the prototype has
    // named children.
    root.Write("Animation/Explosions/DISMEMBERNODES_Test.bin",
               tl::WriteNodeNameList({"Head", "head", "Nothing", "Hips", "body", "BoundingVolume"}, true));
    gmShadelingExplosionManager::Startup();
  }
  void TearDown() override {
    gmShadelingExplosionManager::Shutdown();
    // Taken out of the animation manager before it is destroyed, so that the manager never holds a
    // pointer to a freed prototype.
    anAnimationManager::RemovePrototype(prototype.get());
    prototype.reset();
    anAnimationManager::Shutdown();
  }
  static gmDismemberSetup* Get(const char* name, const char* prototypeName = "AnimProto_Test") {
    return gmShadelingExplosionManager::s_instance->GetExplosionSetup(name, prototypeName, "BadBot Explosion",
                                                                      "BadBot Limb Detach");
  }

  tsTempDataRoot root;
  std::unique_ptr<anAnimationPrototype> prototype;
};

TEST_F(ShadelingExplosionManager, ASetupIsMadeOncePerExactNameFromItsList) {
  ASSERT_NE(gmPhysicsPoolManager<gmDismemberDummy>::GetPool(), nullptr) << "the pool starts with the manager";
  gmDismemberSetup* test = Get("Test");
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->name, "Test");
  ASSERT_NE(test->source, nullptr);
  EXPECT_EQ(test->source->GetName(), "EXPLODE");
  EXPECT_EQ(test->source->GetSourceType(), "gmDismember");
  EXPECT_FLOAT_EQ(test->source->GetLength(), 10.0f);
  EXPECT_EQ(test->source->Clone(), nullptr);
  ASSERT_EQ(test->source->GetTemplate()->GetCount(), 2);
  EXPECT_EQ(test->source->GetTemplate()->GetBodyLimb(), 1);
  EXPECT_EQ(Get("Test", "AnimProto_Other"), test) << "the first setup, whatever the other names";
  gmDismemberSetup* other = Get("test");
  EXPECT_NE(other, test) << "names differing in case make two";
  EXPECT_EQ(other->name, "test");
  // A missing list still gives a setup with a source and an empty template, not null, so callers
  // can read the count without a check.
  EXPECT_EQ(Get("Missing")->source->GetTemplate()->GetCount(), 0) << "no list \"DISMEMBERNODES_Missing\": no limbs";
  // "Test", "test" and "Missing" make three; the repeated request for "Test" adds none.
  EXPECT_EQ(gmShadelingExplosionManager::s_instance->GetSetupCount(), 3);
}

TEST_F(ShadelingExplosionManager, AfterShutdownAndStartupTheListIsEmptyAndSetupsAreMadeAgain) {
  Get("Test");
  Get("Other");
  gmShadelingExplosionManager::Shutdown();
  EXPECT_EQ(gmShadelingExplosionManager::s_instance, nullptr);
  EXPECT_EQ(gmPhysicsPoolManager<gmDismemberDummy>::GetPool(), nullptr);
  // Besides the checks below, this leaves a running manager for TearDown to shut down.
  gmShadelingExplosionManager::Startup();
  EXPECT_EQ(gmShadelingExplosionManager::s_instance->GetSetupCount(), 0);
  EXPECT_EQ(Get("Test")->source->GetTemplate()->GetCount(), 2);
}

}  // namespace shadelingExplosionManagerTest
