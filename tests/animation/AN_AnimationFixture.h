// What the actor, prototype, set and manager tests share: the graphics library and the animation manager
// started for each test, the test source class registered, and a skeleton prototype built in memory.
#pragma once
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "tests/animation/AN_SplineTestSupport.h"
#include "tests/animation/AN_TestSource.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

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

  // The node's block as the engine writes it.
  static std::string Write(gxSceneNode& node, bool binary) {
    tsWritingSerialiser s(binary);
    node.Serialise(s);
    return s.Bytes();
  }
  // One node block read on its own, children and all.
  static std::unique_ptr<gxSceneNode> Read(const std::string& bytes, bool binary) {
    ts::SerialiserReader s(bytes, binary);
    return std::unique_ptr<gxSceneNode>(gxInternal_CreateSceneNodeFromSerialiser(*s));
  }
  // A whole scene stream read node by node, as levels load.
  static std::unique_ptr<gxSceneNode> Load(const std::string& bytes, bool binary) {
    ts::SerialiserReader s(bytes, binary);
    return std::unique_ptr<gxSceneNode>(gxSceneManager::LoadSceneNode(&*s));
  }
  template <class T>
  static T* Find(gxSceneNode* root, const char* name) {
    gxSceneNode* node = root->FindNode(name, [](const qorString& a, const char* b) { return a == b; });
    return dynamic_cast<T*>(node);
  }

  ts::GraphicsLibrary m_library;
};

}  // namespace an_test
