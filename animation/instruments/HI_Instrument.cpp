/*
 * Keeps the tree of skeleton parts and the list of components competing for each part. To split,
 * node names are gathered, then SplitInstrument divides the channels of each source set between
 * this instrument and a new child. Once all splits are done, FinaliseSplits registers the sets
 * with the actor, and only then can GetController find anything for new components. The component
 * list is kept by priority, which decides who is brought back when another component fades out.
 */
#include "animation/instruments/HI_Instrument.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationChannel.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/AN_AnimationStream.h"
#include "animation/instruments/HI_Component.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"

#include <algorithm>

namespace {

// Interned names compare by their shared string.
bool hiInstrument_SameName(const qorStringLexicon& a, const qorStringLexicon& b) {
  return &a.GetString() == &b.GetString();
}

}  // namespace

hiInstrument::hiInstrument(anAnimationActor* actor, std::vector<anAnimationSourceSet*>& sets, const qorString& name)
    : m_actor(actor), m_sourceSets(sets), m_name(name) {}

hiInstrument::hiInstrument(anAnimationActor* actor, hiInstrument* parent, const hiInstrument* source)
    : m_actor(actor), m_sourceSets(source->m_sourceSets), m_parent(parent), m_name(source->m_name) {
  // Only room is made here: the copied components register themselves during their own setup. The
  // source sets are shared by pointer, and the tree keeps its shape, so walk indices match the
  // source.
  m_components.reserve(source->m_components.size());
  if (source->m_firstChild != nullptr) m_firstChild = new hiInstrument(actor, this, source->m_firstChild);
  if (source->m_nextSibling != nullptr) m_nextSibling = new hiInstrument(actor, parent, source->m_nextSibling);
}

hiInstrument::~hiInstrument() {
  delete m_nextSibling;
  delete m_firstChild;
}

void hiInstrument::AddHierarchyToSplit(const qorString& nodeName) {
  if (anAnimationActorNodeData* node = m_actor->GetNodeData(nodeName)) AddHierarchyToSplit(node);
}

void hiInstrument::AddHierarchyToSplit(anAnimationActorNodeData* node) {
  const int first = m_actor->GetNodeIndex(node);
  // The negative index is ruled out first, so the lookup that confirms the record is never made
  // with one.
  if (first < 0 || m_actor->GetNodeData(first) != node) {
    qorPlatformOutputDebugString("hiInstrument: the split node is not a node of the instrument's actor\n");
    qorFatalErrorMinimal();
  }
  // Records are kept depth first: the subtree is every following record deeper than the node.
  for (int i = first; i < m_actor->GetNodeCount(); ++i) {
    const anAnimationActorNodeData* record = m_actor->GetNodeData(i);
    // For depths 1, 2, 3, 2, 1 starting at the first record, four are taken and the fifth ends the
    // loop. The test on i lets the starting node itself through.
    if (i > first && record->depth <= node->depth) break;
    const qorString& name = record->GetName().GetString();
    if (m_actor->GetNodeData(name) != nullptr) m_pendingSplitNodes.emplace_back(name);
  }
}

bool hiInstrument::IsPending(const qorString& nodeName) const {
  const qorStringLexicon name(nodeName);
  return std::any_of(m_pendingSplitNodes.begin(), m_pendingSplitNodes.end(),
                     [&](const qorStringLexicon& pending) { return hiInstrument_SameName(pending, name); });
}

void hiInstrument::SplitInstrument(const qorString& name) {
  std::vector<anAnimationSourceSet*> splitSets;
  for (anAnimationSourceSet* set : m_sourceSets) {
    const qorString splitName = qorString(set->GetName()) + "_" + name;
    anAnimationSourceSet* split = anAnimationManager::FindSourceSet(splitName);
    // A split set found under the name, such as "hero_arm" for set "hero" and part "arm", is used
    // as it is and no channels move. The gathered nodes therefore shape the sets only when the
    // split is first made.
    if (split == nullptr) {
      split = new anAnimationSourceSet;
      for (int s = 0; s < set->GetAnimationSourceCount(); ++s) {
        auto* stream = dynamic_cast<anAnimationStream*>(set->GetAnimationSource(s));
        if (stream == nullptr) continue;
        // The clone has to be taken before the original loses its channels. With channels head,
        // arm and leg and only arm gathered, the copy keeps arm and the original keeps head and
        // leg, so no channel is in both.
        auto* copy = static_cast<anAnimationStream*>(stream->Clone());
        // Counting down keeps the indices still to be visited valid while channels are deleted.
        for (int c = copy->GetChannelCount() - 1; c >= 0; --c) {
          if (!IsPending(copy->GetChannel(c)->GetName().GetString())) copy->DeleteChannel(c);
        }
        split->AddAnimationSource(copy);
        for (int c = stream->GetChannelCount() - 1; c >= 0; --c) {
          // The original stream is cut in place, so every instrument that shares this set loses
          // these channels too.
          if (IsPending(stream->GetChannel(c)->GetName().GetString())) stream->DeleteChannel(c);
        }
      }
      split->SetName(splitName.c_str());
      split->SetFlags(split->GetFlags() | gxSceneNode::kNodeKeepName);
      // The parent's tree owns the new set; a set without a parent keeps it below itself.
      split->SetParent(set->GetParent() != nullptr ? set->GetParent() : set, 0);
    }
    splitSets.push_back(split);
  }
  auto* child = new hiInstrument(m_actor, splitSets, name);
  child->m_parent = this;
  // New children go to the front, so splitting off arm and then leg gives the walk root 0, leg 1,
  // arm 2. Indices taken before a later split no longer hold.
  child->m_nextSibling = m_firstChild;
  m_firstChild = child;
  m_pendingSplitNodes.clear();
}

