/*
 * Recycles impact nodes between a free and an active list, so starting a reaction allocates
 * nothing here. GetNewImpact hands out a free node, and Update returns it once its time is up.
 * Nodes in either list belong to the pool, which deletes them with itself.
 */
#include "game/weapons/impacts/GM_SurfaceImpactPool.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/impacts/GM_SurfaceImpact.h"

gmSurfaceImpactPool::~gmSurfaceImpactPool() {
  DeleteAll(m_active);
  DeleteAll(m_free);
}

void gmSurfaceImpactPool::DeleteAll(gmSurfaceImpactNode& sentinel) {
  // Each node leaves the list as it is deleted.
  while (!sentinel.IsEmpty()) delete static_cast<gmSurfaceImpact*>(sentinel.GetNext());
}

int gmSurfaceImpactPool::Count(const gmSurfaceImpactNode& sentinel) {
  int count = 0;
  for (const gmSurfaceImpactNode* node = sentinel.GetNext(); node != &sentinel; node = node->GetNext()) ++count;
  return count;
}

void gmSurfaceImpactPool::Add(gmSurfaceImpact* node) {
  if (node != nullptr) node->AppendTo(m_free);
}

gmSurfaceImpact* gmSurfaceImpactPool::GetNewImpact() {
  if (m_free.IsEmpty()) return nullptr;
  auto* node = static_cast<gmSurfaceImpact*>(m_free.GetPrevious());
  node->AppendTo(m_active);
  return node;
}

void gmSurfaceImpactPool::Update(float timeStep) {
  gmSurfaceImpactNode* node = m_active.GetPrevious();
  while (node != &m_active) {
    // Taken first because AppendTo moves the node into the free list, from where the walk would
    // never meet this sentinel.
    gmSurfaceImpactNode* previous = node->GetPrevious();
    auto* impact = static_cast<gmSurfaceImpact*>(node);
    bool finished = true;
    if (impact->HasConfiguration()) {
      const float end = impact->GetEndTime();
      float& life = impact->GetParameters().life;
      // Life is a fraction of the end time: with end 2, life 0.5 and step 0.1, t is 1.1 and life
      // becomes 0.55.
      const float t = timeStep + life * end;
      if (t < end) {
        life = t / end;
        finished = false;
      } else {
        impact->GetInstance()->EndEffect();
      }
    }
    if (finished) impact->AppendTo(m_free);
    node = previous;
  }
}
