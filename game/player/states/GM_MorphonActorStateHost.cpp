/*
 * Carries out what the movement states ask for on an actual robot, passing state changes,
 * animation, collision queries, camera, time scales and effects to the actor and the engine
 * systems around it. Animations are addressed by name and looked up at each call, so a robot
 * without one can still run the states. Aiming takes two calls in order: LineHitsCreature
 * remembers the creature it met, and SetTarget then gives it to the robot. The hooks translate
 * named moments of a movement into effects and rumble, asking about stealth at that moment where
 * the effect depends on it.
 */
#include "game/player/states/GM_MorphonActorStateHost.h"

#include <cmath>

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_State.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/effects/GM_LetterboxBars.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameBonusModifiers.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonGizmiteSlots.h"
#include "game/player/effects/GM_MorphonEffectInstances.h"
#include "game/player/effects/GM_MorphonMeleeEffects.h"
#include "game/player/states/GM_MorphonStateMelee.h"
#include "game/player/states/GM_MorphonStateRagdoll.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionSubEntity.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_HeightMapResult.h"
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"
#include "game/render/cameras/GM_ShakeScript.h"
#include "game/player/GM_Player.h"
#include "game/player/effects/GM_MorphonMotionShaderFootslip.h"
#include "game/ui/GM_VibrationManager.h"

#include "vehicle/RE_Car.h"
#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_CarCollisionInfo.h"
#include "game/flow/input/GM_InputManager.h"
#include <string>

void gmMorphonActorStateHost::SetState(int state) {
  const int from = m_actor.GetCurrentStateIndex();
  m_actor.SetState(state);
  // The state is read back after the request, so the log shows real changes and stays quiet when
  // the actor remains where it was.
  if (m_actor.GetCurrentStateIndex() != from) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmMorphonActor: movement state %d -> %d\n", from, state));
  }
}

int gmMorphonActorStateHost::GetCurrentState() const {
  return m_actor.GetCurrentStateIndex();
}

void gmMorphonActorStateHost::StartMotionShader(int index) {
  m_actor.StartMotionShader(index);
}

void gmMorphonActorStateHost::StopMotionShader(int index) {
  m_actor.StopMotionShader(index);
}

mlVector3D gmMorphonActorStateHost::GetPosition() const {
  return m_actor.GetPosition();
}

mlQuaternion gmMorphonActorStateHost::GetOrientation() const {
  return m_actor.GetOrientation();
}

void gmMorphonActorStateHost::SetPlacement(const mlVector3D& position, const mlQuaternion& orientation) {
  m_actor.SetPosition(position);
  m_actor.SetOrientation(orientation);
}

void gmMorphonActorStateHost::SetCameraScript(int type, float blendTime) {
  // The cast gives null both for a robot without a creature and for a creature of another type, so
  // one test covers both. The other methods that need a gmMorphonCreature rely on the same rule.
  const auto* creature = dynamic_cast<const gmMorphonCreature*>(m_actor.GetMorphonData().creature);
  if (creature != nullptr && creature->IsPlayerControlled()) m_actor.SetCameraScript(type, blendTime);
}

void gmMorphonActorStateHost::SetCameraClipping(bool clip) {
  const auto* creature = dynamic_cast<const gmMorphonCreature*>(m_actor.GetMorphonData().creature);
  // The clipping switch is a static call that names no robot, so a robot not under the player's
  // control must not reach it.
  if (creature != nullptr && creature->IsPlayerControlled()) gmCamera::CollisionSceneClippingOn(clip);
}

mlQuaternion gmMorphonActorStateHost::CameraOrientation() const {
  const gmPlayer* player = m_actor.GetMorphonData().player;
  return player != nullptr ? player->GetCameraOrientation() : mlQuaternionIdentity;
}

bool gmMorphonActorStateHost::SweepLevel(const mlVector3D& start, const mlVector3D& end, float radius, int ignoreMask,
                                         mlVector3D& normal, unsigned int& surface) const {
  constexpr int kSceneTypes = 0x0F000000;
  // The ignore mask is shared by the whole collision scene. It is saved, replaced for this one
  // query and put back before the result is looked at, so both the hit and the miss leave it as it
  // was.
  const int saved = plCollisionScene::s_geometryIgnoreMask;
  plCollisionScene::s_geometryIgnoreMask = ignoreMask;
  plCollisionResult hit;
  const bool found = plCollisionScene::GetIntersection(hit, start, end, radius, kSceneTypes);
  plCollisionScene::s_geometryIgnoreMask = saved;
  if (!found) return false;
  // The outputs are written on a hit alone; after a miss the caller's normal and surface keep
  // their old values. A hit without a material reports surface 0.
  normal = hit.normal;
  surface = hit.material != nullptr ? static_cast<unsigned int>(hit.material->surfaceType) : 0u;
  return true;
}

// Gives null when the robot has no instruments or no animation of that name. The methods below
// build on this and treat such an animation as absent instead of failing.
hiState* gmMorphonActorStateHost::Animation(const char* name) const {
  hiActor* instruments = m_actor.GetInstrumentActor();
  return instruments != nullptr ? instruments->GetState(qorString(name)) : nullptr;
}

