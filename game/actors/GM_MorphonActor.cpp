/*
 * Runs the player's robot: it builds the model, instruments, props, collision and state machine,
 * then steps them once a frame in MorphonUpdate. A frame goes from input through the companions to
 * the states, with the animation advanced between their passes, and ends with props, liquids and
 * effects. m_data is the record shared with states, shaders and companions, so a model or
 * instrument actor replaced here must be replaced there too. The robot stays hidden from
 * construction until DoInitialise shows it, and DoUninitialise undoes that. Hits and collisions
 * act by changing the state, the velocity or the effect requests.
 */
#include "game/actors/GM_MorphonActor.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_Instrument.h"
#include "animation/instruments/HI_State.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/executor/GM_DependancyManager.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/flow/lod/GM_SwitcherAnimationActor.h"
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/effects/creature/GM_StealthSuitParameters.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/player/abilities/GM_GizmiteAbilityStealth.h"
#include "game/flow/metagame/GM_Options.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "game/flow/UT_GameConfig.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonGizmiteSlots.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "sound/game/GM_SoundList.h"
#include "game/player/GM_MorphonSceneGroundTest.h"
#include "game/player/GM_Player.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/shadows/GM_ShadowManager.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModel.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/player/effects/GM_MorphonMotionShaderPain.h"
#include "game/player/states/GM_MorphonStateRagdoll.h"
#include "game/player/GM_PlayerManager.h"
#include "game/ui/GM_VibrationManager.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "game/weapons/hitlocations/GM_HitLocationManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gmMorphonActorImpl {
// The index is the character id. The names also complete the prototype and source-set names in
// InitAnimation, so they must match the loaded assets.
constexpr const char* kNames[] = {"Valcor", "Brisko", "Medrix"};

// The character's tuning, or the defaults without the meta game's static data.
const gmMetaGameHeliantStaticData& Tuning(unsigned short characterId) {
  // The defaults are a function static so that the returned reference outlives the call.
  static const gmMetaGameHeliantStaticData s_defaults;
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* character =
      tuning != nullptr ? tuning->GetHeliantStaticData(characterId) : nullptr;
  return character != nullptr ? *character : s_defaults;
}

// A slope limit in degrees as the cosine the ground's normal is compared with (kept within 0 .. 180).
float SlopeCosine(float degrees) {
  constexpr float kPi = 3.14159265358979f;
  // A steeper limit gives a smaller cosine: 60 degrees gives 0.5 and 90 gives about 0. The clamp
  // keeps the angle in the range where the cosine falls steadily, so a limit of 200 counts as 180
  // and gives -1.
  return std::cos(std::clamp(degrees * kPi / 180.0f, 0.0f, kPi));
}

bool ConfigSwitch(const char* label) {
  // A configuration that has not started and a label it does not know both read as off.
  if (!utGameConfig::IsStarted()) return false;
  const int index = utGameConfig::GetIndexForLabel(label);
  return index >= 0 && utGameConfig::GetBoolean(index);
}

// Every node of the tree below `node` (and the node) has both spheres grown by `growth`.
void GrowBoundingSpheres(gxSceneNode* node, float growth) {
  // The recursion over the children does the descent. The break ends this loop after its first
  // pass, at the node itself.
  for (gxSceneNode* at = node; at != nullptr; at = node->GetNextChild(at)) {
    gxBoundingVolume tree = at->GetBoundingVolumeTree();
    // Radius 0 and the infinite radius are left alone. Growth would turn an empty sphere into a
    // real one, and would spoil the infinite value, which is recognised by exact comparison.
    if (tree.GetSphereRadius() > 0.0f && tree.GetSphereRadius() != gxBoundingVolumeInfiniteRadius) {
      tree.SetSphereRadius(tree.GetSphereRadius() + growth);
      at->SetBoundingVolumeTree(tree);
    }
    gxBoundingVolume own = at->GetBoundingVolume();
    if (own.GetSphereRadius() > 0.0f && own.GetSphereRadius() != gxBoundingVolumeInfiniteRadius) {
      own.SetSphereRadius(own.GetSphereRadius() + growth);
      at->SetBoundingVolume(own);
    }
    for (gxSceneNode* child = at->GetFirstChild(); child != nullptr; child = at->GetNextChild(child))
      GrowBoundingSpheres(child, growth);
    if (at == node) break;
  }
}
}  // namespace gmMorphonActorImpl

const char* gmMorphonActor::CharacterName(unsigned short characterId) {
  // An id past the table falls back to the first name, so id 7 gives "Valcor" rather than a read
  // beyond the end.
  return gmMorphonActorImpl::kNames[characterId < 3 ? characterId : 0];
}

// The order of the steps matters. InitNodes, InitProps and InitCollision work on what
// InitAnimation made, and the state machine is built from m_data, so the model, instrument actor
// and neutral state must be in it by then.
gmMorphonActor::gmMorphonActor(unsigned short characterId) : m_characterId(characterId) {
  m_firstUpdate = true;
  m_data.characterIndex = characterId;
  m_data.actor = this;
  m_data.host = &m_stateHost;
  m_data.groundTest = &gmMorphonSceneGroundTest::Test;
  if (utGameConfig::IsStarted()) m_debugRagdollModeIndex = utGameConfig::GetIndexForLabel(c_debugRagdollMode);
  InitAnimation();
  InitNodes();
  InitProps();
  // The model's "ragdoll" controller, which the ragdoll states take when they are built.
  AttachRagdollController();
  m_stateMachine = std::make_unique<gmMorphonStateMachine>(m_data);
  m_gizmites = std::make_unique<gmMorphonGizmiteSlots>(this);
  InitCollision();
  StartupGraphicFX();
}

gmMorphonActor::~gmMorphonActor() {
  // The props go back to the model archive before the model they hang on goes.
  for (int prop = 0; prop < gmMorphonProps::c_propCount; ++prop) {
    gxSceneNode* node = m_props.GetNode(prop);
    if (node == nullptr) continue;
    m_props.Detach(prop);
    m_props.SetProp(prop, nullptr, mlTransform());
    if (gmModelArchive* models = gmModelArchive::GetInstance()) models->ReleaseModel(*node);
  }
  if (gmHitLocationCollisionHelper*& collision = HitLocationCollisionSlot(); collision != nullptr)
    gmHitLocationManager::ReleaseHitLocation(collision);
  if (m_projectedShadow != nullptr) {
    // The shadow keeps no actor that goes with this one.
    m_projectedShadow->SetActor(nullptr);
    if (gmShadowManager* shadows = gmShadowManager::s_instance) shadows->FreeProjectedShadow(m_projectedShadow);
    m_projectedShadow = nullptr;
  }
  // The companions go while the states they tell of their going are still there.
  m_gizmites->RemoveAll();
  m_effects.Uninit();
  // The flag is set just when the model could not take the switcher in StartupGraphicFX; otherwise
  // it is not deleted here.
  if (m_ownsEffectSwitcher) delete m_effectSwitcher;
  m_effectSwitcher = nullptr;
  m_data.neutralState = nullptr;
  m_data.instrumentActor = nullptr;
  // The instrument actor goes before its model, and the model before the states: the shaders' procedural
  // sources, which its controllers count themselves out of, are the shaders' own.
  m_instrumentActor.reset();
  // A model handed in through SetAnimationActor belongs to someone else, so it is let go of and
  // not destroyed.
  if (m_ownsModel) {
    DestroyOwnModel();
  } else {
    gmActorBase::SetAnimationActor(nullptr);
  }
  m_stateMachine.reset();
}

void gmMorphonActor::InitProps() {
  m_robotBlend = 1.0f;
  gmModelArchive* models = gmModelArchive::GetInstance();
  for (int prop = 0; prop < gmMorphonProps::c_propCount; ++prop) {
    gxSceneNode* node = nullptr;
    if (models != nullptr) {
      const gmModelDescription description(qorString(gmMorphonProps::c_modelNames[prop]),
                                           qorString(gmMorphonProps::c_directory), 0x690, gmManagedNodeType_Creature,
                                           gmModelDescription::c_fileTypeBinary, 2, 4);
      node = models->Load(description);
    }
    // Each prop is registered even without an archive, then with a null node, which the destructor
    // skips. The default transform is a placeholder that UpdatePropOffsets replaces for the glide
    // pack and the jet pack.
    m_props.SetProp(prop, node, mlTransform());
  }
  UpdatePropOffsets();
}

void gmMorphonActor::StartupGraphicFX() {
  anAnimationActor* model = GetAnimationActor();
  if (model != nullptr && m_effectSwitcher == nullptr) {
    m_effectSwitcher = new gmCreatureEffectSwitcher(model);
    m_effectSwitcher->SetPlayer(true);
    m_effectSwitcher->SetDisplayListIndex(4);
    m_effectSwitcher->SetStealthParameters(&g_defaultPlayerStealthSuitParameters);
    // A gmSwitcherAnimationActor takes both the effect switcher and a motion interpolator. Any
    // other model takes neither, so the effect switcher stays with this actor, which must then
    // delete it.
    if (auto* switcherActor = dynamic_cast<gmSwitcherAnimationActor*>(model)) {
      switcherActor->AddSwitcher(m_effectSwitcher);
      auto* interpolator = new gxSceneNodeMotionInterpolator(model);
      interpolator->SetDisplayListIndex(4);
      switcherActor->AddSwitcher(interpolator);
    } else {
      m_ownsEffectSwitcher = true;
    }
  }
  m_effects.Startup();
  m_liquids.SetWakeEffects(&m_effects);
  // The projected shadow is taken with the model (InitAnimation).
}

