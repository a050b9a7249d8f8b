#include "game/ai/goals/GM_AIGoal_Sarge_CallInReinforcements.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/creature/GM_CreatureAI.h"

gmCommandBase* gmAIGoal_Sarge_CallInReinforcements::Command(int index) const {
  auto* body = dynamic_cast<gmActorSimple*>(m_owner->GetActor());
  return body != nullptr ? body->GetCommand(static_cast<gmActorSimple::CommandIndex>(index)) : nullptr;
}

void gmAIGoal_Sarge_CallInReinforcements::Initialise(const gmAIGoalParameters*) {
  Reset();
}

void gmAIGoal_Sarge_CallInReinforcements::Reset() {
  m_step = Step_Flare;
  m_running = nullptr;
}

void gmAIGoal_Sarge_CallInReinforcements::Update(float) {
  if (m_running != nullptr) {
    if (m_running->IsActive()) return;
    m_running = nullptr;
  }
  while (m_step != Step_Done) {
    gmCommandBase* command = Command(m_step == Step_Flare ? c_flareCommand : c_callCommand);
    m_step = m_step == Step_Flare ? Step_Call : Step_Done;
    if (command != nullptr && command->StartCommand()) {
      m_running = command;
      return;
    }
  }
}
