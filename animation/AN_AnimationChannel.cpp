/*
 * Holds what channel types have in common: the framing of a channel block, creation and copying by
 * type name, spline reading and writing, and binding to an actor. Serialise handles the block's
 * header and hands the rest to the type's SerialiseData, which can call the spline helpers.
 * CreateInstance offers the actor, then its nodes, to the virtual TestAndBuildInstance and
 * remembers in two file-wide variables where the search stopped. Those variables are shared by all
 * channels without a lock, so bindings must run one at a time, and ForgetActor has to be told when
 * an actor goes away.
 */
#include "animation/AN_AnimationChannel.h"

#include "animation/AN_AnimationAbsoluteRotation.h"
#include "animation/AN_AnimationAbsoluteTranslation.h"
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationBoundingSphere.h"
#include "animation/AN_AnimationChannelFactory.h"
#include "animation/AN_AnimationEffect.h"
#include "animation/AN_AnimationEmitter.h"
#include "animation/AN_AnimationEmitterBallistic.h"
#include "animation/AN_AnimationEvent.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationMaterial.h"
#include "animation/AN_AnimationRotation.h"
#include "animation/AN_AnimationRotationConstraint.h"
#include "animation/AN_AnimationScale.h"
#include "animation/AN_AnimationShape.h"
#include "animation/AN_AnimationShape2.h"
#include "animation/AN_AnimationTranslation.h"
#include "animation/AN_AnimationVisibility.h"
#include "animation/AN_DataBlock.h"
#include "animation/AN_StreamChannelInstance.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/scene/GX_Serialise.h"

#include <memory>

namespace {

constexpr anMemoryType kChannelMemoryType = 5;

// The channel types' factories live beside the registry's reader, so that every program that reads
// channels has every type.
anAnimationChannelFactoryTemplate<anAnimationRotation> anAnimationRotationFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationTranslation> anAnimationTranslationFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationScale> anAnimationScaleFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationVisibility> anAnimationVisibilityFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationEvent> anAnimationEventFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationBoundingSphere> anAnimationBoundingSphereFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationRotationConstraint> anAnimationRotationConstraintFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationAbsoluteRotation> anAnimationAbsoluteRotationFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationAbsoluteTranslation> anAnimationAbsoluteTranslationFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationShape> anAnimationShapeFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationMaterial> anAnimationMaterialFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationShape2> anAnimationShape2FactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationEffect> anAnimationEffectFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationEmitter> anAnimationEmitterFactoryInstance;
anAnimationChannelFactoryTemplate<anAnimationEmitterBallistic> anAnimationEmitterBallisticFactoryInstance;

// Where the last successful node search on an actor stopped; valid only while that actor lives.
const anAnimationActor* s_lastActor = nullptr;
// Stays at the node that accepted, not the one after it, so a second channel for the same node
// (its rotation after its translation, say) matches at the first try.
int s_lastIndex = 0;

bool anChannel_TryNode(anAnimationChannel& channel, anStreamChannelInstance& instance, anAnimationActor* actor,
                       int index) {
  return channel.TestAndBuildInstance(instance, actor->GetNodeData(index), actor);
}

}  // namespace

anAnimationChannel::~anAnimationChannel() = default;

// m_blockEnd is left out on purpose: it describes where this object lies in memory, and a copy
// that carried it would make InBlock judge the copy's own splines wrongly.
void anAnimationChannel::CloneData(anAnimationChannel* target) const {
  target->name = name;
  target->minimumLOD = minimumLOD;
}

bool anAnimationChannel::TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                                              anAnimationActor*) {
  // CreateInstance first passes null node data to offer the actor as a whole. Refusing it here is
  // what sends a channel bound by name on to the node search; a node without a neutral is refused
  // as well.
  if (nodeData == nullptr || nodeData->neutral == nullptr || !(nodeData->GetName() == name)) return false;
  instance.Initialise(nodeData, this);
  return true;
}

anMemoryCost anAnimationChannel::GetBaseMemorySize(int objectSize) const {
  anMemoryCost cost;
  cost.AddCost(kChannelMemoryType, objectSize);
  return cost;
}

template <class T>
void anAnimationChannel::SerialiseSpline(pkSerialiser& s, anAnimationSpline<T>*& spline) {
  if (s.Input()) {
    // The old spline goes first because the pointer is about to be overwritten; DestroySpline also
    // copes with one that lives in the channel's block.
    DestroySpline(spline);
    spline = anAnimationSpline<T>::LoadSpline(s);
  } else if (spline != nullptr) {
    spline->Serialise(s);
  } else {
    std::unique_ptr<anAnimationSpline<T>> empty(anAnimationSpline<T>::GetNewSpline(anAnimationSplineLinear_TypeName));
    empty->Serialise(s);
  }
}

template <class T>
void anAnimationChannel::SerialiseOptionalSpline(pkSerialiser& s, const char* label, anAnimationSpline<T>*& spline,
                                                 bool& afterBlock, bool last) {
  // With two splines of which only the first is present, the first call leaves afterBlock true, so
  // the second announces here that values follow a block, then sets it to false for the item
  // after.
  if (afterBlock) anValuesFollowBlock(s);
  bool has = spline != nullptr;
  s.TextFormatting(label);
  s.Serialise(has);
  // The text reader takes the line end with the word; a last flag with nothing after it leaves the "}".
  if (!s.Input() || has || !last) s.TextNewLine();
  // Happens whatever the flag read, so a channel read over existing data does not keep a spline
  // the stream says is absent.
  if (s.Input()) DestroySpline(spline);
  afterBlock = has;
  if (has) SerialiseSpline(s, spline);
}