void gmMorphonActor::InitGraphicFX() {
  // The two sets are joined bit by bit, so a companion that is both attached and in the level
  // counts once: 0x3 with 0x6 gives 0x7. Without an episode the effects start with no ids and
  // episode 0.
  std::uint64_t ids = 0;
  int episodeNumber = 0;
  if (const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) {
    ids = episode->GetHeliantData()->GetAttachedGizmites() | episode->GetGizmitesInLevel();
    episodeNumber = episode->GetEpisode();
  }
  // The names go in the order of the tuned melee hits, the same order in which UpdateMeleeFists
  // later passes its transforms.
  std::vector<std::string> hitNodes;
  for (const gmMetaGameHeliantStaticData::MeleeHit& hit : gmMorphonActorImpl::Tuning(m_characterId).m_meleeHits)
    hitNodes.emplace_back(hit.nodeName.c_str());
  m_effects.Init(ids, episodeNumber, hitNodes);
}

void gmMorphonActor::UninitGraphicFX() { m_effects.Uninit(); }

void gmMorphonActor::UpdateMeleeFists() {
  const int count = m_effects.GetMeleeCount();
  if (count == 0) return;
  // Either companion brings the fists out, and the one at bit 32 also picks the weapon form of the
  // effect. The 1 is widened before the shift because bit 37 does not fit a 32-bit int.
  const bool melee = m_gizmites->FindSlot(std::uint64_t(1) << 37) >= 0 || m_gizmites->FindSlot(std::uint64_t(1) << 32) >= 0;
  const bool weapon = m_gizmites->FindSlot(std::uint64_t(1) << 32) >= 0;
  const int state = GetCurrentStateIndex();
  const int stealthSlot = m_gizmites->FindSlot(gmGizmiteAbilityStealth::c_id);
  const gmGizmiteAbility* stealth = m_gizmites->Get(stealthSlot);
  const bool stealthed = stealth != nullptr && stealth->GetActivated();
  const bool on = melee && state != State_Vehicle && state != State_Look && !stealthed;
  std::vector<mlTransform> nodes;
  anAnimationActor* model = GetAnimationActor();
  if (on && model != nullptr) {
    const auto& hits = gmMorphonActorImpl::Tuning(m_characterId).m_meleeHits;
    // The number of effects and of tuned hits may differ, so the smaller one ends the loop. A hit
    // whose node is missing still adds a default transform, which keeps the later ones at their
    // own index.
    for (int i = 0; i < count && static_cast<std::size_t>(i) < hits.size(); ++i) {
      mlTransform world;
      if (anAnimationActorNodeData* node = model->GetNodeData(hits[static_cast<std::size_t>(i)].nodeName))
        model->BuildLocalToWorldTransform(world, node);
      nodes.push_back(world);
    }
  }
  // Called when the fists are off as well, then with an empty list, so that the effects hear of
  // the end and do not stay lit.
  m_effects.MeleeFists(on, nodes, gmMorphonMeleeEffects::EffectType(m_characterId, weapon));
}

void gmMorphonActor::UpdateEffects() {
  // A companion in no slot has a negative slot index, and the null test on what Get returns makes
  // that read as not activated.
  const auto activated = [this](std::uint64_t id) {
    const gmGizmiteAbility* ability = m_gizmites->Get(m_gizmites->FindSlot(id));
    return ability != nullptr && ability->GetActivated();
  };
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const int state = GetCurrentStateIndex();
  // 1. The look.
  const int look = gmMorphonEffectHooks::ChooseLook(shockRequest, m_liquids.waterDamageRequest,
                                                    activated(gmGizmiteAbilityStealth::c_id),
                                                    activated(c_electroFieldId), m_data.countdown,
                                                    episode != nullptr ? episode->GetMissionStatus() : 0);
  if (m_effectSwitcher != nullptr) {
    gmCreatureEffectSwitcher& switcher = *m_effectSwitcher;
    // 2. The stealth suit's hit flash fades 0.03 a frame.
    if (look == gmMorphonEffectHooks::Look_Stealth) {
      // A hit adds 1 or 2 in TakeDamage and the clamp cuts the sum to 1, so a full flash needs
      // about 34 stealth frames to vanish (1 / 0.03). The step does not depend on dt, and frames
      // with another look leave the value standing.
      if (m_data.damageFlash > 0.0f) m_data.damageFlash -= 0.03f;
      m_data.damageFlash = std::clamp(m_data.damageFlash, 0.0f, 1.0f);
      m_look.stealthHitFlash = m_data.damageFlash;
    }
    // 3. The dash glow.
    if (look == gmMorphonEffectHooks::Look_DashGlow) {
      const float alpha = gmMorphonEffectHooks::DashGlowAlpha(m_data.countdown, state);
      const float c = m_data.dashCount == 1 ? 1.0f : 1.95f;
      const float glow[9] = {alpha, c, c, c, 0.0f, 1.0f, 1.0f, 1.0f, 2.0f};
      std::copy(std::begin(glow), std::end(glow), std::begin(m_look.glow));
    }
    // 4. The warp's clip.
    if (state == 27 || state == 28) {
      if (const gmCreatureWarpGate* gate = gmCreatureWarpGate::s_activeWarpGate) {
        m_look.clip = true;
        // With no player to give a camera, the robot's own position takes its place in the side
        // test.
        const mlVector3D camera = m_data.player != nullptr ? m_data.player->GetCameraPosition() : GetPosition();
        m_look.clipSide = gmMorphonEffectHooks::ClipSide(gate->GetPosition(), GetPosition(), camera);
      }
    } else {
      m_look.clip = false;
      m_look.clipSide = true;
    }
    // 5, 6.
    // The clip flag draws the robot inside the tunnel; its side, whether it is drawn as ever besides (on the
    // camera's side of the gate).
    switcher.SetDrawInTunnel(m_look.clip);
    switcher.SetDrawDuringWarp(m_look.clipSide);
    switcher.SetEffect(look);
    switcher.SetMotionVector(m_data.worldVelocity);
    switcher.GetStealthParameters()->revealAmount = m_data.damageFlash;
    switcher.Update();
    if (m_projectedShadow != nullptr) m_projectedShadow->SetIntensity(switcher.GetShadowIntensity());
  }
  // 7, 8.
  m_effects.PlaceRevive(GetPosition(), GetOrientation());
  UpdateMeleeFists();
  // 9. The plants between the robot and the camera fade.
  gmMorphonEffectHooks::FadeVegetation(GetPosition(), gmCameraScriptUtil::View0CameraPosition());
}

// Runs at construction and again in each MorphonUpdate, so the two props follow the tuning as it
// stands that frame.
void gmMorphonActor::UpdatePropOffsets() {
  const gmMetaGameHeliantStaticData& tuning = gmMorphonActorImpl::Tuning(m_characterId);
  m_props.SetOffset(gmMorphonProps::Prop_GlidePack,
                    gmMorphonProps::Offset(tuning.m_glidePackScale, tuning.m_glidePackOffset));
  m_props.SetOffset(gmMorphonProps::Prop_JetPack, gmMorphonProps::Offset(tuning.m_jetpackScale, tuning.m_jetpackOffset));
}

void gmMorphonActor::LoadGizmiteProps(std::uint64_t id) {
  // Character 2 wears its props on the back node and the others on the chest node, both found
  // earlier by InitNodes.
  anAnimationActorNodeData* attach = m_characterId == 2 ? m_backNode : m_chestNode;
  // The prop hangs where the model's own nodes do: below the model's motion interpolator, so that the second
  // field draws it where it draws the body.
  gxSceneNode* parent = GetAnimationActor();
  // The interpolator becomes the parent only when its target is this very model; a first child of
  // another kind leaves the prop hanging on the model itself.
  if (auto* interpolator = parent != nullptr ? dynamic_cast<gxSceneNodeMotionInterpolator*>(parent->GetFirstChild())
                                             : nullptr;
      interpolator != nullptr && interpolator->GetTarget() == parent)
    parent = interpolator;
  const int prop = m_props.Attach(id, parent, attach);
  if (prop == gmMorphonProps::Prop_GlidePack) StartMotionShader(3);
}

