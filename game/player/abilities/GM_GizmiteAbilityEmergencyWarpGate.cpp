/*
 * A pulse starts a timer, marks a spot on the ground ahead of the robot and takes hold of the
 * level's active gate. PassiveUpdate then counts the timer down, updating that gate and offering
 * the prompt until the time runs out; the prompt's button leads to ActiveContextCallback. The
 * prompt must be initialised before it can be offered, which Initialise and Resume do and Suspend
 * undoes.
 */
#include "game/player/abilities/GM_GizmiteAbilityEmergencyWarpGate.h"

#include "files/ST_StringTable.h"
#include "files/ST_StringTableString.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/ui/ingame/GM_UIInGame.h"
#include "game/player/GM_MorphonCreature.h"

namespace gmGizmiteAbilityEmergencyWarpGateImpl {

gmMorphonCreature* PlayerCreature(gmMorphonActor* actor) {
  return actor != nullptr ? dynamic_cast<gmMorphonCreature*>(actor->GetCreature()) : nullptr;
}

}  // namespace gmGizmiteAbilityEmergencyWarpGateImpl

gmGizmiteAbilityEmergencyWarpGate::gmGizmiteAbilityEmergencyWarpGate(gmMorphonActor* actor)
    : gmGizmiteAbility(c_id, actor) {
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameGizmiteStaticData* record = tuning != nullptr ? tuning->GetGizmiteStaticData(c_id) : nullptr;
  if (record != nullptr) m_timeActive = record->m_timeActive;
}

// The creature may still hold a pointer to the prompt, which is a member here, so it is taken back
// while that member still exists.
gmGizmiteAbilityEmergencyWarpGate::~gmGizmiteAbilityEmergencyWarpGate() {
  OfferMessage(false);
}

void gmGizmiteAbilityEmergencyWarpGate::InitialiseMessage() {
  const parlix::stringtable::StringTable_String text(qorString(c_messageKey),
                                                     parlix::stringtable::GetDefaultStringTable());
  m_contextMessage.Initialise(this, &gmGizmiteAbilityEmergencyWarpGate::ActiveContextCallback, text.c_str(),
                              c_contextButton, -1);
}

void gmGizmiteAbilityEmergencyWarpGate::Initialise() {
  gmGizmiteAbility::Initialise();
  InitialiseMessage();
}

void gmGizmiteAbilityEmergencyWarpGate::Suspend() {
  m_contextMessage.Uninitialise();
}

// The old gate pointer stays, but with m_gateActive false nothing updates it until the next pulse
// picks one afresh.
void gmGizmiteAbilityEmergencyWarpGate::Resume() {
  m_timer = 0.0f;
  m_gateActive = false;
  m_gatePosition = mlVector3DZero;
  InitialiseMessage();
}

void gmGizmiteAbilityEmergencyWarpGate::ActiveContextCallback(gmMorphonCreature*) {
  gmCallRecord::Note("GoToScreen WarpGateMenu");
  if (gmUIInGame* ui = gmUIInGame::GetInstance()) ui->GoToScreen("WarpGateMenu");
}

void gmGizmiteAbilityEmergencyWarpGate::OfferMessage(bool offer) {
  gmMorphonCreature* creature = gmGizmiteAbilityEmergencyWarpGateImpl::PlayerCreature(m_actor);
  if (creature == nullptr || !m_contextMessage.IsInitialised()) return;
  if (offer) {
    creature->SetContextMessage(&m_contextMessage);
  } else if (creature->GetContextMessage(0) == &m_contextMessage ||
             creature->GetContextMessage(1) == &m_contextMessage) {
    // Reached only when slot 0 or 1 holds this very prompt; without that test the clear could drop
    // one offered by something else.
    creature->ClearContextMessage();
  }
}

void gmGizmiteAbilityEmergencyWarpGate::DoPulse(gmMorphonData&, float) {
  m_timer = m_timeActive;
  if (m_actor != nullptr) {
    const mlMatrix3x4 matrix = m_actor->GetMatrix();
    mlVector3D x(matrix.row0.x, matrix.row0.y, matrix.row0.z);
    const float scale = m_actor->GetTransform().GetScale();
    // Dividing by the transform's scale keeps the distance at 5: at scale 2 a row of length 2 is
    // halved to 1. A scale of zero is left out to avoid dividing by it.
    if (scale != 1.0f && scale != 0.0f) x = x * (1.0f / scale);
    mlVector3D p = m_actor->GetPosition() + x * c_distanceInFront;
    gmHeightMapResultHelper ground;
    gmScriptRoutines::GetHeightAboveGround(p, &ground, 0.0f, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f, false, 0);
    // Where no ground is found, the spot keeps the height worked out from the robot.
    if (ground.found) p.z = ground.groundHeight;
    m_gatePosition = p;
  }
  m_gateActive = true;
  // The gate driven is the level's active one at the pulse.
  m_warpGate = gmCreatureWarpGate::s_activeWarpGate;
  if (m_warpGate != nullptr) gmCallRecord::Note("gmCreatureWarpGate::ActiveContextCallback");
}

void gmGizmiteAbilityEmergencyWarpGate::PassiveUpdate(gmMorphonData&, float dt) {
  m_timer -= dt;
  if (m_gateActive && m_timer > 0.0f && m_warpGate != nullptr) m_warpGate->Update(dt);
  // A timer at exactly zero is still active: with 1 s and steps of 0.5 s, the second update skips
  // the gate but offers the prompt, and the third closes it.
  if (m_gateActive && m_timer < 0.0f) m_gateActive = false;
  if (m_gateActive) OfferMessage(true);
}
