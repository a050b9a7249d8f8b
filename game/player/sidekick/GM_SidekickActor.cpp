/*
 * Builds the sidekick once and lends it out repeatedly. The constructor makes the model, the
 * instrument actor on it, the data record over both and then the states, which share that record;
 * the destructor takes them down in reverse. DoInitialise and DoUninitialise enclose each loan,
 * attaching and detaching the model and reserving and returning the weapon. In between,
 * SidekickUpdate runs the current state around the animation step, and SetState swaps states with
 * Stop before Start.
 */
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickCreature.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_Instrument.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/executor/GM_Game.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/flow/lod/GM_SwitcherAnimationActor.h"
#include "game/player/abilities/GM_GizmiteAbilityStealth.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_MorphonGizmiteSlots.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"
#include "game/player/sidekick/GM_SidekickData.h"
#include "game/player/sidekick/GM_SidekickState.h"
#include "game/player/sidekick/GM_SidekickStateCrazyShoot.h"
#include "game/player/sidekick/GM_SidekickStateFall.h"
#include "game/player/sidekick/GM_SidekickStateFollow.h"
#include "game/player/sidekick/GM_SidekickStateFusebond.h"
#include "game/player/sidekick/GM_SidekickStateIdle.h"
#include "game/player/sidekick/GM_SidekickStateIntoFusebond.h"
#include "game/player/sidekick/GM_SidekickStateJump.h"
#include "game/player/sidekick/GM_SidekickStateShoot.h"
#include "game/player/sidekick/GM_SidekickStateTeleport.h"
#include "game/player/sidekick/GM_SidekickStateTransformToRobot.h"
#include "game/player/sidekick/GM_SidekickStateTransformToVehicle.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationManager.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"

#include <string>


namespace gmSidekickActorImpl {
constexpr const char* kNames[] = {"Tinderlet", "Zapkin", "Gantrix"};
// A radius this large marks a node without a bound.
constexpr float kNoBound = 3.4028235e37f;

// Enlarges both the subtree volume and the node's own volume, then does the same for the children.
// Negative radii and the two marker values are left as they stand. The growth adds up, so a second
// call on the same model would enlarge it again.
void GrowBoundingSpheres(gxSceneNode* node, float growth) {
  if (node == nullptr) return;
  gxBoundingVolume tree = node->GetBoundingVolumeTree();
  if (tree.GetSphereRadius() >= 0.0f && tree.GetSphereRadius() != kNoBound &&
      tree.GetSphereRadius() != gxBoundingVolumeInfiniteRadius) {
    tree.SetSphereRadius(tree.GetSphereRadius() + growth);
    node->SetBoundingVolumeTree(tree);
  }
  gxBoundingVolume own = node->GetBoundingVolume();
  if (own.GetSphereRadius() >= 0.0f && own.GetSphereRadius() != kNoBound &&
      own.GetSphereRadius() != gxBoundingVolumeInfiniteRadius) {
    own.SetSphereRadius(own.GetSphereRadius() + growth);
    node->SetBoundingVolume(own);
  }
  for (gxSceneNode* child = node->GetFirstChild(); child != nullptr; child = node->GetNextChild(child))
    GrowBoundingSpheres(child, growth);
}

// The first player's robot, or null.
gmMorphonActor* FirstPlayerActor() {
  gmPlayer* player = gmPlayerManager::IsStarted() ? gmPlayerManager::GetFirstPlayer() : nullptr;
  gmCreatureBase* creature = player != nullptr ? player->GetCreature() : nullptr;
  // A missing player, or one without a creature, falls back to the creature registered for player
  // 0. The cast gives null when that creature's actor is of another type.
  if (creature == nullptr) creature = gmPlayerManager::GetPlayerCreature(0);
  return creature != nullptr ? dynamic_cast<gmMorphonActor*>(creature->GetActor()) : nullptr;
}

// Whether the player's stealth companion is activated.
bool StealthActivated(const gmMorphonActor* player) {
  if (player == nullptr) return false;
  for (int slot = 0; slot < gmMorphonGizmiteSlots::c_slotCount; ++slot) {
    const gmGizmiteAbility* ability = player->GetGizmiteAbility(slot);
    // A slot may be empty, and the stealth ability counts only while activated, not merely by
    // being equipped.
    if (ability != nullptr && ability->GetMetaGameType() == gmGizmiteAbilityStealth::c_id && ability->GetActivated())
      return true;
  }
  return false;
}

bool SidekickAvailable() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Without episode data the sidekick counts as unavailable.
  return episode != nullptr && episode->GetHeliantData()->IsSidekickAvailable();
}
}  // namespace gmSidekickActorImpl