void gmMorphonActor::InitAnimation() {
  const std::string name = CharacterName(m_characterId);
  const std::string prototype = c_prototypePrefix + name;
  // Checked before the actor is created, so that a missing asset stops the game with its full name
  // in the message, which is the prefix followed by a name such as "Brisko".
  if (anAnimationManager::FindPrototype(qorString(prototype.c_str())) == nullptr) {
    const std::string message = "gmMorphonActor: no animation prototype \"" + prototype + "\" loaded";
    qorPlatformOutputDebugString((message + "\n").c_str());
    qorFatalError(message.c_str());
    qorFatalErrorMinimal();
  }
  anAnimationActor* model = gmAnimationManager::CreateActor(prototype, c_actorKind, false);
  std::vector<anAnimationSourceSet*> sets;
  const std::string setName = c_sourceSetPrefix + name;
  // Unlike the prototype, the source set may be missing; the instrument actor then starts from an
  // empty list.
  if (anAnimationSourceSet* set = anAnimationManager::FindSourceSet(qorString(setName.c_str()))) sets.push_back(set);
  m_instrumentActor = std::make_unique<hiActor>(model, sets);
  hiInstrument* root = m_instrumentActor->GetRootInstrument();
  // Character 2 holds its gun on the left, so the split follows that arm, as the hand fallback in
  // InitNodes does. Both joints are added before SplitInstrument, and any further split belongs
  // before FinaliseSplits.
  const bool leftHanded = m_characterId == 2;
  root->AddHierarchyToSplit(qorString(leftHanded ? "LShldr" : "RShldr"));
  root->AddHierarchyToSplit(qorString(leftHanded ? "LARM_MASTER" : "RARM_MASTER"));
  root->SplitInstrument(qorString(c_gunArmInstrument));
  root->FinaliseSplits();
  gmAnimationManager::ApplySourceSet(model, c_rulesSourceSet);
  // The base's setter is called because this class's override also attaches the ragdoll
  // controller, which the constructor does in a later step of its own.
  gmActorBase::SetAnimationActor(model);
  m_ownsModel = true;
  if (gmShadowManager* shadows = gmShadowManager::s_instance) {
    // The pointer is null without a shadow manager or when the manager gives none, so its later
    // uses test it first.
    m_projectedShadow = shadows->AllocateProjectedShadow();
    if (m_projectedShadow != nullptr) m_projectedShadow->SetActor(model);
  }

  m_data.model = model;
  m_data.instrumentActor = m_instrumentActor.get();
  // The still the robot's other animations blend from.
  hiState* neutral = m_instrumentActor->AddState(qorString(gmMorphonData::c_neutralState));
  neutral->AddComponent(qorString(c_rootInstrument), qorString(gmMorphonData::c_neutralState));
  neutral->SetPlaybackSpeed(0.0f);
  neutral->SetMixType(static_cast<hiStateMixType>(0));
  neutral->SetPlaybackType(anAnimationPlaybackType_Loop);
  neutral->SetPercentType(hiState::kPercentThereAndBack);
  neutral->SetPriority(0.0f);
  m_data.neutralState = neutral;
  m_data.vehicleWheelCount = m_characterId == 0 ? 6 : 4;

  const gmMetaGameHeliantStaticData& tuning = gmMorphonActorImpl::Tuning(m_characterId);
  InitSlopes();
  const gmVisualEnvironmentState* environment = gmVisualEnvironmentState::s_instance;
  m_data.planetaryGravity = environment != nullptr && environment->HasPlanetaryGravity();
  if (m_data.planetaryGravity) m_data.maxSpeed = gmMorphonData::c_maxSpeedPlanetary;
  // The scale brings the tuned height to the human one: were they 4 and 2, the scale would be 0.5.
  // A height of 0 is refused because it would divide by zero. InitNodes applies the scale first,
  // and MorphonUpdate sets it again each frame.
  if (gmMorphonActorImpl::ConfigSwitch(c_humanHeightPlayer) && tuning.m_height > 0.0f)
    m_data.modelScale = c_humanHeight / tuning.m_height;
  m_data.sensorHeight = tuning.m_height;
  m_data.lookSpringAmount =
      gmOptions::IsStarted() && gmOptions::GetOptionBool(gmOptions::NameBool_LookSpring) ? c_lookSpringAmount : 0.0f;
}

anAnimationActorNodeData* gmMorphonActor::RequireNode(const char* name) const {
  // A missing node ends in the fatal-error calls and not in a null, so callers use the result
  // without a test.
  anAnimationActorNodeData* node = GetAnimationActor()->GetNodeData(qorString(name));
  if (node != nullptr) return node;
  const std::string message = std::string("gmMorphonActor: the model \"") + c_prototypePrefix +
                              CharacterName(m_characterId) + "\" has no node \"" + name + "\"";
  qorPlatformOutputDebugString((message + "\n").c_str());
  qorFatalError(message.c_str());
  qorFatalErrorMinimal();
}

void gmMorphonActor::InitNodes() {
  anAnimationActor* model = GetAnimationActor();
  model->SetScale(m_data.modelScale);
  m_chestNode = RequireNode("Chest");
  m_pelvisNode = RequireNode("Pelvis");
  m_backNode = RequireNode("Back_geo");
  // Three names are tried in turn. The first two may be absent; the gun hand is the last resort
  // and has to exist.
  m_fireNode = model->GetNodeData(qorString("FIRE"));
  if (m_fireNode == nullptr) m_fireNode = model->GetNodeData(qorString("Gun_Null"));
  if (m_fireNode == nullptr) m_fireNode = RequireNode(m_characterId == 2 ? "LHand" : "RHand");
}

void gmMorphonActor::InitCollision() {
  anAnimationActor* model = GetAnimationActor();
  gmHitLocationCollisionHelper* collision =
      gmHitLocationManager::CreateHitLocation(this, gmHitLocationManager::FindDatabaseInfo(model, ""));
  SetHitLocationCollision(collision);
  // Hidden until placed in a level.
  model->SetFlags(model->GetFlags() & ~c_traversalLive);
  // Done once per model, since the growth adds up: a sphere of radius 10 grown by 5 would reach 20
  // on a second call.
  gmMorphonActorImpl::GrowBoundingSpheres(model, c_boundingGrowth);
}

void gmMorphonActor::DestroyOwnModel() {
  // The pointer is taken first, because the base, m_data and the shadow all let go of the model
  // before it is destroyed.
  anAnimationActor* model = GetAnimationActor();
  gmActorBase::SetAnimationActor(nullptr);
  m_ownsModel = false;
  m_data.model = nullptr;
  if (m_projectedShadow != nullptr) m_projectedShadow->SetActor(nullptr);
  if (model == nullptr) return;
  model->SetParent(nullptr, 0);
  gmAnimationManager::DestroyActor(model);
}

void gmMorphonActor::SetAnimationActor(anAnimationActor* actor) {
  // The first replacement takes down what the constructor built. The running state is left before
  // the instrument actor goes, and the instrument actor goes before its model. m_ownsModel is
  // false from then on, so a later call just swaps the model.
  if (m_ownsModel) {
    m_stateMachine->SetState(gmMorphonStateMachine::c_noState);
    m_data.neutralState = nullptr;
    m_data.instrumentActor = nullptr;
    m_instrumentActor.reset();
    DestroyOwnModel();
  }
  gmActorBase::SetAnimationActor(actor);
  m_data.model = actor;
  AttachRagdollController();
  if (m_projectedShadow != nullptr) m_projectedShadow->SetActor(actor);
}

void gmMorphonActor::InitSlopes() {
  // Zero is the cosine of 90 degrees, so with the switch off all four limits stand at vertical.
  m_data.slideCosines = {0.0f, 0.0f, 0.0f, 0.0f};
  if (!gmMorphonActorImpl::ConfigSwitch(c_automaticSurfaceSlide)) return;
  const gmMetaGameHeliantStaticData& c = gmMorphonActorImpl::Tuning(m_characterId);
  // The order here is the index order of slideCosines: greatest slope, walkable, recovery,
  // drivable. Readers of that array depend on it.
  const float degrees[4] = {c.m_maxSlopeDegrees, c.m_maxWalkableSlopeDegrees, c.m_maxSlopeRecoveryDegrees,
                            c.m_maxDrivableSlopeDegrees};
  for (int i = 0; i < 4; ++i) m_data.slideCosines[i] = gmMorphonActorImpl::SlopeCosine(degrees[i]);
}

// Does not ask the configuration switch that InitSlopes obeys, so it gives the tuned limit even
// while slideCosines holds zeros.
float gmMorphonActor::WalkableSlopeCosine(unsigned short characterId) {
  return gmMorphonActorImpl::SlopeCosine(gmMorphonActorImpl::Tuning(characterId).m_maxWalkableSlopeDegrees);
}

// The height is measured along upVector, so the point stays above the robot where up is not world
// z. At (0, 0, 10) with up (0, 0, 1) and a height of 3 it is (0, 0, 13). The first argument is
// ignored and the answer is true in every case.
bool gmMorphonActor::GetTargetPosition(int, mlVector3D& out) const {
  const gmMetaGameHeliantStaticData& tuning = gmMorphonActorImpl::Tuning(m_characterId);
  const float height = GetCurrentStateIndex() == State_Vehicle ? tuning.m_targetHeightVehicle : tuning.m_targetHeight;
  out = GetPosition() + m_data.upVector * height;
  return true;
}

mlVector3D gmMorphonActor::GetSensorPosition() const {
  const gmMetaGameHeliantStaticData& tuning = gmMorphonActorImpl::Tuning(m_characterId);
  const float height = GetCurrentStateIndex() == State_Vehicle ? tuning.m_heightVehicle : tuning.m_height;
  return GetPosition() + m_data.upVector * height;
}

