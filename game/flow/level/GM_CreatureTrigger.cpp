/*
 * Watches the players' positions and sets off sound-system events when one enters or leaves a
 * volume, or crosses a quad. It is a state machine: m_mode points to the member function that
 * Update runs, and each state installs its successor. DoInitialise refills the repeat count and
 * DoResume chooses the first state through Reset. For volumes the path is waiting, delay,
 * FireEvents and CountRepeat, which goes on to the opposite waiting state or kills the trigger; a
 * quad stays in one state throughout.
 */
#include "game/flow/level/GM_CreatureTrigger.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/flow/level/GM_TriggerQuad.h"
#include "game/player/GM_PlayerManager.h"
#include "game/player/GM_WarpgateStartInfo.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"

#include <cmath>

// The trigger whose events were fired last. The destructor clears it if it still points to the
// dying object, so it does not dangle.
gmCreatureTrigger* g_currentTriggerCreatureHack = nullptr;

namespace gmCreatureTriggerImpl {

// The level object's fields.
constexpr const char* c_radius = "Radius";
constexpr const char* c_radiusY = "RadiusY";
constexpr const char* c_radiusZ = "RadiusZ";
constexpr const char* c_repeatCount = "RepeatCount";
constexpr const char* c_triggerLink = "TriggerLink";
constexpr const char* c_type = "Type";
constexpr const char* c_bossTrigger = "BossTrigger";
constexpr const char* c_enterEvents[2] = {"TriggerEvent", "TriggerEvent2"};
constexpr const char* c_enterDelay = "TimerDelay";
constexpr const char* c_exitEvents[2] = {"OnExit_Event1", "OnExit_Event2"};
constexpr const char* c_exitDelay = "OnExit_DelayTime";
// Without "ProximityType" the kind is 1 << 1, a cylinder.
constexpr int c_defaultProximityType = 1;

// An empty name gives null, which FireEvents skips, so either event of a pair may be left out.
gmEvent* RegisterEvent(const dbObject& object, const char* field) {
  const qorString& name = gmGetBrindleData(object, field, qorEmptyString);
  return name.empty() ? nullptr : gmEventSystem::RegisterEvent(name);
}

// The position of the player closest to p; false without players.
bool ClosestPlayerPosition(const mlVector3D& p, mlVector3D& closest) {
  bool found = false;
  float best = 0.0f;
  for (int player = 0; player < gmPlayerManager::c_maxPlayers; ++player) {
    const gmMorphonCreature* creature = gmPlayerManager::GetPlayerCreature(player);
    if (creature == nullptr) continue;
    const mlVector3D at = creature->GetPosition();
    // Squared distances rank the players in the same order as real ones and save the square root.
    const float distance = gmScriptRoutines::DistPointsSquared(p, at);
    if (!found || distance < best) {
      found = true;
      best = distance;
      closest = at;
    }
  }
  return found;
}

// A dead character sets off nothing.
bool PlayerCanTrigger() {
  return gmMetaGame::GetEpisodeData()->GetHeliantData()->GetVitrionFraction() > 0.0f;
}

}  // namespace gmCreatureTriggerImpl

gmCreatureTrigger::gmCreatureTrigger(const dbObject* object)
    : gmCreatureBase(object, c_creatureType), m_position(mlVector3DZero), m_orientation(mlQuaternionIdentity) {
  using namespace gmCreatureTriggerImpl;
  if (object != nullptr) {
    m_position = gmGetBrindleData(*object, gmCreatureDB::c_positionName.c_str(), mlVector3DZero);
    m_orientation = gmGetBrindleData(*object, gmCreatureDB::c_orientationName.c_str(), mlQuaternionIdentity);
    m_radiusX = gmGetBrindleData(*object, c_radius, 1.0f);
    m_radiusY = gmGetBrindleData(*object, c_radiusY, 1.0f);
    m_radiusZ = gmGetBrindleData(*object, c_radiusZ, 1.0f);
    m_repeatCount = gmGetBrindleData(*object, c_repeatCount, 1);
    m_proximityKind = gmCreatureDB::gmGetProximityType(*object, c_defaultProximityType);
    // Without an Enum field "Type", m_triggerType keeps its initial value.
    if (dbData* type = gmCreatureDataField::Find(*object, c_type, dbDataType_Enum)) m_triggerType = type->GetDataEnum();
    m_bossTrigger = gmGetBrindleData(*object, c_bossTrigger, false);
    for (int i = 0; i < 2; ++i) {
      m_enterEvents[i] = RegisterEvent(*object, c_enterEvents[i]);
      m_exitEvents[i] = RegisterEvent(*object, c_exitEvents[i]);
    }
    m_enterDelay = gmGetBrindleData(*object, c_enterDelay, 0.0f);
    m_exitDelay = gmGetBrindleData(*object, c_exitDelay, 0.0f);
  }
  // Entering and leaving each count as one group of events.
  if (m_triggerType == Type_Both) m_repeatCount *= 2;
  // Kept squared to be compared directly with the squared distances in PlayerInsideProximity.
  m_radiusXSquared = m_radiusX * m_radiusX;
  // The sphere and cylinder tests use no rotation, so the object's orientation is dropped for
  // them.
  if (m_proximityKind == Proximity_Sphere || m_proximityKind == Proximity_Cylinder) {
    m_orientation = mlQuaternionIdentity;
  } else if (m_proximityKind == Proximity_Quad) {
    m_quad = std::make_unique<gmTriggerQuad>(m_position, m_orientation, m_radiusY, m_radiusZ);
  }
}

