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

anAnimationVisibility::~anAnimationVisibility() {
  DestroySpline(spline);
}

void anAnimationVisibility::SetSpline(anAnimationSpline<float>* newSpline) {
  DestroySpline(spline);
  spline = newSpline;
}

float anAnimationVisibility::GetLength() const {
  return spline != nullptr ? spline->GetLength() : 0.0f;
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
  anMemoryCost cost = GetBaseMemorySize(static_cast<int>(sizeof(*this)));
  if (spline != nullptr) cost += spline->GetMemorySize();
  return cost;
}

void anAnimationVisibility::CloneData(anAnimationChannel* target) const {
  anAnimationChannel::CloneData(target);
  auto* copy = static_cast<anAnimationVisibility*>(target);
  copy->hideTree = hideTree;
  copy->SetSpline(spline != nullptr ? spline->Clone() : nullptr);
}

void anAnimationVisibility::SerialiseData(pkSerialiser& s, int version) {
  if (version >= kVersion) gxSerialiseVersion(s, kVisibilityDataVersion, kVersionAtMost);
  s.TextFormatting("hide Tree:\t");
  s.Serialise(hideTree);
  s.TextNewLine();
  SerialiseSpline(s, spline);
}
