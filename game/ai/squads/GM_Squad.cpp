/*
 * Keeps a squad's creatures in fixed slots, with m_order listing the filled slots, leader first
 * and subordinates by maximum health. Adding or removing a member changes both together and then
 * renews the formation offsets, so a member's slot stays the same while its place in the order may
 * shift. Update turns what each creature knows into status bits, and the counting and visiting
 * functions filter by those bits. Synchronised actions use a busy bit per member:
 * BeginSynchronisedAction sets it, SynchroniseAction clears it and Update releases the wait if a
 * busy member has run out of actions.
 */
#include "game/ai/squads/GM_Squad.h"

#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/squads/GM_SquadManager.h"
#include "game/ai/squads/GM_SquadMemberVisitor.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/scene/GX_SceneNode.h"

#include <algorithm>

void gmSquad::ReportPatrolWalk(const gmCreatureAI* member, const mlVector3D& destination) {
  // A member without initial data is reported as -1.
  const int id = member->GetInitialData() != nullptr ? member->GetInitialData()->GetObjectID() : -1;
  const mlVector3D at = member->GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmSquad.patrol %d walks from (%.2f, %.2f) to (%.2f, %.2f)\n", id, static_cast<double>(at.x),
      static_cast<double>(at.y), static_cast<double>(destination.x), static_cast<double>(destination.y)));
}

// A negative capacity counts as zero, and -1 marks an unused place in the order.
gmSquad::gmSquad(int id, int capacity)
    : m_id(id),
      m_members(static_cast<std::size_t>(std::max(capacity, 0))),
      m_order(static_cast<std::size_t>(std::max(capacity, 0)), -1),
      m_capacity(std::max(capacity, 0)) {}

// Null means either a slot out of range or an empty one; the other accessors rely on this single
// test before they index m_members.
gmCreatureAI* gmSquad::GetMember(int slot) const {
  if (slot < 0 || slot >= m_capacity) return nullptr;
  return m_members[static_cast<std::size_t>(slot)].creature;
}

// Takes a place in the order, where 0 is the leader, and not a slot.
gmCreatureAI* gmSquad::GetMemberInOrder(int position) const {
  if (position < 0 || position >= m_memberCount) return nullptr;
  return GetMember(m_order[static_cast<std::size_t>(position)]);
}

int gmSquad::GetOrderIndex(int slot) const {
  return GetMember(slot) != nullptr ? m_members[static_cast<std::size_t>(slot)].orderIndex : -1;
}

std::uint32_t gmSquad::GetMemberStatus(int slot) const {
  return GetMember(slot) != nullptr ? m_members[static_cast<std::size_t>(slot)].status : 0;
}

void gmSquad::FindFormationOffset(int slot, mlVector3D& out) const {
  // An empty slot gives a zero offset, so callers can add the result without a test.
  out = GetMember(slot) != nullptr ? m_members[static_cast<std::size_t>(slot)].offset : mlVector3DZero;
}

void gmSquad::SetInFormation(bool on) {
  m_flags = on ? (m_flags | c_flagInFormation) : (m_flags & ~c_flagInFormation);
}

float gmSquad::CombatRangeOf(const gmCreatureAI* creature) {
  return static_cast<float>(gmCreatureDataManager::GetInteger(creature, DataElement_CombatRange, c_defaultCombatRange));
}

// An active creature whose actor has a gmMoveCommand is judged by that command's average speed,
// any other by its own movement speed.
float gmSquad::PatrolSpeedOf(const gmCreatureAI* creature) {
  if (creature->IsStatus(gmCreatureBase::Status_Active)) {
    auto* actor = dynamic_cast<gmActorSimple*>(creature->GetActor());
    auto* move = actor != nullptr ? dynamic_cast<gmMoveCommand*>(actor->GetMoveCommand()) : nullptr;
    if (move != nullptr) return move->GetAverageSpeed();
  }
  return creature->GetMovementSpeed();
}