void gmMorphonActorStateHost::AddAnimation(const char* name, bool root, bool gunArm, float speed, int playbackType,
                                           float priority, int mixType, float weight) {
  hiActor* instruments = m_actor.GetInstrumentActor();
  // The first caller to add a name decides its settings. A later call for the same name returns
  // here, so its speed, priority and weight have no effect.
  if (instruments == nullptr || instruments->GetState(qorString(name)) != nullptr) return;
  hiState* state = instruments->AddState(qorString(name));
  if (root) state->AddComponent(qorString(gmMorphonActor::c_rootInstrument), qorString(name));
  if (gunArm) state->AddComponent(qorString(gmMorphonActor::c_gunArmInstrument), qorString(name));
  state->SetPlaybackSpeed(speed);
  state->SetPlaybackType(static_cast<anAnimationPlaybackType>(playbackType));
  state->SetPriority(priority);
  // A negative mix type or weight means that the caller has no wish, and the new state's own
  // default stays. Zero is a real value for both.
  if (mixType >= 0) state->SetMixType(static_cast<hiStateMixType>(mixType));
  if (weight >= 0.0f) state->SetWeight(weight);
}

void gmMorphonActorStateHost::SetAnimationDetails(const char* name, float tweenOut, float animationPriority,
                                                  bool neutral) {
  hiState* state = Animation(name);
  if (state == nullptr) return;
  // As in AddAnimation, a negative number leaves the setting alone; a tween-out time of 0 is still
  // applied.
  if (tweenOut >= 0.0f) state->SetAutoTweenOut(true, tweenOut);
  if (animationPriority >= 0.0f) state->SetAnimationPriority(animationPriority);
  hiState* still = m_actor.GetMorphonData().neutralState;
  // The neutral animation must not become its own neutral, which would happen when the caller
  // names that very animation.
  if (neutral && still != nullptr && still != state) state->SetNeutral(still);
}

void gmMorphonActorStateHost::SynchroniseAnimationToNeutral(const char* name) {
  hiState* state = Animation(name);
  hiState* still = m_actor.GetMorphonData().neutralState;
  if (state != nullptr && still != state) state->SynchronisePercentTo(still);
}

void gmMorphonActorStateHost::FadeInAnimation(const char* name, float time) {
  if (hiState* state = Animation(name)) state->FadeIn(time);
}

void gmMorphonActorStateHost::FadeOutAnimation(const char* name) {
  if (hiState* state = Animation(name)) state->SetDoesntWantToBeActive();
}

void gmMorphonActorStateHost::SetAnimationPercent(const char* name, float percent) {
  if (hiState* state = Animation(name)) state->SetPercent(percent);
}

// This is the height kept in the robot's ground result, not a new query, so it is as old as that
// result.
float gmMorphonActorStateHost::HeightAboveGround() const {
  return m_actor.GetMorphonData().groundResult.height;
}

void gmMorphonActorStateHost::SetPlayerHeight(bool asVelocity, bool followObject) {
  // The creature puts its robot down and carries it on what it stands on.
  if (auto* creature = dynamic_cast<gmMorphonCreature*>(m_actor.GetMorphonData().creature)) {
    creature->SetPlayerHeight(asVelocity, followObject);
    return;
  }
  // Without a gmMorphonCreature the robot is simply set on the ground: standing 0.3 above it, it
  // moves 0.3 against its up vector. Both flags go unused on this path, and the air time restarts
  // from zero.
  gmMorphonData& data = m_actor.GetMorphonData();
  data.airTime = 0.0f;
  m_actor.SetPosition(m_actor.GetPosition() - data.upVector * data.groundResult.height);
}

bool gmMorphonActorStateHost::AvailableTarget(float range, float maxAngle, float maxElevation, bool useCamera) const {
  const auto* creature = dynamic_cast<const gmMorphonCreature*>(m_actor.GetMorphonData().creature);
  return creature != nullptr && creature->AvailableTarget(range, maxAngle, maxElevation, useCamera);
}

float gmMorphonActorStateHost::GetZoomFactor() const {
  const auto* creature = dynamic_cast<const gmMorphonCreature*>(m_actor.GetMorphonData().creature);
  // A factor of 1 leaves a value multiplied by it unchanged, which suits a robot that has no zoom.
  return creature != nullptr ? creature->GetZoomFactor() : 1.0f;
}

void gmMorphonActorStateHost::AdjustForStandingOnDynamicObjects(bool asVelocity) {
  if (auto* creature = dynamic_cast<gmMorphonCreature*>(m_actor.GetMorphonData().creature))
    creature->AdjustForStandingOnDynamicObjects(asVelocity);
}

float gmMorphonActorStateHost::GetAnimationTime(const char* name) const {
  hiState* state = Animation(name);
  return state != nullptr ? state->GetTime() : 0.0f;
}

float gmMorphonActorStateHost::MeleeDamage(bool finalHit) const {
  // The base class works out the blow first and the bonus multiplies the result, so a base of 20
  // with a multiplier of 1.5 gives 30. Creatures without a player behind them keep the base
  // damage.
  float damage = gmMorphonStateHost::MeleeDamage(finalHit);
  const auto* creature = dynamic_cast<const gmMorphonCreature*>(m_actor.GetMorphonData().creature);
  if (creature != nullptr && creature->GetPlayer() != nullptr)
    if (const gmMetaGameBonusModifiers* bonus = gmMetaGame::GetBonusModifiers())
      damage *= bonus->GetTotalMeleeDamageBonusMultiplier();
  return damage;
}

