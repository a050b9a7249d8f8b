/*
 * Keeps the visible actors of a group near a shared budget of strip vertices by switching their
 * levels of detail. Each managed Cull collects the visible actors, sums their current descriptions
 * into m_total, sorts them by camera distance and then either lowers detail from the far end or
 * raises it from the near end. Level 0 is the finest. Whatever changes a counted actor's level
 * subtracts its description first and adds the new one afterwards, so that m_total stays in step.
 */
#include "game/flow/lod/GM_ActorGroupLODSwitcher.h"

#include "game/flow/lod/GM_LODAnimationActor.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr unsigned int c_cullFlags = 0x3;

// Strictly less, as a sort needs; with the stable sort, actors at equal distance keep their attach
// order and do not swap levels from frame to frame.
bool TestActorDistanceFromCamera(const gmLODAnimationActor* a, const gmLODAnimationActor* b) {
  return a->GetCameraDistance() < b->GetCameraDistance();
}

// Signed and 64 bits wide, so that RaiseDetail can add and subtract counts without wrapping.
std::int64_t Vertices(const gmPrototypeLODDescription& d) {
  return static_cast<std::int64_t>(d.GetStripVertexCount());
}

}  // namespace

gmActorGroupLODSwitcher::gmActorGroupLODSwitcher() : m_budget(0, 0, -1.0f), m_total(0, 0, -1.0f) {
  m_actors.reserve(c_reservedActors);
  m_visibleActors.reserve(c_reservedActors);
  SetFlags(GetFlags() | c_cullFlags);
}

gmActorGroupLODSwitcher::~gmActorGroupLODSwitcher() {
  // The actors belong to their actor bodies, not to this node: they leave the tree before it goes.
  for (gmLODAnimationActor* actor : m_actors) actor->SetParent(nullptr, 0);
  m_actors.clear();
}

// Counts visible actors only, as of the last managed Cull. Levels without a slot report 0.
int gmActorGroupLODSwitcher::GetLevelCount(int level) const {
  return level >= 0 && level < c_levelCountSlots ? m_levelCounts[level] : 0;
}

// Null and actors already in the group are ignored, so each actor is counted once.
void gmActorGroupLODSwitcher::AttachActor(gmLODAnimationActor* actor) {
  if (actor == nullptr || std::find(m_actors.begin(), m_actors.end(), actor) != m_actors.end()) return;
  m_actors.push_back(actor);
  actor->SetParent(this, kLastChild);
  m_mostLevels = std::max(m_mostLevels, actor->GetDescriptionCount());
}

void gmActorGroupLODSwitcher::RemoveActor(gmLODAnimationActor* actor) {
  auto it = std::find(m_actors.begin(), m_actors.end(), actor);
  if (it == m_actors.end()) return;
  m_actors.erase(it);
  // The visible list still holds the pointer from the last Cull, so it must go from there too.
  m_visibleActors.erase(std::remove(m_visibleActors.begin(), m_visibleActors.end(), actor), m_visibleActors.end());
  actor->SetParent(nullptr, 0);
  // Only an actor that had the maximum can lower it: removing 5 from counts of 3 and 5 leaves 3,
  // while removing the 3 needs no search.
  if (actor->GetDescriptionCount() == m_mostLevels) {
    m_mostLevels = 0;
    for (const gmLODAnimationActor* other : m_actors) m_mostLevels = std::max(m_mostLevels, other->GetDescriptionCount());
  }
}

void gmActorGroupLODSwitcher::SetMode(unsigned int bits, bool set) {
  if (set) {
    m_mode |= bits;
    return;
  }
  m_mode &= ~bits;
  // Ending management returns every actor, visible or not, to level 0 and drops the statistics.
  // Clearing other bits leaves the levels alone.
  if ((bits & gmActorGroupLODSwitcherMode_Manage) != 0) {
    m_total.Zero();
    m_visibleActors.clear();
    std::fill(std::begin(m_levelCounts), std::end(m_levelCounts), 0);
    for (gmLODAnimationActor* actor : m_actors) actor->SetLODAsInteger(0);
  }
}

