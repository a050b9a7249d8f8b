/*
 * Gives each visited member its own clone of the move, retargeted before it joins the plan, so the
 * shared action keeps its destination.
 */
#include "game/ai/squads/GM_SquadMemberCloneMoveActionToPlan.h"

#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/ai/squads/GM_Squad.h"

void gmSquadMemberCloneMoveActionToPlan::Visit(gmCreatureAI* member, int) const {
  mlVector3D offset = mlVector3DZero;
  if (gmSquad* squad = member->GetSquad(); squad != nullptr && squad->AreInFormation())
    squad->FindFormationOffset(member->GetSquadIndex(), offset);
  // The cast relies on Clone returning the same kind of action as the one it copies.
  auto* clone = static_cast<gmAction_MoveToLocationBase*>(m_action->Clone(member));
  mlVector3D destination = m_action->GetDestination() + offset;
  const utPathResult* path = m_action->GetPath();
  // Without a path there is no end sector to test against, and the offset destination is used as
  // it is.
  gmPathfindSector* end = path != nullptr ? path->m_endSector : nullptr;
  // A place on the sector's very edge is drawn in too: on the map's outer edge the map finds no sector.
  if (end != nullptr && !(end->Bounds(destination) && end->BoundsXY(destination)))
    destination = end->MovePointInside(m_action->GetDestination(), destination);
  clone->SetNewDestination(destination);
  member->AddToPlan(clone);
  gmSquad::ReportPatrolWalk(member, destination);
}