void gmMorphonActorStateHost::MeleeSphereOn(const mlVector3D& position, const mlVector3D& direction, int hit,
                                            float damage) {
  // The sphere is given the robot's creature along with the blow; Move and Off then act on this
  // same sphere, so On has to come first.
  m_meleeSphere.On(m_actor.GetMorphonData().creature, position, direction, hit, damage);
}

void gmMorphonActorStateHost::MeleeSphereMove(const mlVector3D& position, const mlVector3D& direction) {
  m_meleeSphere.Move(position, direction);
}

void gmMorphonActorStateHost::MeleeSphereOff() { m_meleeSphere.Off(); }

void gmMorphonActorStateHost::SetMeleeComboLength(int hits) {
  if (auto* creature = dynamic_cast<gmMorphonCreature*>(m_actor.GetMorphonData().creature))
    creature->SetMeleeComboLength(hits);
}

mlVector3D gmMorphonActorStateHost::AimDirection() const {
  const auto* creature = dynamic_cast<const gmMorphonCreature*>(m_actor.GetMorphonData().creature);
  if (creature == nullptr) return gmMorphonStateHost::AimDirection();
  // The angles are in radians, y for pitch and z for heading. Both zero give (1, 0, 0); a pitch of
  // a quarter turn gives (0, 0, -1), so positive pitch points down. The level factor shortens the
  // horizontal part to keep the length at 1.
  const mlVector3D aim = creature->Aim();
  const float level = std::cos(aim.y);
  return mlVector3D(level * std::cos(aim.z), level * std::sin(aim.z), -std::sin(aim.y));
}

void gmMorphonActorStateHost::SetZoomFactor(float zoom) {
  if (auto* creature = dynamic_cast<gmMorphonCreature*>(m_actor.GetMorphonData().creature)) creature->SetZoomFactor(zoom);
}

void gmMorphonActorStateHost::TakeDamage(const gmDamageDetails& damage) {
  if (gmCreatureBase* creature = m_actor.GetMorphonData().creature) creature->TakeDamage(damage);
}

bool gmMorphonActorStateHost::IsGlideLegal() const {
  return m_actor.IsGlideLegal();
}

bool gmMorphonActorStateHost::CreatureUnderFeet() const {
  return m_actor.GetMorphonData().groundResult.creatureEntity != nullptr;
}

int gmMorphonActorStateHost::MountCreatureUnderFeet() {
  gmMorphonData& data = m_actor.GetMorphonData();
  // The ground result keeps a creature's collision entity as the creature itself.
  auto* creature = static_cast<gmCreatureBase*>(const_cast<void*>(data.groundResult.creatureEntity));
  // The jet bike is tried first. A result of zero or more is returned as it is; a negative one
  // passes the same creature on to the turret, whose result is then the answer.
  const int bike = MountJetBike(data, creature);
  return bike >= 0 ? bike : MountTurret(data, creature);
}

bool gmMorphonActorStateHost::AllowGizmite(std::uint64_t id) { return m_actor.AllowGizmite(id); }

bool gmMorphonActorStateHost::PulseGizmite(std::uint64_t id, std::uint32_t flags) {
  return m_actor.PulseGizmite(id, flags);
}

bool gmMorphonActorStateHost::RechargeGizmite(std::uint64_t id) { return m_actor.RechargeGizmite(id); }

void gmMorphonActorStateHost::SetFootDown(int foot, bool hard) {
  // The foot slip shader is expected at index 0. If there is nothing there or a shader of another
  // type, the cast gives null and the three foot slip methods do nothing.
  auto* slip = dynamic_cast<gmMorphonMotionShaderFootslip*>(m_actor.GetStateMachine().GetMotionShader(0));
  if (slip == nullptr) return;
  // The host's foot numbers are translated into the shader's own. A value that is neither left nor
  // right becomes none.
  const int down = foot == Foot_Left    ? gmMorphonMotionShaderFootslip::FootDown_Left
                   : foot == Foot_Right ? gmMorphonMotionShaderFootslip::FootDown_Right
                                        : gmMorphonMotionShaderFootslip::FootDown_None;
  slip->SetFootDown(&m_actor.GetMorphonData(), down, hard);
}

void gmMorphonActorStateHost::SetFootSlipWeight(float weight) {
  if (auto* slip = dynamic_cast<gmMorphonMotionShaderFootslip*>(m_actor.GetStateMachine().GetMotionShader(0)))
    slip->SetPinStrengthTarget(weight);
}

void gmMorphonActorStateHost::SuspendFootSlip() {
  if (auto* slip = dynamic_cast<gmMorphonMotionShaderFootslip*>(m_actor.GetStateMachine().GetMotionShader(0)))
    slip->ReleasePin();
}