// Returns the slot taken, or -1 when the squad is full. The lowest free slot is used, so a slot
// number can pass to another creature after a removal.
int gmSquad::AddMember(gmCreatureAI* creature) {
  int slot = -1;
  for (int i = 0; i < m_capacity; ++i) {
    if (m_members[static_cast<std::size_t>(i)].creature == nullptr) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return -1;
  Member& member = m_members[static_cast<std::size_t>(slot)];
  member.creature = creature;
  member.status = 0;
  // A newcomer can only lower these minima, so comparing with the stored values is enough here; a
  // removal needs RecomputeSpeedAndRange.
  m_smallestCombatRange = std::min(m_smallestCombatRange, CombatRangeOf(creature));
  m_slowestPatrolSpeed = std::min(m_slowestPatrolSpeed, PatrolSpeedOf(creature));

  const gmInitialCreatureData* data = creature->GetInitialData();
  const bool declaredLeader = data != nullptr && data->GetBool(DataElement_IsSquadLeader, false);
  // The first member leads whatever its data says, and a later declared leader takes over from the
  // present one.
  if (m_memberCount > 0 && m_leader >= 0 && !declaredLeader) {
    m_order[static_cast<std::size_t>(m_memberCount)] = slot;
    member.orderIndex = m_memberCount;
    member.status |= c_subordinate;
  } else {
    // The displaced leader is appended like a new subordinate, and the sort below then finds its
    // place.
    if (m_leader >= 0) {
      Member& old = m_members[static_cast<std::size_t>(m_leader)];
      m_order[static_cast<std::size_t>(m_memberCount)] = m_leader;
      old.orderIndex = m_memberCount;
      old.status |= c_subordinate;
    }
    m_order[0] = slot;
    member.orderIndex = 0;
    member.status &= ~c_subordinate;
    m_leader = slot;
  }
  ++m_memberCount;
  // Subordinates by increasing maximum health; equal ones keep their order, the leader stays first.
  for (int i = 2; i < m_memberCount; ++i) {
    for (int j = i; j > 1; --j) {
      const int a = m_order[static_cast<std::size_t>(j - 1)];
      const int b = m_order[static_cast<std::size_t>(j)];
      // The rest is already sorted, so the first pair in order ends the pass. With health 50, 80
      // and a new 60 behind the leader, 60 swaps with 80 and stops at 50.
      if (GetMember(a)->GetMaxHealth() <= GetMember(b)->GetMaxHealth()) break;
      std::swap(m_order[static_cast<std::size_t>(j - 1)], m_order[static_cast<std::size_t>(j)]);
      // Both order indices follow the swap, so that the member in slot m_order[i] still has
      // orderIndex i.
      m_members[static_cast<std::size_t>(a)].orderIndex = j;
      m_members[static_cast<std::size_t>(b)].orderIndex = j - 1;
    }
  }
  m_formation.Update(this);
  ChangeFormation();
  return slot;
}

void gmSquad::RemoveMember(int slot) {
  if (GetMember(slot) == nullptr) return;
  Member& member = m_members[static_cast<std::size_t>(slot)];
  // Saved before the slot is cleared, since closing the gap in the order starts from here.
  const int removedOrder = member.orderIndex;
  member.creature = nullptr;
  member.status = 0;
  member.orderIndex = -1;
  --m_memberCount;
  if (m_memberCount == 0) {
    m_leader = -1;
    // The last member's leaving hands the squad to its manager for deletion, so no successor or
    // formation is worked out.
    if (gmSquadManager* manager = gmSquadManager::GetInstance()) manager->DeleteSquad(this);
    return;
  }
  // The count is already reduced, so i + 1 still reaches the old last entry. Removing place 0 from
  // the order 2, 0, 3 leaves 0, 3, -1.
  for (int i = removedOrder; i < m_memberCount; ++i) {
    m_order[static_cast<std::size_t>(i)] = m_order[static_cast<std::size_t>(i + 1)];
    m_members[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i)])].orderIndex = i;
  }
  m_order[static_cast<std::size_t>(m_memberCount)] = -1;
  // The leader stood at place 0, so the shift has already put the first subordinate there, and it
  // loses its subordinate bit.
  if (slot == m_leader) {
    m_leader = m_order[0];
    m_members[static_cast<std::size_t>(m_leader)].status &= ~c_subordinate;
  }
  RecomputeSpeedAndRange();
  m_formation.Update(this);
  ChangeFormation();
}

// A minimum cannot be undone when its holder leaves, so both values are built again from the
// remaining members.
void gmSquad::RecomputeSpeedAndRange() {
  m_slowestPatrolSpeed = c_unset;
  m_smallestCombatRange = c_unset;
  for (const Member& member : m_members) {
    if (member.creature == nullptr) continue;
    m_smallestCombatRange = std::min(m_smallestCombatRange, CombatRangeOf(member.creature));
    m_slowestPatrolSpeed = std::min(m_slowestPatrolSpeed, PatrolSpeedOf(member.creature));
  }
}