void gmActorGroupLODSwitcher::Cull() {
  if ((m_mode & gmActorGroupLODSwitcherMode_Manage) == 0 || (GetFlags() & c_cullFlags) != c_cullFlags) {
    gxSceneNode::Cull();
    return;
  }
  m_total.Zero();
  m_visibleActors.clear();
  const std::uint32_t budget = m_budget.GetStripVertexCount();
  for (gmLODAnimationActor* actor : m_actors) {
    if (!actor->DetermineVisibility()) continue;
    m_visibleActors.push_back(actor);
    m_total += actor->GetDescription();
  }
  // A value of -1 means no forced level. Otherwise the budget is ignored and each actor takes that
  // level or its coarsest: forcing 4 on an actor with 3 descriptions gives 2.
  if (m_forcedLevel != -1) {
    for (gmLODAnimationActor* actor : m_actors) {
      // Only the visible actors are in the total: the others change level without touching it.
      const bool visible =
          std::find(m_visibleActors.begin(), m_visibleActors.end(), actor) != m_visibleActors.end();
      if (visible) m_total -= actor->GetDescription();
      actor->SetLODAsInteger(std::min(m_forcedLevel, actor->GetDescriptionCount() - 1));
      if (visible) m_total += actor->GetDescription();
    }
  } else {
    // Nearest first. LowerDetail walks this order backwards and RaiseDetail forwards, so both
    // depend on it.
    std::stable_sort(m_visibleActors.begin(), m_visibleActors.end(), TestActorDistanceFromCamera);
    if (m_total.GetStripVertexCount() > budget && (m_mode & gmActorGroupLODSwitcherMode_Lower) != 0)
      LowerDetail(budget);
    else if (m_total.GetStripVertexCount() < budget && (m_mode & gmActorGroupLODSwitcherMode_Raise) != 0)
      RaiseDetail(budget);
  }
  std::fill(std::begin(m_levelCounts), std::end(m_levelCounts), 0);
  for (const gmLODAnimationActor* actor : m_visibleActors) {
    const int level = actor->GetLevel();
    if (level >= 0 && level < c_levelCountSlots) ++m_levelCounts[level];
  }
  // Runs after all level choices are final. Actors that failed the visibility test are not culled
  // further here.
  for (gmLODAnimationActor* actor : m_visibleActors) {
    actor->SetLevelOfDetail(actor->GetDescription().GetMeshDetailLevel());
    actor->Cull();
  }
}

// Each pass coarsens an actor by one level at most, farthest first, so the loss is spread over the
// group and no actor drops more than c_maxLevelStep levels in one Cull. The total may still be
// over budget at the end.
void gmActorGroupLODSwitcher::LowerDetail(std::uint32_t budget) {
  for (int pass = 0; pass < c_maxLevelStep; ++pass) {
    for (auto it = m_visibleActors.rbegin(); it != m_visibleActors.rend(); ++it) {
      gmLODAnimationActor* actor = *it;
      if (!actor->IsLevelSwitchingEnabled() || actor->GetLevel() >= actor->GetDescriptionCount() - 1) continue;
      m_total -= actor->GetDescription();
      actor->SetLODAsInteger(actor->GetLevel() + 1);
      m_total += actor->GetDescription();
      // Stops only below the budget: with a budget of 1000, going from 1200 to exactly 1000
      // continues with the next actor.
      if (m_total.GetStripVertexCount() < budget) return;
    }
  }
}

// Refines nearest first, one level a pass. The floors, taken before any change and indexed like
// m_visibleActors, limit each actor to c_maxLevelStep levels per Cull and also guarantee that the
// loop ends.
void gmActorGroupLODSwitcher::RaiseDetail(std::uint32_t budget) {
  std::vector<int> floors;
  floors.reserve(m_visibleActors.size());
  for (const gmLODAnimationActor* actor : m_visibleActors)
    floors.push_back(std::max(actor->GetLevel() - c_maxLevelStep, 0));
  bool changed = true;
  while (changed && m_total.GetStripVertexCount() < budget) {
    changed = false;
    for (std::size_t i = 0; i < m_visibleActors.size(); ++i) {
      gmLODAnimationActor* actor = m_visibleActors[i];
      const int level = actor->GetLevel();
      if (!actor->IsLevelSwitchingEnabled() || level <= 0 || level <= floors[i]) continue;
      const std::int64_t raised =
          Vertices(m_total) + Vertices(actor->GetDescription(level - 1)) - Vertices(actor->GetDescription(level));
      // An exact fit is accepted: at a budget of 1000 and a total of 800, going from 200 to 400
      // vertices passes, but 200 to 450 gives 1050 and ends the pass, so farther actors do not
      // take the room in that pass.
      if (static_cast<std::int64_t>(budget) < raised) break;
      m_total -= actor->GetDescription();
      actor->SetLODAsInteger(level - 1);
      m_total += actor->GetDescription();
      changed = true;
    }
  }
}