bool gmMorphonActorStateHost::NodeWorldPosition(const char* name, mlVector3D& out) const {
  anAnimationActor* model = m_actor.GetMorphonData().model;
  // A missing model and a missing node end the same way: false, with the output position left
  // untouched.
  anAnimationActorNodeData* node = model != nullptr ? model->GetNodeData(qorString(name)) : nullptr;
  if (node == nullptr) return false;
  out = model->GetWorldSpacePosition(node);
  return true;
}

reCar* gmMorphonActorStateHost::GetCar() const {
  // The actor's own car comes first; the creature's is the fallback for when the actor has none.
  if (reCar* car = m_actor.GetCar()) return car;
  const auto* creature = dynamic_cast<const gmMorphonCreature*>(m_actor.GetMorphonData().creature);
  return creature != nullptr ? creature->GetCar() : nullptr;
}

void gmMorphonActorStateHost::EnableCollision(bool enable, bool gliding) {
  m_actor.EnableCollision(enable, gliding);
}

void gmMorphonActorStateHost::StopAllMotionShaders() {
  m_actor.GetStateMachine().StopAllMotionShaders();
}

float gmMorphonActorStateHost::GetAnimationPercent(const char* name) const {
  // A missing animation reads as 0, just like one at its start, so this value alone cannot tell a
  // caller whether the animation exists.
  hiState* state = Animation(name);
  return state != nullptr ? state->GetPercent() : 0.0f;
}

bool gmMorphonActorStateHost::AnimationInControl(const char* name) const {
  hiState* state = Animation(name);
  return state != nullptr && state->IsInControl();
}

bool gmMorphonActorStateHost::AnimationFinishesWithin(const char* name, float dt) const {
  hiState* state = Animation(name);
  // A missing animation never counts as finishing. This differs from the sidekick's Idle state,
  // which treats its missing second idle as finished.
  return state != nullptr && state->FinishesWithinTime(dt);
}

void gmMorphonActorStateHost::SetAnimationPlayback(const char* name, float speed, bool reverse) {
  if (hiState* state = Animation(name)) {
    state->SetPlaybackSpeed(speed);
    state->SetPlayReverse(reverse);
  }
}

void gmMorphonActorStateHost::FadeOutAnimationOver(const char* name, float time) {
  if (hiState* state = Animation(name)) state->FadeOut(time);
}

void gmMorphonActorStateHost::Vibrate(int action) {
  gmVibrationManager::Vibrate(0, static_cast<gmVibrationManager::Action>(action));
}

void gmMorphonActorStateHost::ShakeCamera(const mlVector3D& axis) {
  // The shake is added to view 0 and skipped when that view has no shake script.
  if (gmShakeScript* shake = gmShakeScript::GetViewShakeScript(0))
    shake->AddShake(axis, gmCameraShakeParameters_HighFrequencyShake);
}

gmAnimationControllerRagdoll* gmMorphonActorStateHost::RagdollController() const {
  return m_actor.GetRagdollController();
}

int gmMorphonActorStateHost::GetPreviousState() const { return m_actor.GetStateMachine().GetPreviousState(); }

void gmMorphonActorStateHost::StartDefaultMotionShaders() { m_actor.GetStateMachine().StartDefaultMotionShaders(); }

void gmMorphonActorStateHost::AdvanceAnimation(float dt) {
  if (hiActor* instruments = m_actor.GetInstrumentActor()) instruments->UpdateAnimation(dt);
}

void gmMorphonActorStateHost::SuspendAnimation(bool suspend) {
  hiActor* instruments = m_actor.GetInstrumentActor();
  if (instruments == nullptr) return;
  // Suspending first asks for an almost instant fade of everything playing. Resuming just lifts
  // the suspension: nothing here fades the animations in again, so that is left to the states.
  if (suspend) instruments->FadeOutAll(1e-7f);
  instruments->Suspend(suspend);
}

// The limbs' controllers, where the model has them: stopped, or playing again at full weight.
void gmMorphonActorStateHost::LimbControllers(bool on, float) {
  anAnimationActor* model = m_actor.GetMorphonData().model;
  if (model == nullptr) return;
  for (const char* name : {"leftArm", "rightArm", "leftLeg", "rightLeg"}) {
    anAnimationController* limb = model->GetController(qorString(name));
    if (limb == nullptr) continue;
    if (!on) {
      limb->SetPlaying(false);
      continue;
    }
    // Stopping leaves the weight as it was, so the full weight is set here before the limb plays
    // again. The method's second argument has no influence.
    limb->SetWeight(1.0f);
    limb->SetPlaying(true);
  }
}

void gmMorphonActorStateHost::ShowVehicleBody(bool show) {
  anAnimationActor* model = m_actor.GetMorphonData().model;
  anAnimationActorNodeData* node = model != nullptr ? model->GetNodeData(qorString("CarBody_geo")) : nullptr;
  if (node != nullptr) node->SetVisibleTree(show);
}

void gmMorphonActorStateHost::LensFilterLevel(float target, float timePerUnit) {
  if (gmLensFilter* filter = gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_deathSequencePlayer))
    filter->SetLevel(target, timePerUnit);
}

