// The spider tank's figure as the disc holds it ("animation/SpiderTank.zip", made from data/Anim/SpiderTank.figure),
// loaded as a level loads it: it has every node the tank's body, hit locations and dismemberment name; each foot's
// tip (6.56 along the foot's X) stands on the ground at rest; the set holds seven of the tank's eight clips ("EXPLODE"
// is the explosion's source, not the figure's), "Shoot" longer than the turret's shot window; and "Walk" lifts each
// foot only inside its leg's window, firing that foot's "SpiderTank" lift and step events at the window's bounds.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationControllerStream.h"
#include "animation/AN_AnimationEvent.h"
#include "animation/AN_AnimationManager.h"
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"
#include "game/enemies/spidertank/GM_ActorSpiderTankStaticData.h"
#include "game/enemies/spidertank/GM_SpiderTankIKChain.h"
#include "graphics/scene/GX_SceneManager.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Data = gmActorSpiderTankStaticData;

// Records the clip time each event fires at.
class Recorder : public anAnimationEvent_EventHandler {
 public:
  Recorder(std::map<std::string, std::vector<float>>& fired, const std::string& name, const anAnimationController*& clip)
      : m_fired(fired), m_name(name), m_clip(clip) {}
  void HandleEvent(anAnimationEvent_InstanceData*) override { m_fired[m_name].push_back(m_clip->GetTime()); }

 private:
  std::map<std::string, std::vector<float>>& m_fired;
  std::string m_name;
  const anAnimationController*& m_clip;
};

class SpiderTankFigure : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!figure.Found()) GTEST_SKIP() << "no source folder";
    ASSERT_EQ(figure.error, "");
    ASSERT_EQ(tl::WalkerScene(figure.nodes).Error(), "");
    root.Write("Anim/SpiderTank.gbin", figure.Write(true));
    scene.reset(gxSceneManager::LoadSceneNode("Anim/SpiderTank", gxSceneFileFormat_Binary));
    ASSERT_NE(scene, nullptr);
    prototype = anAnimationManager::FindPrototype(qorString(Data::c_prototypeName));
    ASSERT_NE(prototype, nullptr);
    anAnimationSourceSet* set = anAnimationManager::FindSourceSet(qorString(Data::c_sourceSetName));
    ASSERT_NE(set, nullptr);
    actor = std::make_unique<anAnimationActor>(prototype, false);
    actor->RegisterAnimation(set);
  }
  void TearDown() override {
    for (Recorder* r : recorders) delete r;
  }

  anAnimationActorNodeData* Node(const std::string& name) const { return actor->GetNodeData(qorString(name.c_str())); }
  // The tip of the leg's foot in the actor's frame.
  mlVector3D Tip(int leg) const {
    const anAnimationActorNodeData* foot = Node(Data::c_footNodeNames[leg]);
    return actor->GetActorSpacePosition(foot) +
           actor->GetActorSpaceOrientation(foot).TransformVectorX() * gmSpiderTankIKChain::c_footTipLength;
  }
  anAnimationController* Clip(const char* name) const { return actor->GetController(qorString(name)); }

  const ts::SampleFigure figure{"SpiderTank"};
  ts::GraphicsLibrary graphics;
  tsTempDataRoot root;
  std::unique_ptr<gxSceneNode> scene;
  anAnimationPrototype* prototype = nullptr;
  std::unique_ptr<anAnimationActor> actor;
  std::vector<Recorder*> recorders;
};


