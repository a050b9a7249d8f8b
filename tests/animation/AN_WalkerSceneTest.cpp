/*
 * Loads the sample figures, a walker and a bird, from their text and binary forms and plays them
 * through the animation manager to see that both forms behave alike. A test writes the figure to
 * bytes, loads a scene from them, gets its actors or source sets from the manager, steps time with
 * Update and reads node data back. The manager is shared by all scenes, so one form's scene is
 * released before the next is loaded. Without the figure's source the tests are skipped.
 */
#include "animation/AN_AnimationAimAtNodeController.h"
#include "animation/AN_AnimationEvent.h"
#include "animation/AN_AnimationIKController.h"
#include "animation/AN_AnimationMaterial.h"
#include "animation/AN_AnimationScript.h"
#include "animation/AN_AnimationSourceSet.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/effects/GX_ParticleEmitterBallistic.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "tests/animation/AN_StreamFixture.h"
#include "tests/support/TS_SampleFigure.h"

#include <cmath>
#include <set>

namespace an_test {
namespace {

// Counts footstep events by the foot their channel hangs under. Run hands one counter to every
// event instance, so a single object sees the steps of both feet.
class FootstepCounter : public anAnimationEvent_EventHandler {
 public:
  void HandleEvent(anAnimationEvent_InstanceData* data) override {
    // The conditional yields the counter itself, not a copy, so the increment lands in the member.
    // A parent with any name other than LeftFoot counts as right.
    ++(data->channel->GetParentName() == "LeftFoot" ? left : right);
  }
  int left = 0, right = 0;
};

// What one form of the sample shows: its tree, and each joint's pose and visibility over 60 frames.
struct WalkerRun {
  std::string tree;
  // Nine floats for each node in each frame: translation x, y, z, rotation w, x, y, z, scale,
  // flags.
  std::vector<float> poses;
  int leftSteps = 0, rightSteps = 0;
};

// Writes a node before its children, one line each, indented two spaces per level. An actor at
// depth 1 with a mesh below it gives a line with two leading spaces and then one with four.
void PrintTree(const gxSceneNode& node, std::string& out) {
  out += std::string(static_cast<std::size_t>(2 * node.GetDepth()), ' ');
  out += gxSceneNodeFactory::FindTypeClassName(typeid(node)).c_str();
  out += std::string(" \"") + node.GetName() + "\"\n";
  for (const gxSceneNode* child = node.GetFirstChild(); child; child = node.GetNextChild(child)) PrintTree(*child, out);
}

class WalkerScene : public StreamTest {
 protected:
  // Plays one form of the figure for two seconds and records what the comparison needs. It returns
  // a value, so the fatal ASSERT macros cannot be used here; a failed load is reported and an
  // empty run returned.
  WalkerRun Run(const std::string& bytes, bool binary) {
    WalkerRun run;
    std::unique_ptr<gxSceneNode> root = Load(bytes, binary);
    EXPECT_NE(root, nullptr);
    if (!root) return run;
    // The actor has to be built before the tree is printed, since the expected tree shows it in
    // place with the meshes under it.
    anAnimationManager::BuildEmbeddedActors();
    PrintTree(*root, run.tree);
    // Run is called twice within one test, so a count of one also shows that the earlier run's
    // actor went with its scene.
    EXPECT_EQ(anAnimationManager::GetActorCount(), 1);
    anAnimationActor* actor = anAnimationManager::GetActor(0);
    EXPECT_EQ(actor->GetNodeCount(), 19);
    FootstepCounter steps;
    for (int c = 0; c < actor->GetControllerCount(); ++c) {
      auto* controller = dynamic_cast<anAnimationControllerStream*>(actor->GetController(c));
      // Controllers of other kinds make the cast null, and the loop condition then skips them.
      for (int i = 0; controller != nullptr && i < controller->GetInstanceCount(); ++i) {
        // What extraData points to depends on the channel, so the cast pointer is used only once
        // the channel type is known to be an event.
        if (auto* data = static_cast<anAnimationEvent_InstanceData*>(controller->GetInstance(i)->extraData);
            data != nullptr && controller->GetInstance(i)->channel->GetChannelType() == "anAnimationEvent") {
          data->handler = &steps;
        }
      }
    }
    for (int frame = 0; frame < 60; ++frame) {
      anAnimationManager::Update(1.0f / 30.0f);
      for (int i = 0; i < actor->GetNodeCount(); ++i) {
        const mlTransform& t = actor->GetNodeData(i)->transform;
        // The flags are stored as a float beside the pose, so a difference in visibility fails the
        // same comparison.
        for (const float v :
             {t.GetTranslation().x, t.GetTranslation().y, t.GetTranslation().z, t.GetRotation().w, t.GetRotation().x,
              t.GetRotation().y, t.GetRotation().z, t.GetScale(), static_cast<float>(actor->GetNodeData(i)->flags)}) {
          run.poses.push_back(v);
        }
      }
    }
    run.leftSteps = steps.left;
    run.rightSteps = steps.right;
    return run;
  }
};

TEST_F(WalkerScene, BothFormsLoadToTheSameTreeAndPoses) {
  const ts::SampleFigure walker("Walker");
  if (!walker.Found()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  ASSERT_EQ(walker.error, "");
  // Set before either form is loaded, so both are read with packing on; the old setting returns
  // when the test ends.
  PackingScope packing(true);
  const WalkerRun text = Run(walker.Write(false), false);
  const WalkerRun binary = Run(walker.Write(true), true);
  // The built actor takes its name from the prototype.
  EXPECT_NE(text.tree.find("  anAnimationActor \"Walker\"\n    Mesh \"Hips\""), std::string::npos) << text.tree;
  EXPECT_EQ(text.tree, binary.tree);
  // 60 frames of 19 nodes with 9 values make 10260 floats. The sizes are checked first because the
  // loop below indexes both vectors.
  ASSERT_EQ(text.poses.size(), 60u * 19u * 9u);
  ASSERT_EQ(binary.poses.size(), text.poses.size());
  // The printed index finds the value: 400 is frame 2 (400 / 171), node 6 (58 / 9) and value 4,
  // the rotation's x.
  for (std::size_t i = 0; i < text.poses.size(); ++i) ASSERT_FLOAT_EQ(text.poses[i], binary.poses[i]) << i;
  // Two seconds of the loop: the left foot comes down at 0.5 s and 1.5 s.
  EXPECT_EQ(text.leftSteps, 2);
  // Only a lower bound is set for the right foot, but the two forms must still agree on the exact
  // count.
  EXPECT_GE(text.rightSteps, 2);
  EXPECT_EQ(binary.leftSteps, text.leftSteps);
  EXPECT_EQ(binary.rightSteps, text.rightSteps);
}

TEST_F(WalkerScene, TheRulesLoadInBothFormsAndDriveTheWalker) {
  const ts::SampleFigure walker("Walker");
  if (!walker.Found()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  for (const bool binary : {false, true}) {
    std::unique_ptr<gxSceneNode> root = Load(walker.Write(binary), binary);
    ASSERT_NE(root, nullptr);
    anAnimationManager::BuildEmbeddedActors();
    anAnimationSourceSet* rules = anAnimationManager::FindSourceSet("WalkerRules");
    ASSERT_NE(rules, nullptr);
    std::vector<std::string> types;
    for (int i = 0; i < rules->GetAnimationSourceCount(); ++i) {
      types.push_back(rules->GetAnimationSource(i)->GetSourceType().c_str());
    }
    // Comparing whole vectors checks the order of the sources as well as their types, and a
    // failure prints both lists.
    EXPECT_EQ(types,
              (std::vector<std::string>{"anNodeConstraint", "anAnimationAimAtNode", "anAnimationIK", "anAnimationIK",
                                        "anAnimationProcedural", "anxAnimationSoundSource", "anAnimationScript"}))
        << binary;
    const auto* script = dynamic_cast<const anAnimationScript*>(rules->FindAnimationSource("WalkerScript"));
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->GetEventCount(), 2);
    EXPECT_EQ(script->GetEvent(1)->controllerName, "wave");
    EXPECT_FLOAT_EQ(script->GetEvent(1)->secondValue, 0.5f);
    const auto* right = dynamic_cast<const anAnimationIK*>(rules->FindAnimationSource("RightLegIK"));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->subchildMode, anAnimationIK::kSubchildIgnore);
    EXPECT_EQ(right->upVectorConstraint, "RightKneePole");

    anAnimationActor* actor = anAnimationManager::GetActor(0);
    // Registering the set gives the actor a controller for each rule looked up below; the lookups
    // by name depend on this call.
    actor->RegisterAnimation(rules);
    for (const char* name : {"LeftLegIK", "RightLegIK"}) {
      const auto* ik = dynamic_cast<const anAnimationIKController*>(actor->GetController(qorString(name)));
      ASSERT_NE(ik, nullptr);
      EXPECT_TRUE(ik->IsDataOkay()) << name;
    }
    const auto* aim = dynamic_cast<const anAnimationAimAtNodeController*>(actor->GetController(qorString("HeadAim")));
    ASSERT_NE(aim, nullptr);
    EXPECT_NE(aim->GetTargetNode(), nullptr);
    actor->GetController(qorString("WalkerScript"))->SetPlaying(true);
    for (int frame = 0; frame < 60; ++frame) {
      anAnimationManager::Update(1.0f / 30.0f);
      for (int i = 0; i < actor->GetNodeCount(); ++i) {
        const mlQuaternion& q = actor->GetNodeData(i)->transform.GetRotation();
        // A NaN or infinity in any component of any node stops the test at once, with the node's
        // index.
        ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << i;
      }
    }
    // The script ramped the walk in over its first second.
    EXPECT_FLOAT_EQ(actor->GetController(qorString("walk"))->GetWeight(), 1.0f);
    root.reset();
  }
}

// Reads the splines straight from the source set, so no actor is built and no time is stepped.
TEST_F(WalkerScene, TheWalksMaterialChannelScrollsAndFadesTheHead) {
  const ts::SampleFigure walker("Walker");
  if (!walker.Found()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  for (const bool binary : {false, true}) {
    std::unique_ptr<gxSceneNode> root = Load(walker.Write(binary), binary);
    ASSERT_NE(root, nullptr);
    anAnimationSourceSet* moves = anAnimationManager::FindSourceSet("WalkerMoves");
    ASSERT_NE(moves, nullptr);
    const auto* walk = dynamic_cast<const anAnimationStream*>(moves->FindAnimationSource("walk"));
    ASSERT_NE(walk, nullptr);
    const anAnimationMaterial* material = nullptr;
    for (int i = 0; i < walk->GetChannelCount(); ++i) {
      if (auto* m = dynamic_cast<const anAnimationMaterial*>(walk->GetChannel(i))) material = m;
    }
    ASSERT_NE(material, nullptr) << binary;
    EXPECT_EQ(material->GetName().GetString(), "Head");
    ASSERT_NE(material->transparencySpline, nullptr);
    ASSERT_NE(material->textureOffsetUSpline, nullptr);
    // A property the channel does not animate has a null spline, so code using these pointers has
    // to test them first.
    EXPECT_EQ(material->diffuseColorSpline, nullptr);
    EXPECT_FLOAT_EQ(material->transparencySpline->GetDataSlow(0.5f), 0.6f);
    EXPECT_FLOAT_EQ(material->textureOffsetUSpline->GetDataSlow(0.25f), 0.25f);
    root.reset();
  }
}

// Birds are made as instanced actors of the bird's prototype with its set: each plays "flap" from its own
// start, and two birds started apart hold their wings differently.
TEST_F(WalkerScene, TheBirdFlapsAsInstancedActors) {
  const ts::SampleFigure bird("Bird");
  if (!bird.Found()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  ASSERT_EQ(bird.error, "");
  for (const bool binary : {false, true}) {
    std::unique_ptr<gxSceneNode> root = Load(bird.Write(binary), binary);
    ASSERT_NE(root, nullptr);
    std::unique_ptr<anAnimationActor> birds[2];
    for (int b = 0; b < 2; ++b) {
      // The caller owns the new actor. The prototype and the set are found by name, so the scene
      // must be loaded already.
      birds[b].reset(anAnimationManager::CreateActorInstance("AnimProto_Bird", "AnimSourceSet_Bird"));
      ASSERT_NE(birds[b], nullptr);
      EXPECT_TRUE(birds[b]->IsInstanced());
      anAnimationController* flap = birds[b]->GetController(qorString("flap"));
      ASSERT_NE(flap, nullptr);
      flap->SetPlaying(true);
      // The first bird starts at 0 and the second at 0.25 s; the one Update below moves both on by
      // the same step, which keeps them apart.
      flap->SetTime(0.25f * b);
    }
    anAnimationManager::Update(1.0f / 30.0f);
    // Both birds come from one prototype, so the index found in the first serves for the second
    // too.
    const short wing = birds[0]->GetNodeIndex(qorString("LeftWing"));
    ASSERT_GE(wing, 0);
    const mlQuaternion first = birds[0]->GetNodeData(wing)->transform.GetRotation();
    const mlQuaternion second = birds[1]->GetNodeData(wing)->transform.GetRotation();
    EXPECT_GT(std::fabs(first.x - second.x), 0.1f) << first.x << " " << second.x;
    // The actors go before the scene that holds their prototype and source set.
    for (auto& b : birds) b.reset();
    root.reset();
  }
}

TEST_F(WalkerScene, TheTorchInTheRightHandFlickersAndKeepsBurning) {
  const ts::SampleFigure walker("Walker");
  if (!walker.Found()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    std::unique_ptr<gxSceneNode> root = Load(walker.Write(binary), binary);
    ASSERT_NE(root, nullptr);
    anAnimationManager::BuildEmbeddedActors();
    anAnimationActor* actor = anAnimationManager::GetActor(0);
    anAnimationActorNodeData* torch = nullptr;
    for (int i = 0; i < actor->GetNodeCount(); ++i) {
      if (actor->GetNodeData(i)->GetName().GetString() == "Torch") torch = actor->GetNodeData(i);
    }
    ASSERT_NE(torch, nullptr);
    ASSERT_NE(torch->parent, nullptr);
    EXPECT_EQ(torch->parent->GetName().GetString(), "RightForearm");
    auto* group = dynamic_cast<gxxEffectGroup*>(torch->sceneNode);
    // The neutral data leads to the prototype's own effect group. It must be a different object
    // from the actor's, or the flicker would alter what other actors are made from.
    auto* prototype = dynamic_cast<gxxEffectGroup*>(torch->neutral->sceneNode);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(prototype, nullptr);
    ASSERT_NE(group, prototype);
    auto* flame = dynamic_cast<gxxParticleEmitterBallistic*>(group->GetEffect(0));
    ASSERT_NE(flame, nullptr);
    // Sets keep distinct values only, so their sizes tell how often the flame really changed over
    // 16 steps, one second in all.
    std::set<float> radii, greens;
    for (int frame = 0; frame < 16; ++frame) {
      anAnimationManager::Update(1.0f / 16.0f);
      radii.insert(flame->GetRadius());
      greens.insert(flame->GetColor().g);
      EXPECT_FLOAT_EQ(flame->GetColor().r, 1.0f);
      EXPECT_FLOAT_EQ(flame->GetColor().a, 1.0f);
      EXPECT_TRUE(flame->IsReleaseEnabled());
      EXPECT_FALSE(flame->IsHidden());
    }
    EXPECT_GT(radii.size(), 3u);
    EXPECT_GT(greens.size(), 1u);
    // The prototype's flame still has its starting radius after the actor's has flickered.
    EXPECT_FLOAT_EQ(prototype->GetEffect(0)->GetRadius(), 0.05f);
  }
}

}  // namespace
}  // namespace an_test
