/*
 * Runs the start, update and stop cycle of a sidekick state and supplies the helpers that states
 * build on. The public calls guard the virtual hooks with one started flag, so a hook runs only in
 * a started state and a repeated Start or Stop has no effect. The shooting helpers work in
 * sequence: AimAtTarget finds and faces a target, then FireAt points the gun and fires when the
 * caller's timer allows. Several helpers change the actor's state themselves, so callers must heed
 * their result.
 */
#include "game/player/sidekick/GM_SidekickState.h"

#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_State.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_String.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/flow/executor/GM_Game.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickCreature.h"
#include "game/player/sidekick/GM_SidekickData.h"

void gmSidekickState::Start(gmSidekickData& data) {
  if (m_started) return;
  // Set before the hook runs, so a Stop made from inside DoStart would still take effect.
  m_started = true;
  DoStart(data);
}

void gmSidekickState::Stop(gmSidekickData& data) {
  if (!m_started) return;
  m_started = false;
  DoStop(data);
}

void gmSidekickState::Update(gmSidekickData& data, float dt) {
  if (m_started) DoUpdate(data, dt);
}

void gmSidekickState::PostUpdate(gmSidekickData& data, float dt) {
  // If the state was stopped during the same frame's Update, its post-update is skipped.
  if (m_started) DoPostUpdate(data, dt);
}

hiState* gmSidekickState::FindOrAddAnimation(gmSidekickData& data, const char* name, float speed,
                                             anAnimationPlaybackType type) {
  if (data.instrumentActor == nullptr) return nullptr;
  // An existing state is returned before the settings below, so its own speed and playback type
  // stay.
  if (hiState* state = data.instrumentActor->GetState(qorString(name))) return state;
  hiState* state = data.instrumentActor->AddState(qorString(name));
  state->AddComponent(qorString(gmSidekickData::c_rootInstrument), qorString(name));
  state->SetPlaybackSpeed(speed);
  state->SetPlaybackType(type);
  return state;
}

gmMorphonActor* gmSidekickState::Player(const gmSidekickData& data) {
  return data.actor != nullptr ? data.actor->GetPlayerActor() : nullptr;
}

gmMorphonCreature* gmSidekickState::PlayerCreature(const gmSidekickData& data) {
  gmMorphonActor* player = Player(data);
  // The cast gives null when the player's actor is driven by another kind of creature, so callers
  // must check.
  return player != nullptr ? dynamic_cast<gmMorphonCreature*>(player->GetCreature()) : nullptr;
}

void gmSidekickState::FaceDirection(gmSidekickData& data, const mlVector3D& direction) {
  // A zero direction has no heading; the present orientation is kept.
  if (data.actor == nullptr || direction.MagnitudeSquared() <= 0.0f) return;
  const mlEulerAngles angles = mlEulerAnglesFromDirection(direction);
  // Only the angle about z is used, so a target above or below does not tilt the sidekick.
  data.actor->SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), angles.z));
}

void gmSidekickState::GroundCheck(gmSidekickData& data) {
  if (data.creature == nullptr) return;
  // Up to 1.5 the actor is set down on the ground, so a drop of 1.2 is stepped down while one of
  // 2.0 starts a fall.
  if (data.creature->GroundUnder()) {
    data.creature->SetSidekickHeight(true);
  } else {
    data.actor->SetState(gmSidekickActor::State_Fall);
  }
}

gmCreatureBase* gmSidekickState::PickTarget(const gmSidekickData& data) {
  gmMorphonCreature* creature = PlayerCreature(data);
  return creature != nullptr ? creature->PickTarget(c_targetRange, c_targetAngle, c_targetElevation, false) : nullptr;
}

bool gmSidekickState::AimAtTarget(gmSidekickData& data, mlVector3D& target) {
  gmCreatureBase* creature = PickTarget(data);
  if (creature == nullptr) {
    // Idle is already requested here and `target` is left unset, so the caller must return on
    // false.
    data.actor->SetState(gmSidekickActor::State_Idle);
    return false;
  }
  // The creature's position goes in first, as the value to aim at should the next call leave
  // `target` unchanged.
  target = creature->GetPosition();
  creature->GetTargetPosition(0, target);
  FaceDirection(data, target - data.actor->GetPosition());
  return true;
}

void gmSidekickState::FireAt(gmSidekickData& data, const mlVector3D& target, float interval, float& timer,
                             int& shots) {
  gmSidekickActor& actor = *data.actor;
  // The node is aimed on each call, even when no shot is due, so the gun tracks the target between
  // shots.
  if (actor.GetFireNode() != nullptr && actor.GetAnimationActor() != nullptr)
    gmScriptRoutines::MakeActorNodeLookAtPoint(actor.GetAnimationActor(), actor.GetFireNode(), target,
                                               mlVector3D(0.0f, 0.0f, 1.0f));
  // The caller advances the timer. At an interval of 0.3, a timer of 0.31 fires once and restarts
  // from 0; the extra 0.01 is not carried over.
  if (actor.GetWeapon() == nullptr || timer <= interval) return;
  timer = 0.0f;
  actor.GetWeapon()->Fire();
  ++shots;
}

float gmSidekickState::LinkTimeStep(float dt) {
  const gmGame* game = gmGame::GetInstance();
  // A step of 0.016 with a time scale of 0.5 gives 0.008; a step of zero or less falls back to
  // `dt`.
  if (game == nullptr || game->GetTimeStep() <= 0.0f) return dt;
  return game->GetTimeStep() * game->GetSoundTimeScale();
}

void gmSidekickState::RequestTimeScales(float player, float world) {
  gmGame* game = gmGame::GetInstance();
  if (game == nullptr) return;
  game->SetPendingViewTimeScale(player);
  game->SetPendingSimulationTimeScale(world);
}

gmView* gmSidekickState::PlayerView(const gmSidekickData& data) {
  const gmMorphonCreature* creature = PlayerCreature(data);
  const gmViewManager* views = gmViewManager::GetInstance();
  if (creature == nullptr || creature->GetPlayer() == nullptr || views == nullptr) return nullptr;
  return views->GetView(creature->GetPlayer()->GetViewIndex());
}

// The upper half of the stepped seed is used: 0x12345678 gives 0x1234, or 4660.
unsigned int gmSidekickState::RandomDraw() { return StepRandomSeed() >> 16; }

// Both ends can occur: a draw of 0 gives 0 and 65535 gives exactly 1.
float gmSidekickState::RandomReal() { return static_cast<float>(RandomDraw()) / 65535.0f; }