gmCreatureTrigger::~gmCreatureTrigger() {
  m_quad.reset();
  if (g_currentTriggerCreatureHack == this) g_currentTriggerCreatureHack = nullptr;
}

void gmCreatureTrigger::Startup(const dbObject* object) {
  gmCreatureBase::Startup(object);
  if (object == nullptr) return;
  // The link is looked up by creature ID here, not in the constructor. The default 0 lies outside
  // the valid range from 1 to the maximum and so means no link; SetLinkedTrigger's cast also turns
  // a creature that is not a trigger into null.
  const int id = gmGetLinkBrindleID(*object, gmCreatureTriggerImpl::c_triggerLink, 0);
  SetLinkedTrigger(id >= 1 && id <= gmCreatureSystem::GetMaxCreatureID() ? gmCreatureSystem::FindCreature(id) : nullptr);
}

void gmCreatureTrigger::SetLinkedTrigger(gmCreatureBase* creature) {
  m_linkedTrigger = dynamic_cast<gmCreatureTrigger*>(creature);
}

void gmCreatureTrigger::Update(float dt) {
  if (m_mode != nullptr) (this->*m_mode)(dt);
}

void gmCreatureTrigger::DoInitialise() {
  gmCreatureBase::DoInitialise();
  // Together these undo an earlier KillTrigger: the full count is restored, and a later kill takes
  // effect again.
  m_remainingRepeats = m_repeatCount;
  m_killed = false;
}

void gmCreatureTrigger::DoResume() {
  gmCreatureBase::DoResume();
  Reset();
}

void gmCreatureTrigger::Reset() {
  // A boss trigger has no more use once the episode is completed. The kill itself happens in the
  // next Update, through KillMode, and takes the linked trigger along.
  if (m_bossTrigger && gmMetaGame::GetProgressData()->IsEpisodeCompleted(gmMetaGame::GetEpisodeData()->GetEpisode())) {
    m_mode = &gmCreatureTrigger::KillMode;
    return;
  }
  if (m_proximityKind == Proximity_Quad) {
    m_mode = &gmCreatureTrigger::WaitingInQuadMode;
    return;
  }
  // Where the player starts: in front of its warp gate when the level has one, else where the closest one stands.
  mlVector3D player;
  mlQuaternion orientation;
  bool known = gmMorphonCreature_ComputeWarpgateStartInfo(player, orientation, false) != nullptr;
  if (!known) known = gmCreatureTriggerImpl::ClosestPlayerPosition(m_position, player);
  // A player who starts inside must first leave, so an enter trigger does not go off at once on
  // resuming. With no known position the trigger waits for someone to enter.
  const bool inside = known && PlayerInsideProximity(player);
  m_mode = inside ? &gmCreatureTrigger::WaitingForPlayerToExitMode : &gmCreatureTrigger::WaitingForPlayerToEnterMode;
}

void gmCreatureTrigger::KillTrigger() {
  if (m_killed) return;
  // Set before the link is followed, so that triggers linked in a ring end the recursion when it
  // returns to the first one.
  m_killed = true;
  Kill(false);
  if (m_linkedTrigger != nullptr) m_linkedTrigger->KillTrigger();
  m_mode = &gmCreatureTrigger::NullMode;
}

bool gmCreatureTrigger::PlayerInsideProximity(const mlVector3D& p) const {
  switch (m_proximityKind) {
    case Proximity_Sphere:
      return gmScriptRoutines::DistPointsSquared(p, m_position) < m_radiusXSquared;
    case Proximity_Cylinder:
      // The radius limit is exclusive, the height limits inclusive. At z = 10 with m_radiusZ = 2,
      // heights from 8 to 12 count as inside, both ends included.
      return gmScriptRoutines::DistPointsSquared2D(p, m_position) < m_radiusXSquared &&
             m_position.z - m_radiusZ <= p.z && p.z <= m_position.z + m_radiusZ;
    case Proximity_Box: {
      // Takes the point into the box's own axes, where the radii are half extents. With radii 2, 1
      // and 3, the local point (1.5, -0.5, 2.9) is inside, while (1.5, -1, 0) is not, since a
      // point on a face does not count.
      const mlTransform transform(m_orientation, m_position, 1.0f);
      const mlVector3D q = transform.TransformPointInverse(p);
      return std::fabs(q.x) < m_radiusX && std::fabs(q.y) < m_radiusY && std::fabs(q.z) < m_radiusZ;
    }
    default:
      return false;
  }
}