const char* gmSidekickActor::SidekickName(unsigned short companionId) {
  return gmSidekickActorImpl::kNames[companionId < 3 ? companionId : 0];
}

gmSidekickActor::gmSidekickActor(unsigned short companionId) : m_companionId(companionId) {
  gmCallRecord::Note("gmSidekickActor(" + std::to_string(companionId) + ")");
  // This must come first: it creates the model and m_data, which the rest of the constructor uses.
  InitAnimation();
  if (anAnimationActor* model = GetAnimationActor()) {
    m_effectSwitcher = new gmCreatureEffectSwitcher(model);
    m_effectSwitcher->SetDisplayListIndex(c_effectDisplayList);
    // A model that accepts switchers takes this one over. Otherwise m_ownsEffectSwitcher records
    // that the destructor here has to delete it.
    if (auto* switcherActor = dynamic_cast<gmSwitcherAnimationActor*>(model)) {
      switcherActor->AddSwitcher(m_effectSwitcher);
      auto* interpolator = new gxSceneNodeMotionInterpolator(model);
      interpolator->SetDisplayListIndex(c_effectDisplayList);
      switcherActor->AddSwitcher(interpolator);
    } else {
      m_ownsEffectSwitcher = true;
    }
  }
  gmSidekickData& data = *m_data;
  // Each entry's index is the value SetState looks up, so the entries must stay matched to the
  // enum. A slot left unfilled would make GetState return null and the actor do nothing in that
  // state.
  m_states[State_Idle] = std::make_unique<gmSidekickStateIdle>(data);
  m_states[State_Follow] = std::make_unique<gmSidekickStateFollow>(data);
  m_states[State_Teleport] = std::make_unique<gmSidekickStateTeleport>();
  m_states[State_Jump] = std::make_unique<gmSidekickStateJump>(data);
  m_states[State_Fall] = std::make_unique<gmSidekickStateFall>(data);
  m_states[State_Shoot] = std::make_unique<gmSidekickStateShoot>(data);
  m_states[State_CrazyShoot] = std::make_unique<gmSidekickStateCrazyShoot>(data);
  m_states[State_TransformToRobot] = std::make_unique<gmSidekickStateTransformToRobot>();
  m_states[State_TransformToVehicle] = std::make_unique<gmSidekickStateTransformToVehicle>();
  m_states[State_IntoFusebond] = std::make_unique<gmSidekickStateIntoFusebond>(data);
  m_states[State_Fusebond] = std::make_unique<gmSidekickStateFusebond>();
  InitCollision();
  if (anAnimationActor* model = GetAnimationActor()) m_fireNode = model->GetNodeData(qorString(c_fireNode));
}

gmSidekickActor::~gmSidekickActor() {
  if (gmHitLocationCollisionHelper*& collision = HitLocationCollisionSlot(); collision != nullptr)
    gmHitLocationManager::ReleaseHitLocation(collision);
  // The order follows who refers to whom: states were built on the data record, the record holds
  // the instrument actor, and the instrument actor was built on the model, which is destroyed
  // last.
  for (auto& state : m_states) state.reset();
  m_data.reset();
  m_instrumentActor.reset();
  // When the model took the switcher over, only the pointer is dropped here.
  if (m_ownsEffectSwitcher) delete m_effectSwitcher;
  m_effectSwitcher = nullptr;
  anAnimationActor* model = GetAnimationActor();
  // The base lets go of the model before it is destroyed, so it is not left holding a dead
  // pointer.
  gmActorBase::SetAnimationActor(nullptr);
  if (model != nullptr) {
    model->SetParent(nullptr, 0);
    gmAnimationManager::DestroyActor(model);
  }
}