void gmSquad::Disband() {
  while (m_memberCount > 0) {
    gmCreatureAI* first = nullptr;
    for (const Member& member : m_members) {
      if (member.creature != nullptr) {
        first = member.creature;
        break;
      }
    }
    // An unchanged count shows that LeaveSquad removed no one; without the removal by slot below,
    // the loop would then never end.
    const int before = m_memberCount;
    if (first != nullptr) first->LeaveSquad();
    // A creature that no longer names this squad cannot leave it through its own call.
    if (m_memberCount == before) {
      for (int i = 0; i < m_capacity; ++i) {
        if (m_members[static_cast<std::size_t>(i)].creature == first) {
          RemoveMember(i);
          break;
        }
      }
    }
  }
  m_manoeuvre = c_manoeuvreNone;
}

// A mask of 0 counts everyone. Otherwise one matching bit is enough, unlike Passes, which wants
// all of them.
int gmSquad::MemberCount(std::uint32_t mask) const {
  if (mask == 0) return m_memberCount;
  int count = 0;
  for (const Member& member : m_members)
    if (member.creature != nullptr && (member.status & mask) != 0) ++count;
  return count;
}

// Reads the bits from the last Update, not the creatures' present state; a member added since then
// counts as active, and an empty squad gives true.
bool gmSquad::AllMembersAreActive() const {
  for (const Member& member : m_members)
    if (member.creature != nullptr && (member.status & c_inactive) != 0) return false;
  return true;
}

void gmSquad::SetFormationType(gmSquadFormation::Type type) {
  // Setting the same type again must not reach ChangeFormation, which may move scene nodes.
  if (type == m_formation.GetType()) return;
  m_formation.SetType(type);
  ChangeFormation();
}

void gmSquad::ChangeFormation() {
  for (int i = 0; i < m_memberCount; ++i) {
    const int slot = m_order[static_cast<std::size_t>(i)];
    // The offset depends on the place in the order but is stored by slot, so it must be worked out
    // anew whenever the order changes.
    m_formation.CalculateOffset(i, m_members[static_cast<std::size_t>(slot)].offset);
  }
  if (m_leader < 0) return;
  bool anyActive = false;
  for (const Member& member : m_members)
    if (member.creature != nullptr && (member.status & c_inactive) == 0) anyActive = true;
  // With an active member present only the offsets change. Nodes are placed directly only when the
  // whole squad is inactive.
  if (anyActive) return;
  // Read once before the loop because the leader's own node is among those placed, and all must
  // use the same origin.
  const mlVector3D leader = GetLeader()->GetPosition();
  for (int i = 0; i < m_memberCount; ++i) {
    const Member& member = m_members[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i)])];
    gmCreatureAI* creature = member.creature;
    if (creature->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED | gmCreatureAI::AISTATE_DROPPING)) continue;
    gmActorBase* actor = creature->GetActor();
    gxSceneNode* node = actor != nullptr ? actor->GetNode() : nullptr;
    if (node != nullptr) node->SetPosition(leader + member.offset);
  }
}

void gmSquad::Update(float) {
  // The release lasts for one update: it is dropped here and set again below if a busy member is
  // still without an action.
  m_flags &= ~c_flagSyncReleased;
  for (Member& member : m_members) {
    gmCreatureAI* creature = member.creature;
    if (creature == nullptr) continue;
    if (creature->IsStatus(gmCreatureBase::Status_Active))
      member.status &= ~c_inactive;
    else
      member.status |= c_inactive;
    gmKnowledgeModel* knows = creature->GetKnowledgeModel();
    // Every question is asked each time; none of the messages is taken.
    const bool sees = knows->CanSeePlayer();
    const bool attacked = knows->NeedToReactToAttack(true);
    const bool squadAttack = knows->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_ATTACK, false);
    const bool impact = knows->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, false);
    const bool projectile = knows->ReceivedMessage(gmCreatureMessage::MSG_PROJECTILE, false);
    const bool friendKilled = knows->ReceivedMessage(gmCreatureMessage::MSG_FRIEND_KILLED, false);
    const bool sound = knows->NeedToReactToSound(false);
    // Writes the bit both ways, so these bits describe the present update alone. An impact both
    // alarms and disturbs, an attack only alarms and a sound only disturbs.
    auto set = [&member](std::uint32_t bit, bool on) { member.status = on ? (member.status | bit) : (member.status & ~bit); };
    set(c_seesOpponent, sees);
    set(c_alarmed, attacked || squadAttack || impact || projectile || friendKilled);
    set(c_disturbed, impact || projectile || sound);
    // A busy member with no action left may not call SynchroniseAction to clear its bit, and the
    // others would wait on it; the flag lets them through.
    if ((member.status & c_busy) != 0 && creature->GetCurrentAction() == nullptr) m_flags |= c_flagSyncReleased;
  }
}

