// A squad of AI creatures: a leader and subordinates that stand in formation, move in step and carry the
// leader's orders. It keeps its members in slots, an order of the slots (entry 0 the leader, the others by
// increasing maximum health), the formation, and status bits per member that it refreshes each frame from
// their knowledge. It points to its members without owning them; the squad manager owns the squad.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/squads/GM_SquadFormation.h"

#include <cstdint>
#include <vector>

class gmCreatureAI;
class gmSquadMemberVisitor;

class gmSquad {
 public:
  // The debug line of a patrol walk that `member` of a squad sets off on: from where it stands to `destination`.
  static void ReportPatrolWalk(const gmCreatureAI* member, const mlVector3D& destination);

  // Member status bits.
  static constexpr std::uint32_t c_busy = 0x1;
  static constexpr std::uint32_t c_inactive = 0x2;
  static constexpr std::uint32_t c_alarmed = 0x4;
  static constexpr std::uint32_t c_disturbed = 0x8;
  static constexpr std::uint32_t c_seesOpponent = 0x10;
  static constexpr std::uint32_t c_subordinate = 0x20;
  // Squad flags.
  static constexpr std::uint32_t c_flagInFormation = 0x1;
  static constexpr std::uint32_t c_flagSyncReleased = 0x4;
  // Manoeuvres.
  static constexpr int c_manoeuvreNone = 0;
  static constexpr int c_manoeuvreInitial = 1;
  static constexpr int c_manoeuvreFindEnemy = 2;
  static constexpr int c_manoeuvrePincer = 3;
  static constexpr int c_manoeuvreScatter = 4;
  static constexpr int c_manoeuvreAttackOrder = 5;
  static constexpr float c_unset = 3.4028235e37f;
  static constexpr int c_defaultCombatRange = 100;

  struct Member {
    gmCreatureAI* creature = nullptr;
    mlVector3D offset = mlVector3DZero;
    int orderIndex = -1;
    std::uint32_t status = 0;
  };

  gmSquad(int id, int capacity);

  int GetID() const { return m_id; }
  int GetCapacity() const { return m_capacity; }
  // Null when out of range or free.
  gmCreatureAI* GetMember(int slot) const;
  gmCreatureAI* GetLeader() const { return GetMember(m_leader); }
  int GetLeaderSlot() const { return m_leader; }
  bool IsLeader(int slot) const { return slot >= 0 && slot == m_leader; }
  float GetSmallestCombatRange() const { return m_smallestCombatRange; }
  float GetSlowestPatrolSpeed() const { return m_slowestPatrolSpeed; }
  void FindFormationOffset(int slot, mlVector3D& out) const;
  float GetFormationRadiusXY() const { return 0.5f * m_formation.GetSizeXY(); }
  bool AreInFormation() const { return (m_flags & c_flagInFormation) != 0; }
  void SetInFormation(bool on);
  std::uint32_t GetFlags() const { return m_flags; }
  int GetManoeuvre() const { return m_manoeuvre; }
  void SetManoeuvre(int manoeuvre) { m_manoeuvre = manoeuvre; }
  const gmSquadFormation& GetFormation() const { return m_formation; }

  // The slot taken, or -1 when the squad is full.
  int AddMember(gmCreatureAI* creature);
  void RemoveMember(int slot);
  // Every member leaves through its creature's LeaveSquad; the squad goes back to the manager's spares.
  void Disband();

  // With mask 0 the member count; else the members whose status shares a bit with the mask.
  int MemberCount(std::uint32_t mask) const;
  bool AllMembersAreActive() const;
  std::uint32_t GetMemberStatus(int slot) const;
  // The member at order position `position`, or null.
  gmCreatureAI* GetMemberInOrder(int position) const;
  int GetOrderIndex(int slot) const;

  void SetFormationType(gmSquadFormation::Type type);
  void ChangeFormation();
  void Update(float dt);
  void BeginSynchronisedAction();
  bool SynchroniseAction(int slot);

  // Active members having every bit of `mask`, in order; the index is the order position.
  void ForEachMember(const gmSquadMemberVisitor& visitor, std::uint32_t mask) const;
  // The same from the last position down, stopping after `num` visits.
  void ForLastNumMembers(int num, const gmSquadMemberVisitor& visitor, std::uint32_t mask) const;
  // Members left of the line through their centre along `direction` go to `left`, the others to `right`,
  // each side with its own count.
  void ForEachInFormationLeftRight(const gmSquadMemberVisitor& left, const gmSquadMemberVisitor& right,
                                   const mlVector3D& direction, std::uint32_t mask) const;

 private:
  bool Passes(int slot, std::uint32_t mask) const;
  void RecomputeSpeedAndRange();
  static float CombatRangeOf(const gmCreatureAI* creature);
  static float PatrolSpeedOf(const gmCreatureAI* creature);

  int m_id;
  gmSquadFormation m_formation;
  std::vector<Member> m_members;
  std::vector<int> m_order;
  std::uint32_t m_flags = 0;
  int m_leader = -1;
  int m_memberCount = 0;
  int m_capacity;
  float m_slowestPatrolSpeed = c_unset;
  float m_smallestCombatRange = c_unset;
  int m_manoeuvre = c_manoeuvreInitial;
};
