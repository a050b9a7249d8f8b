/*
 * Describes a node whose motion is set from code, by two modes and an optional reference node, and
 * builds the controllers that carry it out. A controller comes either from the heap, with its
 * records found by name, or in memory the caller supplies, with its records found by index.
 */
#include "animation/AN_AnimationProcedural.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationControllerProcedural.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "animation/AN_TemplateIndices.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

constexpr anMemoryType kProceduralMemoryType = 6;
// The two modes and the reference name after the base source.
constexpr int kProceduralFieldBytes = 12;

anAnimationSourceFactoryTemplate<anAnimationProcedural> anAnimationProceduralFactoryInstance;

}  // namespace

const qorString& anAnimationProcedural::TypeName() {
  static const qorString anAnimationSource_ProceduralName = "anAnimationProcedural";
  return anAnimationSource_ProceduralName;
}

void anAnimationProcedural::Startup() {}

anAnimationProcedural::anAnimationProcedural(const qorString& nodeName) {
  SetName(nodeName);
}

anMemoryCost anAnimationProcedural::GetMemorySize() const {
  anMemoryCost cost = anAnimationSource::GetMemorySize();
  cost.AddCost(kProceduralMemoryType, kProceduralFieldBytes);
  return cost;
}

anAnimationSource* anAnimationProcedural::Clone() const {
  // Members are copied one by one, so a new one must be added here or clones lose it. The name is
  // also the animated node's name, so the clone moves the same node.
  auto* copy = new anAnimationProcedural;
  copy->SetName(GetName());
  copy->SetLevelOfDetailThreshold(GetLevelOfDetailThreshold());
  copy->translationMode = translationMode;
  copy->rotationMode = rotationMode;
  copy->referenceNode = referenceNode;
  return copy;
}

anAnimationController* anAnimationProcedural::GetController(anAnimationActor* actor) {
  // An unset reference name skips the search and gives a null record.
  anAnimationActorNodeData* reference =
      referenceNode.GetPointer() != nullptr ? actor->GetNodeData(referenceNode) : nullptr;
  return new anAnimationControllerProcedural(this, actor, actor->GetNodeData(GetName()), reference);
}

anAnimationController* anAnimationProcedural::GetController(anAnimationActor* actor, char* state, const char* data) {
  // Built in the caller's buffer, which must be large enough and aligned for the controller and
  // must not be released with a plain delete.
  return new (state) anAnimationControllerProcedural(this, actor, actor->GetNodeData(anReadTemplateIndex(data, 0)),
                                                     actor->GetNodeData(anReadTemplateIndex(data, 2)));
}

void anAnimationProcedural::SerialiseData(pkSerialiser& s) {
  // Older sources hold no version of their own here; reading one would consume the translation
  // mode and shift each later field.
  if (g_animationSourceBaseDataVersion >= kVersionWithLevelOfDetail) gxSerialiseVersion(s, kVersion, kVersionAtMost);
  gxSerialise(s, translationMode, "TranslationMode");
  gxSerialise(s, rotationMode, "RotationMode");
  qorString reference = referenceNode.GetString();
  gxSerialise(s, reference, "ReferenceNode");
  referenceNode.SetString(reference);
}
