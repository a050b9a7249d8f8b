// Any bytes as a source-set block of keyframe streams, text or binary (the first byte's low bit chooses; its
// next bit switches channel packing on): the set is read, an actor of the walker's 13 joints and its torch
// plays every source at three levels of detail, each stream is cloned and played again, the clone loses a
// channel, and everything is destroyed. Some joints are meshes (blended, tweened or plain) and the torch is
// an effect group, so that the material, shape and effect channels bind and apply too.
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
#include "tools/animation/TL_WalkerScene.h"

#include <memory>
#include <string>
#include <vector>

namespace {

fzSerialiserInPlace g_fzAnimationStreamInput;

// The walker's joints in depth-first order, with their parents and what their scene nodes are: the hips and
// the head blended meshes (24 vertices each), the spine a plain mesh, the left forearm a tweened one; and the
// torch in the right hand, an effect group of a ballistic emitter and a plain emitter.
const char kFixtureFigure[] =
    "anAnimationPrototype AnimProto_Walker -             0 0 0     0 1\n"
    "MeshVertexBlend      Hips             AnimProto_Walker 0 0.1 0.2 0 1 box 0.15\n"
    "Mesh                 Spine            Hips          0 0.1 0.2 0 1 box 0.12\n"
    "MeshVertexBlend      Head             Spine         0 0.1 0.2 0 1 box 0.1\n"
    "SceneNode            LeftUpperArm     Spine         0 0.1 0.2 0 1\n"
    "MeshVertexTween      LeftForearm      LeftUpperArm  0 0.1 0.2 0 1 box 0.05\n"
    "SceneNode            RightUpperArm    Spine         0 0.1 0.2 0 1\n"
    "SceneNode            RightForearm     RightUpperArm 0 0.1 0.2 0 1\n"
    "EffectGroup          Torch            RightForearm  0 0 -0.3  0 1\n"
    "SceneNode            LeftThigh        Hips          0 0.1 0.2 0 1\n"
    "SceneNode            LeftShin         LeftThigh     0 0.1 0.2 0 1\n"
    "SceneNode            LeftFoot         LeftShin      0 0.1 0.2 0 1\n"
    "SceneNode            RightThigh       Hips          0 0.1 0.2 0 1\n"
    "SceneNode            RightShin        RightThigh    0 0.1 0.2 0 1\n"
    "SceneNode            RightFoot        RightShin     0 0.1 0.2 0 1\n";

anAnimationPrototype* fzAnimationStream_Walker() {
  static const fzSceneDevice* const device = new fzSceneDevice;
  (void)device;
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(kFixtureFigure, error);
  tl::WalkerScene scene(nodes);
  const std::string text = "0" + scene.Write(false);
  fzSerialiserInPlace input;
  pkSerialiser& s = input.Open(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  gxSceneNode* node = gxInternal_CreateSceneNodeFromSerialiser(s);
  input.Close();
  auto* prototype = dynamic_cast<anAnimationPrototype*>(node);
  // The fixture is fixed data: anything else is a broken build of the target.
  if (prototype == nullptr || prototype->GetNodeCount() != 14) __builtin_trap();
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