// The point lies 100 units along the aim angles, without the frame's rotation. It matches
// GetGunTargetPosition while frameRotation is the identity.
mlVector3D gmMorphonActor::GetGunLocalTargetPosition() const {
  const mlQuaternion aim = mlQuaternionFromEulerAngles(m_data.aimAngles);
  return GetPosition() + aim.TransformVector(mlVector3D(100.0f, 0.0f, 0.0f));
}

mlVector3D gmMorphonActor::GetGunTargetPosition() const {
  const mlQuaternion aim = m_data.frameRotation * mlQuaternionFromEulerAngles(m_data.aimAngles);
  return GetPosition() + aim.TransformVector(mlVector3D(100.0f, 0.0f, 0.0f));
}

// Null without a view manager, and until DoInitialise has found the player through the creature.
gmView* gmMorphonActor::PlayerView() const {
  const gmViewManager* views = gmViewManager::GetInstance();
  if (views == nullptr || m_data.player == nullptr) return nullptr;
  return views->GetView(m_data.player->GetViewIndex());
}

void gmMorphonActor::SetCameraScript(int type, float time) {
  gmView* view = PlayerView();
  if (view == nullptr) return;
  const auto cameraType = static_cast<gmView::CameraScriptType>(type);
  view->EnableSceneCollisions(c_playerViewSlot, true, 0.0f);
  // Set on each change of script: the ragdoll camera turns the shakes off, and the next script of
  // another type turns them on again.
  view->SetViewControllerShakes(c_playerViewSlot, type != c_ragdollCamera);
  view->SetCameraScriptType(c_playerViewSlot, cameraType, time, false);
  view->SetScriptTarget(m_data.creature, GetAnimationActor(), cameraType);
  gmCamera::CollisionSceneClippingOn(true);
}

bool gmMorphonActor::IsGlideLegal() const {
  const mlVector3D forward = GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  // The sweep begins behind the robot and ends as far ahead of it, so a wall it already touches is
  // met too. With a reach of 5, at the origin and facing x, it runs from -5 to 5.
  const mlVector3D start = GetPosition() - forward * c_glideTestReach;
  const mlVector3D end = GetPosition() + forward * c_glideTestReach;
  // The mask is shared by the whole collision scene, so the old value must be back before the
  // method returns. The OR keeps whatever was being ignored already.
  const int saved = plCollisionScene::s_geometryIgnoreMask;
  plCollisionScene::s_geometryIgnoreMask = saved | c_glideTestIgnore;
  plCollisionResult hit;
  const bool blocked = plCollisionScene::GetIntersection(hit, start, end, c_glideTestRadius, c_glideTestSceneTypes);
  plCollisionScene::s_geometryIgnoreMask = saved;
  return !blocked;
}

void gmMorphonActor::EnableCollision(bool enable, bool gliding) {
  gmHitLocationCollisionHelper* collision = GetHitLocationCollision();
  if (collision == nullptr) return;
  if (!enable) {
    collision->Disable();
    return;
  }
  const bool wasDisabled = !collision->IsEnabled();
  // With glideSlidesOnInvisibleWalls set, the body keeps the walking material even in a glide.
  const bool glidingMaterial = gliding && !m_data.glideSlidesOnInvisibleWalls;
  collision->Enable();
  // The body against the world takes the walking or the gliding material.
  if (gmCollisionHelper* body = collision->GetCollisionHelper()) {
    body->material = glidingMaterial ? gmCollisionMaterial::s_cmGlidingPlayerVSWorld : gmCollisionMaterial::s_cmPlayerVSWorld;
    if (body->entity != nullptr && body->material != nullptr) body->entity->SetMaterial(body->material);
  }
  collision->SetUserData(GetCreature());
  // wasDisabled was read before Enable. Bodies switched off do not follow the robot, so they are
  // brought to its place at once when they return; a mere change of material skips this.
  if (wasDisabled) {
    UpdateCollision();
    TeleportCollisionModel();
  }
}

void gmMorphonActor::Teleport(const mlVector3D& position, const mlQuaternion& orientation) {
  // Makes the next MorphonUpdate read the aim from the new orientation; otherwise the robot would
  // turn back to where it aimed before the jump.
  m_firstUpdate = true;
  gmActorBase::SetPosition(position);
  gmActorBase::SetOrientation(orientation);
  // The model's motion interpolator jumps with it rather than sweeping it over the screen.
  if (auto* model = dynamic_cast<gmSwitcherAnimationActor*>(GetAnimationActor())) {
    for (gxSceneStateSwitcher* switcher : model->GetSwitchers()) {
      auto* interpolator = dynamic_cast<gxSceneNodeMotionInterpolator*>(switcher);
      if (interpolator == nullptr) continue;
      mlTransform world;
      gxSceneUtil::BuildLocalToWorldTransform(world, model);
      interpolator->Teleport(world);
    }
  }
  // The velocity is cleared before the current state hears of the move, so that its Teleport finds
  // the robot at rest.
  m_data.SetLocalVelocity(mlVector3DZero);
  if (gmMorphonState* state = m_stateMachine->GetState(GetCurrentStateIndex()))
    state->Teleport(m_data, position, orientation);
  TeleportCollisionModel();
  // The foot slide lets its pinned foot go.
  if (gmMorphonState* footslide = m_stateMachine->GetMotionShader(0))
    footslide->Teleport(m_data, position, orientation);
}

void gmMorphonActor::PrepareToFire() {
  if (gmMorphonState* state = m_stateMachine->GetState(GetCurrentStateIndex())) state->PrepareToFire(m_data);
}

// The current state decides. When there is none the answer is false, as it is in RechargeGizmite
// and PulseGizmite.
bool gmMorphonActor::AllowGizmite(std::uint64_t id) {
  gmMorphonState* state = m_stateMachine->GetState(GetCurrentStateIndex());
  return state != nullptr && state->AllowGizmite(m_data, id);
}

bool gmMorphonActor::RechargeGizmite(std::uint64_t id) {
  gmMorphonState* state = m_stateMachine->GetState(GetCurrentStateIndex());
  return state != nullptr && state->RechargeGizmite(m_data, id);
}

namespace gmMorphonActorImpl {
// The companions the player's character has attached, slots 0 to 3.
std::array<std::uint64_t, gmMorphonGizmiteSlots::c_slotCount> AttachedGizmites() {
  // The braces fill the array with zeros, and 0 stands for an empty slot, so a missing episode
  // reads as no companions at all.
  std::array<std::uint64_t, gmMorphonGizmiteSlots::c_slotCount> attached{};
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  if (episode == nullptr) return attached;
  for (int slot = 0; slot < gmMorphonGizmiteSlots::c_slotCount; ++slot)
    attached[static_cast<std::size_t>(slot)] = episode->GetHeliantData()->GetAttachedGizmite(slot);
  return attached;
}

// Whether a slot is about to take a weapon companion whose weapon type has no manager yet.
bool NewWeaponWithoutManager(const gmMorphonGizmiteSlots& slots,
                             const std::array<std::uint64_t, gmMorphonGizmiteSlots::c_slotCount>& attached) {
  const gmWeaponSystem2* weapons = gmWeaponSystem2::s_instance;
  if (weapons == nullptr) return false;
  for (int slot = 0; slot < gmMorphonGizmiteSlots::c_slotCount; ++slot) {
    const std::uint64_t wanted = attached[static_cast<std::size_t>(slot)];
    const gmGizmiteAbility* current = slots.Get(slot);
    // Empty slots and slots that already hold the wanted companion are passed over, which leaves
    // just those that Synchronise is about to change.
    if (wanted == 0 || (current != nullptr && current->GetMetaGameType() == wanted)) continue;
    const gmWeaponTypes::WeaponType type = gmWeaponTypes::GizmiteWeaponToWeaponType(wanted, false);
    if (type != gmWeaponTypes::WeaponType_None && weapons->GetWeaponManager(type) == nullptr) return true;
  }
  return false;
}

// The sidekick's docking point per character: node, offset, orientation.
struct Connection {
  const char* node;
  mlVector3D offset;
  mlQuaternion orientation;
};
// An id other than 1 or 2 gets the chest entry, in line with CharacterName, which falls back to
// the first character.
Connection SidekickConnection(unsigned short characterId) {
  switch (characterId) {
    case 1:
      return {"Pelvis", mlVector3D(0.7006f, 0.0f, -1.8964f), mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), 3.176419f)};
    case 2:
      return {"Back_geo", mlVector3D(0.237121f, 0.0f, 2.56712f), mlQuaternion(0.0f, -0.278862f, 0.0f, -0.960331f)};
    default:
      return {"Chest", mlVector3D(-1.5857f, 0.0f, 3.46841f),
              mlQuaternion(0.0f, 0.694974f, 0.0f, -0.719035f) *
                  mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 3.14159265f)};
  }
}
}  // namespace gmMorphonActorImpl

void gmMorphonActor::InitialiseGizmites() {
  // The slots are emptied before the player test, so without a player no companion of an earlier
  // start remains.
  m_gizmites->RemoveAll();
  if (m_data.player == nullptr) return;
  m_gizmites->Initialise(gmMorphonActorImpl::AttachedGizmites());
  HideDetachedProps();
}

