/*
 * Stands between the player states and the rest of the game. States get their host through Of and
 * ask it for tuning, abilities, damage or a vehicle, and it looks these up in global singletons.
 * Those may be absent, so each lookup tests for null and falls back to a default, a refusal or no
 * action. The effect hooks here are stand-alone defaults that reduce to a name or to nothing.
 */
#include "game/player/states/GM_MorphonStateHost.h"

#include "game/actors/actors/GM_ActorTurretManned.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/actors/creatures/GM_CreatureTurretManned.h"
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/effects/GM_LetterboxBars.h"
#include "game/environment/GM_EcosystemManager.h"
#include "game/environment/eco/ECO_SpriteGroup.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonMeleeSphere.h"
#include "game/weapons/GM_WeaponSystem2.h"


// A host without an actor has no effects, sounds, controller or view: its hooks, rumbles and shakes do
// nothing. The actor's host gives them their effects.
void gmMorphonStateHost::Hook(const char*) {}

// The hooks with arguments drop them and pass on a name, so they all end in Hook.
void gmMorphonStateHost::HookAt(const char* name, const mlVector3D&) {
  Hook(name);
}

void gmMorphonStateHost::HookUpdateGlideAt(const mlVector3D&, const mlVector3D&) {
  Hook("UpdateGlideAt");
}

void gmMorphonStateHost::HookGliderWingtip(const mlVector3D&, const mlVector3D&, float, int, const mlVector3D&) {
  Hook("GliderWingtip");
}

void gmMorphonStateHost::HookGlideEngine(int, const mlTransform&, float) {
  Hook("UltimateGlideEngineIDAt");
}

void gmMorphonStateHost::HookWheelDownAt(int, const mlVector3D&) {
  Hook("WheelDownAt");
}

void gmMorphonStateHost::HookBoostJump(const char* name, float) {
  Hook(name);
}

void gmMorphonStateHost::Vibrate(int) {}

void gmMorphonStateHost::ShakeCamera(const mlVector3D&) {}

// Yields a usable reference in every case: with no static data, or no entry for the character's
// index, it is a default-built set that lives as long as the program.
const gmMetaGameHeliantStaticData& gmMorphonStateHost::Character(const gmMorphonData& data) const {
  static const gmMetaGameHeliantStaticData defaults;
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* character =
      tuning != nullptr ? tuning->GetHeliantStaticData(data.characterIndex) : nullptr;
  return character != nullptr ? *character : defaults;
}

// Data without a host gets one shared plain host, so callers need no null test. Anything stored in
// that host would be shared by all such data.
gmMorphonStateHost& gmMorphonStateHost::Of(const gmMorphonData& data) {
  static gmMorphonStateHost none;
  return data.host != nullptr ? *data.host : none;
}

// A global setting that outlives the call; the flight writes it again in each full update.
void gmMorphonStateHost::SetSpriteDrawingMethod(int method) {
  g_spriteDrawingMethod = method;
}

void gmMorphonStateHost::EnablePrimaryFade(bool enable) {
  gmEcosystemManager* ecosystem = gmEcosystemManager::s_instance;
  if (ecosystem == nullptr) return;
  if (enable) {
    ecosystem->EnablePrimaryFade();
  } else {
    ecosystem->DisablePrimaryFade();
  }
}

// A mask of several bits is satisfied by any one of them. Without an episode nothing counts as
// attached.
bool gmMorphonStateHost::HasGizmite(std::uint64_t id) const {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr && (episode->GetHeliantData()->GetAttachedGizmites() & id) != 0;
}

// The two outputs are written only when the result is true, so callers must test it before using
// them.
bool gmMorphonStateHost::ActiveWarpGate(mlVector3D& position, mlVector3D& xAxis) const {
  const gmCreatureWarpGate* gate = gmCreatureWarpGate::s_activeWarpGate;
  if (gate == nullptr) return false;
  position = gate->GetPosition();
  xAxis = gate->GetOrientation().TransformVectorX();
  return true;
}

// The bars and the HUD are handled separately: if one is absent, the other still gets its change.
void gmMorphonStateHost::FrameWarpOut() {
  if (gmLetterboxBars* bars = gmLetterboxBars::GetInstance()) bars->SetLetterbox(true, 0.5f, false);
  if (gmPlayerHUD* hud = gmPlayerHUD::GetMain()) hud->SetComponentsVisible(0x90);
}

void gmMorphonStateHost::SetMissionStatus(int status) {
  if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) episode->SetMissionStatus(status);
}

void gmMorphonStateHost::RefillEnergy() {
  if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) {
    gmMetaGameHeliantData* heliant = episode->GetHeliantData();
    // Adds the whole maximum and not the missing part, so the amount suffices even from empty.
    heliant->IncrementVitrionLevel(heliant->GetVitrionMaximum());
  }
}

// Only raises two global flags; acting on them is left to the code that reads them.
void gmMorphonStateHost::ResetForWarpIn() {
  g_gmResetIncidentals = true;
  g_gmCloseWarpGateHack = true;
}

float gmMorphonStateHost::MeleeDamage(bool finalHit) const {
  const gmWeaponSystem2* weapons = gmWeaponSystem2::s_instance;
  const auto type = static_cast<gmWeaponTypes::MeleeType>(gmMorphonMeleeSphere::c_meleeType);
  // The attribute is tested before the damage is asked for; a missing system or type counts as
  // zero damage.
  if (weapons == nullptr || weapons->GetMeleeAttribute(type) == nullptr) return 0.0f;
  return weapons->GetMeleeDamage(type, finalHit ? 1 : 0);
}

void gmMorphonStateHost::MeleeSphereOn(const mlVector3D&, const mlVector3D&, int, float) {}

void gmMorphonStateHost::MeleeSphereMove(const mlVector3D&, const mlVector3D&) {}

void gmMorphonStateHost::MeleeSphereOff() {}

void gmMorphonStateHost::HookMeleeImpactAt(const mlVector3D& position, const mlVector3D&, bool) {
  HookAt("MeleeImpactAt", position);
}

gmActorTurretManned* gmMorphonStateHost::TurretActor(const gmMorphonData& data) const {
  return data.turret != nullptr ? data.turret->GetTurretActor() : nullptr;
}

// Hands control back but leaves data.turret set, so TurretActor still finds the actor afterwards.
void gmMorphonStateHost::ReleaseTurret(const gmMorphonData& data) {
  if (data.turret != nullptr) data.turret->SetPlayerControlled(false);
}

// Returns the state to enter, or -1 for a refusal, and does not change the state itself. A null
// creature fails the cast and is refused. The link and the control flag are set only after every
// test has passed, so a refusal leaves the data and the bike untouched.
int gmMorphonStateHost::MountJetBike(gmMorphonData& data, gmCreatureBase* creature) {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(creature);
  if (bike == nullptr || !bike->IsOfCreatureType(gmCreatureJetBike::c_creatureType) || !bike->IsReadyForPlayerControl())
    return -1;
  data.jetBikeLink = bike;
  bike->SetPlayerControlled(true);
  return c_stateJetBike;
}

// Follows the same contract as MountJetBike: -1 with nothing changed, or the turret linked, under
// player control and its state returned.
int gmMorphonStateHost::MountTurret(gmMorphonData& data, gmCreatureBase* creature) {
  auto* turret = dynamic_cast<gmCreatureTurretManned*>(creature);
  if (turret == nullptr || !turret->IsOfCreatureType(gmCreatureTurretManned::c_creatureType) ||
      !turret->IsReadyForPlayerControl())
    return -1;
  data.turret = turret;
  turret->SetPlayerControlled(true);
  return c_stateTurret;
}