// The template bodies are in this .cpp, so channel types elsewhere can link only to the
// instantiations listed here; a spline of a new value type needs its own line.
template void anAnimationChannel::SerialiseOptionalSpline(pkSerialiser&, const char*, anAnimationSpline<float>*&, bool&,
                                                          bool);
template void anAnimationChannel::SerialiseOptionalSpline(pkSerialiser&, const char*, anAnimationSpline<mlVector3D>*&,
                                                          bool&, bool);
template void anAnimationChannel::SerialiseSpline(pkSerialiser&, anAnimationSpline<float>*&);
template void anAnimationChannel::SerialiseSpline(pkSerialiser&, anAnimationSpline<mlVector3D>*&);
template void anAnimationChannel::SerialiseSpline(pkSerialiser&, anAnimationSpline<mlVector4D>*&);
template void anAnimationChannel::SerialiseSpline(pkSerialiser&, anAnimationSpline<anPackedQuaternion>*&);

void anAnimationChannel::Serialise(pkSerialiser& s) {
  qorString instanceName = name.GetString();
  s.BeginBlock(GetChannelType(), &instanceName);
  if (s.Input()) name.SetString(instanceName);
  const int version = anSerialiseLabelledInt(s, "Version\t", kVersion);
  // Skipping to the block's end keeps the reader in step with what follows. The name has already
  // been taken by then, while the threshold and the type's data keep their former values.
  if (version > kVersion) {
    anAnimationManager::FileLoadError(
        qorFormatString("Version mismatch in anAnimationChannel: %s (data == %i, code == %i)", instanceName.c_str(),
                        version, kVersion)
            .c_str());
    s.SeekBlockEnd();
  } else {
    // A block older than version 5 holds no threshold, so reading one leaves minimumLOD as it was;
    // the version goes on to SerialiseData so the type can tell older layouts apart.
    if (version == kVersion) gxSerialise(s, minimumLOD, "minimumLOD");
    SerialiseData(s, version);
  }
  s.EndBlock(GetChannelType());
}

bool anAnimationChannel::CreateInstance(anStreamChannelInstance& instance, anAnimationActor* actor) {
  // A binding to the whole actor returns before the search variables are touched, so the next node
  // search still resumes where the last one stopped.
  if (TestAndBuildInstance(instance, nullptr, actor)) return true;
  if (actor == nullptr) return false;
  const int count = actor->GetNodeCount();
  // A search resumes only on the actor it stopped on, and never past its nodes.
  if (actor != s_lastActor || s_lastIndex >= count || s_lastIndex < 0) {
    s_lastActor = actor;
    for (s_lastIndex = 0; s_lastIndex < count; ++s_lastIndex) {
      if (anChannel_TryNode(*this, instance, actor, s_lastIndex)) return true;
    }
    // The actor stays recorded after a failed search, with the index back in range at 0 instead of
    // at count.
    s_lastIndex = 0;
    return false;
  }
  // Tries each node once, starting from the last hit: with 10 nodes and a last index of 6 the
  // order is 6 to 9, then 0 to 5. If two nodes would accept, the one found therefore depends on
  // the search before.
  const int start = s_lastIndex;
  for (s_lastIndex = start; s_lastIndex < count; ++s_lastIndex) {
    if (anChannel_TryNode(*this, instance, actor, s_lastIndex)) return true;
  }
  for (s_lastIndex = 0; s_lastIndex < start; ++s_lastIndex) {
    if (anChannel_TryNode(*this, instance, actor, s_lastIndex)) return true;
  }
  // Nothing accepted, so the position is put back for the next channel.
  s_lastIndex = start;
  return false;
}

// CloneData gets only a base pointer, so the copy must be of this very class: the type name has to
// lead Find to this class's factory. The caller owns the result.
anAnimationChannel* anAnimationChannel::Clone() const {
  const anAnimationChannelFactory* factory = anAnimationChannelFactory::Find(GetChannelType());
  if (factory == nullptr) return nullptr;
  anAnimationChannel* copy = factory->GetInstance();
  CloneData(copy);
  return copy;
}

anAnimationChannel* anAnimationChannel::GetNewChannel(const qorString& typeName) {
  const anAnimationChannelFactory* factory = anAnimationChannelFactory::Find(typeName);
  return factory != nullptr ? factory->GetInstance() : nullptr;
}

void anAnimationChannel::Startup() {}

void anAnimationChannel::Shutdown() {
  s_lastActor = nullptr;
  s_lastIndex = 0;
}

// Compares addresses without reading the actor, so it can be called while the actor is being
// destroyed. Without it, a new actor at the same address would resume at the old one's index.
void anAnimationChannel::ForgetActor(const anAnimationActor* actor) {
  if (actor != s_lastActor) return;
  s_lastActor = nullptr;
  s_lastIndex = 0;
}
