// The dismemberment's world for a test: the animation library, the game's collision (its materials, the limb
// material among them) and the dismember physics pool, the sound layer with the blast's and the limbs' sounds,
// and a soldier's prototype and actor of the sample grunt's joints (with one armour geometry node), standing at
// the origin. The first controller takes a damage model of `damageMeshes` mesh nodes made here.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "collision/PL_CollisionManager.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/weapons/dismember/GM_AnimationControllerDismember.h"
#include "game/weapons/dismember/GM_AnimationControllerDismember_Testing.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember_Template.h"
#include "game/weapons/dismember/GM_DismemberPhysicsPool.h"
#include "game/weapons/dismember/UT_NodeNameList.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_GraphicsLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tsDismember {

// The sample grunt's joints and their places under their parents (data/Anim/Grunt.figure).
struct Joint {
  const char* name;
  const char* parent;
  float x, y, z;
};
inline constexpr Joint c_joints[] = {
    {"Hips", nullptr, 0, 0, 1.0f},          {"Spine", "Hips", 0, 0, 0.3f},
    {"Head", "Spine", 0, 0, 0.4f},          {"LeftUpperArm", "Spine", 0, 0.25f, 0.25f},
    {"LeftForearm", "LeftUpperArm", 0, 0, -0.3f}, {"RightUpperArm", "Spine", 0, -0.25f, 0.25f},
    {"RightForearm", "RightUpperArm", 0, 0, -0.3f}, {"LeftThigh", "Hips", 0, 0.12f, -0.1f},
    {"LeftShin", "LeftThigh", 0, 0, -0.4f}, {"RightThigh", "Hips", 0, -0.12f, -0.1f},
    {"RightShin", "RightThigh", 0, 0, -0.4f}, {"Chest_Armour_GEO", "Spine", 0, 0.1f, 0},
};

// The light grunt's list as the disc holds it.
inline const std::vector<std::string> c_gruntList = {
    "Head", "head", "Nothing", "LeftUpperArm", "leftArm", "LeftForearm", "RightUpperArm", "rightArm", "RightForearm",
    "LeftThigh", "leftLeg", "LeftShin", "RightThigh", "rightLeg", "RightShin", "Hips", "body", "BoundingVolume"};

inline utNodeNameList List(const std::vector<std::string>& names) {
  utNodeNameList list;
  for (const std::string& name : names) list.push_back(qorString(name.c_str()));
  return list;
}

inline int& DamageMeshes() {
  static int meshes = 6;
  return meshes;
}

// A damage model of DamageMeshes() mesh nodes (and one plain node), owned by the test that asked.
inline std::unique_ptr<gxSceneNode>& DamageModel() {
  static std::unique_ptr<gxSceneNode> model;
  return model;
}

inline gxSceneNode* MakeDamageModel() {
  DamageModel() = std::make_unique<gxSceneNode>();
  DamageModel()->SetName("Damage");
  auto* plain = new gxSceneNode;
  plain->SetParent(DamageModel().get(), gxSceneNode::kLastChild);
  for (int i = 0; i < DamageMeshes(); ++i) {
    auto* mesh = new gxSceneNode;
    mesh->SetFlags(mesh->GetFlags() | gxSceneNode::kNodeMeshSurface);
    mesh->SetParent(DamageModel().get(), gxSceneNode::kLastChild);
  }
  return DamageModel().get();
}

class DismemberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DamageMeshes() = 6;
    gmAnimationControllerDismember_Testing::SetDamageModelLoader(MakeDamageModel);
    sound.Start(tsSoundListFile({{"Explosion_Electrical", 15.0f, 1.0f, 1.0f, 1.0f, 2, {"Knock"}},
                                 {"Gib_Hard", 5.0f, 0.8f, 1.0f, 1.0f, 2, {"Knock"}},
                                 {"Impact_Thud", 5.0f, 0.8f, 1.0f, 1.0f, 2, {"Knock"}}}));
    gmSoundSystem3::BeginFrame();
    anAnimationManager::Startup(500, 50, 50);
    gmCollisionManager::Startup();
    gmDismemberPhysicsPool::Startup();
    prototype = std::make_unique<anAnimationPrototype>();
    prototype->SetName("AnimProto_Test");
    std::vector<gxSceneNode*> made;
    for (const Joint& joint : c_joints) {
      auto* node = new gxSceneNode;
      node->SetName(joint.name);
      node->SetPosition(mlVector3D(joint.x, joint.y, joint.z));
      gxSceneNode* parent = prototype.get();
      for (std::size_t i = 0; joint.parent != nullptr && i < made.size(); ++i)
        if (std::string(made[i]->GetName()) == joint.parent) parent = made[i];
      node->SetParent(parent, gxSceneNode::kLastChild);
      made.push_back(node);
    }
    prototype->RebuildNeutralData(false);
  }
  void TearDown() override {
    actors.clear();
    sources.clear();
    gmPhysicsPoolManager<gmDismemberDummy>::Shutdown();
    gmCollisionManager::Shutdown();
    prototype.reset();
    anAnimationManager::Shutdown();
    gmAnimationControllerDismember_Testing::SetDamageModelLoader(nullptr);
    DamageModel().reset();
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }

  // A source over the list's description, owned by the fixture.
  gmAnimationSourceDismember* Source(const std::vector<std::string>& names = c_gruntList) {
    sources.push_back(std::make_unique<gmAnimationSourceDismember>(
        new gmAnimationSourceDismember_Template(prototype.get(), List(names)), nullptr, nullptr));
    return sources.back().get();
  }
  // A new actor of the prototype at `place`, with a controller of the source (the actor's).
  gmAnimationControllerDismember* Controller(gmAnimationSourceDismember* source,
                                             const mlVector3D& place = mlVector3DZero) {
    actors.push_back(std::make_unique<anAnimationActor>(prototype.get(), false));
    actors.back()->SetPosition(place);
    return static_cast<gmAnimationControllerDismember*>(actors.back()->RegisterAnimation(source));
  }
  gmAnimationControllerDismember* Controller() { return Controller(Source()); }
  // Started as a soldier's death starts it.
  static void Burst(gmAnimationControllerDismember* controller) {
    controller->Initialise();
    controller->SetPlaying(true);
  }

  // The scene graph's classes, for the actors' node copies and the fragments' clones.
  ts::GraphicsLibrary library;
  tsSoundGame sound;
  std::unique_ptr<anAnimationPrototype> prototype;
  std::vector<std::unique_ptr<gmAnimationSourceDismember>> sources;
  // Each actor owns its controller.
  std::vector<std::unique_ptr<anAnimationActor>> actors;
};

}  // namespace tsDismember
