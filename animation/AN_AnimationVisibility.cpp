/*
 * Turns a float spline into a yes or no for the node's visibility. hideTree chooses, in
 * ApplyToNode and ResetNode alike, between the node's own setting and that of its tree, so
 * changing it between the two calls would reset a different setting from the one applied. Cloning
 * and serialising therefore carry the switch along with the spline.
 */
#include "animation/AN_AnimationVisibility.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

constexpr int kVisibilityDataVersion = 1;
// Visible above this value; exactly at it hides.
constexpr float kVisibleAbove = 0.5f;

}  // namespace

const qorString& anAnimationVisibility::TypeName() {
  static const qorString name = "anAnimationVisibility";
  return name;
}

void anAnimationVisibility::ApplyToNode(anStreamChannelInstance* instance, float time, float) {
  if (spline == nullptr || instance->nodeData == nullptr) return;
  float value = 0.0f;
  Evaluate(*spline, instance, value, time);
  const bool visible = value > kVisibleAbove;
  if (hideTree) {
    instance->nodeData->SetVisibleTree(visible);
  } else {
    instance->nodeData->SetVisible(visible);
  }
}

void anAnimationVisibility::ResetNode(anStreamChannelInstance* instance) {
  anAnimationActorNodeData* node = instance->nodeData;
  if (node == nullptr || node->neutral == nullptr) return;
  if (hideTree) {
    node->SetVisibleTree(node->neutral->visibleTree);
  } else {
    node->SetVisible(node->neutral->visible);
  }
}

anMemoryCost anAnimationVisibility::GetMemorySize() const {
  return GetSplineMemorySize(static_cast<int>(sizeof(*this)));
}

void anAnimationVisibility::CloneData(anAnimationChannel* target) const {
  anAnimationSplineChannel::CloneData(target);
  // The cast is unchecked: the target must already be an anAnimationVisibility.
  static_cast<anAnimationVisibility*>(target)->hideTree = hideTree;
}

void anAnimationVisibility::SerialiseData(pkSerialiser& s, int version) {
  // The version entry exists from kVersion on; the switch and the spline follow in this order for
  // older streams too.
  if (version >= kVersion) gxSerialiseVersion(s, kVisibilityDataVersion, kVersionAtMost);
  s.TextFormatting("hide Tree:\t");
  s.Serialise(hideTree);
  s.TextNewLine();
  SerialiseSpline(s, spline);
}
