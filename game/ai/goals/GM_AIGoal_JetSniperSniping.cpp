#include "game/ai/goals/GM_AIGoal_JetSniperSniping.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"

gmAIGoal_JetSniperSniping::gmAIGoal_JetSniperSniping(gmCreatureAI* creature) : gmAIGoal_AttackOpponent2(creature) {}

gmCreatureJetSniper* gmAIGoal_JetSniperSniping::Owner() const {
  return dynamic_cast<gmCreatureJetSniper*>(m_owner);
}

void gmAIGoal_JetSniperSniping::Initialise(const gmAIGoalParameters*) {
  m_finished = false;
  m_unseen = 0.0f;
  if (gmCreatureJetSniper* sniper = Owner()) sniper->SetSniperBeam(c_beamStrength);
}

void gmAIGoal_JetSniperSniping::Reset() {
  if (!m_finished)
    if (gmCreatureJetSniper* sniper = Owner()) {
      sniper->SetSniperBeam(0.0f);
      sniper->StopTracking();
    }
  m_unseen = 0.0f;
}

void gmAIGoal_JetSniperSniping::Update(float dt) {
  gmCreatureJetSniper* sniper = Owner();
  if (sniper == nullptr || m_finished) return;
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  m_unseen = knows->CanSeePlayer() ? 0.0f : m_unseen + dt;
  if (m_unseen > c_lostSightTime) {
    sniper->SetSniperBeam(0.0f);
    sniper->StopTracking();
    m_finished = true;
    return;
  }
  sniper->SetSniperBeam(c_beamStrength);
  sniper->TrackEnemyInterest();
  auto* body = dynamic_cast<gmActorJetSniper*>(m_owner->GetActor());
  if (body == nullptr) return;
  auto* snipe = dynamic_cast<gmAttackCommand*>(body->GetAttackCommand(gmActorJetSniper::Attack_Snipe));
  if (snipe == nullptr || snipe->IsActive()) return;
  if (sniper->HasTrackedToPosition() && sniper->IsTargetingEnemyInterest() && snipe->Start()) ++m_shots;
}