void gmMorphonActor::SynchroniseGizmitesWithMetaGame() {
  if (m_data.player == nullptr) return;
  const auto attached = gmMorphonActorImpl::AttachedGizmites();
  // A companion that came mid-level needs its weapon type's manager before its ability borrows a weapon.
  if (gmMorphonActorImpl::NewWeaponWithoutManager(*m_gizmites, attached) && gmDependancyManager::s_instance != nullptr)
    gmDependancyManager::s_instance->SynchronisePlayerGizmiteWeapon();
  // This runs every frame, so the tones are unloaded and loaded again only when Synchronise
  // reports a change.
  if (m_gizmites->Synchronise(attached)) {
    gmSoundList::UnloadGizmiteTones();
    gmSoundList::LoadGizmiteTones();
  }
  HideDetachedProps();
}

void gmMorphonActor::HideDetachedProps() {
  // The marks are cleared after the loop, so each detachment is acted on once. Clearing them
  // earlier would lose the props not yet visited.
  for (int prop = 0; prop < gmMorphonProps::c_propCount; ++prop)
    if (m_gizmites->PropDetached(prop))
      m_props.Detach(prop);
  m_gizmites->ClearPropDetached();
}

void gmMorphonActor::SuspendAllGizmites() { m_gizmites->SuspendAll(); }

void gmMorphonActor::ResumeAllGizmites() { m_gizmites->ResumeAll(); }

gmGizmiteAbility* gmMorphonActor::GetGizmiteAbility(int slot) const { return m_gizmites->Get(slot); }

bool gmMorphonActor::PulseGizmite(std::uint64_t id, std::uint32_t flags) {
  gmMorphonState* state = m_stateMachine->GetState(GetCurrentStateIndex());
  // A weapon companion that does not aim itself needs a robot ready to fire. The first pulse asks
  // the state and motion shader 1 to prepare, and a later pulse gets through once readyToFire is
  // set. Other companions go straight to the state.
  if ((id & gmMorphonGizmiteSlots::c_weaponIds) != 0 && (id & gmMorphonGizmiteSlots::c_selfAimingIds) == 0) {
    if (!m_data.readyToFire) {
      if (state != nullptr) state->PrepareToFire(m_data);
      if (gmMorphonState* aim = m_stateMachine->GetMotionShader(1)) aim->PrepareToFire(m_data);
    }
    const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
    const gmMetaGameGizmiteStaticData* record = tuning != nullptr ? tuning->GetGizmiteStaticData(id) : nullptr;
    m_data.recoilType = record != nullptr ? static_cast<unsigned int>(record->m_recoilType) : 0u;
    // Tested a second time because the PrepareToFire calls above get m_data and may have set it.
    // The recoil type is stored even when the shot has to wait.
    if (!m_data.readyToFire) return false;
  }
  return state != nullptr && state->PulseGizmite(m_data, id, flags);
}

void gmMorphonActor::UpdateFusebond(float) {
  if (m_sidekick == nullptr) return;
  bool breakLink = false;
  bool formLink = false;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // With a mission status other than 0 the link is broken and the button is not read.
  if (episode != nullptr && episode->GetMissionStatus() != 0) {
    breakLink = true;
  } else {
    if (m_data.input != nullptr && m_data.input->WasPressed(c_commandFusebond)) {
      if (m_sidekick->IsLinking()) {
        breakLink = true;
      } else {
        formLink = true;
      }
    }
    // Breaking wins over forming. These tests may set breakLink after the button has set formLink,
    // and the branch below looks at breakLink first, so a press during a glide forms nothing.
    const int state = GetCurrentStateIndex();
    if (state == State_Glide || state == State_Ragdoll || state == State_Vehicle ||
        state == State_TransformToVehicle || state == 12)
      breakLink = true;
    if (gmCutSceneSystem::IsCutSceneActive()) breakLink = true;
  }
  if (breakLink) {
    // The test for a link keeps a lasting reason, such as a long cut scene, from sending the
    // sidekick to follow again on each frame.
    if (m_sidekick->IsLinking()) m_sidekick->SetState(gmSidekickActor::c_stateFollow);
  } else if (formLink && !m_sidekick->IsLinking()) {
    m_sidekick->SetState(gmSidekickActor::c_stateIntoFusebond);
  }
}

void gmMorphonActor::GetSidekickConnection(mlVector3D& position, mlQuaternion& orientation) const {
  const gmMorphonActorImpl::Connection connection = gmMorphonActorImpl::SidekickConnection(m_characterId);
  anAnimationActor* model = GetAnimationActor();
  anAnimationActorNodeData* node = model != nullptr ? model->GetNodeData(qorString(connection.node)) : nullptr;
  // Without the node, the robot's own position and orientation stand in for the node's, with the
  // same offset and turn applied.
  if (node == nullptr) {
    position = GetPosition() + GetOrientation().TransformVector(connection.offset);
    orientation = GetOrientation() * connection.orientation;
    return;
  }
  mlTransform world;
  model->BuildLocalToWorldTransform(world, node);
  // The offset is given in the node's frame, so it is turned before it is added: a node turned 90
  // degrees about z carries (1, 0, 0) to (0, 1, 0).
  position = world.GetTranslation() + world.GetRotation().TransformVector(connection.offset);
  orientation = world.GetRotation() * connection.orientation;
}

void gmMorphonActor::DebugRagdoll() {
  // The index is negative when the label was unknown or the configuration had not started at
  // construction.
  if (m_debugRagdollModeIndex < 0 || !utGameConfig::IsStarted()) return;
  const int mode = utGameConfig::GetEnum(m_debugRagdollModeIndex);
  const gmMorphonInput* input = m_data.input;
  if (mode == 0 || input == nullptr) return;
  if (!input->WasPressed(c_commandDebugRagdoll) || !input->IsDown(c_commandDebugRagdollHold)) return;
  // The state is entered before any force is applied, so that the force meets a ragdoll already
  // begun.
  if (GetCurrentStateIndex() != State_Ragdoll) SetState(State_Ragdoll);
  gmMorphonStateRagdoll* ragdoll = GetRagdollState();
  if (ragdoll == nullptr) return;
  if (mode == 2) {
    // An explosion just below the robot's middle, by a tenth of its body's radius.
    const float radius = GetCollisionRadius();
    ragdoll->ApplyRagdollForce(m_data, mlVector3D(2400.0f, 0.0f, 0.0f), 2,
                               GetPosition() - mlVector3D(0.0f, 0.0f, 0.1f * radius));
  } else if (mode == 3) {
    // A blow from where the robot aims, back towards it and lifted.
    const mlVector3D aim =
        m_data.frameRotation.TransformVector(mlQuaternionFromEulerAngles(m_data.aimAngles).TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)));
    mlVector3D d = aim * -1.0f;
    if (d.z < 0.0f) d.z = 0.0f;
    // Aimed straight up, nothing of the aim is left: the blow only lifts.
    if (d.MagnitudeSquared() > 0.0f) d.Normalise();
    // For a level aim along x, d is (-1, 0, 0). The lift makes it (-1, 0, 0.4), which normalises
    // to about (-0.93, 0, 0.37), so the force is about (-2321, 0, 929).
    mlVector3D push = d + mlVector3D(0.0f, 0.0f, 0.4f);
    push.Normalise();
    ragdoll->ApplyRagdollForce(m_data, push * 2500.0f, 0, mlVector3DZero);
  }
}

