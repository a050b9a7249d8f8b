/*
 * Update works in two steps held in m_state: the first starts the flyer's formation command on the
 * leader, and the later ones watch the owner's squad membership and place the body by hand while
 * the owner is suspended. The command is looked up from the actor at the start and again at
 * release instead of being stored, so an actor without one simply has nothing started or stopped.
 * Objects come from a shared pool through GetAction and go back to it in Release.
 */
#include "game/ai/actions/GM_Action_FlyFormation.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/ai/commands/GM_FlyFormation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"

namespace gmAction_FlyFormationImpl {
gmFlyFormation* FormationOf(gmActorBase* actor) {
  auto* flyer = dynamic_cast<gmFlyingActor*>(actor);
  return flyer != nullptr ? dynamic_cast<gmFlyFormation*>(flyer->GetFlyFormationCommand()) : nullptr;
}
}  // namespace gmAction_FlyFormationImpl

gmAction_FlyFormation* gmAction_FlyFormation::GetAction(gmCreatureAI* owner, gmCreatureAI* leader) {
  gmAction_FlyFormation* action = s_pool.GetObject();
  // A pooled object still carries the values of its last use, so both flags and state are set back
  // here.
  action->m_flags = 0;
  action->m_owner = owner;
  action->m_state = 0;
  action->m_leader = leader;
  return action;
}

gmAIAction* gmAction_FlyFormation::Clone(gmCreatureAI* creature) {
  gmAction_FlyFormation* copy = GetAction(creature, m_leader);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_FlyFormation::Update(float) {
  if (m_state == 0) {
    if (auto* flyer = dynamic_cast<gmFlyingActor*>(GetActor())) {
      flyer->SetGroundMode(2);
      if (gmFlyFormation* formation = gmAction_FlyFormationImpl::FormationOf(flyer)) formation->Start(m_leader);
    }
    m_state = 1;
    return;
  }
  if (!m_owner->IsSubordinateInASquad()) {
    m_owner->SetStateFlag(gmCreatureAI::AISTATE_FLYING);
    Finish();
    return;
  }
  // Unless the owner is suspended, moving the body is left to the formation command started above.
  if (m_owner->GetStatus() != gmCreatureBase::Status_Suspended) return;
  const gmSquad* squad = m_owner->GetSquad();
  // The leader is read from the squad at each update, while the command keeps to the one handed
  // over at its start.
  const gmCreatureAI* leader = squad->GetLeader();
  gmActorBase* body = GetActor();
  if (leader == nullptr || body == nullptr) return;
  mlVector3D offset = mlVector3DZero;
  squad->FindFormationOffset(m_owner->GetSquadIndex(), offset);
  // Where its formation flight holds it (but for the wobble): resumed, it goes on from there instead of jumping
  // to its slot, which could take it straight out of range and so suspend it again.
  body->SetOrientation(leader->GetOrientation());
  // The slot is worked out from the body's orientation as just set to the leader's. With the two
  // calls swapped, the offset would be turned by the body's old heading.
  body->SetPosition(gmFlyFormation::SlotPosition(leader->GetPosition(), body->GetOrientation(), offset, mlVector3DZero));
}

void gmAction_FlyFormation::Release() {
  if (gmFlyFormation* formation = gmAction_FlyFormationImpl::FormationOf(GetActor())) formation->SnapStop();
  s_pool.ReturnObject(this);
}
