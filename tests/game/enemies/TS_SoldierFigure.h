// What the soldiers' figure tests share: the soldier's figure written and loaded as a level loads it, an actor on
// its prototype with a mixer over the soldier's table, and the checks that the nodes its hit locations, its
// dismemberment list and its ragdoll body type name are all on the figure. Header-only.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/weapons/ragdoll/GM_RagDollJointDatabase.h"
#include "graphics/scene/GX_SceneManager.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tsSoldierFigure {

class SoldierFigure : public ::testing::Test {
 protected:
  struct Figure {
    // The figure's name: "Anim/<name>" on the disc, "<name>" in the data files' names.
    const char* name;
    const char* prototypeName;
    const char* mixerSourceSet;
    const gmAnimData* table;
    int rows;
    // Whether the walker scene of the figure's nodes is checked first.
    bool checkWalker = true;
  };

  explicit SoldierFigure(const Figure& f) : figure{f.name}, m_figure(f) {}

  void SetUp() override {
    if (!figure.Found()) GTEST_SKIP() << "no source folder";
    ASSERT_EQ(figure.error, "");
    if (m_figure.checkWalker) {
      ASSERT_EQ(tl::WalkerScene(figure.nodes).Error(), "");
    }
    const std::string path = std::string("Anim/") + m_figure.name;
    root.Write(path + ".gbin", figure.Write(true));
    scene.reset(gxSceneManager::LoadSceneNode(path.c_str(), gxSceneFileFormat_Binary));
    ASSERT_NE(scene, nullptr);
    prototype = anAnimationManager::FindPrototype(qorString(m_figure.prototypeName));
    ASSERT_NE(prototype, nullptr);
    actor = std::make_unique<anAnimationActor>(prototype, false);
    mixer.Startup(actor.get(), m_figure.mixerSourceSet, nullptr);
    mixer.SetupAnimations(m_figure.table, m_figure.rows, nullptr);
  }

  bool HasNode(const std::string& name) const { return actor->GetNodeData(qorString(name.c_str())) != nullptr; }

  // Each hit location's attach node (the fifth field of a record; "Actor", the actor itself, left out).
  void HitLocationNodes(std::set<std::string>& attached) const {
    const std::string hits =
        ts::SampleDataFile(std::string("collision/HitLocation/HitLocation_") + m_figure.name + ".tdb");
    ASSERT_FALSE(hits.empty());
    std::vector<std::string> fields = ts::MatchingNames(hits, std::regex(R"re(^\s*NotDefault "([^"]+)"\s*$)re"));
    for (std::size_t i = 2; i < fields.size(); i += 3) attached.insert(fields[i]);
    attached.erase("Actor");
  }

  // The dismemberment's six triples: a limb's node, its name, the node below it ("Nothing" or the bounding
  // volume); each node is on the figure.
  void ExpectDismembermentNodes() const {
    const std::vector<std::string> dismember =
        ts::MatchingNames(ts::SampleDataFile(std::string("Animation/Explosions/dismembernodes_") + m_figure.name + ".txt"),
                          std::regex(R"re(^\s*"([^"]+)"\s*$)re"));
    ASSERT_EQ(dismember.size(), 18u);
    for (std::size_t i = 0; i < dismember.size(); i += 3) {
      EXPECT_TRUE(HasNode(dismember[i])) << "limb " << dismember[i + 1];
      if (dismember[i + 2] != "Nothing" && dismember[i + 2] != "BoundingVolume") {
        EXPECT_TRUE(HasNode(dismember[i + 2])) << "limb " << dismember[i + 1];
      }
    }
  }

  // Every joint (but `except`, where given) and every bone of the ragdoll's body type is on the figure.
  void ExpectRagdollNodes(int bodyType, const char* except = nullptr) const {
    gmRagDollJointDatabase joints;
    for (int j = 0; j < gmRagDollJointDatabase::c_numJoints; ++j) {
      const std::string name = joints.GetJointName(bodyType, j);
      if (except == nullptr || name != except) {
        EXPECT_TRUE(HasNode(name)) << "joint " << j << " " << name;
      }
    }
    for (int b = 0; b < gmRagDollJointDatabase::c_numBones; ++b)
      EXPECT_TRUE(HasNode(joints.GetBoneName(bodyType, b))) << "bone " << b;
  }

  // Exactly the rows in `loops` repeat.
  void ExpectLoopingRows(const std::set<int>& loops) const {
    for (int row = 0; row < m_figure.rows; ++row)
      EXPECT_EQ(m_figure.table[row].playbackType == anAnimationPlaybackType_Loop, loops.count(row) == 1) << row;
  }

  const ts::SampleFigure figure;
  ts::GraphicsLibrary graphics;
  tsTempDataRoot root;
  std::unique_ptr<gxSceneNode> scene;
  anAnimationPrototype* prototype = nullptr;
  std::unique_ptr<anAnimationActor> actor;
  gmAnimationMixer mixer;

 private:
  Figure m_figure;
};

}  // namespace tsSoldierFigure