void gmMorphonActor::MorphonUpdate(float dt) {
  anAnimationActor* model = GetAnimationActor();
  // 1. The model's scale.
  if (model != nullptr) model->SetScale(m_data.modelScale);
  // 2. The form's blend.
  const int state = GetCurrentStateIndex();
  const bool vehicle =
      state == State_Vehicle || state == State_TransformToVehicle || state == State_TransformToVehicleInAir;
  // The blend moves 2 per second, so a full change takes half a second: with dt 0.05 it steps by
  // 0.1 and needs ten frames. The min and max hold it between 0 and 1.
  m_robotBlend = vehicle ? std::max(0.0f, m_robotBlend - 2.0f * dt) : std::min(1.0f, m_robotBlend + 2.0f * dt);
  // 3. A planet's core.
  const bool thrown = state == State_Ragdoll || state == State_FerronisRagdoll || state == State_FerronisRecover ||
                      state == State_TractorBeam;
  // Squared lengths are compared, so no root is needed. The thrown states are left out because the
  // robot may stay within the core for many frames and would be put into the ragdoll anew on each.
  if (m_data.planetaryGravity && !thrown && GetPosition().MagnitudeSquared() < c_planetCoreRadiusSquared)
    SetState(State_Ragdoll);
  // 4. The debug ragdoll.
  DebugRagdoll();
  // 5. The props' offsets. 6. The slots.
  UpdatePropOffsets();
  SynchroniseGizmitesWithMetaGame();
  // 7. The sticks.
  m_data.UpdateInput(gmMorphonActorImpl::Tuning(m_characterId).m_controllerDeadZone);
  // 8. The first frame after construction or a teleport reads the aim from the orientation.
  if (m_firstUpdate) {
    const mlQuaternion orientation = GetOrientation();
    m_data.aimPoint = GetPosition() + orientation.TransformVector(mlVector3D(500.0f, 0.0f, 0.0f));
    m_data.previousAimAngles = mlEulerAnglesFromQuaternion(orientation);
    // The x angle is dropped and the z angle becomes the heading of feet, movement and base alike,
    // so that nothing turns in from an old direction on this frame.
    m_data.aimAngles = mlEulerAngles(0.0f, m_data.previousAimAngles.y, m_data.previousAimAngles.z);
    m_data.feetAngle = m_data.moveAngle = m_data.baseAngle = m_data.aimAngles.z;
  }
  // 9. Melee: the stride as it was before the frame's states; the button asks the current state to strike the
  // enemy the creature's target list picks close ahead.
  const float stride = m_data.stride;
  ReportStride();
  if (m_data.input != nullptr && m_data.input->WasPressed(c_commandMelee)) {
    const auto* creature = dynamic_cast<const gmMorphonCreature*>(m_data.creature);
    gmCreatureBase* target =
        creature != nullptr ? creature->PickTarget(c_meleeRange, c_meleeAngle, c_meleeElevation, false) : nullptr;
    gmMorphonState* current = m_stateMachine->GetState(GetCurrentStateIndex());
    if (target != nullptr && (target->GetCreatureType() & c_meleeTargetTypes) != 0 && current != nullptr)
      current->DoMelee(m_data, target);
  }
  // 10. The companions' buttons, then their updates.
  {
    std::array<bool, gmMorphonGizmiteSlots::c_slotCount> buttons{};
    for (int slot = 0; slot < gmMorphonGizmiteSlots::c_slotCount; ++slot)
      buttons[static_cast<std::size_t>(slot)] =
          m_data.input != nullptr && m_data.input->IsDown(gmMorphonGizmiteSlots::c_buttonCommands[slot]);
    m_gizmites->Update(m_data, buttons, dt);
  }
  // 11. States and shaders, the animation advanced between their passes.
  m_stateMachine->Run(dt, [this, dt] {
    if (m_instrumentActor != nullptr) m_instrumentActor->UpdateAnimation(dt);
  });
  // 12. The props follow their nodes. 13. The companions' post-updates.
  TrackProps();
  m_gizmites->PostUpdate(m_data, dt);
  // 14. The leg moves of the frame's stride and the vehicle form's knocks.
  m_stateHost.HookStride(stride);
  m_stateHost.HookCarCollision();
  // 15.
  m_firstUpdate = false;
  // 16. No pathfinder map answers yet.
  // 17.
  gmActorBase::Update(dt);
  // 18. Water and lava; the link; the effects come with their owners.
  m_liquids.UpdateWater(m_data, GetPosition(), m_stateHost.HeightAboveGround(), dt);
  m_liquids.UpdateLava(m_data, GetPosition(), dt);
  UpdateFusebond(dt);
  UpdateEffects();
  // 19. The home world starts in flight.
  if (m_startFlightPending) {
    const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
    if (episode != nullptr && episode->GetEpisode() == c_homeWorldEpisode &&
        GetCurrentStateIndex() != State_PoweredGlide)
      SetState(State_PoweredGlide);
    m_startFlightPending = false;
  }
}

void gmMorphonActor::ReportStride() const {
  const int state = GetCurrentStateIndex();
  anAnimationActor* model = GetAnimationActor();
  anAnimationActorNodeData* feet[2] = {model != nullptr ? model->GetNodeData(qorString("RFoot")) : nullptr,
                                       model != nullptr ? model->GetNodeData(qorString("LFoot")) : nullptr};
  // Without a model both feet are null, so this test also guards the uses of the model below.
  if ((state != State_Walk && state != State_Run) || m_pelvisNode == nullptr || feet[0] == nullptr ||
      feet[1] == nullptr)
    return;
  mlTransform pelvis;
  model->BuildLocalToWorldTransform(pelvis, m_pelvisNode);
  const mlVector3D ahead = GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  float along[2] = {0.0f, 0.0f};
  mlVector3D world[2];
  for (int i = 0; i < 2; ++i) {
    mlTransform foot;
    model->BuildLocalToWorldTransform(foot, feet[i]);
    world[i] = foot.GetTranslation();
    // The product of two vectors is their dot product, so this is a signed distance: a foot 0.4
    // ahead of the pelvis gives 0.4, and one as far behind gives -0.4.
    along[i] = (world[i] - pelvis.GetTranslation()) * ahead;
  }
  // Each foot's place ahead of the pelvis, and on the ground (x, y) in the world.
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMorphonActor.stride %d %.3f feet %.3f %.3f at %.3f %.3f %.3f %.3f\n", state, m_data.stride, along[0],
      along[1], world[0].x, world[0].y, world[1].x, world[1].y));
}

void gmMorphonActor::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                  gmCreatureBase* creature) {
  // The base goes first so that GetCreature answers with this creature when EnableCollision passes
  // it on and m_data stores it.
  gmActorBase::DoInitialise(position, orientation, creature);
  EnableCollision(true, false);
  if (anAnimationActor* model = GetAnimationActor()) model->SetFlags(model->GetFlags() | c_traversalLive);
  m_data.creature = GetCreature();
  // A creature of another class leaves the player as it was. The player must be known before the
  // camera and companion steps below, which do nothing useful without one: PlayerView gives null
  // and the slots stay empty.
  if (const auto* robotCreature = dynamic_cast<const gmMorphonCreature*>(creature))
    m_data.player = robotCreature->GetPlayer();
  InitGraphicFX();
  m_startFlightPending = true;
  SetCameraScript(c_cameraOnStart, 0.0f);
  m_data.SetLocalVelocity(mlVector3DZero);
  if (GetCurrentStateIndex() != State_Idle) SetState(State_Idle);
  InitialiseGizmites();
}

void gmMorphonActor::DoUninitialise() {
  if (anAnimationActor* model = GetAnimationActor()) model->SetFlags(model->GetFlags() & ~c_traversalLive);
  EnableCollision(false, false);
  // The camera and the companions are dealt with while the current state is still in place. The
  // state is left after them, and the base's own teardown comes last.
  SetCameraScript(c_cameraOnStop, 0.0f);
  m_gizmites->RemoveAll();
  UninitGraphicFX();
  if (GetCurrentStateIndex() != gmMorphonStateMachine::c_noState) SetState(gmMorphonStateMachine::c_noState);
  gmActorBase::DoUninitialise();
}

namespace gmMorphonActorImpl {
// The first list helps decide whether a hit throws the robot, the second how it is pushed once
// thrown. 40 and 42 are in both. 41 is in the second alone, so it throws the robot only for
// another reason, such as its being in the ragdoll already.
constexpr int kKnockDownWeapons[] = {2, 6, 7, 8, 13, 15, 17, 19, 20, 39, 40, 42, 47, 53, 56};
constexpr int kLobbedWeapons[] = {40, 41, 42, 45, 46, 50, 57, 62};
constexpr int kSkyrend = 0x08000000;
constexpr int kSarge = 0x00010000;

bool In(int value, const int* begin, const int* end) { return std::find(begin, end, value) != end; }

mlVector3D Normalised(const mlVector3D& v) {
  // A zero vector comes back as zero instead of dividing by its length, so callers need no test.
  // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
  const float length = v.Magnitude();
  return length > 0.0f ? v * (1.0f / length) : mlVector3DZero;
}

// A sword-carrying attacker's own hit sound, or null.
const char* SwordSound(const gmCreatureBase* attacker) {
  if (attacker == nullptr) return nullptr;
  if ((attacker->GetCreatureType() & kSkyrend) != 0) return "Skyrend_Sword_Hit";
  if ((attacker->GetCreatureType() & kSarge) != 0) return "Sarge_Sword_Hit";
  return nullptr;
}

// The first player's creature, the attacker of the robot's own rams.
gmCreatureBase* FirstPlayerCreature() {
  gmPlayer* player = gmPlayerManager::GetFirstPlayer();
  return player != nullptr ? player->GetCreature() : nullptr;
}
}  // namespace gmMorphonActorImpl

void gmMorphonActor::PlayHitSound(const char* name, const mlVector3D& position) {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  if (player == nullptr) return;
  // An unknown name gives id 0 and plays nothing, so a missing sound does not stop the game.
  const gmSoundID id = gmSoundList::GetSoundIDFromStringNoFatalError(qorString(name));
  if (id != 0) player->PlayVoice(id, position, true, static_cast<gmSoundList::soundPriority>(5), false, false);
}

gmMorphonStateRagdoll* gmMorphonActor::GetRagdollState() const {
  return dynamic_cast<gmMorphonStateRagdoll*>(m_stateMachine->GetState(State_Ragdoll));
}

// The episode's Vitrion level is the robot's health, and the base's own value is used just when
// there is no episode. TakeDamage reads the same level to see whether the robot is spent.
float gmMorphonActor::GetHealth() const {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetHeliantData()->GetVitrionLevel() : gmActorBase::GetHealth();
}

float gmMorphonActor::GetMaxHealth() const {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetHeliantData()->GetVitrionMaximum() : gmActorBase::GetMaxHealth();
}