void gmMorphonActorStateHost::BeginDeathSequenceScreen() {
  if (gmLensFilter* filter = gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_deathSequencePlayer)) {
    filter->SetColor(g_gmDeathSequenceBackgroundFilterColor);
    filter->SetDisplayListIndex(24);
    // The second argument is the fade's time per unit of level: 40 makes the tint creep in over the first
    // seconds of the sequence (the fade speeds up as it runs), never passing full strength.
    filter->SetLevel(1.0f, c_deathFilterTimePerUnit);
  }
  if (gmLetterboxBars* bars = gmLetterboxBars::GetInstance()) bars->SetLetterbox(true, 0.5f, false);
  if (gmPlayerHUD* hud = gmPlayerHUD::GetMain()) hud->SetComponentsVisible(0x90);
}

// Scale 0 is the player's and scale 1 the world's; another number is ignored, and so is a request
// made while there is no game. The value is handed over as pending and is not applied in this
// method.
void gmMorphonActorStateHost::RequestTimeScale(int scale, float value) {
  gmGame* game = gmGame::GetInstance();
  if (game == nullptr) return;
  // The world's time scale is the game's simulation scale; the player's its view scale.
  if (scale == 1) game->SetPendingSimulationTimeScale(value);
  if (scale == 0) game->SetPendingViewTimeScale(value);
}

float gmMorphonActorStateHost::UnscaledTimeStep(float dt) const {
  const gmGame* game = gmGame::GetInstance();
  // The game's own time step replaces the one passed in; the argument is used just when there is
  // no game to ask.
  return game != nullptr ? game->GetTimeStep() : dt;
}

float gmMorphonActorStateHost::WeaponRange(int slot) const {
  const auto* weapon = dynamic_cast<const gmGizmiteAbilityWeapon*>(m_actor.GetGizmiteAbility(slot));
  // A negative range tells the caller that the slot holds no weapon, which covers an empty slot as
  // well as an ability of another kind.
  return weapon != nullptr ? weapon->GetRange() : -1.0f;
}

gmGizmiteAbility* gmMorphonActorStateHost::FindGizmite(std::uint64_t id) const {
  // FindSlot reports an id that is not carried with a negative slot, so the actor's lookup has to
  // accept a negative index here.
  return m_actor.GetGizmiteAbility(m_actor.GetGizmiteSlots().FindSlot(id));
}

void gmMorphonActorStateHost::SetRenderEffect(int effect) {
  if (gmCreatureEffectSwitcher* switcher = m_actor.GetEffectSwitcher()) switcher->SetEffect(effect);
}

float gmMorphonActorStateHost::MaxHealth() const {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetHeliantData()->GetVitrionMaximum() : 100.0f;
}

gmSidekickActor* gmMorphonActorStateHost::GetSidekick() const { return m_actor.GetSidekick(); }

mlVector3D gmMorphonActorStateHost::CameraPivot() const {
  auto* creature = dynamic_cast<gmMorphonCreature*>(m_actor.GetMorphonData().creature);
  // A robot without a gmMorphonCreature has no computed pivot, so its own position serves as one.
  return creature != nullptr ? GetThirdPersonCameraPivotPoint(creature) : m_actor.GetPosition();
}

bool gmMorphonActorStateHost::LineHitsLevel(const mlVector3D& start, const mlVector3D& end, mlVector3D& point) const {
  constexpr int kIgnoreMask = 0x10;
  constexpr int kSceneTypes = 0x0F000000;
  // The shared ignore mask is borrowed and returned as in SweepLevel, here with a fixed value.
  const int saved = plCollisionScene::s_geometryIgnoreMask;
  plCollisionScene::s_geometryIgnoreMask = kIgnoreMask;
  plCollisionResult hit;
  const bool found = plCollisionScene::GetIntersection(hit, start, end, kSceneTypes);
  plCollisionScene::s_geometryIgnoreMask = saved;
  // Unlike SweepLevel, this method fills its output either way: a miss gives the line's end, so
  // the caller can use the point without testing the result.
  point = found ? hit.point : end;
  return found;
}

bool gmMorphonActorStateHost::LineHitsCreature(const mlVector3D& start, const mlVector3D& end, mlVector3D& point,
                                               mlVector3D& targetPosition, bool& hasTargetPosition) const {
  // Forgotten before the test, so that a miss or an early return cannot leave an older creature
  // behind for SetTarget to pick up.
  m_lineCreature = nullptr;
  hasTargetPosition = false;
  plCollisionEntity* entity = nullptr;
  plCollisionSubEntity* sub = nullptr;
  float t = 1.0f;
  const void* self = m_actor.GetMorphonData().creature;
  // The robot's own creature is handed in so that the line can pass over it. A hit at the very end
  // of the line, with t at 1, counts as a miss.
  if (!plCollisionManager::TestLine(entity, t, start, end, c_aimEntityTypes, self, &sub) || !(t < 1.0f)) {
    point = end;
    return false;
  }
  // t is the fraction of the line covered: 0.25 on a line of 40 units puts the point 10 units from
  // the start.
  point = start + (end - start) * t;
  const plCollisionMaterial* material =
      sub != nullptr ? sub->material : (entity != nullptr ? entity->GetMaterial() : nullptr);
  // The part that was hit speaks for itself when it carries user data; otherwise the owner is
  // taken from the whole entity. The material differs: a hit part's material is used even if it is
  // null.
  void* owner = sub != nullptr && sub->userData != nullptr ? sub->userData
                                                            : (entity != nullptr ? entity->userData : nullptr);
  auto* creature = static_cast<gmCreatureBase*>(owner);
  // The pointer came from untyped user data, so it is merely compared until the material confirms
  // a creature; calls on it must stay below this test. The point keeps the hit on these returns
  // too, so a line stopped by something else still ends there.
  if (creature == nullptr || creature == self || material == nullptr ||
      (material->typeAttributes & c_aimCreatureMaterials) == 0)
    return false;
  m_lineCreature = creature;
  // Success does not depend on a target position. A creature without one still returns true and
  // remains available to SetTarget, with the flag telling the caller not to use targetPosition.
  hasTargetPosition = creature->GetTargetPosition(0, targetPosition);
  return true;
}