void gmCreatureTrigger::WaitingForPlayerToEnterMode(float) {
  if (!gmCreatureTriggerImpl::PlayerCanTrigger()) return;
  mlVector3D player;
  if (!gmCreatureTriggerImpl::ClosestPlayerPosition(m_position, player) || !PlayerInsideProximity(player)) return;
  // An exit-only trigger passes over the entry silently, without spending a repeat, and just
  // begins to wait for the player to leave.
  if (m_triggerType == Type_Exit) {
    m_mode = &gmCreatureTrigger::WaitingForPlayerToExitMode;
    return;
  }
  m_timer = 0.0f;
  m_mode = &gmCreatureTrigger::DelayBeforeTriggerEnterEvents;
  // Called at once with no time added, so a delay of 0 fires in the same frame in which the player
  // entered.
  DelayBeforeTriggerEnterEvents(0.0f);
}

void gmCreatureTrigger::WaitingForPlayerToExitMode(float) {
  if (!gmCreatureTriggerImpl::PlayerCanTrigger()) return;
  mlVector3D player;
  if (!gmCreatureTriggerImpl::ClosestPlayerPosition(m_position, player) || PlayerInsideProximity(player)) return;
  if (m_triggerType == Type_Enter) {
    m_mode = &gmCreatureTrigger::WaitingForPlayerToEnterMode;
    return;
  }
  m_timer = 0.0f;
  m_mode = &gmCreatureTrigger::DelayBeforeTriggerExitEvents;
  DelayBeforeTriggerExitEvents(0.0f);
}

// The player's position is not checked here: once the delay runs, the events fire even if the
// player has left again. With a delay of 0.5 and steps of 0.2, the timer goes 0, 0.2, 0.4, 0.6 and
// the events fire at 0.6.
void gmCreatureTrigger::DelayBeforeTriggerEnterEvents(float dt) {
  m_timer += dt;
  if (m_timer < m_enterDelay) return;
  FireEvents(m_enterEvents[0], m_enterEvents[1]);
  CountRepeat(&gmCreatureTrigger::WaitingForPlayerToExitMode);
}

void gmCreatureTrigger::DelayBeforeTriggerExitEvents(float dt) {
  m_timer += dt;
  if (m_timer < m_exitDelay) return;
  FireEvents(m_exitEvents[0], m_exitEvents[1]);
  CountRepeat(&gmCreatureTrigger::WaitingForPlayerToEnterMode);
}

void gmCreatureTrigger::FireEvents(gmEvent* first, gmEvent* second) {
  const gmInitialCreatureData* initial = GetInitialData();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureTrigger: trigger %d fires \"%s\"\n", initial != nullptr ? initial->GetObjectID() : -1,
      first != nullptr ? first->GetName().c_str() : (second != nullptr ? second->GetName().c_str() : "")));
  if (first != nullptr) first->Trigger();
  if (second != nullptr) second->Trigger();
  g_currentTriggerCreatureHack = this;
}

// Each fired group costs one repeat. A trigger for both directions with "RepeatCount" 1 starts at
// 2: entering leaves 1, leaving brings it to 0 and kills it. Only exactly 0 kills, so a count that
// starts at 0 steps to -1 and carries on.
void gmCreatureTrigger::CountRepeat(Mode next) {
  --m_remainingRepeats;
  if (m_remainingRepeats == 0)
    KillTrigger();
  else
    m_mode = next;
}

void gmCreatureTrigger::WaitingInQuadMode(float dt) {
  for (int player = 0; player < gmPlayerManager::c_maxPlayers; ++player) {
    const gmMorphonCreature* creature = gmPlayerManager::GetPlayerCreature(player);
    if (creature == nullptr) continue;
    const mlVector3D to = creature->GetPosition();
    // The start of this frame's path is worked back from the velocity, so a fast player cannot
    // skip over the quad between two frames. At speed 10 and dt 0.1 the tested segment is 1 unit
    // long.
    const mlVector3D from = to - creature->GetVelocity() * dt;
    const int crossing = m_quad->Intersects(from, to);
    // Passing along the normal counts as entering and against it as leaving. The events fire
    // directly, with no delay, and the repeat count is not touched.
    if (crossing == gmTriggerQuad::Crossing_AlongNormal) {
      FireEvents(m_enterEvents[0], m_enterEvents[1]);
    } else if (crossing == gmTriggerQuad::Crossing_AgainstNormal) {
      FireEvents(m_exitEvents[0], m_exitEvents[1]);
    }
  }
}

void gmCreatureTrigger::KillMode(float) {
  KillTrigger();
}

// The resting state KillTrigger installs, so further Updates of a killed trigger have no effect.
void gmCreatureTrigger::NullMode(float) {}
