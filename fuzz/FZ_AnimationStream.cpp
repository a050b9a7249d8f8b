// Any bytes as a source-set block of keyframe streams, text or binary (the first byte's low bit chooses; its
// next bit switches channel packing on): the set is read, an actor of the walker's 13 joints plays every
// source at three levels of detail, each stream is cloned and played again, the clone loses a channel, and
// everything is destroyed.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationChannel.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/AN_AnimationStream.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SceneHarness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_System.h"

#include <memory>

namespace {

fzSerialiserInPlace g_fzAnimationStreamInput;

// The walker's joints and their parents, in depth-first order.
const char* const kJoints[][2] = {{"Hips", ""},
                                  {"Spine", "Hips"},
                                  {"Head", "Spine"},
                                  {"LeftUpperArm", "Spine"},
                                  {"LeftForearm", "LeftUpperArm"},
                                  {"RightUpperArm", "Spine"},
                                  {"RightForearm", "RightUpperArm"},
                                  {"LeftThigh", "Hips"},
                                  {"LeftShin", "LeftThigh"},
                                  {"LeftFoot", "LeftShin"},
                                  {"RightThigh", "Hips"},
                                  {"RightShin", "RightThigh"},
                                  {"RightFoot", "RightShin"}};

anAnimationPrototype* fzAnimationStream_Walker() {
  auto* prototype = new anAnimationPrototype;
  prototype->SetName("AnimProto_Walker");
  for (const auto& joint : kJoints) {
    auto* node = new gxSceneNode;
    node->SetName(joint[0]);
    node->SetPosition(mlVector3D(0.0f, 0.1f, 0.2f));
    gxSceneNode* parent =
        *joint[1] ? prototype->FindNode(joint[1], [](const qorString& a, const char* b) { return a == b; }) : prototype;
    node->SetParent(parent, gxSceneNode::kLastChild);
  }
  prototype->RebuildNeutralData(false);
  return prototype;
}

void fzAnimationStream_Play(anAnimationActor& actor) {
  for (int c = 0; c < actor.GetControllerCount(); ++c) {
    actor.GetController(c)->SetPlaying(true);
    actor.GetController(c)->SetWeight(0.5f);
  }
  for (const float level : {1.0f, 0.5f, 0.0f}) {
    actor.SetLevelOfDetail(level);
    actor.UpdateAnimation(0.3f);
  }
  actor.UpdateAnimation(1.7f);
}

void fzAnimationStream_Run(const std::uint8_t* data, std::size_t size) {
  static anAnimationPrototype* const walker = fzAnimationStream_Walker();
  g_anAnimationStreamPackChannels = size > 0 && (data[0] & 2) != 0;
  pkSerialiser& s = g_fzAnimationStreamInput.Open(data, size);
  std::unique_ptr<gxSceneNode> node(gxInternal_CreateSceneNodeFromSerialiser(s));
  auto* set = dynamic_cast<anAnimationSourceSet*>(node.get());
  if (set == nullptr) return;
  {
    anAnimationActor actor(walker, false);
    actor.RegisterAnimation(set);
    fzAnimationStream_Play(actor);
  }
  for (int i = 0; i < set->GetAnimationSourceCount(); ++i) {
    std::unique_ptr<anAnimationSource> copy(set->GetAnimationSource(i)->Clone());
    {
      anAnimationActor actor(walker, false);
      actor.RegisterAnimation(copy.get());
      fzAnimationStream_Play(actor);
    }
    if (auto* stream = dynamic_cast<anAnimationStream*>(copy.get()); stream && stream->GetChannelCount() > 0) {
      stream->DeleteChannel(stream->GetChannelCount() / 2);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzStartSceneLibraryOnce();
  anAnimationManager::Startup(0, 0, 0);
  fzRunSurvivingFatalErrors(fzAnimationStream_Run, data, size);
  g_fzAnimationStreamInput.Close();
  anAnimationChannel::Shutdown();
  return 0;
}