TEST_F(SpiderTankFigure, ItHasEveryNodeTheBodyHitLocationsAndDismembermentNameAndEachFootStandsOnTheGround) {
  std::vector<std::string> nodes = {Data::c_fulcrumNodeName, Data::c_turretNodeName, Data::c_weaponNodeLeftName,
                                    Data::c_weaponNodeRightName};
  for (int leg = 0; leg < Data::c_legCount; ++leg)
    for (const char* name : {Data::c_thighNodeNames[leg], Data::c_shinNodeNames[leg], Data::c_footNodeNames[leg]})
      nodes.push_back(name);
  for (const std::string& node : nodes) EXPECT_NE(Node(node), nullptr) << node;

  const std::vector<std::string> fields = ts::MatchingNames(ts::SampleDataFile("collision/HitLocation/HitLocation_SpiderTank.tdb"),
                                                std::regex(R"re(^\s*NotDefault "([^"]+)"\s*$)re"));
  ASSERT_GE(fields.size(), 12u);
  for (std::size_t i = 2; i < fields.size(); i += 3)
    if (fields[i] != "Actor") EXPECT_NE(Node(fields[i]), nullptr) << "hit location on " << fields[i];

  const std::vector<std::string> limbs = ts::MatchingNames(ts::SampleDataFile("Animation/Explosions/dismembernodes_SPIDERTANK.txt"),
                                               std::regex(R"re(^\s*"([^"]+)"\s*$)re"));
  ASSERT_EQ(limbs.size(), 30u);
  for (std::size_t i = 0; i < limbs.size(); i += 3) EXPECT_NE(Node(limbs[i]), nullptr) << "limb " << limbs[i];

  // At rest each tip stands on the ground under the body, out along its leg's diagonal; the four alike a quarter
  // turn apart, as the facing flip needs.
  const float signs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (int leg = 0; leg < Data::c_legCount; ++leg) {
    const mlVector3D tip = Tip(leg);
    EXPECT_NEAR(tip.z, 0.0f, 0.01f) << Data::c_footNodeNames[leg];
    EXPECT_NEAR(tip.x, signs[leg][0] * std::fabs(Tip(0).x), 0.01f) << Data::c_footNodeNames[leg];
    EXPECT_NEAR(tip.y, signs[leg][1] * std::fabs(Tip(0).x), 0.01f) << Data::c_footNodeNames[leg];
  }
  EXPECT_GT(std::fabs(Tip(0).x), 4.0f) << "the feet stand well out from the body";
}

TEST_F(SpiderTankFigure, TheSetHoldsTheBodysClipsButTheExplosionAndTheShotOutlastsItsWindow) {
  for (int id = 0; id < gmActorSpiderTank::Anim_Count; ++id) {
    const char* name = gmActorSpiderTank::c_animList[id].name;
    if (id == gmActorSpiderTank::Anim_Explode)
      EXPECT_EQ(Clip(name), nullptr) << "the explosion's source brings " << name;
    else
      ASSERT_NE(Clip(name), nullptr) << name;
  }
  EXPECT_FLOAT_EQ(Clip("Walk")->GetLength(), 2.4f);
  EXPECT_GT(Clip("Shoot")->GetLength(), gmActorSpiderTank::c_shotWindowEnd);
  EXPECT_GT(Clip("RapidShot")->GetLength(), gmActorSpiderTank::c_burstTriggerLeft);
}

// Each leg's lift window of the walk, as the body's table holds them: (start, end), the third wrapping the end.
TEST_F(SpiderTankFigure, TheWalkLiftsEachFootInItsWindowAndFiresItsLiftAndStepAtTheBounds) {
  anAnimationController* walk = Clip("Walk");
  ASSERT_NE(walk, nullptr);
  // A recorder on each "SpiderTank" event of the walk.
  std::map<std::string, std::vector<float>> fired;
  std::map<std::string, std::string> parents;
  const anAnimationController* clip = walk;
  auto* stream = dynamic_cast<anAnimationControllerStream*>(walk);
  ASSERT_NE(stream, nullptr);
  for (int k = 0; k < stream->GetInstanceCount(); ++k) {
    anStreamChannelInstance* instance = stream->GetInstance(k);
    auto* event = dynamic_cast<anAnimationEvent*>(instance->channel);
    if (event == nullptr || instance->extraData == nullptr) continue;
    EXPECT_EQ(std::string(event->GetEventType().c_str()), "SpiderTank");
    const std::string value = event->GetEventValue().c_str();
    parents[value] = event->GetParentName().c_str();
    recorders.push_back(new Recorder(fired, value, clip));
    static_cast<anAnimationEvent_InstanceData*>(instance->extraData)->handler = recorders.back();
  }
  ASSERT_EQ(parents.size(), 8u);
  const struct {
    const char* lift;
    const char* step;
    float start, end;
  } kLegs[4] = {{"FLLift", "FLStep", 0.05f, 0.80f},
                {"FRLift", "FRStep", 1.21f, 2.01f},
                {"RLLift", "RLStep", 1.60f, 0.32f},
                {"RRLift", "RRStep", 0.36f, 1.38f}};
  const auto inside = [](float t, float start, float end) {
    return start < end ? (t > start && t < end) : (t > start || t < end);
  };
  std::vector<mlVector3D> rest;
  for (int leg = 0; leg < 4; ++leg) rest.push_back(Tip(leg));
  walk->SetPlaying(true);
  walk->SetWeight(1.0f);
  constexpr float kStep = 1.0f / 30.0f;
  float highest[4] = {-1e9f, -1e9f, -1e9f, -1e9f};
  for (int frame = 0; frame < 2 * 72; ++frame) {
    actor->UpdateAnimation(kStep);
    const float t = walk->GetTime();
    for (int leg = 0; leg < 4; ++leg) {
      const float rise = Tip(leg).z - rest[leg].z;
      // Off its window a foot stays within a hair of the ground; in the middle half of it, it is up.
      const auto& w = kLegs[leg];
      const float margin = 0.25f * (w.start < w.end ? w.end - w.start : w.end + 2.4f - w.start);
      if (!inside(t, w.start - 0.001f, w.end + 0.001f)) EXPECT_LT(rise, 0.05f) << w.lift << " at " << t;
      if (inside(t, std::fmod(w.start + margin, 2.4f), w.end - margin)) EXPECT_GT(rise, 0.3f) << w.lift << " at " << t;
      highest[leg] = std::max(highest[leg], rise);
    }
  }
  for (int leg = 0; leg < 4; ++leg) {
    const auto& w = kLegs[leg];
    EXPECT_GT(highest[leg], 1.0f) << w.lift;
    EXPECT_EQ(parents[w.lift], Data::c_footNodeNames[leg]);
    EXPECT_EQ(parents[w.step], Data::c_footNodeNames[leg]);
    // Once a cycle each, on the first frame at or after its bound.
    for (const auto& [name, bound] : {std::pair{w.lift, w.start}, std::pair{w.step, w.end}}) {
      ASSERT_EQ(fired[name].size(), 2u) << name;
      for (float at : fired[name]) {
        EXPECT_GE(at, bound - 1e-4f) << name;
        EXPECT_LT(at, bound + kStep + 1e-4f) << name;
      }
    }
  }
}

}  // namespace
