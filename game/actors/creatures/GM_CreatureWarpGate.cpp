/*
 * Drives a warp gate from closed through opening animation, edge, portal and open state, and back
 * again. Update first checks each player's distance, which may start the closing, then advances
 * the state by one step and last claims or gives up the shared active gate pointer. SpawnAtGate
 * opens the gate on request, and DoResume decides whether it rests dormant or closed.
 */
#include "game/actors/creatures/GM_CreatureWarpGate.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"

#include <algorithm>

gmCreatureWarpGate* gmCreatureWarpGate::s_activeWarpGate = nullptr;
bool gmCreatureWarpGate::s_renderWarpGateEffect = false;
// A request to close a spawned gate; Update clears it when a gate acts on it.
bool g_gmCloseWarpGateHack = false;

namespace gmCreatureWarpGateImpl {
// The robot's states that walk it through a gate: an open gate does not close behind a robot in them.
constexpr int kWarpInState = 27;
constexpr int kWarpOutState = 28;
}  // namespace gmCreatureWarpGateImpl

gmCreatureWarpGate::gmCreatureWarpGate(const dbObject* object) : gmCreatureBase(object, c_creatureType) {
  if (object == nullptr) return;
  m_gateNumber = gmGetBrindleData(*object, c_gateNumber, 0);
  m_alternativeDirectory = gmGetBrindleData(*object, c_alternativeDirectory, false);
}

gmCreatureWarpGate::~gmCreatureWarpGate() {
  // Without this the static pointer would outlive the gate. Another gate's claim and its effect
  // are left alone.
  if (s_activeWarpGate == this) {
    s_activeWarpGate = nullptr;
    s_renderWarpGateEffect = false;
  }
}

void gmCreatureWarpGate::SpawnAtGate() {
  // The flag is kept as well as the state because DoResume resets the state; it reopens the gate
  // from this flag.
  m_spawn = true;
  m_state = State_Opening;
}

void gmCreatureWarpGate::DoResume() {
  gmCreatureBase::DoResume();
  m_state = State_Dormant;
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // A game with no episode (the front end's), or a gate the data leaves unnumbered, has no unlock to read.
  const int number = episode != nullptr ? episode->GetEpisode() : -1;
  // Both numbers are checked against their limits before the progress data is asked. A gate that
  // fails stays dormant unless it is to spawn a player.
  const bool known = number >= 0 && number < gmMetaGameProgressData::c_episodeCount && m_gateNumber >= 0 &&
                     m_gateNumber < gmMetaGameProgressData::c_warpGateCount;
  if (progress != nullptr && known && progress->IsWarpGateUnlocked(number, m_gateNumber)) {
    m_beamTimer = 0.0f;
    m_state = State_Closed;
  }
  if (m_spawn) m_state = State_Opening;
}

// m_openProgress counts upward in both directions: at 0.25 the portal is 0.25 open while opening
// and 0.75 open while closing. The cap is needed because a step can overshoot, as 0.95 + 0.1 =
// 1.05.
float gmCreatureWarpGate::GetOpenFraction() const {
  switch (m_state) {
    case State_PortalOpening:
      return std::min(m_openProgress, 1.0f);
    case State_Open:
      return 1.0f;
    case State_PortalClosing:
      return 1.0f - std::min(m_openProgress, 1.0f);
    default:
      return 0.0f;
  }
}

void gmCreatureWarpGate::StartClosing() {
  m_state = State_PortalClosing;
  m_openProgress = 0.0f;
  // The portal's closing does not advance this timer, so the edge fading after it starts from
  // zero.
  m_phaseTimer = 0.0f;
}

void gmCreatureWarpGate::PlayAnimation(float dt, bool backward) {
  // The clamp holds the time at either end, so playing backward stops at exactly 0, the value the
  // closing state tests for.
  m_animationTime = std::clamp(m_animationTime + (backward ? -dt : dt), 0.0f, c_animationLength);
}

