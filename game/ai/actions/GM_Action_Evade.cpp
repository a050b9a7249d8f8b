/*
 * Sends an actor along a curved leap built from four Bezier points. Make settles the landing and
 * resets a pooled action, the first Update picks a command and DoJump starts it, and later updates
 * wait for it to go inactive. The chosen command is kept in the action, so that Release can stop
 * the same one if the leap is cut short.
 */
#include "game/ai/actions/GM_Action_Evade.h"

#include "foundation/maths/UT_CubicBezierData.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/flow/collision/GM_CollisionSceneHeightResult.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"

gmAction_Evade* gmAction_Evade::Make(gmCreatureAI* creature, mlVector3D landing, const mlQuaternion& orientation,
                                     bool useOrientation, bool putOnGround) {
  // The height found below the point is taken off its z: a landing at z 7 with 3 below it becomes
  // 4. Without a collision manager or a hit, the point stays as given.
  if (putOnGround) {
    const gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance();
    gmCollisionSceneHeightResult below;
    if (collision != nullptr && collision->GetHeightAtPoint(below, landing, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f))
      landing.z -= below.height;
  }
  gmAction_Evade* action = s_pool.GetObject();
  action->m_state = 0;
  action->m_landing = landing;
  action->m_orientation = orientation;
  action->m_useOrientation = useOrientation;
  action->m_command = nullptr;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAction_Evade* gmAction_Evade::GetAction(gmCreatureAI* creature, mlVector3D landing, const mlQuaternion& orientation,
                                          bool putOnGround) {
  return Make(creature, landing, orientation, true, putOnGround);
}

gmAction_Evade* gmAction_Evade::GetAction(gmCreatureAI* creature, mlVector3D landing) {
  return Make(creature, landing, mlQuaternionIdentity, false, true);
}

gmAIAction* gmAction_Evade::Clone(gmCreatureAI* creature) {
  // Ground placement is not stored, so the copy asks for it in both cases, starting from the
  // landing already settled here.
  gmAction_Evade* copy =
      m_useOrientation ? GetAction(creature, m_landing, m_orientation, true) : GetAction(creature, m_landing);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Evade::DoJump() {
  if (m_command == nullptr) return;
  const mlVector3D start = GetActor()->GetPosition();
  mlVector3D end = m_landing;
  // The flight ends above the landing by the command's drop, which its landing then falls through.
  end.z += m_command->GetData()->landingDrop;
  const mlVector3D up(0.0f, 0.0f, 1.0f);
  mlVector3D inner1;
  mlVector3D inner2;
  // The curve does not reach its inner points. Between ends at height 0, the plain leap peaks at
  // 0.75 * 2.5 = 1.875, and the carried one, with its inner points at 0.4 and 0.8 of the way, is
  // at 0.75 * 8 = 6 halfway through.
  if ((m_owner->GetStateFlags() & c_carriedStates) != 0) {
    inner1 = mlInterpolate(0.4f, start, end) + up * c_carriedArcRaise;
    inner2 = mlInterpolate(0.8f, start, end) + up * c_carriedArcRaise;
  } else {
    inner1 = inner2 = (start + end) * 0.5f + up * c_apexRaise;
  }
  const gmEvadeCommand::OrientationModifier modifier =
      m_useOrientation ? gmEvadeCommand::Modifier_Orientation : gmEvadeCommand::Modifier_None;
  m_command->Start(utCubicBezierData(start, inner1, inner2, end), end, modifier, m_orientation, false);
}

void gmAction_Evade::Update(float) {
  switch (m_state) {
    case 0: {
      auto* actor = dynamic_cast<gmActorSimple*>(GetActor());
      if (actor != nullptr) {
        if ((m_owner->GetStateFlags() & c_carriedStates) != 0)
          m_command = gmEvadeCommand::OfActor(actor, c_carriedCommandIndex);
        // Also the fallback for a carried soldier whose actor lacks the carried command.
        if (m_command == nullptr) m_command = dynamic_cast<gmEvadeCommand*>(actor->GetEvadeCommand());
      }
      DoJump();
      m_state = 2;
      break;
    }
    case 2:
      if (m_command == nullptr || !m_command->IsActive()) Finish();
      break;
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_Evade::Release() {
  // A leap still in flight is stopped, so it does not move the actor on after the action is gone.
  if (m_command != nullptr && m_command->IsActive()) m_command->Stop();
  m_command = nullptr;
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
  s_pool.ReturnObject(this);
}
