#include "game/actors/commands/GM_CommandTurn.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/commands/GM_ScriptRoutines.h"

#include <cmath>

gmCommandTurn::gmCommandTurn(gmActorSimple* actor) : gmCommandBase(actor), m_data(new gmCommandTurnData) {}

gmCommandTurn::~gmCommandTurn() { delete m_data; }

void gmCommandTurn::Update(float dt) {
  // Idle (ended, stopped or never started): the actor keeps updating its last command, which must not turn
  // the body again.
  if (m_remainingAngle == 0.0f) return;
  anAnimationActor* node = GetAnimActor();
  if (node == nullptr) {
    // Nothing to turn: a turn that could never end would hold its starter for ever.
    m_remainingAngle = 0.0f;
    return;
  }
  m_remainingAngle =
      gmScriptRoutines::TurnTowardsWorldPosition2D(node, std::fabs(m_data->turnSpeed), dt, m_target, 0);
}

bool gmCommandTurn::Start(const mlVector3D& target, bool, mlVector3D) {
  m_target = target;
  m_remainingAngle = c_notMeasured;
  return StartCommand();
}

bool gmCommandTurn::StartBasedOnTranslation(const mlVector3D& target, const mlVector3D&, bool) {
  m_target = target;
  m_remainingAngle = c_notMeasured;
  return StartCommand();
}