void gmMorphonActorStateHost::SetTarget(bool hit) {
  auto* creature = dynamic_cast<gmMorphonCreature*>(m_actor.GetMorphonData().creature);
  if (creature == nullptr) return;
  // This relies on the latest LineHitsCreature call. A hit reported when that call found no
  // creature clears the target, just as no hit does.
  gmCreatureBase* target = hit ? m_lineCreature : nullptr;
  // The same target again ends here, which keeps the log to one entry per change even when this is
  // called in every update.
  if (target == creature->GetTarget()) return;
  creature->SetTarget(target);
  // A new target: who it is, and whether it knows it is aimed at.
  if (target == nullptr) {
    qorPlatformOutputDebugString("gmMorphonActorStateHost: target none\n");
    return;
  }
  const gmInitialCreatureData* initial = target->GetInitialData();
  const auto* ai = dynamic_cast<const gmCreatureAI*>(target);
  const gmKnowledgeModel* knows = ai != nullptr ? ai->GetKnowledgeModel() : nullptr;
  const mlVector3D at = target->GetPosition();
  // A target without initial data is logged with the id -1. One that is not a gmCreatureAI, or has
  // no knowledge model, shows up as having no knowledge.
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMorphonActorStateHost: target %d at %.2f %.2f %.2f, %s\n", initial != nullptr ? initial->GetObjectID() : -1,
      static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z),
      knows == nullptr ? "no knowledge" : knows->BeingTargetted() ? "targeted" : "not targeted"));
}

namespace gmMorphonActorStateHostImpl {
constexpr std::uint64_t c_jetPackId = 0x2000000;
// The 1 is made 64 bits wide before the shift, since shifting a 32-bit integer by 32 or more
// places is undefined.
constexpr std::uint64_t c_meleeWeaponId = std::uint64_t{1} << 32;
constexpr std::uint64_t c_meleeEnhanceId = std::uint64_t{1} << 37;
constexpr std::uint64_t c_boostJumpId = std::uint64_t{1} << 46;

bool JetPackInSlot2() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const gmMetaGameHeliantData* character = episode != nullptr ? episode->GetHeliantData() : nullptr;
  // This asks the character data of the current episode, not the robot's own slots; without an
  // episode or a character the answer is no.
  return character != nullptr && character->GetAttachedGizmite(2) == c_jetPackId;
}
}  // namespace gmMorphonActorStateHostImpl

// Handles the hooks that take the robot's own position. A name without a branch here does nothing,
// such as the FusebondBulletTime that the sidekick sends on its way into the link.
void gmMorphonActorStateHost::Hook(const char* name) {
  const std::string hook(name);
  const gmMorphonData& data = m_actor.GetMorphonData();
  // Worked out anew for each hook, so a change in the slots takes effect from the next sound on.
  const bool stealth = gmMorphonEffectHooks::StealthSilence(&m_actor.GetGizmiteSlots());
  const mlVector3D position = GetPosition();
  if (hook == "JumpLiftOffAt") {
    m_effectHooks.JumpLiftOff(data, position, stealth);
  } else if (hook == "JumpLandAt") {
    const gmMorphonCreature* creature = dynamic_cast<const gmMorphonCreature*>(data.creature);
    const bool controlled = creature != nullptr && creature->IsPlayerControlled();
    if (controlled) {
      // The rumble and the shake come even when stealth silences the landing.
      Vibrate(2);
      ShakeCamera(mlVector3D(0.0f, 0.0f, c_landingShake));
    }
    // The effect hook is told separately whether the player controls the robot and whether stealth
    // silences it, so it can weigh the two itself.
    m_effectHooks.JumpLand(data, position, controlled, stealth);
  } else if (hook == "StartSkid") {
    m_effectHooks.StartSkid(data, position, position, stealth);
  } else if (hook == "Skidding") {
    m_effectHooks.Skidding(data, position);
  }
}

