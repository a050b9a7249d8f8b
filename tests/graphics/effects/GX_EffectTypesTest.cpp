// Emitters and sprites inside effect groups: made by name from group data, advanced by the effect manager in
// the group's space or the world's, and drawn by their group through the scene.
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/effects/GX_ParticleEmitterBallistic.h"
#include "graphics/effects/GX_SpriteCylinder.h"
#include "graphics/effects/GX_SpriteEllipse.h"
#include "tests/support/TS_EffectScene.h"
#include "tests/support/TS_SceneNodeIO.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The parameter picks the stream form: true for binary, false for text.
class EffectTypesInGroups : public ::testing::TestWithParam<bool> {};

TEST_P(EffectTypesInGroups, GroupOfEveryTypeReadsBackInOrder) {
  const bool binary = GetParam();
  ts::EffectScene world;
  gxxEffectGroup group;
  auto* emitter = new gxxParticleEmitterBase;
  // Four of the five effects get one recognisable value, which shows after reading that settings
  // travel along with the types. The plain sprite is checked by type alone.
  emitter->SetParticleCapacity(5);
  group.AddEffect(emitter);
  auto* ballistic = new gxxParticleEmitterBallistic;
  ballistic->SetDamping(0.5f);
  group.AddEffect(ballistic);
  group.AddEffect(new gxxSprite);
  auto* cylinder = new gxxSpriteCylinder;
  cylinder->SetAxis(mlVector3D(0.0f, 2.0f, 0.0f));
  group.AddEffect(cylinder);
  auto* ellipse = new gxxSpriteEllipse;
  ellipse->SetScale(mlVector3D(1.0f, 2.0f, 3.0f));
  group.AddEffect(ellipse);

  {
    // The inner block limits the life of the group read back, so that its destruction can be
    // observed after the closing brace.
    const std::unique_ptr<gxSceneNode> read = ts::ReadNode(ts::WriteNode(group, binary), binary);
    auto* readGroup = dynamic_cast<gxxEffectGroup*>(read.get());
    ASSERT_NE(readGroup, nullptr);
    ASSERT_EQ(readGroup->GetEffectCount(), 5);
    const char* types[] = {"Emitter", "EmitterBallistic", "Sprite", "SpriteCylinder", "SpriteEllipse"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(readGroup->GetEffect(i)->GetEffectType(), qorString(types[i])) << i;
    EXPECT_EQ(static_cast<gxxParticleEmitterBase*>(readGroup->GetEffect(0))->GetParticleCount(), 5);
    EXPECT_EQ(static_cast<gxxParticleEmitterBallistic*>(readGroup->GetEffect(1))->GetDamping(), 0.5f);
    EXPECT_EQ(static_cast<gxxSpriteCylinder*>(readGroup->GetEffect(3))->GetAxis().y, 2.0f);
    EXPECT_EQ(static_cast<gxxSpriteEllipse*>(readGroup->GetEffect(4))->GetScale().z, 3.0f);
    // Both read emitters joined the update list, beside the two written ones.
    EXPECT_EQ(gxxEffectManager::GetUpdateList().size(), 4u);
  }
  // Destroying the group that was read took its two emitters off the list, from 4 back to 2. The
  // sprites were never counted: five effects per group add only two entries.
  EXPECT_EQ(gxxEffectManager::GetUpdateList().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Forms, EffectTypesInGroups, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

// Two emitters with equal settings share a moved group and differ only in the space they update
// in, so a difference between their particles comes from the group's transform.
TEST(EffectTypes, WorldSpaceEmitterReleasesThroughItsGroupsTransform) {
  ts::EffectScene world;
  auto* group = world.Add(new gxxEffectGroup);
  group->SetPosition(5.0f, 0.0f, 0.0f);
  auto* inWorld = new gxxParticleEmitterBase;
  auto* inGroup = new gxxParticleEmitterBase;
  for (gxxParticleEmitterBase* e : {inWorld, inGroup}) {
    e->SetParticleCapacity(1);
    e->SetPosition(mlVector3D(0.0f, 1.0f, 0.0f));
    e->SetReleaseVelocity(mlVector3D(2.0f, 0.0f, 0.0f));
    // A life of 100 against a step of 0.5 keeps the single particle alive for the checks.
    e->SetParticleLife(100.0f);
    group->AddEffect(e);
  }
  inGroup->SetUpdateInWorldSpace(false);
  // The test needs a group whose transform counts; with a root-level group there would be no
  // offset to tell the two emitters apart.
  ASSERT_FALSE(group->IsRootLevel());
  gxxEffectManager::Update(0.5f);
  // Each released at the end of the frame's release moment and moved by half a second at 2 units a second.
  EXPECT_FLOAT_EQ(inWorld->GetParticles()[0].position.x, 5.0f + 2.0f);
  // The height of 1 comes from the emitter's own position: neither the group's offset nor the
  // release velocity has a y part. In x the two particles differ by exactly the group's 5.
  EXPECT_FLOAT_EQ(inWorld->GetParticles()[0].position.y, 1.0f);
  EXPECT_FLOAT_EQ(inGroup->GetParticles()[0].position.x, 2.0f);
}

TEST(EffectTypes, GroupDrawsItsSpritesAndEmittersThroughTheScene) {
  ts::EffectScene world;
  world.camera->SetPosition(-20.0f, 0.0f, 0.0f);
  auto* group = world.Add(new gxxEffectGroup);
  group->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 4.0f));
  group->AddEffect(new gxxSprite);
  auto* streaks = new gxxParticleEmitterBase;
  streaks->SetRenderStyle(gxxParticleEmitterBase::kRenderStreak);
  streaks->SetParticleCapacity(3);
  // At 1000 a second, a sixtieth of a second is worth about 16 releases, more than the capacity of
  // 3, so all three streaks exist after one update.
  streaks->SetReleaseRate(1000.0f);
  group->AddEffect(streaks);
  gxxEffectManager::Update(1.0f / 60.0f);
  // Drops the calls logged so far, leaving only those of the render below to be counted.
  world.device.ClearCalls();
  world.display.Render();
  const auto primitives = world.device.CallsNamed("RenderPrimitive");
  ASSERT_EQ(primitives.size(), 2u);
  // The sprite's one quad, then the three streaks in one batch.
  EXPECT_EQ(primitives[0].substr(0, 18), "RenderPrimitive(9,");
  // A quad takes four vertices, so one sprite ends its call with 4 and three streaks in one batch
  // end theirs with 12. Three separate calls would already fail the size check above.
  EXPECT_NE(primitives[0].find(", 4)"), std::string::npos) << primitives[0];
  EXPECT_NE(primitives[1].find(", 12)"), std::string::npos) << primitives[1];
}

}  // namespace
