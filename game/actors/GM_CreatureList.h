// A list of creatures that runs one kind of per-creature work at a time under a load-balancing rule: for
// every member each frame, for a fixed count of members in turn, or for a count (or a time budget) of
// members chosen by chance, near creatures being likelier. Each member remembers when each kind of work
// last ran for it, so the work is given the time since then. Lists that decide suspension keep a sort
// record per member too, ordered by a distance key from the camera.
#pragma once
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_TimeMark.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_LoadBalanceData.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureListSortData.h"
#include "game/ai/creature/GM_CreatureListUpdateIntervals.h"
#include "game/ai/creature/GM_CreatureListUtil.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

template <class T>
class gmCreatureList {
 public:
  static constexpr int c_slotCount = gmCreatureListUpdateIntervals::c_slotCount;
  static constexpr std::uint64_t c_bossTypes = 0x9C000000ull;
  using Work = void (T::*)(float);

  explicit gmCreatureList(bool withSortData, const char* name = "")
      : m_sortData(withSortData ? std::make_unique<std::vector<gmCreatureListSortData*>>() : nullptr), m_name(name) {}
  ~gmCreatureList() { Clear(); }
  gmCreatureList(const gmCreatureList&) = delete;
  gmCreatureList& operator=(const gmCreatureList&) = delete;

  void Reserve(int n) {
    m_members.reserve(n);
    m_times.reserve(n);
    if (m_sortData) m_sortData->reserve(n);
  }
  int Size() const { return static_cast<int>(m_members.size()); }
  bool Empty() const { return m_members.empty(); }
  T* operator[](int i) const { return m_members[i]; }
  const std::vector<T*>& GetMembers() const { return m_members; }
  bool HasSortData() const { return m_sortData != nullptr; }
  // The sort records in key order after Sort (in insertion order before).
  const std::vector<gmCreatureListSortData*>& GetSortData() const { return *m_sortData; }
  int GetCursor(int slot) const { return m_cursors[slot]; }
  const char* GetName() const { return m_name; }
  float GetUpdateTime(int index, int slot) const { return m_times[index]->times[slot]; }
  bool Contains(const gmCreatureBase* creature) const { return IndexOf(creature) >= 0; }

  // Adds the creature unless it is a member; its times start now. Fatal when the stores are empty.
  void Add(T* creature) {
    if (IndexOf(creature) >= 0) return;
    gmCreatureListUpdateIntervals* times = gmCreatureListUtil::TakeUpdateIntervals(m_name);
    gmCreatureListSortData* sort = m_sortData ? gmCreatureListUtil::TakeSortData(m_name) : nullptr;
    m_members.push_back(creature);
    const float now = gmCreatureSystem::GetCreatureGameTime();
    for (float& time : times->times) time = now;
    m_times.push_back(times);
    if (sort != nullptr) {
      sort->creature = creature;
      sort->key = 0.0f;
      sort->range = std::max(1.0f, gmCreatureDataManager::GetFloat(static_cast<const gmCreatureBase*>(creature),
                                                                   DataElement_SuspensionRange, 1.0f));
      m_sortData->push_back(sort);
    }
  }