void gmMorphonActorStateHost::HookAt(const char* name, const mlVector3D& position) {
  const std::string hook(name);
  // These two go to Hook, which uses the robot's position; the one passed in is dropped and the
  // base class's HookAt is not called.
  if (hook == "JumpLiftOffAt" || hook == "JumpLandAt") {
    Hook(name);
    return;
  }
  // The base class gets the remaining hooks first, whether or not a branch below knows the name.
  // MaintainFusebondAt, for one, has no branch and goes no further than this call.
  gmMorphonStateHost::HookAt(name, position);
  const gmMorphonData& data = m_actor.GetMorphonData();
  const bool stealth = gmMorphonEffectHooks::StealthSilence(&m_actor.GetGizmiteSlots());
  if (hook == "FootDownAt" || hook == "FootDownHardAt") {
    const bool hard = hook == "FootDownHardAt";
    Vibrate(hard ? 1 : 0);
    // The last argument is the robot's local x axis turned into world space, so it follows the
    // robot's heading. A hard step also asks for vibration action 1 in place of 0.
    m_effectHooks.FootDown(data, position, hard, stealth,
                           m_actor.GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)));
  } else if (hook == "TransformToVehicleAt") {
    m_effectHooks.TransformToVehicle();
  } else if (hook == "TransformToRobotAt") {
    m_effectHooks.TransformToRobot();
  } else if (hook == "DashAt") {
    m_effectHooks.Dash();
  } else if (hook == "BeginFusebondAt") {
    // The sidekick's Fusebond state sends this one as it starts. The end hook is sent both by that
    // state and by the move into the link, so it can arrive without a begin before it.
    m_effectHooks.BeginFusebond();
  } else if (hook == "EndFusebondAt") {
    m_effectHooks.EndFusebond();
  } else if (hook == "StartGlideAt") {
    // The trails start here and end under StopGlideAt, so the two hooks have to come in pairs. The
    // jet pack is asked for again at the stop instead of being remembered.
    m_actor.GetEffectInstances().StartContrails();
    m_effectHooks.StartGlide(gmMorphonActorStateHostImpl::JetPackInSlot2());
  } else if (hook == "StopGlideAt") {
    m_actor.GetEffectInstances().EndContrails();
    m_effectHooks.StopGlide(gmMorphonActorStateHostImpl::JetPackInSlot2());
  } else if (hook == "MeleeSwingAt") {
    HookMeleeSwing();
  }
}

void gmMorphonActorStateHost::HookGliderWingtip(const mlVector3D& tip, const mlVector3D& wing, float intensity,
                                                int side, const mlVector3D& velocity) {
  gmMorphonStateHost::HookGliderWingtip(tip, wing, intensity, side, velocity);
  m_actor.GetEffectInstances().GliderWingtip(tip, wing, intensity, side, velocity);
}

void gmMorphonActorStateHost::HookGlideEngine(int engine, const mlTransform& world, float thrust) {
  gmMorphonStateHost::HookGlideEngine(engine, world, thrust);
  m_actor.GetEffectInstances().UltimateGlideEngine(engine, world, thrust);
}

void gmMorphonActorStateHost::HookUpdateGlideAt(const mlVector3D& position, const mlVector3D& velocity) {
  gmMorphonStateHost::HookUpdateGlideAt(position, velocity);
  // The position goes to the base class alone; the effect hook works from the velocity and the jet
  // pack.
  m_effectHooks.UpdateGlide(velocity, gmMorphonActorStateHostImpl::JetPackInSlot2());
}

void gmMorphonActorStateHost::HookWheelDownAt(int wheel, const mlVector3D& position) {
  gmMorphonStateHost::HookWheelDownAt(wheel, position);
  m_effectHooks.WheelDown(position, gmMorphonEffectHooks::StealthSilence(&m_actor.GetGizmiteSlots()));
}

void gmMorphonActorStateHost::HookMeleeImpactAt(const mlVector3D& position, const mlVector3D& direction,
                                                bool firstImpact) {
  gmMorphonStateHost::HookMeleeImpactAt(position, direction, firstImpact);
  // A blow may report several impacts. The effect hook answers the first, while the effect
  // instances below get each one as long as the robot has a melee effect type.
  if (firstImpact) m_effectHooks.MeleeImpact(m_actor.GetMorphonData(), position);
  const int type = MeleeEffectType();
  if (type >= 0) m_actor.GetEffectInstances().MeleeImpact(CurrentMeleeHit(), position, direction, type);
}

void gmMorphonActorStateHost::HookMeleeSwing() {
  const int type = MeleeEffectType();
  const int hit = CurrentMeleeHit();
  // Leaves when the robot carries nothing that gives its blows an effect, or when no blow is under
  // way. It also makes the cast to an unsigned index below valid.
  if (type < 0 || hit < 0) return;
  const auto& hits = Character(m_actor.GetMorphonData()).m_meleeHits;
  anAnimationActor* model = m_actor.GetMorphonData().model;
  // The hit number comes from the melee state and the list from the character, so the number is
  // checked against the list's length before use.
  if (model == nullptr || static_cast<std::size_t>(hit) >= hits.size()) return;
  // The striking node of the blow and the node it swings from.
  anAnimationActorNodeData* node = model->GetNodeData(hits[static_cast<std::size_t>(hit)].nodeName);
  if (node == nullptr) return;
  const mlVector3D position = model->GetWorldSpacePosition(node);
  // A node without a parent uses its own position for both ends, which gives a swing of no length.
  const mlVector3D parent = node->parent != nullptr ? model->GetWorldSpacePosition(node->parent) : position;
  m_actor.GetEffectInstances().MeleeSwing(hit, position, parent, type);
}

