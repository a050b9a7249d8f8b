// What the actor, prototype, set and manager tests share: the graphics library and the animation manager
// started for each test, the test source class registered, and a skeleton prototype built in memory.
#pragma once
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/animation/AN_SplineTestSupport.h"
#include "tests/animation/AN_TestSource.h"
#include "tests/support/TS_GraphicsLibrary.h"

#include <gtest/gtest.h>

#include <memory>

namespace an_test {

class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    anAnimationManager::Startup(500, 50, 50);
    CallLog().clear();
  }
  ~AnimationTest() override { anAnimationManager::Shutdown(); }

  // "AnimProto_Walker": Hips (0, 1, 0) with Spine (0, 0.5, 0) and Leg (0.2, -0.5, 0) under it, neutral data
  // built.
  static std::unique_ptr<anAnimationPrototype> MakeWalkerPrototype(const char* name = "AnimProto_Walker") {
    auto prototype = std::make_unique<anAnimationPrototype>();
    prototype->SetName(name);
    gxSceneNode* hips = AddNode(prototype.get(), "Hips", mlVector3D(0.0f, 1.0f, 0.0f));
    AddNode(hips, "Spine", mlVector3D(0.0f, 0.5f, 0.0f));
    AddNode(hips, "Leg", mlVector3D(0.2f, -0.5f, 0.0f));
    prototype->RebuildNeutralData(false);
    return prototype;
  }

  static gxSceneNode* AddNode(gxSceneNode* parent, const char* name, const mlVector3D& position) {
    auto* node = new gxSceneNode;
    node->SetName(name);
    node->SetPosition(position);
    node->SetParent(parent, gxSceneNode::kLastChild);
    return node;
  }

  ts::GraphicsLibrary m_library;
};

}  // namespace an_test