void gmCreatureWarpGate::Update(float dt) {
  const mlVector3D gate = GetPosition();
  const bool cutScene = gmCutSceneSystem::IsCutSceneActive();
  for (gmPlayer* player = gmPlayerManager::GetFirstPlayer(); player != nullptr;
       player = gmPlayerManager::GetNextPlayer()) {
    const gmMorphonCreature* hero = player->GetCreature();
    if (hero == nullptr) continue;
    const mlVector3D offset = hero->GetPosition() - gate;
    const float d2 = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
    // Distances between the near and far limits do nothing, so a player there neither closes the
    // gate nor keeps it from closing.
    if (d2 < c_nearSquared) {
      if (m_state == State_Open && m_spawn && g_gmCloseWarpGateHack) {
        StartClosing();
        m_spawn = false;
        // Used up here, so one request closes one gate.
        g_gmCloseWarpGateHack = false;
      }
    } else if (d2 > c_farSquared && m_state == State_Open && !cutScene) {
      const gmMorphonActor* robot = hero->GetRobot();
      // Without a robot the index is -1, which matches neither warp state and so does not hold the
      // gate open.
      const int state = robot != nullptr ? robot->GetCurrentStateIndex() : -1;
      if (state != gmCreatureWarpGateImpl::kWarpInState && state != gmCreatureWarpGateImpl::kWarpOutState)
        StartClosing();
    }
  }
  // Taken after the player loop, so the debug line covers the changes made by UpdateState.
  const int before = m_state;
  UpdateState(dt);
  if (m_state != before) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureWarpGate: gate %d goes from state %d to %d\n",
                                                                m_gateNumber, before, m_state));
  }
  // The range test relies on the order of the states: those from edge forming to edge fading must
  // stay next to each other.
  if (m_state >= State_EdgeForming && m_state <= State_EdgeFading) {
    s_activeWarpGate = this;
  } else if (s_activeWarpGate == this) {
    s_activeWarpGate = nullptr;
  }
}

void gmCreatureWarpGate::UpdateState(float dt) {
  switch (m_state) {
    case State_Opening:
      PlayAnimation(dt, false);
      if (m_animationTime >= c_edgeStartTime) {
        m_openProgress = 0.0f;
        m_phaseTimer = 0.0f;
        m_state = State_EdgeForming;
      }
      break;
    case State_EdgeForming:
      PlayAnimation(dt, false);
      m_phaseTimer += dt;
      if (m_phaseTimer >= c_edgeTime) {
        m_phaseTimer = c_edgeTime;
        m_state = State_PortalOpening;
      }
      break;
    case State_PortalOpening:
      // The effect stays on through the open state and the portal's closing, until the edge begins
      // to fade.
      s_renderWarpGateEffect = true;
      m_openProgress += dt;
      if (m_openProgress >= 1.0f) {
        m_phaseTimer = 1.0f;
        m_state = State_Open;
      }
      break;
    case State_PortalClosing:
      // The animation rests while the portal closes; it runs backward from the next state on.
      m_openProgress += dt;
      if (m_openProgress >= 1.0f) m_state = State_EdgeFading;
      break;
    case State_EdgeFading:
      s_renderWarpGateEffect = false;
      PlayAnimation(dt, true);
      m_phaseTimer += dt;
      if (m_phaseTimer >= c_edgeTime) {
        m_phaseTimer = c_edgeTime;
        m_state = State_ClosingAnimation;
      }
      break;
    case State_ClosingAnimation:
      // Cleared so that a later resume does not open the gate again.
      m_spawn = false;
      PlayAnimation(dt, true);
      if (m_animationTime <= 0.0f) {
        m_state = State_Closed;
        m_beamTimer = 0.0f;
      }
      break;
    case State_Closed:
      m_spawn = false;
      m_beamTimer += dt;
      break;
    // Dormant and open gates do not advance here; an open one leaves its state through
    // StartClosing.
    default:
      break;
  }
}
