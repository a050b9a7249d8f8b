/*
 * Runs a leap for the derived actions, which pass the same command index on each update, since the
 * command is looked up again and not stored.
 */
#include "game/ai/actions/GM_Action_FlatLeap.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/ai/creature/GM_CreatureAI.h"

void gmAction_FlatLeap::UpdateLeap(int commandIndex, gmEvadeCommand::OrientationModifier modifier) {
  switch (m_state) {
    case 0:
      m_owner->SetStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
      if (gmEvadeCommand* command = gmEvadeCommand::OfActor(GetActor(), commandIndex))
        command->StartFlatLeap(GetActor()->GetPosition(), m_landing, modifier);
      // Reached without a command as well; the next update then finishes, and the airborne flag
      // stays until EndLeap.
      m_state = 2;
      break;
    case 2: {
      gmEvadeCommand* command = gmEvadeCommand::OfActor(GetActor(), commandIndex);
      if (command == nullptr || !command->IsActive()) Finish();
      break;
    }
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_FlatLeap::EndLeap() {
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
}
