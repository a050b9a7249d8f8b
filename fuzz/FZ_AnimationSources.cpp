// Any bytes as a source-set block of the rule-driven sources (procedural, script, IK, node constraint, aim-at,
// sound cue), text or binary (the first byte's low bit chooses): the set is read and registered on an actor
// of the walker's joints and targets, every controller plays while the actor updates through a second, the
// procedural ones turned and moved, then every source is cloned, played again on a second actor, and
// everything is destroyed.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationChannel.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationControllerProcedural.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationSource.h"
#include "animation/AN_AnimationSourceSet.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SceneHarness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"

#include <memory>

namespace {

fzSerialiserInPlace g_fzAnimationSourcesInput;

// The walker's joints and the rules' targets with their parents and places, in depth-first order.
struct fzJoint {
  const char* name;
  const char* parent;
  float x, y, z;
};
const fzJoint kJoints[] = {
    {"Hips", "", 0, 0, 1},
    {"Spine", "Hips", 0, 0, 0.3f},
    {"Head", "Spine", 0, 0, 0.4f},
    {"LeftThigh", "Hips", 0, 0.12f, -0.1f},
    {"LeftShin", "LeftThigh", 0, 0, -0.4f},
    {"LeftFoot", "LeftShin", 0, 0, -0.4f},
    {"RightThigh", "Hips", 0, -0.12f, -0.1f},
    {"RightShin", "RightThigh", 0, 0, -0.4f},
    {"RightFoot", "RightShin", 0, 0, -0.4f},
    {"LeftFootTarget", "", 0.1f, 0.12f, 0.15f},
    {"LeftKneePole", "", 1, 0.12f, 0.5f},
    {"RightFootTarget", "", 0.1f, -0.12f, 0.15f},
    {"RightKneePole", "", 1, -0.12f, 0.5f},
    {"LookTarget", "", 2, 0, 1.7f},
};

anAnimationPrototype* fzAnimationSources_Walker() {
  auto* prototype = new anAnimationPrototype;
  prototype->SetName("AnimProto_Walker");
  for (const fzJoint& joint : kJoints) {
    auto* node = new gxSceneNode;
    node->SetName(joint.name);
    node->SetPosition(mlVector3D(joint.x, joint.y, joint.z));
    gxSceneNode* parent =
        *joint.parent ? prototype->FindNode(joint.parent, [](const qorString& a, const char* b) { return a == b; })
                      : prototype;
    node->SetParent(parent, gxSceneNode::kLastChild);
  }
  prototype->RebuildNeutralData(false);
  return prototype;
}

void fzAnimationSources_Play(anAnimationActor& actor) {
  for (int c = 0; c < actor.GetControllerCount(); ++c) {
    anAnimationController* controller = actor.GetController(c);
    controller->SetPlaying(true);
    controller->SetWeight(c % 2 == 0 ? 1.0f : 0.5f);
    controller->SetPlaybackType(static_cast<anAnimationPlaybackType>(c % 4));
    if (auto* procedural = dynamic_cast<anAnimationControllerProcedural*>(controller)) {
      procedural->SetTranslation(mlVector3D(0.1f, 0.2f, 0.3f));
      procedural->Add(mlQuaternion(mlAxis::Z, 0.5f));
    }
  }
  for (int frame = 0; frame < 10; ++frame) actor.UpdateAnimation(0.1f);
  actor.UpdateAnimation(2.5f);
}

void fzAnimationSources_Run(const std::uint8_t* data, std::size_t size) {
  static anAnimationPrototype* const walker = fzAnimationSources_Walker();
  pkSerialiser& s = g_fzAnimationSourcesInput.Open(data, size);
  std::unique_ptr<gxSceneNode> node(gxInternal_CreateSceneNodeFromSerialiser(s));
  auto* set = dynamic_cast<anAnimationSourceSet*>(node.get());
  if (set == nullptr) return;
  {
    anAnimationActor actor(walker, false);
    actor.RegisterAnimation(set);
    fzAnimationSources_Play(actor);
  }
  std::vector<std::unique_ptr<anAnimationSource>> copies;
  for (int i = 0; i < set->GetAnimationSourceCount(); ++i) copies.emplace_back(set->GetAnimationSource(i)->Clone());
  anAnimationActor actor(walker, false);
  for (const auto& copy : copies) actor.RegisterAnimation(copy.get());
  fzAnimationSources_Play(actor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzStartSceneLibraryOnce();
  anAnimationManager::Startup(0, 0, 0);
  fzRunSurvivingFatalErrors(fzAnimationSources_Run, data, size);
  g_fzAnimationSourcesInput.Close();
  anAnimationChannel::Shutdown();
  return 0;
}