bool gmMorphonActor::RagdollRecovering() const {
  const int state = GetCurrentStateIndex();
  const gmMorphonStateRagdoll* ragdoll = GetRagdollState();
  return (state == State_Ragdoll || state == State_FerronisRagdoll) && ragdoll != nullptr && ragdoll->IsRecovering();
}

bool gmMorphonActor::RagdollStationary() const {
  const gmMorphonStateRagdoll* ragdoll = GetRagdollState();
  // Without a ragdoll state the answer is true, so a caller waiting for the body to come to rest
  // is not held up.
  return ragdoll == nullptr || ragdoll->RagdollStationary();
}

void gmMorphonActor::AttachRagdollController() {
  // Cleared first, so that an early return leaves no pointer into a model that has been replaced.
  m_ragdollController = nullptr;
  anAnimationActor* model = GetAnimationActor();
  if (model == nullptr) return;
  auto* controller = dynamic_cast<gmAnimationControllerRagdoll*>(model->GetController(qorString("ragdoll")));
  // A model without the controller gets the ragdoll source applied and is asked once more. If that
  // fails too the pointer stays null, and GetRagdollJointPosition falls back to the standing pose.
  if (controller == nullptr) {
    gmRagDollManager::ApplySource(model);
    controller = dynamic_cast<gmAnimationControllerRagdoll*>(model->GetController(qorString("ragdoll")));
  }
  if (controller == nullptr) return;
  controller->SetRagDollType(0);
  controller->SetRagDollPool(0);
  controller->SetRagDollActor(model);
  controller->SetRagDollSecondActor(model);
  m_ragdollController = controller;
}

mlVector3D gmMorphonActor::GetRagdollJointPosition(int joint) const {
  if (m_ragdollController != nullptr && m_ragdollController->IsPlaying())
    return m_ragdollController->GetJointPosition(joint);
  return StandingJointPosition(joint, GetPosition(), m_data.upVector,
                               gmMorphonActorImpl::Tuning(m_characterId).m_height * m_data.modelScale);
}

mlVector3D gmMorphonActor::StandingJointPosition(int joint, const mlVector3D& position, const mlVector3D& up,
                                                 float height) {
  // A joint not named here keeps share 0, which is the robot's own position. With height 4 and up
  // along z, the hips are 2 above it, the spine 3 and the head 4.
  float share = 0.0f;
  if (joint == c_jointHips) share = 0.5f;
  if (joint == c_jointSpine) share = 0.75f;
  if (joint == c_jointHead) share = 1.0f;
  return position + up * (height * share);
}

// Works in three stages: sounds and flashes by hit type, then the decision whether the robot is
// knocked down, then either a flinch or a throw. The first matching throw case returns, so the
// order of those cases is part of the rules. No health is taken off here.
void gmMorphonActor::TakeDamage(const gmDamageDetails& damage) {
  using namespace gmMorphonActorImpl;
  const int state = GetCurrentStateIndex();
  const int type = damage.hitType;
  const int weapon = damage.weaponType;
  // 1. A hit in the look state flashes the screen red.
  if (state == State_Look && damage.amount > 0.0f) {
    if (gmLensFilter* filter = gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_firstPersonDamage)) {
      filter->SetColor(gxColor(0.8f, 0.2f, 0.2f, 1.0f));
      filter->SetDisplayListIndex(24);
      filter->SetCurrentLevel(1.0f);
      filter->SetLevel(0.0f, 1.0f);
    }
  }
  // 2.
  const gmRagDollManager* ragdolls = gmRagDollManager::GetInstance();
  // Each way to a knock-down below includes this flag, so when no ragdoll is available even the
  // hardest hit ends as a flinch at most.
  const bool available = ragdolls != nullptr && ragdolls->IsRagDollAvailable(0);
  bool knockDown = false;
  const auto impact = [&] {
    gmSurfaceImpactManager::ImpactEvent event{};
    event.position = damage.position;
    event.normal = mlVector3D(0.0f, 0.0f, 1.0f);
    event.direction = mlVector3D(0.0f, 0.0f, 1.0f);
    event.hitCode = 0;
    event.surfaceFlags = 0x800;
    if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance)
      impacts->SpawnImpact(event, gmSurfaceImpactManager::ImpactType_Default, 0);
  };
  // 3. By damage type.
  const bool heavy = type == 0x4 || type == 0x20000;
  if (type == 0x8) {
    if (damage.amount > 0.0f) {
      PlayHitSound("Player_Impact_Weapon", damage.position);
      m_data.damageFlash += 1.0f;
    }
  } else if (type == 0x2) {
    if (damage.amount > 0.0f) {
      if (const char* sword = SwordSound(damage.attacker)) PlayHitSound(sword, damage.position);
      PlayHitSound("Player_Impact_Weapon", damage.position);
      m_data.damageFlash += 1.0f;
    }
    impact();
  } else if (heavy || type == 0x10 || type == 0x20 || type == 0x2000) {
    if (heavy) {
      if (weapon != 4) impact();
      if (const char* sword = SwordSound(damage.attacker)) PlayHitSound(sword, damage.position);
    }
    if (damage.amount > 0.0f) {
      PlayHitSound("Player_Impact_Weapon", damage.position);
      m_data.damageFlash += 2.0f;
    }
    // A heavy hit knocks down whatever the weapon. Types 0x10, 0x20 and 0x2000 do so just for the
    // listed weapons.
    knockDown = available && (heavy || In(weapon, std::begin(kKnockDownWeapons), std::end(kKnockDownWeapons)));
  } else if (type == 0x100) {
    shockRequest = true;
  }
  // 4, 5.
  const bool environmental = type == 0x4000 || type == 0x8000 || type == 0x10000;
  // Replaces the choice made above: a robot already in the ragdoll is thrown again by any hit that
  // is not environmental. An empty Vitrion level, tested next, throws it even for those.
  if (state == State_Ragdoll && !environmental) knockDown = available;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  if (episode != nullptr && episode->GetHeliantData()->GetVitrionLevel() <= 0.0f) knockDown = available;
  // 6. A flinch.
  if (!knockDown) {
    // With a minimum of 5, a hit of 3 ends here without a flinch, unless its type is 0x2, which
    // flinches at any amount.
    if (damage.amount < Tuning(m_characterId).m_minDamageForHitReact && type != 0x2) return;
    // The larger value wins, so a longer block is not cut short: 0.1 becomes 0.3, while 0.5 stays.
    m_data.moveInputBlockTimer = std::max(0.3f, m_data.moveInputBlockTimer);
    if (auto* pain = dynamic_cast<gmMorphonMotionShaderPain*>(m_stateMachine->GetMotionShader(2))) pain->TriggerPain();
    return;
  }
  // 7. Thrown. The revive effect when the slot holding the Revive companion has charge.
  if (const gmGizmiteAbility* revive = m_gizmites->Get(m_gizmites->FindSlot(c_reviveId));
      revive != nullptr && revive->GetChargePercentage() != 0.0f)
    m_effects.StartRevive(GetPosition(), GetOrientation());
  const mlVector3D up(0.0f, 0.0f, 1.0f);
  const auto flat = [](mlVector3D d) {
    if (d.z < 0.0f) d.z = 0.0f;
    return d;
  };
  // The state is entered before the force, which acts on the ragdoll state itself. With push false
  // the robot just goes limp.
  const auto thrown = [this](const mlVector3D& force, int location, const mlVector3D& point, bool push) {
    SetState(State_Ragdoll);
    if (!push) return;
    if (gmMorphonStateRagdoll* ragdoll = GetRagdollState()) ragdoll->ApplyRagdollForce(m_data, force, location, point);
  };
  // Tested ahead of the hit types, so a heavy hit from weapon 47 also gets this fixed 2500 push
  // and its pushStrength is not read.
  if (weapon == 47) {
    const mlVector3D d = Normalised(Normalised(flat(damage.direction)) + up * 0.4f) * 2500.0f;
    thrown(d, 0, mlVector3DZero, true);
    return;
  }
  if (type == 0x20000) {
    // This kind is carried as velocity and not as a ragdoll force. It is set before the state
    // change so that the new state starts with it.
    m_data.SetVelocity(damage.direction * damage.pushStrength);
    SetState(State_FerronisRagdoll);
    return;
  }
  if (type == 0x4) {
    // The floor is the least push for the weapon: a strength of 1800 rises to 2000 from weapon 4
    // or 7 and stays 1800 from the others.
    const float floor = (weapon == 4 || weapon == 7) ? 2000.0f : 1500.0f;
    thrown(damage.direction * std::max(damage.pushStrength, floor), 0, mlVector3DZero, true);
    return;
  }
  const bool lobbed = In(weapon, std::begin(kLobbedWeapons), std::end(kLobbedWeapons));
  if (lobbed || weapon == 2) {
    const float radius = GetCollisionRadius();
    // The push comes from a point a little below the hit, which lifts the body: with radius 3 it
    // is 0.3 lower. The force's x holds the strength, 2400 for the lobbed weapons and the blow's
    // own for weapon 2.
    const mlVector3D p = damage.position - up * (0.1f * radius);
    thrown(lobbed ? mlVector3D(2400.0f, 0.0f, 0.0f) : mlVector3D(damage.pushStrength, 0.0f, 0.0f), 2, p, true);
    return;
  }
  mlVector3D d = flat(damage.direction);
  // The downward part is cut so that the push does not drive the body into the ground. A blow
  // along (0.6, 0, -0.8) with strength 3000 gives (1800, 0, 0), as the rest is not normalised
  // again. With no strength the same blow gives about (2451, 0, 490).
  if (damage.pushStrength > 0.0f) {
    d = d * std::max(damage.pushStrength, 2500.0f);
  } else {
    d = Normalised(Normalised(d) + up * 0.2f) * 2500.0f;
  }
  // An environmental hit gets this far only when the Vitrion level is empty; the robot then goes
  // limp without a push.
  thrown(d, 0, mlVector3DZero, !environmental);
}

