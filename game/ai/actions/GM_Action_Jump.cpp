/*
 * The jump runs through three states: 0 settles the landing point and starts the turn, 1 waits for
 * the turn, and 2 waits for the jump command started by DoJump. The landing point found in state 0
 * is written back to m_landing, from which the turn, the curve and any later clone take it. A
 * missing turn or jump command counts as finished, so the action cannot hang on it.
 */
#include "game/ai/actions/GM_Action_Jump.h"

#include "foundation/maths/UT_CubicBezierData.h"
#include "foundation/maths/UT_Geometry.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_CommandTurn.h"
#include "game/ai/commands/GM_JumpCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_PathfindJumpPortal.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"

utSimpleObjectPool<gmAction_Jump> gmAction_Jump::s_pool;

namespace gmActionJumpImpl {
gmActorSimple* JumpBody(gmActorBase* actor) {
  return dynamic_cast<gmActorSimple*>(actor);
}
gmJumpCommand* JumpCommand(gmActorSimple* actor) {
  return actor != nullptr ? dynamic_cast<gmJumpCommand*>(actor->GetJumpCommand()) : nullptr;
}
gmCommandTurn* TurnCommand(gmActorSimple* actor) {
  return actor != nullptr ? dynamic_cast<gmCommandTurn*>(actor->GetTurnCommand()) : nullptr;
}
}  // namespace gmActionJumpImpl

using namespace gmActionJumpImpl;

gmAIAction* gmAction_Jump::GetAction(gmCreatureAI* creature, gmPathfindPortalBase* portal, const mlVector3D& landing) {
  gmAction_Jump* action = s_pool.GetObject();
  action->m_state = 0;
  // A portal of another kind becomes null here; the action then jumps straight to the given
  // landing point without moving it aside.
  action->m_portal = dynamic_cast<gmPathfindJumpPortal*>(portal);
  action->m_landing = landing;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAIAction* gmAction_Jump::Clone(gmCreatureAI* creature) {
  gmAIAction* copy = GetAction(creature, m_portal, m_landing);
  static_cast<gmAction_Jump*>(copy)->m_flags |= c_flagClone;
  return copy;
}

gmPathfindPortalBase* gmAction_Jump::GetJumpPortal() const {
  return m_portal;
}

void gmAction_Jump::Update(float) {
  gmActorSimple* actor = JumpBody(GetActor());
  switch (m_state) {
    case 0: {
      mlVector3D landing = m_landing;
      // A landing point that is free, or that comes without a portal, is used as given.
      if (m_portal != nullptr && gmPathfindPositionManager::IntersectionTest_CreaturesOnly(landing, m_owner)) {
        gmPathfindSector* side = nullptr;
        // Sector one is tried first and so wins when both sectors contain the point. When neither
        // does, the landing stays where it is although it is occupied.
        if (m_portal->GetSectorOne() != nullptr && m_portal->GetSectorOne()->Bounds(landing))
          side = m_portal->GetSectorOne();
        else if (m_portal->GetSectorTwo() != nullptr && m_portal->GetSectorTwo()->Bounds(landing))
          side = m_portal->GetSectorTwo();
        mlVector3D a, b;
        if (side != nullptr && m_portal->GetLineSegment(side, a, b)) {
          landing = gmPathfindPositionManager::GetBestPointOnLineSegment(a, b, landing, m_owner);
          // The point came from the portal's edge, so it is fitted to the ground of the landing
          // sector.
          side->FindGround(landing);
        }
      }
      m_landing = landing;
      // Set before the turn, so the owner already counts as airborne while its body still turns on
      // the spot.
      m_owner->SetStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
      gmCommandTurn* turn = TurnCommand(actor);
      if (turn != nullptr && !m_owner->IsOfCreatureType(gmCreatureAI::c_shieldArmType)) {
        turn->Start(m_landing, false, mlVector3DZero);
        m_state = 1;
      } else {
        // Without a turn to wait for, the jump starts in this same update and state 1 is skipped.
        DoJump();
        m_state = 2;
      }
      break;
    }
    case 1: {
      gmCommandTurn* turn = TurnCommand(actor);
      if (turn != nullptr && turn->IsActive()) return;
      DoJump();
      m_state = 2;
      break;
    }
    case 2: {
      gmJumpCommand* jump = JumpCommand(actor);
      if (jump == nullptr || !jump->IsActive()) Finish();
      break;
    }
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_Jump::DoJump() {
  gmActorSimple* actor = JumpBody(GetActor());
  // The curve must begin where the body really is; the creature's own position serves only when
  // there is no actor.
  const mlVector3D start = GetActor() != nullptr ? GetActor()->GetPosition() : m_owner->GetPosition();
  mlVector3D apexA = start, apexB = m_landing;
  if (m_portal != nullptr) m_portal->GetApexSegment(apexA, apexB);
  mlVector3D apex, onLine;
  // The apex is the point of the apex line nearest the straight line from start to landing. If no
  // such point is found, the middle of the line is used: ends (0, 4, 0) and (6, 4, 0) give (3, 4,
  // 0).
  if (!utClosestPointsOnLineSegments(apexA, apexB, start, m_landing, apex, onLine)) apex = (apexA + apexB) * 0.5f;
  // The apex serves as both inner control points, so the middle of the curve is (start + 6 * apex
  // + landing) / 8. With both ends at height 0 and the apex at 4, that is a height of 3.
  if (gmJumpCommand* jump = JumpCommand(actor)) jump->Start(utCubicBezierData(start, apex, apex, m_landing));
}

void gmAction_Jump::Release() {
  // Cleared on release rather than on finishing, so a jump that is broken off does not leave the
  // owner marked as airborne.
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
  s_pool.ReturnObject(this);
}