void gmSquad::BeginSynchronisedAction() {
  for (int i = 0; i < m_memberCount; ++i) {
    Member& member = m_members[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i)])];
    // Inactive members are not marked, so nobody waits for them.
    if (member.creature->IsStatus(gmCreatureBase::Status_Active)) member.status |= c_busy;
  }
}

// Called by each member on reaching the common point, and again while it waits. With three busy
// members the first two get false, the third true, and the first two get true when they next ask.
bool gmSquad::SynchroniseAction(int slot) {
  if ((m_flags & c_flagSyncReleased) != 0) return true;
  if (GetMember(slot) != nullptr) m_members[static_cast<std::size_t>(slot)].status &= ~c_busy;
  for (const Member& member : m_members)
    if (member.creature != nullptr && (member.status & c_busy) != 0) return false;
  return true;
}

// Every bit of the mask must be set, and a mask of 0 passes any active creature. The activity test
// asks the creature itself, not the stored bit. The slot must be in range.
bool gmSquad::Passes(int slot, std::uint32_t mask) const {
  const Member& member = m_members[static_cast<std::size_t>(slot)];
  return member.creature != nullptr && (member.status & mask) == mask &&
         member.creature->IsStatus(gmCreatureBase::Status_Active);
}

void gmSquad::ForEachMember(const gmSquadMemberVisitor& visitor, std::uint32_t mask) const {
  // Taken first: a visit may change the squad (a member ordered away may leave it).
  const std::vector<int> order(m_order.begin(), m_order.begin() + m_memberCount);
  for (int i = 0; i < static_cast<int>(order.size()); ++i) {
    const int slot = order[static_cast<std::size_t>(i)];
    // The test is made just before each visit, so a member removed by an earlier visit is skipped.
    // The visitor gets the place in the copied order, which leaves gaps for skipped members.
    if (slot >= 0 && Passes(slot, mask)) visitor.Visit(m_members[static_cast<std::size_t>(slot)].creature, i);
  }
}

// Walks the order from its end, so the leader comes last. With five passing members and num = 2,
// places 4 and 3 are visited; members that fail the mask do not use up the number.
void gmSquad::ForLastNumMembers(int num, const gmSquadMemberVisitor& visitor, std::uint32_t mask) const {
  const std::vector<int> order(m_order.begin(), m_order.begin() + m_memberCount);
  int visits = 0;
  for (int i = static_cast<int>(order.size()) - 1; i >= 0 && visits < num; --i) {
    const int slot = order[static_cast<std::size_t>(i)];
    if (slot < 0 || !Passes(slot, mask)) continue;
    visitor.Visit(m_members[static_cast<std::size_t>(slot)].creature, i);
    ++visits;
  }
}

void gmSquad::ForEachInFormationLeftRight(const gmSquadMemberVisitor& left, const gmSquadMemberVisitor& right,
                                          const mlVector3D& direction, std::uint32_t mask) const {
  // The members are gathered first because the centre must be known before any of them can be put
  // on a side.
  std::vector<gmCreatureAI*> chosen;
  mlVector3D centre = mlVector3DZero;
  for (int slot = 0; slot < m_capacity; ++slot) {
    if (!Passes(slot, mask)) continue;
    chosen.push_back(m_members[static_cast<std::size_t>(slot)].creature);
    centre += chosen.back()->GetPosition();
  }
  if (chosen.empty()) return;
  centre = centre * (1.0f / static_cast<float>(chosen.size()));
  int leftIndex = 0;
  int rightIndex = 0;
  for (gmCreatureAI* creature : chosen) {
    const mlVector3D p = creature->GetPosition() - centre;
    // The sign of this 2D cross product tells the side. For direction (1, 0), a member 2 above the
    // centre in y gives 2 and goes left; one on the line gives 0 and goes right, as a lone member
    // does.
    const float d = direction.x * p.y - direction.y * p.x;
    if (d > 0.0f)
      left.Visit(creature, leftIndex++);
    else
      right.Visit(creature, rightIndex++);
  }
}