void gmSidekickActor::InitAnimation() {
  const std::string name = SidekickName(m_companionId);
  const std::string prototype = c_prototypePrefix + name;
  // The prototype is checked before an actor is made from it; companion 1 needs
  // "AnimProto_Zapkin". The message goes to the debug output as well as to the fatal error.
  if (anAnimationManager::FindPrototype(qorString(prototype.c_str())) == nullptr) {
    const std::string message = "gmSidekickActor: no animation prototype \"" + prototype + "\" loaded";
    qorPlatformOutputDebugString((message + "\n").c_str());
    qorFatalError(message.c_str());
    qorFatalErrorMinimal();
  }
  anAnimationActor* model = gmAnimationManager::CreateActor(prototype, gmMorphonActor::c_actorKind, false);
  std::vector<anAnimationSourceSet*> sets;
  const std::string setName = c_sourceSetPrefix + name;
  // A missing source set is not fatal: the instrument actor is then built with an empty list.
  if (anAnimationSourceSet* set = anAnimationManager::FindSourceSet(qorString(setName.c_str()))) sets.push_back(set);
  m_instrumentActor = std::make_unique<hiActor>(model, sets);
  m_instrumentActor->GetRootInstrument()->FinaliseSplits();
  gmActorBase::SetAnimationActor(model);
  m_data = std::make_unique<gmSidekickData>(this, m_instrumentActor.get(), m_companionId);
  // This holds until the first SidekickUpdate asks the meta game, so a DoInitialise before that
  // shows the model.
  m_available = true;
}

void gmSidekickActor::AttachToSceneTree(gxSceneNode* node) {
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) tree->AttachNode(node, c_managedNodeType);
}

void gmSidekickActor::InitCollision() {
  anAnimationActor* model = GetAnimationActor();
  // The hit location is requested before the model is tested, so this step runs even when there is
  // no model.
  SetHitLocationCollision(
      gmHitLocationManager::CreateHitLocation(this, gmHitLocationManager::FindDatabaseInfo(model, "")));
  if (model == nullptr) return;
  AttachToSceneTree(model);
  // The model joins the scene tree with its live flag cleared; DoInitialise or SidekickUpdate sets
  // the flag when the sidekick is available.
  model->SetFlags(model->GetFlags() & ~c_traversalLive);
  gmSidekickActorImpl::GrowBoundingSpheres(model, c_boundingGrowth);
}

gmSidekickState* gmSidekickActor::GetState(int index) const {
  // State_None is -1 and gives null like any index out of range, so SetState(State_None) stops the
  // current state and starts nothing.
  return index >= 0 && index < State_Count ? m_states[static_cast<std::size_t>(index)].get() : nullptr;
}

void gmSidekickActor::SetState(int state) {
  if (state == m_currentState) return;
  const mlVector3D at = GetPosition();
  const gmGame* game = gmGame::GetInstance();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmSidekickActor: state %d -> %d at %.2f %.2f %.2f, world time scale %.2f\n", m_currentState, state, at.x, at.y,
      at.z, game != nullptr ? game->GetSimulationTimeScale() : 1.0f));
  // Stop runs while m_currentState still names the old state, and the new value is stored before
  // Start. A state that calls SetState from its own Start therefore leaves from the new state, not
  // the old one.
  if (gmSidekickState* current = GetState(m_currentState)) current->Stop(*m_data);
  m_currentState = state;
  if (gmSidekickState* next = GetState(m_currentState)) next->Start(*m_data);
}

