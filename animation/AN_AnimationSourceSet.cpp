/*
 * Owns a list of animation sources and carries it through loading, saving, cloning and deletion.
 * Reading peeks at each block's type, asks the factory registry for an empty source of that class
 * and lets the source read its own block. The list is sorted after a read, before a write and
 * after each addition. Sources are deleted through DeleteSources, which first detaches them from
 * the actors still using them.
 */
#include "animation/AN_AnimationSourceSet.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationSource.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "animation/AN_DataBlock.h"
#include "animation/AN_SceneNodeCopy.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include <algorithm>

namespace {

// The scene-node factory makes the class by its name.
using anAnimationSourceSetMaker = gxSceneNodeMakerTemplate<anAnimationSourceSet>;

gxSceneNodeClassRegistration s_sourceSetRegistration("anAnimationSourceSet", typeid(anAnimationSourceSet),
                                                     &anAnimationSourceSetMaker::CreateInstance);

}  // namespace

anAnimationSourceSet::anAnimationSourceSet() {
  SetFlags(GetFlags() | kNodeKeepName);
  anAnimationManager::AddSourceSet(this);
}

anAnimationSourceSet::~anAnimationSourceSet() {
  anAnimationManager::RemoveSourceSet(this);
  DeleteSources();
}

void anAnimationSourceSet::DeleteSources() {
  for (anAnimationSource* source : m_sources) {
    // Actors later in the scene than the set still hold controllers of its sources.
    for (int i = 0; source->GetUseCount() > 0 && i < anAnimationManager::GetActorCount(); ++i) {
      anAnimationManager::GetActor(i)->DetachSource(source);
    }
    delete source;
  }
  // The list is refilled after this by SerialiseData and CloneData, so no deleted pointer may stay
  // in it.
  m_sources.clear();
}

void anAnimationSourceSet::TransformCoordinates(const mlTransform& transform) {
  gxSceneNode::TransformCoordinates(transform);
  for (anAnimationSource* source : m_sources) source->TransformCoordinates(transform);
}

void anAnimationSourceSet::Optimise(gxSceneOptimiserInfo& info) {
  anOptimiseKeepingStructure(*this, info, false);
}

anAnimationSource* anAnimationSourceSet::FindAnimationSource(const qorString& name) const {
  for (anAnimationSource* source : m_sources) {
    if (source->GetName() == name) return source;
  }
  return nullptr;
}

void anAnimationSourceSet::AddAnimationSource(anAnimationSource* source) {
  m_sources.push_back(source);
  SortSourceArray();
}

void anAnimationSourceSet::SortSourceArray() {
  const int count = static_cast<int>(m_sources.size());
  // Bubble sort that stops after a pass without swaps. "b", "A", "a" becomes "A", "a", "b" in the
  // first pass and the second ends it. The strict comparison is what leaves names differing only
  // in case in their order.
  for (int pass = 1; pass <= count - 1; ++pass) {
    bool swapped = false;
    for (int i = 0; i < count - 1; ++i) {
      if (qorStringCompareNoCase(m_sources[i]->GetName(), m_sources[i + 1]->GetName()) > 0) {
        std::swap(m_sources[i], m_sources[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

void anAnimationSourceSet::SerialiseData(pkSerialiser& s) {
  // Reading replaces the sources instead of adding to them. It happens before the version check,
  // so a refused block leaves the set empty.
  if (s.Input()) DeleteSources();
  const int version = anSerialiseLabelledInt(s, "Version\t", kVersion);
  if (version != kVersion) {
    anAnimationManager::FileLoadError(qorFormatString("Version mismatch in anAnimationSourceSet %s (data == %i, "
                                                      "code == %i)",
                                                      GetName(), version, kVersion)
                                          .c_str());
    s.SeekBlockEnd();
    // Older versions are refused as well as newer ones, and the node's own data is then not read
    // either.
    return;
  }
  const int count = anSerialiseLabelledInt(s, "sourceCount\t", static_cast<int>(m_sources.size()));
  if (s.Input()) anCheckCount(s, count, "sourceCount is negative");
  s.BeginBlock("StreamArray", nullptr);
  if (s.Input()) {
    // The sources are gathered as their blocks are read: a count the block cannot hold stops before the
    // array is made for it.
    for (int i = 0; i < count; ++i) {
      anCheckItem(s, "StreamArray holds fewer sources than sourceCount");
      const qorString type = s.PeekBlockType();
      const anAnimationSourceFactory* factory = anAnimationSourceFactory::Find(type);
      if (factory == nullptr) {
        anAnimationManager::FileLoadError(
            qorFormatString("Unrecognised sourceType: %s in sourceSet: %s", type.c_str(), GetName()).c_str());
        // The skipped block still uses up one of the count: a sourceCount of 3 with one unknown
        // type gives a set of 2.
        s.SkipBlock();
        continue;
      }
      anAnimationSource* source = factory->GetInstance();
      // Stored before it is read, so the set already owns the source if reading stops on bad data.
      // Sorting waits until the names have been read.
      m_sources.push_back(source);
      source->Serialise(s);
    }
  } else {
    // SetName does not re-sort the set, so a source renamed since it was added may be out of
    // place.
    SortSourceArray();
    for (anAnimationSource* source : m_sources) source->Serialise(s);
  }
  anEndBlockBeforeValues(s, "StreamArray");
  if (s.Input()) SortSourceArray();
  gxSceneNode::SerialiseData(s);
}

void anAnimationSourceSet::CloneData(gxSceneNode& target) const {
  gxSceneNode::CloneData(target);
  auto* set = dynamic_cast<anAnimationSourceSet*>(&target);
  // A target of another class receives the node data only.
  if (set == nullptr) return;
  set->DeleteSources();
  for (const anAnimationSource* source : m_sources) set->m_sources.push_back(source->Clone());
  anRenameCopy(target);
}
