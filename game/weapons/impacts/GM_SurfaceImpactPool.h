// The pooled reactions of one surface effect: nodes wait in the free list, run in the active list while
// their effect plays, and go back when it has run as long as its longest component.
#pragma once
#include "game/weapons/impacts/GM_SurfaceImpactNode.h"

class gmSurfaceImpact;

class gmSurfaceImpactPool {
 public:
  gmSurfaceImpactPool() = default;
  // Deletes every node, the active ones first.
  ~gmSurfaceImpactPool();
  gmSurfaceImpactPool(const gmSurfaceImpactPool&) = delete;
  gmSurfaceImpactPool& operator=(const gmSurfaceImpactPool&) = delete;

  // The pool takes the node and puts it at the end of its free list.
  void Add(gmSurfaceImpact* node);
  // The free node returned last, now at the end of the active list; null when none is free.
  gmSurfaceImpact* GetNewImpact();
  // Ages each active node, last to first; a node whose effect has run its course goes to the free list.
  void Update(float timeStep);

  int GetFreeCount() const { return Count(m_free); }
  int GetActiveCount() const { return Count(m_active); }
  const gmSurfaceImpactNode& GetFreeList() const { return m_free; }
  const gmSurfaceImpactNode& GetActiveList() const { return m_active; }

 private:
  static int Count(const gmSurfaceImpactNode& sentinel);
  static void DeleteAll(gmSurfaceImpactNode& sentinel);

  gmSurfaceImpactNode m_free;
  gmSurfaceImpactNode m_active;
};