float gmMorphonActor::CalculateCollisionImpulse(const mlVector3D& point, const mlVector3D& normal, float otherMass,
                                                const mlVector3D& otherVelocity,
                                                const mlVector3D& otherCentre) const {
  const mlVector3D vr = m_data.localVelocity - otherVelocity;
  // A positive product means the bodies are already parting, so there is nothing to stop. The mass
  // test keeps the divisions below from meeting zero.
  if (vr * normal > 0.0f || otherMass <= 0.0f) return 0.0f;
  const mlVector3D r1 = point - GetPosition();
  const mlVector3D r2 = point - otherCentre;
  // This is how readily the two bodies give way at the point: their inverse masses plus what each
  // yields by turning. In a central hit the cross products vanish, so two masses of 1000 closing
  // at 10 give kn 0.002 and an impulse of 5000, enough to end the approach without a bounce.
  const mlVector3D k = normal * (1.0f / c_mass + 1.0f / otherMass) +
                       mlVectorCross(mlVectorCross(r1, normal) * (1.0f / c_mass), r1) +
                       mlVectorCross(mlVectorCross(r2, normal) * (1.0f / (0.4f * otherMass)), r2);
  const float kn = k * normal;
  return kn != 0.0f ? -(vr * normal) / kn : 0.0f;
}

void gmMorphonActor::DoHandleObjectCollision(const plCollisionEvent& event) {
  using namespace gmMorphonActorImpl;
  // Copied before the state's handler gets m_data and can change the velocity; the last blow below
  // is dealt with this earlier value.
  const mlVector3D u = m_data.localVelocity;
  if (gmMorphonState* state = m_stateMachine->GetState(GetCurrentStateIndex()))
    state->HandleObjectCollision(m_data, event.GetImpulse());
  const plCollisionEntity* other = event.GetOtherEntity();
  const plCollisionMaterial* material = other != nullptr ? other->GetMaterial() : nullptr;
  if (material == nullptr) return;
  // The owner: the creature whose entity was met (world objects answer once they are built).
  auto* owner = static_cast<gmCreatureBase*>(gmCollisionManager::GetCreature(other));
  gmCreatureBase* player = FirstPlayerCreature();
  const mlVector3D otherCentre = other->GetPosition();
  if ((material->typeAttributes & c_rammableBits) != 0) {
    const mlVector3D dir = Normalised(otherCentre - GetPosition());
    const float m = material->suggestedMass;
    // Without a suggested mass nothing can be rammed.
    const float j = m > 0.0f ? CalculateCollisionImpulse(event.GetPosition(), event.GetNormal(), m, mlVector3DZero,
                                                         otherCentre)
                             : 0.0f;
    // The damage rises in a straight line with s and stops at 50: s of 6000 gives 37.5, and 8000
    // or more gives 50. Only values above 4000 count as a ram, so a ram deals more than 25.
    const float s = m > 0.0f ? j * c_mass / m : 0.0f;
    const float amount = 50.0f * std::min(8000.0f, s) / 8000.0f;
    if (s > 4000.0f) {
      gmDamageDetails details;
      details.attacker = player;
      details.position = event.GetPosition();
      details.amount = amount;
      details.hitType = s < 6000.0f ? 0x40 : 0x80;
      details.weaponType = 64;
      details.direction = dir;
      details.pushStrength = m_data.speed;
      if (owner != nullptr) owner->TakeDamage(details);
      // The same record is turned round for the robot: the direction is reversed, the owner, which
      // may be null, becomes the attacker, and the amount drops to a twentieth, so 40 becomes 2.
      // The owner has to be hit first, while the record still holds the full blow.
      details.direction = dir * -1.0f;
      details.amount *= 0.05f;
      details.attacker = owner;
      if (player != nullptr) player->TakeDamage(details);
      // Reached by a ram whether or not an owner or a player was found to take the damage.
      gmVibrationManager::Vibrate(0, static_cast<gmVibrationManager::Action>(3));
    } else if (const gmGizmiteAbility* field = m_gizmites->Get(m_gizmites->FindSlot(c_electroFieldId));
               field != nullptr && field->GetActivated()) {
      // For a ram of 4000 or less, and for a material without a mass, an active field still deals
      // a fixed 10 to the owner and nothing to the robot.
      gmDamageDetails details;
      details.attacker = player;
      details.position = event.GetPosition();
      details.amount = 10.0f;
      details.hitType = 0x40;
      details.weaponType = 64;
      details.direction = dir;
      details.pushStrength = m_data.speed;
      if (owner != nullptr) owner->TakeDamage(details);
      m_effects.ElectroFieldHit(event.GetPosition(), dir);
      PlayHitSound("ElectroField_Hit", GetPosition());
    }
  }
  // The factors make 432, so the speed has to exceed about 0.069. This test stands apart from the
  // ram above, so a material with bits of both kinds can strike its owner twice in one collision.
  if ((material->typeAttributes & c_incidentalBits) != 0 && 3.6f * 120.0f * m_data.speed > 30.0f && owner != nullptr) {
    gmDamageDetails details;
    details.attacker = player;
    details.position = event.GetPosition();
    details.amount = 50.0f;
    details.hitType = 0x40;
    details.weaponType = 64;
    details.direction = Normalised(u);
    details.pushStrength = u.Magnitude();
    owner->TakeDamage(details);
  }
}

void gmMorphonActor::DoHandleWorldCollision(const plCollisionEvent& event) {
  const int state = GetCurrentStateIndex();
  const plCollisionMaterial* material = event.GetMaterial();
  // Left before any wall test, so such a surface neither throws a gliding robot nor takes speed
  // from it.
  if (material != nullptr && (material->surfaceType & 0x200000) != 0 && state == State_Glide) return;
  mlVector3D flat = m_data.localVelocity;
  flat.z = 0.0f;
  const mlVector3D n = event.GetNormal();
  // The vertical part was removed, so a straight fall onto flat ground gives 0 and does not throw
  // the robot. Negative means moving into the surface: (-80, 0, 0) against the normal (1, 0, 0)
  // gives -80.
  const float vn = flat * n;
  // The limit is the part of a full dash that goes into the wall at the given angle. For a dash
  // speed of 100 and a cosine of 0.5 it is 50, so a more glancing dash is not thrown.
  const float limit = gmMorphonActorImpl::Tuning(m_characterId).m_dashSpeed * std::cos(c_dashWallAngle);
  // State 22 has a threshold of its own and returns either way, so neither the dash limit nor the
  // sliding below applies to it.
  if (state == 22) {
    if (vn < -70.0f) SetState(State_Ragdoll);
    return;
  }
  if (vn < -limit) {
    SetState(State_Ragdoll);
    return;
  }
  // A glide is less forgiving: more than 20 into the wall throws the robot, even where the dash
  // limit is higher.
  if (state == State_Glide && vn < -20.0f) {
    SetState(State_Ragdoll);
    return;
  }
  // A dash that was not hard enough to throw the robot still ends at the wall, in a skid on the
  // ground or a fall in the air.
  if (state == State_Dash) SetState(m_stateHost.GroundUnder() ? State_Skid : State_Fall);
  mlVector3D w = m_data.worldVelocity;
  if (w * n < 0.0f) {
    // Takes out the part that runs into the wall so that the robot slides along it: with w and the
    // flat velocity both (-5, 3, 0) and the normal (1, 0, 0), w becomes (0, 3, 0). The external
    // velocity is taken off before the rest is set.
    w = w - n * vn;
    m_data.SetVelocity(w - m_data.externalVelocity);
  }
}

void gmMorphonActor::DoHandleCollisionNormalisation(const mlMatrix3x4& matrix) {
  // Only the matrix's position row is used, and the robot keeps its orientation. The current state
  // and motion shaders 0 and 1 are told of the shift, so that none works on from the old place.
  // Unlike Teleport, this leaves the velocity and the aim as they are.
  SetPosition(matrix.row3);
  if (gmMorphonState* state = m_stateMachine->GetState(GetCurrentStateIndex()))
    state->Teleport(m_data, matrix.row3, GetOrientation());
  if (gmMorphonState* footSlip = m_stateMachine->GetMotionShader(0)) footSlip->Teleport(m_data, matrix.row3, GetOrientation());
  if (gmMorphonState* aim = m_stateMachine->GetMotionShader(1)) aim->Teleport(m_data, matrix.row3, GetOrientation());
}
