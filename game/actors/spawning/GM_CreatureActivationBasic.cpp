/*
 * Decides when a dormant creature is told to activate. The constructor reads the settings once and
 * Initialise arms the event callback. After that two routes lead to Fire: the event calls back, or
 * a call of Update finds a player near enough. Fire latches m_activated, so both routes together
 * send one message per arming.
 */
#include "game/actors/spawning/GM_CreatureActivationBasic.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"

gmCreatureActivationBasic::gmCreatureActivationBasic(gmCreatureBase* creature, const dbObject* object)
    : m_activated(false),
      m_creature(creature),
      m_proximityEnabled(false),
      m_radiusSquared(0.0f),
      m_halfHeight(0.0f),
      m_proximityType(c_cylinder) {
  if (object == nullptr) return;
  static const qorString empty;
  const qorString& eventName = gmGetBrindleData(*object, "ActivationEvent", empty);
  if (!eventName.empty()) m_callback.Initialise(eventName, this, &gmCreatureActivationBasic::TriggerEventCallBack);
  const float proximity = gmGetBrindleData(*object, gmCreatureDB::c_activationProximityName.c_str(), 0.0f);
  if (proximity > 0.0f) {
    m_proximityEnabled = true;
    // Kept squared so that the test needs no square root: a proximity of 5 is stored as 25, and a
    // player 3 and 4 units off in x and y is just outside, as the comparison is strict.
    m_radiusSquared = proximity * proximity;
    m_proximityType = gmCreatureDB::gmGetProximityType(*object, 2);
    if (m_proximityType == c_cylinder) m_halfHeight = gmGetBrindleData(*object, "ActivationZ", 0.0f);
  }
}

gmCreatureActivationBasic::~gmCreatureActivationBasic() {
  // The callback was bound to this object, so it is released before the object goes.
  m_callback.UnInitialise();
}

bool gmCreatureActivationBasic::Initialise() {
  m_activated = false;
  m_callback.Wait(true);
  return m_proximityEnabled;
}

void gmCreatureActivationBasic::Uninitialise() {
  m_activated = false;
  m_callback.Wait(false);
}

void gmCreatureActivationBasic::Update() {
  if (m_proximityEnabled && CheckPlayerProximityActivation()) Fire();
}

void gmCreatureActivationBasic::TriggerEventCallBack(gmEvent*) {
  Fire();
}

void gmCreatureActivationBasic::Fire() {
  if (m_activated) return;
  // Set before the message goes out, so that anything it sets off which leads back here returns at
  // once.
  m_activated = true;
  m_callback.Wait(false);
  gmCreatureMessageManager::SendMessage(m_creature, gmCreatureMessage::MSG_ACTIVATE, nullptr);
}

bool gmCreatureActivationBasic::CheckPlayerProximityActivation() const {
  const mlVector3D at = m_creature->GetPosition();
  for (int i = 0; i < gmPlayerManager::c_maxPlayers; ++i) {
    const gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(i);
    if (player == nullptr) continue;
    const mlVector3D p = player->GetPosition();
    const float dx = p.x - at.x;
    const float dy = p.y - at.y;
    const float dz = p.z - at.z;
    if (m_proximityType == c_cylinder) {
      // A half height of 0 leaves the cylinder without top or bottom; with 3 and the creature at z
      // 10, heights from 7 to 13 count, both ends included.
      if (dx * dx + dy * dy < m_radiusSquared &&
          (m_halfHeight == 0.0f || (p.z >= at.z - m_halfHeight && p.z <= at.z + m_halfHeight)))
        return true;
    } else if (dx * dx + dy * dy + dz * dz < m_radiusSquared) {
      return true;
    }
  }
  return false;
}