int gmMorphonActorStateHost::MeleeEffectType() const {
  const gmMorphonGizmiteSlots& slots = const_cast<gmMorphonActor&>(m_actor).GetGizmiteSlots();
  const bool weapon = slots.FindSlot(gmMorphonActorStateHostImpl::c_meleeWeaponId) >= 0;
  // Either item is enough for an effect, and -1 means that neither is carried. With both, the
  // weapon flag is set and the enhancement is not looked at.
  if (!weapon && slots.FindSlot(gmMorphonActorStateHostImpl::c_meleeEnhanceId) < 0) return -1;
  return gmMorphonMeleeEffects::EffectType(m_actor.GetMorphonData().characterIndex, weapon);
}

int gmMorphonActorStateHost::CurrentMeleeHit() const {
  // The melee state is fetched by its index, which works without it being the current state.
  // Without this test a hit number kept from an earlier fight could pass for a blow in progress.
  if (GetCurrentState() != gmMorphonActor::State_Melee) return -1;
  const auto* melee = dynamic_cast<const gmMorphonStateMelee*>(
      const_cast<gmMorphonActor&>(m_actor).GetStateMachine().GetState(gmMorphonActor::State_Melee));
  return melee != nullptr ? melee->GetCurrentHit() : -1;
}

bool gmMorphonActorStateHost::HasBoostJump() const {
  const gmGizmiteAbility* ability = m_actor.GetGizmiteAbility(2);
  // Slot 2 is the one place looked at; a boost jump carried in another slot does not count.
  return ability != nullptr && ability->GetMetaGameType() == gmMorphonActorStateHostImpl::c_boostJumpId;
}

void gmMorphonActorStateHost::HookBoostJump(const char* name, float intensity) {
  gmMorphonStateHost::HookBoostJump(name, intensity);
  const std::string hook(name);
  gmMorphonEffectInstances& effects = m_actor.GetEffectInstances();
  // Stopping needs no nozzle positions, so it leaves before the feet are looked up.
  if (hook == "BoostJumpStopAt") {
    effects.BoostJumpStop();
    return;
  }
  // The nozzles: the feet's world transforms (where the model lacks a foot, the robot's own place).
  mlTransform nozzles[2];
  anAnimationActor* model = m_actor.GetMorphonData().model;
  const char* feet[2] = {"LFoot", "RFoot"};
  for (int i = 0; i < 2; ++i) {
    nozzles[i] = mlTransform(GetOrientation(), GetPosition(), 1.0f);
    if (anAnimationActorNodeData* foot = model != nullptr ? model->GetNodeData(qorString(feet[i])) : nullptr)
      model->BuildLocalToWorldTransform(nozzles[i], foot);
  }
  if (hook == "BoostJumpingAt") {
    effects.BoostJumping(nozzles[0], nozzles[1], intensity);
  } else if (hook == "BoostJumpStartAt") {
    const mlVector3D position = GetPosition();
    plHeightMapResult ground;
    // The start effect is placed on the ground under the robot: at z 12 with a height of 3 it goes
    // to z 9. With no ground found the height is 0 and it stays at the robot's position.
    const float height = plCollisionScene::GetHeightMapData(ground, position, nullptr) ? ground.height : 0.0f;
    effects.BoostJumpStart(nozzles[0], nozzles[1], mlVector3D(position.x, position.y, position.z - height));
  }
}

void gmMorphonActorStateHost::HookStride(float previousStride) {
  // The old stride comes from the caller and the new one from the robot's data, so the data must
  // already hold the new value when this is called.
  m_effectHooks.Stride(previousStride, m_actor.GetMorphonData().stride, GetPosition(),
                       gmMorphonEffectHooks::StealthSilence(&m_actor.GetGizmiteSlots()));
}

void gmMorphonActorStateHost::HookCarCollision() {
  constexpr int c_vehicleState = 8;
  // Contacts are handled just in this state; in another one the car's list is left unread.
  if (GetCurrentState() != c_vehicleState) return;
  const reCar* car = GetCar();
  const reCarPhysics* physics = car != nullptr ? car->GetPhysics() : nullptr;
  if (physics == nullptr) return;
  for (int i = 0; i < physics->collisionCount; ++i) {
    const reCarCollisionInfo* contact = physics->GetCollisionInfo(i);
    if (contact == nullptr) continue;
    // Reset for each contact, so that one contact's rumble does not carry over to the next.
    bool rumble = false;
    const float strength = m_effectHooks.CarCollision(*contact, rumble);
    if (rumble) Vibrate(3);
    // This is separate from the rumble above: a contact can cause either, both or neither. The
    // strength returned for it sets how hard this one vibrates.
    if (strength > 0.0f)
      if (gmInputManager* input = gmInputManager::GetInstance()) input->Vibrate(0, strength, 0.001f);
  }
}

gxSceneNode* gmMorphonActorStateHost::GetGlidePackProp() const {
  return m_actor.GetPropNode(gmMorphonProps::Prop_GlidePack);
}

gxSceneNode* gmMorphonActorStateHost::GetJetPackProp() const {
  return m_actor.GetPropNode(gmMorphonProps::Prop_JetPack);
}
