// One part of a character's skeleton that plays animations of its own: the whole skeleton ("GOD") or a
// part split off its parent, with the source sets whose controllers belong to it and its components in
// descending priority. Splitting moves the part's channels of the parent's streams into sets of its own.
#pragma once
#include "foundation/support/QOR_String.h"
#include "foundation/support/QOR_StringLexicon.h"

#include <vector>

class anAnimationActor;
class anAnimationActorNodeData;
class anAnimationController;
class anAnimationSourceSet;
class hiComponent;

class hiInstrument {
 public:
  hiInstrument(anAnimationActor* actor, std::vector<anAnimationSourceSet*>& sets, const qorString& name);
  // A copy of source and of its children and later siblings, with room for as many components.
  hiInstrument(anAnimationActor* actor, hiInstrument* parent, const hiInstrument* source);
  hiInstrument(const hiInstrument&) = delete;
  hiInstrument& operator=(const hiInstrument&) = delete;
  // Destroys its first child and next sibling; the components are not its own.
  virtual ~hiInstrument();

  // Gathers the named node and every node below it for the next split; a name the actor lacks does nothing.
  void AddHierarchyToSplit(const qorString& nodeName);
  // A record that is not the actor's own is fatal.
  void AddHierarchyToSplit(anAnimationActorNodeData* node);
  // A new child instrument of the gathered nodes, with split sets found by name or made from this one's.
  void SplitInstrument(const qorString& name);
  // Registers the sets of the whole subtree with the actor, which makes their controllers.
  void FinaliseSplits();

  // The actor's first controller of the first set's source of that name; null when none.
  anAnimationController* GetController(const qorString& animationName) const;
  hiInstrument* FindInstrument(const qorString& name);
  // The last component playing that animation; null when none.
  hiComponent* FindComponent(const qorString& animationName) const;
  void RegisterComponent(hiComponent* component);
  // Moves the component ahead of the others of lower or equal priority before it.
  void BubbleUpComponent(hiComponent* component);
  // Descending priority; equal priorities keep their order.
  void SortComponents();
  // The first component (not an overlay) that wants to be active fades in.
  void FadeInNewComponent(float time);
  // This instrument and the subtrees of its first child and next sibling.
  void Suspend(bool suspend);
  void UpdateAnimation(float) {}

  const qorString& GetName() const { return m_name; }
  hiInstrument* GetParent() const { return m_parent; }
  hiInstrument* GetFirstChild() const { return m_firstChild; }
  hiInstrument* GetNextSibling() const { return m_nextSibling; }
  const std::vector<anAnimationSourceSet*>& GetSourceSets() const { return m_sourceSets; }
  const std::vector<qorStringLexicon>& GetPendingSplitNodes() const { return m_pendingSplitNodes; }
  int GetComponentCount() const { return static_cast<int>(m_components.size()); }
  hiComponent* GetComponent(int index) const { return m_components[static_cast<std::size_t>(index)]; }
  bool IsSuspended() const { return m_suspended; }

 private:
  bool IsPending(const qorString& nodeName) const;

  anAnimationActor* m_actor;
  std::vector<anAnimationSourceSet*> m_sourceSets;
  hiInstrument* m_parent = nullptr;
  hiInstrument* m_firstChild = nullptr;
  hiInstrument* m_nextSibling = nullptr;
  qorString m_name;
  std::vector<qorStringLexicon> m_pendingSplitNodes;
  std::vector<hiComponent*> m_components;
  bool m_suspended = false;
};
