/*
 * State 0 starts the actor's combo command and marks the owner, and state 1 waits for the command
 * to end. Release undoes both, whether the combo ended or was broken off.
 */
#include "game/ai/actions/GM_Action_MeleeCombo.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/commands/GM_MeleeComboCommand.h"

namespace gmActionMeleeComboImpl {
gmMeleeComboCommand* Combo(gmActorBase* actor) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr ? dynamic_cast<gmMeleeComboCommand*>(simple->GetMeleeComboCommand()) : nullptr;
}
}  // namespace gmActionMeleeComboImpl

using namespace gmActionMeleeComboImpl;

gmAction_MeleeCombo* gmAction_MeleeCombo::GetAction(gmCreatureAI* creature, int comboId) {
  gmAction_MeleeCombo* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  action->m_combo = comboId;
  return action;
}

bool gmAction_MeleeCombo::Interruptable() const {
  // Before the combo has started there is nothing to protect. After that the command decides, and
  // without a command the answer is no, though the next Update then finishes the action anyway.
  if (m_state != 1) return true;
  gmMeleeComboCommand* combo = Combo(GetActor());
  return combo != nullptr && combo->Interruptable();
}

void gmAction_MeleeCombo::Update(float) {
  gmMeleeComboCommand* combo = Combo(GetActor());
  switch (m_state) {
    case 0:
      if (combo != nullptr) {
        combo->StartCommand();
        combo->Start(m_combo);
      }
      // The flag is set even when there is no command to start; it then lasts until the action is
      // released.
      m_owner->SetStateFlag(gmCreatureAI::AISTATE_MELEE_COMBO);
      m_state = 1;
      break;
    case 1:
      if (combo == nullptr || !combo->IsActive()) Finish();
      break;
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_MeleeCombo::Release() {
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_MELEE_COMBO);
  // The command is stopped before the object returns to the pool, so the combo does not go on
  // without an action.
  if (gmMeleeComboCommand* combo = Combo(GetActor()); combo != nullptr && combo->IsActive()) combo->SnapStop();
  s_pool.ReturnObject(this);
}