void hiInstrument::FinaliseSplits() {
  // Sets are registered in the order own, next sibling, first child, which differs from the
  // instrument walk.
  for (anAnimationSourceSet* set : m_sourceSets) m_actor->RegisterAnimation(set);
  if (m_nextSibling != nullptr) m_nextSibling->FinaliseSplits();
  if (m_firstChild != nullptr) m_firstChild->FinaliseSplits();
}

anAnimationController* hiInstrument::GetController(const qorString& animationName) const {
  for (const anAnimationSourceSet* set : m_sourceSets) {
    const anAnimationSource* source = set->FindAnimationSource(animationName);
    // When a matching source has no controller in the actor, the search also moves on to the next
    // set.
    if (source == nullptr) continue;
    for (int i = 0; i < m_actor->GetControllerCount(); ++i) {
      if (m_actor->GetController(i)->GetSource() == source) return m_actor->GetController(i);
    }
  }
  return nullptr;
}

hiInstrument* hiInstrument::FindInstrument(const qorString& name) {
  if (m_name == name) return this;
  // Siblings are searched before children, and earlier siblings not at all, so only a call on the
  // root covers the whole tree.
  hiInstrument* found = m_nextSibling != nullptr ? m_nextSibling->FindInstrument(name) : nullptr;
  if (found == nullptr && m_firstChild != nullptr) found = m_firstChild->FindInstrument(name);
  return found;
}

hiComponent* hiInstrument::FindComponent(const qorString& animationName) const {
  // The list runs from high to low priority, so searching from the back favours the lowest-ranked
  // match.
  for (auto it = m_components.rbegin(); it != m_components.rend(); ++it) {
    const anAnimationController* controller = (*it)->GetController();
    if (controller != nullptr && controller->GetName() == animationName) return *it;
  }
  return nullptr;
}

void hiInstrument::RegisterComponent(hiComponent* component) {
  m_components.push_back(component);
}

void hiInstrument::BubbleUpComponent(hiComponent* component) {
  const auto at = std::find(m_components.begin(), m_components.end(), component);
  if (at == m_components.end()) return;
  auto to = at;
  while (to != m_components.begin() && (*(to - 1))->GetPriority() <= component->GetPriority()) --to;
  // The others keep their order: with 0.9, 0.5 (a) and 0.5 (b), raising b gives 0.9, b, a. The
  // scan stops at the first higher priority, so it depends on a sorted list.
  std::rotate(to, at, at + 1);
}

void hiInstrument::SortComponents() {
  // A stable sort preserves the precedence BubbleUpComponent gave among equal priorities.
  std::stable_sort(m_components.begin(), m_components.end(),
                   [](const hiComponent* a, const hiComponent* b) { return a->GetPriority() > b->GetPriority(); });
}

void hiInstrument::FadeInNewComponent(float time) {
  for (hiComponent* component : m_components) {
    if (component->GetMixType() != 1 && component->WantsToBeActive()) {
      component->FadeIn(time);
      // Leaving at once is required, because FadeIn reorders the very list this loop is walking.
      return;
    }
  }
}

void hiInstrument::Suspend(bool suspend) {
  // The flag takes effect at each component's next Update, which then gives its controller weight
  // 0.
  m_suspended = suspend;
  if (m_firstChild != nullptr) m_firstChild->Suspend(suspend);
  if (m_nextSibling != nullptr) m_nextSibling->Suspend(suspend);
}