void gmSidekickActor::SidekickUpdate(float dt) {
  // Availability is read afresh each frame, before the flag and the state step that depend on it.
  // Losing it hides the model and freezes the state and animation, but the current state is not
  // stopped and carries on when availability returns.
  m_available = gmSidekickActorImpl::SidekickAvailable();
  if (anAnimationActor* model = GetAnimationActor())
    model->SetFlags(m_available ? model->GetFlags() | c_traversalLive : model->GetFlags() & ~c_traversalLive);
  if (m_effectSwitcher != nullptr) {
    // With no player actor set the effect is none. The switcher is updated even while the sidekick
    // is unavailable.
    m_effectSwitcher->SetEffect(gmSidekickActorImpl::StealthActivated(m_playerActor)
                                    ? gmCreatureEffectSwitcher::c_effectStealth
                                    : gmCreatureEffectSwitcher::c_effectNone);
    m_effectSwitcher->Update();
  }
  if (m_available) {
    gmSidekickState* state = GetState(m_currentState);
    // The state acts before the animation advances, so an animation it starts or alters is
    // included in this frame's step; PostUpdate then works with the advanced pose.
    if (state != nullptr) state->Update(*m_data, dt);
    if (m_instrumentActor != nullptr) m_instrumentActor->UpdateAnimation(dt);
    // The update may have changed the state: the post-update is the current one's.
    state = GetState(m_currentState);
    if (state != nullptr) state->PostUpdate(*m_data, dt);
  }
  gmActorBase::Update(dt);
}

void gmSidekickActor::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                   gmCreatureBase* creature) {
  gmActorBase::DoInitialise(position, orientation, creature);
  gmActorBase::EnableCollision(true);
  if (anAnimationActor* model = GetAnimationActor()) {
    // Attached again for each loan, because DoUninitialise removes the model from its parent.
    AttachToSceneTree(model);
    model->SetFlags(m_available ? model->GetFlags() | c_traversalLive : model->GetFlags() & ~c_traversalLive);
  }
  m_playerActor = gmSidekickActorImpl::FirstPlayerActor();
  if (m_playerActor == nullptr) {
    qorPlatformOutputDebugString("gmSidekickActor: no player robot to follow\n");
    qorFatalErrorMinimal();
  }
  m_playerActor->SetSidekick(this);
  // On first use the state is State_None, so nothing is stopped and Idle simply starts. An actor
  // returned while in Follow has that state stopped here instead. One already in Idle is not
  // restarted. Start runs before the creature is stored in the data record below, so Idle cannot
  // count on the new creature there.
  if (m_currentState != State_Idle) {
    if (gmSidekickState* current = GetState(m_currentState)) current->Stop(*m_data);
    m_currentState = State_Idle;
    GetState(State_Idle)->Start(*m_data);
  }
  auto* sidekickCreature = dynamic_cast<gmSidekickCreature*>(creature);
  if (sidekickCreature == nullptr) qorFatalErrorMinimal();
  m_data->creature = sidekickCreature;
  gmWeaponSystem2* weapons = gmWeaponSystem2::s_instance;
  // Without a weapon system or a manager for this type the sidekick goes unarmed, with both
  // pointers null.
  m_weaponManager = weapons != nullptr
                        ? weapons->GetWeaponManager(static_cast<gmWeaponTypes::WeaponType>(c_weaponType))
                        : nullptr;
  m_weapon = m_weaponManager != nullptr ? m_weaponManager->ReserveWeapon() : nullptr;
  if (m_weapon != nullptr) {
    // Shots leave from the node found in the constructor, and the creature, not this actor, is
    // named as the owner.
    m_weapon->SetMuzzleByAnimationNode(m_fireNode);
    m_weapon->SetWeaponOwner(creature);
  }
}

void gmSidekickActor::DoUninitialise() {
  if (anAnimationActor* model = GetAnimationActor()) {
    // Detaching and clearing the live flag take the model out of view while the actor waits for
    // its next loan. The current state is left in place; the next DoInitialise stops it.
    model->SetParent(nullptr, 0);
    model->SetFlags(model->GetFlags() & ~c_traversalLive);
  }
  m_data->creature = nullptr;
  // The weapon goes back to the manager it was reserved from, which is why that pointer is kept
  // for the whole loan. Both are then cleared so that a second call does not return it twice.
  if (m_weapon != nullptr && m_weaponManager != nullptr) m_weaponManager->ReclaimWeapon(m_weapon);
  m_weapon = nullptr;
  m_weaponManager = nullptr;
  gmActorBase::DoUninitialise();
}