  void Remove(const gmCreatureBase* creature) {
    const int i = IndexOf(creature);
    if (i < 0) return;
    m_members.erase(m_members.begin() + i);
    if (i >= static_cast<int>(m_times.size())) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gmCreatureList \"%s\": a member without update times\n", m_name));
      qorFatalErrorMinimal();
    }
    gmCreatureListUtil::ReturnUpdateIntervals(m_times[i]);
    m_times.erase(m_times.begin() + i);
    if (m_sortData) {
      auto found = std::find_if(m_sortData->begin(), m_sortData->end(),
                                [creature](const gmCreatureListSortData* s) { return s->creature == creature; });
      if (found != m_sortData->end()) {
        gmCreatureListUtil::ReturnSortData(*found);
        m_sortData->erase(found);
      }
    }
    const int count = Size();
    for (int& cursor : m_cursors) {
      if (count == 0)
        cursor = 0;
      else if (cursor > i)
        --cursor;
      else if (cursor == i)
        cursor = i % count;
    }
  }

  void Clear() {
    for (gmCreatureListUpdateIntervals* times : m_times) gmCreatureListUtil::ReturnUpdateIntervals(times);
    if (m_sortData) {
      for (gmCreatureListSortData* sort : *m_sortData) gmCreatureListUtil::ReturnSortData(sort);
      m_sortData->clear();
    }
    m_members.clear();
    m_times.clear();
    for (int& cursor : m_cursors) cursor = 0;
  }

  void ResetIntervalData() {
    const float now = gmCreatureSystem::GetCreatureGameTime();
    for (gmCreatureListUpdateIntervals* times : m_times)
      for (float& time : times->times) time = now;
  }

  void Update(const gmLoadBalanceData& entry, float dt, Work work) {
    if (m_members.empty()) return;
    const float now = gmCreatureSystem::GetCreatureGameTime();
    const int s = entry.slot;
    switch (entry.mode) {
      case gmLoadBalanceData::Mode_EveryMember:
        // By index; a member that leaves during its work shifts the rest down, which the index follows.
        for (std::size_t i = 0; i < m_members.size(); ++i) {
          T* member = m_members[i];
          m_times[i]->times[s] = now;
          (member->*work)(dt);
          if (i < m_members.size() && m_members[i] != member) --i;
        }
        return;
      case gmLoadBalanceData::Mode_TimeBudget:
      case gmLoadBalanceData::Mode_FixedCount:
        WalkInTurn(entry, now, work);
        return;
      case gmLoadBalanceData::Mode_TimeBudgetWithChance:
      case gmLoadBalanceData::Mode_CountWithChance:
        WalkByChance(entry, now, work);
        return;
      default:
        return;
    }
  }

  // Keys: distance over suspension range, times the range factor (doubled outside the frustum) when a
  // frustum is given; then ordered by increasing key.
  void Sort(const mlVector3D& point, const mlxFrustum* frustum, float rangeFactor) {
    if (!m_sortData) return;
    for (gmCreatureListSortData* sort : *m_sortData) {
      const mlVector3D position = sort->creature->GetPosition();
      const mlVector3D d = position - point;
      const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      float factor = 1.0f;
      if (frustum != nullptr) {
        factor = rangeFactor;
        if (frustum->Test(position) == mlxFrustum::kOutside) factor *= 2.0f;
      }
      sort->key = factor * distance / sort->range;
    }
    std::stable_sort(m_sortData->begin(), m_sortData->end(), gmCreatureListSorter_Distance);
  }

  // The chance a member is picked by the chance modes: 1 for a boss or without a sort record, else
  // 1 - key clamped to 0.125 to 1.
  float Chance(const T* member) const {
    if (static_cast<const gmCreatureBase*>(member)->IsOfCreatureType(c_bossTypes) || !m_sortData) return 1.0f;
    for (const gmCreatureListSortData* sort : *m_sortData) {
      if (sort->creature == member) return std::clamp(1.0f - sort->key, 0.125f, 1.0f);
    }
    return 1.0f;
  }

 private:
  int IndexOf(const gmCreatureBase* creature) const {
    for (std::size_t i = 0; i < m_members.size(); ++i) {
      if (static_cast<const gmCreatureBase*>(m_members[i]) == creature) return static_cast<int>(i);
    }
    return -1;
  }
  void RunAt(int index, float now, Work work) {
    T* member = m_members[index];
    gmCreatureListUpdateIntervals* times = m_times[index];
    const float elapsed = now - times->times[m_slot];
    times->times[m_slot] = now;
    (member->*work)(elapsed);
  }
  void Advance(int s) { m_cursors[s] = m_members.empty() ? 0 : (m_cursors[s] + 1) % Size(); }
  bool AnyDue(int s, float now) const {
    for (const gmCreatureListUpdateIntervals* times : m_times)
      if (times->times[s] < now) return true;
    return false;
  }
  static bool Draw(float chance) { return chance >= 1.0f || gmScriptRoutines::TrueWithPercentageF(chance); }

  // Modes 1 and 2: members in turn from the cursor until the budget or the count is spent, or the walk is
  // back at its first member; a list emptied by the work ends it.
  void WalkInTurn(const gmLoadBalanceData& entry, float now, Work work) {
    const int s = entry.slot;
    m_slot = s;
    qorTimeMark start;
    const T* first = m_members[m_cursors[s]];
    int run = 0;
    for (;;) {
      const T* current = m_members[m_cursors[s]];
      RunAt(m_cursors[s], now, work);
      ++run;
      if (m_members.empty()) return;
      // The work may have removed the member: the cursor then already stands on the next.
      if (m_cursors[s] < Size() && m_members[m_cursors[s]] == current) Advance(s);
      if (m_members[m_cursors[s]] == first) return;
      if (entry.mode == gmLoadBalanceData::Mode_FixedCount && run >= entry.count) return;
      if (entry.mode == gmLoadBalanceData::Mode_TimeBudget &&
          static_cast<float>(start.MicrosPast()) > entry.budget * 1000.0f)
        return;
    }
  }

  // Modes 3 and 4: from the cursor, each member is run with its chance when its time for the slot is
  // earlier than now. Mode 4 stops after count runs (or, when count covers every member, once round);
  // mode 3 when the budget is spent. Either also stops when the list is empty or no member is due.
  void WalkByChance(const gmLoadBalanceData& entry, float now, Work work) {
    const int s = entry.slot;
    m_slot = s;
    qorTimeMark start;
    const bool countMode = entry.mode == gmLoadBalanceData::Mode_CountWithChance;
    const bool all = countMode && entry.count >= Size();
    const T* first = m_members[m_cursors[s]];
    int run = 0;
    int idle = 0;
    for (;;) {
      const int at = m_cursors[s];
      const T* current = m_members[at];
      bool ran = false;
      if ((all || Draw(Chance(current))) && m_times[at]->times[s] < now) {
        RunAt(at, now, work);
        ran = true;
        ++run;
      }
      if (m_members.empty()) return;
      if (m_cursors[s] < Size() && m_members[m_cursors[s]] == current) Advance(s);
      if (countMode && run >= entry.count) return;
      if (all && m_members[m_cursors[s]] == first) return;
      if (!countMode && static_cast<float>(start.MicrosPast()) > entry.budget * 1000.0f) return;
      idle = ran ? 0 : idle + 1;
      if (idle >= Size()) {
        if (!AnyDue(s, now)) return;
        idle = 0;
      }
    }
  }

  std::vector<T*> m_members;
  std::vector<gmCreatureListUpdateIntervals*> m_times;
  std::unique_ptr<std::vector<gmCreatureListSortData*>> m_sortData;
  int m_cursors[c_slotCount] = {};
  int m_slot = 0;
  const char* m_name;
};
