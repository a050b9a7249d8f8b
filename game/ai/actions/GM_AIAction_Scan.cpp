/*
 * Sweeps the sniper's beam between two points: Setup loads them and the time, then each Update
 * either hands the aim to enemy tracking and finishes, or aims at the current point and counts
 * down.
 */
#include "game/ai/actions/GM_AIAction_Scan.h"

#include "game/enemies/soldiers/GM_CreatureJetSniper.h"

gmAIAction_Scan::gmAIAction_Scan(gmCreatureAI* creature) : gmJetSniperGoalHelper(creature) {
  m_owner = creature;
}

void gmAIAction_Scan::Setup(const mlVector3D& a, const mlVector3D& b, float time) {
  points[0] = a;
  points[1] = b;
  pointIndex = 0;
  timeLeft = time;
}

void gmAIAction_Scan::Update(float dt) {
  gmCreatureJetSniper* sniper = Sniper();
  if (sniper == nullptr) {
    Finish();
    return;
  }
  sniper->SetSniperBeam(1.0f);
  if (sniper->IsTargetingEnemyInterest()) {
    sniper->TrackEnemyInterest();
    Finish();
    return;
  }
  sniper->TrackPosition(points[pointIndex], c_aimRate);
  // Swaps 0 and 1, so the next update aims at the other point.
  if (sniper->HasTrackedToPosition()) pointIndex = 1 - pointIndex;
  timeLeft -= dt;
  if (timeLeft <= 0.0f) Finish();
}
