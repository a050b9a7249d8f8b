/*
 * Carries pickups through a level in a fixed order of calls. Types are counted first; Startup then
 * makes the creators and looks up the effects of the counted types, and Resume loads the shared
 * models and fills the free lists. Suspend undoes Resume, and Shutdown also drops the creators and
 * the companion places. In play a pickup is relinked, not built: spawning moves it from its type's
 * free list to the head of the active list, and releasing moves it back. Walks that call into
 * active pickups read the next link first, because the call may release the pickup and rewrite
 * that link.
 */
#include "game/world/GM_PickupManager.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/flow/UT_Gather.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/lod/GM_SwitcherAnimationActor.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/render/displaylists/GM_PreciseColorBlendAndDepthWriteClearBehaviour.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "game/world/GM_PickupBase.h"
#include "game/world/GM_PickupCreator.h"
#include "game/world/GM_PickupData.h"
#include "game/world/GM_PickupGizmite.h"
#include "game/world/GM_PickupHealth.h"
#include "game/world/GM_PickupPaletteStateSwitcher.h"
#include "game/world/GM_PickupSidekickJuice.h"
#include "graphics/scene/GX_VisitorApplyDisplayListIndex.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"

#include <algorithm>
#include <cmath>
#include <string>

gmPickupManager* gmPickupManager::s_instance = nullptr;

// This table and the two below are parallel, indexed by a Gizmite's icon, so an entry must keep
// the same place in all three: icon 6 gives "missile", "AnimProto_Missile" and
// "AnimSourceSet_Missile".
const char* const gmPickupManager::c_categoryStems[c_categoryCount] = {
    "armor", "beam", "blaster", "exotic", "lobbed", "melee", "missile",
    "movement", "repair", "shield", "stealth", "vision", "armor"};
const char* const gmPickupManager::c_categoryPrototypes[c_categoryCount] = {
    "AnimProto_Armor",  "AnimProto_Beam",     "AnimProto_Blaster", "AnimProto_Exotic", "AnimProto_Lobbed",
    "AnimProto_Melee",  "AnimProto_Missile",  "AnimProto_Movement", "AnimProto_Repair", "AnimProto_Shield",
    "AnimProto_Stealth", "AnimProto_Vision", "AnimProto_Armor"};
const char* const gmPickupManager::c_categorySourceSets[c_categoryCount] = {
    "AnimSourceSet_Armor",   "AnimSourceSet_Beam",    "AnimSourceSet_Blaster", "AnimSourceSet_Exotic",
    "AnimSourceSet_Lobbed",  "AnimSourceSet_Melee",   "AnimSourceSet_Missile", "AnimSourceSet_Movement",
    "AnimSourceSet_Repair",  "AnimSourceSet_Shield",  "AnimSourceSet_Stealth", "AnimSourceSet_Vision",
    "AnimSourceSet_Armor"};

namespace gmPickupManagerImpl {

// Guards the arrays that hold one entry per type; the count itself is already out of range.
bool ValidType(gmPickupType type) {
  return type >= 0 && type < gmPickupType_Count;
}

// The Gizmite's icon, or -1 without a record.
int IconOf(gmPickupType type) {
  // An identifier of 0 marks a type that is not a Gizmite, and no record is looked up for it.
  const std::uint64_t id = gmPickupGizmiteIdentifier(type);
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  const gmMetaGameGizmiteStaticData* record = data != nullptr && id != 0 ? data->GetGizmiteStaticData(id) : nullptr;
  return record != nullptr ? record->m_icon : -1;
}

// The link is read before the delete, since it lives in the pickup. The head is taken by
// reference, so the caller's list ends up null and a second call does nothing.
void DeleteList(gmPickupBase*& head) {
  while (head != nullptr) {
    gmPickupBase* next = head->GetNextPickup();
    delete head;
    head = next;
  }
}

}  // namespace gmPickupManagerImpl

// The configuration is read by the default construction of m_config, before this body runs. Health
// counts start at the pool size whether or not a level registers health.
gmPickupManager::gmPickupManager() {
  m_count[gmPickupType_HealthSmall] = c_healthPoolSize;
  m_count[gmPickupType_HealthLarge] = c_healthPoolSize;
  SetFlags(GetFlags() | 0x1u);
  s_instance = this;
}

// Active pickups are deleted directly here, without the Kill that Suspend gives them. Pickups go
// before the models, because a Gizmite's disk keeps a pointer to its type's shared model. Pointers
// already cleared by Shutdown are null, and deleting them does nothing.
gmPickupManager::~gmPickupManager() {
  gmPickupManagerImpl::DeleteList(m_active);
  DeletePools();
  DeleteModels();
  for (gmPickupCreatorBase*& creator : m_creator) {
    delete creator;
    creator = nullptr;
  }
  if (s_instance == this) s_instance = nullptr;
}

// Every type gets a creator, even one with no pickups counted, and an earlier creator is deleted
// first so that Startup can run again. Types not named in the chain fall through to the Gizmite
// disk.
void gmPickupManager::RegisterPickups() {
  for (gmPickupType t = 0; t < gmPickupType_Count; ++t) {
    delete m_creator[t];
    if (t == gmPickupType_HealthSmall)
      m_creator[t] = new gmPickupCreator<gmPickupHealth>("Waiting Health Pickup Small", "Got Health Pickup Small");
    else if (t == gmPickupType_HealthLarge)
      m_creator[t] = new gmPickupCreator<gmPickupHealth>("Waiting Health Pickup Large", "Got Health Pickup Large");
    else if (t == gmPickupType_SidekickJuice)
      m_creator[t] = new gmPickupCreator<gmPickupSidekickJuice>("Waiting GizmiteDisk Pickup", "Got GizmiteDisk Pickup");
    else if (t == gmPickupType_Data)
      m_creator[t] = new gmPickupCreator<gmPickupData>("Waiting Data Pickup", "Got Data Pickup");
    else
      m_creator[t] = new gmPickupCreator<gmPickupGizmite>("Waiting GizmiteDisk Pickup", "Got GizmiteDisk Pickup");
  }
}

void gmPickupManager::Startup() {
  RegisterPickups();
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  for (gmPickupType t = 0; t < gmPickupType_Count; ++t) {
    m_waitingEffect[t] = nullptr;
    m_gotEffect[t] = nullptr;
    // Only types already counted get effect handles, so RegisterPickupType has to come before
    // Startup. A type first counted later keeps null handles until Startup runs again.
    if (m_count[t] == 0 || archive == nullptr) continue;
    m_waitingEffect[t] =
        archive->GetEffect(m_creator[t]->GetWaitingEffectName(), s_PickupEffectParametersDescription, false);
    m_gotEffect[t] = archive->GetEffect(m_creator[t]->GetGotEffectName(), s_PickupEffectParametersDescription, false);
  }
  m_sensorActive = false;
}

void gmPickupManager::RegisterPickupType(gmPickupType type) {
  if (!gmPickupManagerImpl::ValidType(type)) return;
  // The count may pass the pool limit; Resume applies the cap when it builds the pool.
  ++m_count[type];
  const std::uint64_t id = gmPickupGizmiteIdentifier(type);
  if (id == 0) return;
  if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) episode->AddGizmiteToLevel(id);
}

void gmPickupManager::AddGizmitePickups(const dbDatabase& database) {
  for (const dbObject* object = database.GetFirstObjectNI(); object != nullptr;
       object = database.GetNextObjectNI(object)) {
    if (object->GetTypeName() != c_gizmitePickupType) continue;
    // The default of -1 makes an object without the key fail the range check below, just as a bad
    // value does.
    const int bit = utGather(*object, "GizmiteBit", -1);
    const int slot = utGather(*object, "Slot", -1);
    if (bit < 0 || bit > 47 || slot < 0 || slot > 3) continue;
    // The bit number becomes a mask: bit 5 gives 32. The shift has to be done in 64 bits, because
    // bits up to 47 do not fit an int.
    AddGizmitePickup(utGather(*object, "Position", mlVector3DZero), 1ull << bit, slot);
  }
}

void gmPickupManager::AddGizmitePickup(const mlVector3D& position, std::uint64_t gizmite, int slot) {
  m_gizmitePickups.push_back({position, gizmite, slot, false});
  // The episode learns of the companions placed in the level, so that their weapons and effects are made
  // before one is picked up.
  if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) episode->AddGizmiteToLevel(gizmite);
}

void gmPickupManager::TakeCompanions(const mlVector3D& position) {
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Without a character nothing can carry a companion.
  if (episode == nullptr || episode->GetHeliantData()->GetHeliant() == gmMetaGameHeliantData::c_noHeliant) return;
  // The reach is an upright cylinder around the pickup, its edge included. Offsets of 0.9 and 0.7
  // across give 1.30, within the squared radius of 1.44, so the companion is taken if the height
  // differs by at most 2. Offsets of 1.0 and 0.7 give 1.49 and miss. Several companions can be
  // taken in one call.
  for (GizmitePickup& pickup : m_gizmitePickups) {
    if (pickup.taken) continue;
    const mlVector3D d = position - pickup.position;
    if (d.x * d.x + d.y * d.y > c_touchRadius * c_touchRadius || std::fabs(d.z) > c_touchHeight) continue;
    // The mark outlasts Suspend and Resume, so a companion is not attached again when the level
    // resumes; the list is emptied only by Shutdown.
    pickup.taken = true;
    episode->GetHeliantData()->AttachGizmite(pickup.slot, pickup.gizmite);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmPickupManager: companion %llu to slot %d\n",
                                                                static_cast<unsigned long long>(pickup.gizmite),
                                                                pickup.slot));
  }
}

// Ends with one of three results: no model, an animated actor built from the category's prototype,
// or a copy of the loaded scene when no actor can be made. The old pointers are overwritten, not
// deleted, so DeleteModels must have run since the last load.
void gmPickupManager::LoadModel(gmPickupType t) {
  m_model[t] = nullptr;
  m_controller[t] = nullptr;
  if (t <= gmPickupType_FirstGizmite) return;
  std::string name = m_creator[t] != nullptr ? m_creator[t]->GetModelName() : std::string();
  const int icon = gmPickupManagerImpl::IconOf(t);
  // For a Gizmite the icon alone picks the file: icon 6 loads "missile.zip" from the model
  // directory. A missing record or an icon outside 0 to 12 empties the name, and the type gets no
  // model. This also bounds the table lookups below, which test only for a negative icon, since a
  // type without an identifier has icon -1.
  if (gmPickupGizmiteIdentifier(t) != 0) name = icon >= 0 && icon < c_categoryCount ? c_categoryStems[icon] : "";
  if (name.empty()) return;
  gxSceneNode* scene = gmAnimationManager::LoadFile(std::string(c_modelDirectory) + name + ".zip",
                                                    static_cast<gmManagedNodeType>(c_gizmiteNodeType));
  if (scene == nullptr) return;
  // The meta game's records carry no palette of their own: every disk draws with palette 0.
  const int palette = 0;
  gmModelArchive* models = gmModelArchive::GetInstance();
  anAnimationActor* actor =
      models != nullptr && icon >= 0
          ? models->CreateActor(qorString(c_categoryPrototypes[icon]), 1, true,
                                static_cast<gmManagedNodeType>(c_gizmiteNodeType))
          : nullptr;
  // Made before the branch because both ways of drawing use it: an actor receives it as a
  // switcher, while the scene copy hangs below it and the switcher itself becomes the model.
  auto* switcher = new gmPickupPaletteStateSwitcher(palette);
  if (actor != nullptr) {
    gmAnimationManager::ApplySourceSet(actor, c_categorySourceSets[icon]);
    gmPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToEffectGroups(*actor);
    // Only an actor of the switching kind can take the switcher. With any other actor nothing else
    // holds it, so it is deleted here.
    if (auto* switching = dynamic_cast<gmSwitcherAnimationActor*>(actor)) {
      switching->AddSwitcher(switcher);
    } else {
      delete switcher;
    }
    m_model[t] = actor;
    // An actor without controllers leaves m_controller null, so users of GetModelController must
    // allow for null even when the type has a model.
    if (actor->GetControllerCount() > 0) {
      anAnimationController* controller = actor->GetController(0);
      controller->SetPlaying(true);
      controller->SetPaused(true);
      controller->SetPlaybackType(anAnimationPlaybackType_Hold);
      controller->SetSpeed(1.0f);
      m_controller[t] = controller;
    }
    actor->SetLocalToParentTransform(mlTransform());
    actor->SetFlags(actor->GetFlags() | 0x1u | 0x2u);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmPickupManager: type %d draws the disk \"%s\" as an actor of \"%s\"%s\n", t, name.c_str(),
        c_categoryPrototypes[icon], m_controller[t] != nullptr ? ", its animation paused" : ""));
  } else {
    // A clone starts below the loaded scene's own parent, the model archive's: it moves below the switcher,
    // which alone owns it from then on.
    if (gxSceneNode* copy = scene->CloneTree()) copy->SetParent(switcher, gxSceneNode::kLastChild);
    m_model[t] = switcher;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmPickupManager: type %d draws the disk \"%s\" from its scene\n", t, name.c_str()));
  }
}

// The order matters: models come first so that CompileStateBlocks finds them, and the panel scene
// comes before the pools because GetGizmitePanel returns null until it is set. Call Suspend before
// resuming again, or the old models are overwritten and the pools grow past their limit.
void gmPickupManager::Resume() {
  for (gmPickupType t = 0; t < gmPickupType_Count; ++t) {
    if (m_count[t] != 0) LoadModel(t);
  }
  gmModelArchive* models = gmModelArchive::GetInstance();
  if (models != nullptr) {
    m_panelScene = gmAnimationManager::LoadFile(c_panelFile, static_cast<gmManagedNodeType>(c_pickupNodeType));
    models->ResolveManagedTextureGroup(static_cast<gmManagedNodeType>(c_pickupNodeType));
    if (m_panelScene != nullptr)
      gmTextureGroupUtil::CompileStateBlocks(m_panelScene, c_pickupNodeType, true, c_compileDisplayList);
    CompileStateBlocks();
  }
  for (gmPickupType t = 0; t < gmPickupType_Count; ++t) {
    if (m_count[t] == 0 || m_creator[t] == nullptr) continue;
    // A count of 3 builds 3 pickups and a count of 14 builds 10. Each new pickup is pushed on the
    // front, so the last one built is the first one spawned.
    for (int i = std::min(m_count[t], c_poolLimit); i > 0; --i) {
      gmPickupBase* pickup = m_creator[t]->Create(t);
      pickup->SetNextPickup(m_free[t]);
      m_free[t] = pickup;
      pickup->Initialise();
    }
  }
}

// Works on whatever models are loaded at the time, so it must follow LoadModel. Textures of the
// Gizmite node type are resolved before the models' blocks are compiled, and the blocks managed by
// the archive come last, for both node types.
void gmPickupManager::CompileStateBlocks() {
  gmModelArchive* models = gmModelArchive::GetInstance();
  if (models == nullptr) return;
  models->ResolveManagedTextureGroup(static_cast<gmManagedNodeType>(c_gizmiteNodeType));
  for (gmPickupType t = 0; t < gmPickupType_Count; ++t) {
    if (m_model[t] == nullptr) continue;
    if (gmPickupGizmiteIdentifier(t) != 0)
      gmTextureGroupUtil::CompileStateBlocks(m_model[t], c_gizmiteNodeType, true, c_gizmiteDisplayList);
    else
      gmTextureGroupUtil::CompileStateBlocks(m_model[t], c_pickupNodeType, true, c_panelDisplayList);
  }
  models->CompileManagedStateBlocks(static_cast<gmManagedNodeType>(c_pickupNodeType));
  models->CompileManagedStateBlocks(static_cast<gmManagedNodeType>(c_gizmiteNodeType));
}

// Each call makes a separate actor, unlike the disks, which share one model per type. The display
// list index is put on every node of the tree before the state blocks are compiled. Null also
// comes back without a model archive or before Resume has loaded the panel scene.
anAnimationActor* gmPickupManager::GetGizmitePanel() const {
  gmModelArchive* models = gmModelArchive::GetInstance();
  if (models == nullptr || m_panelScene == nullptr) return nullptr;
  anAnimationActor* actor = models->CreateActor(qorString(c_panelPrototype), 1, false,
                                                static_cast<gmManagedNodeType>(c_pickupNodeType));
  if (actor == nullptr) return nullptr;
  models->ApplyAnimation(actor, qorString(c_panelSourceSet));
  const gxVisitor_ApplyDisplayListIndex apply(c_panelDisplayList);
  gxVisitor_ForEachNodeInTree(apply).Visit(*actor);
  gmTextureGroupUtil::CompileStateBlocks(actor, c_pickupNodeType, true, c_compileDisplayList);
  return actor;
}

void gmPickupManager::DeletePools() {
  for (gmPickupBase*& head : m_free) gmPickupManagerImpl::DeleteList(head);
}

void gmPickupManager::DeleteModels() {
  for (gmPickupType t = 0; t < gmPickupType_Count; ++t) {
    delete m_model[t];
    m_model[t] = nullptr;
    m_controller[t] = nullptr;
  }
}

// Killing first puts every active pickup back on a free list, so DeletePools then finds them all.
// Models go after the pickups that point to them. Each release takes back the count its spawn
// added, so the next Resume builds from the registered numbers.
void gmPickupManager::Suspend() {
  while (m_active != nullptr) {
    gmPickupBase* first = m_active;
    first->Kill();
    // A kill that did not release the pickup would loop for ever: take it off by hand.
    if (m_active == first) ReleasePickup(first);
  }
  DeletePools();
  m_active = nullptr;
  DeleteModels();
  if (m_panelScene != nullptr) {
    if (gmModelArchive* models = gmModelArchive::GetInstance()) models->ReleaseModel(*m_panelScene);
    m_panelScene = nullptr;
  }
}

// Afterwards no creators are left, and Resume would build no pickups until Startup has run again.
void gmPickupManager::Shutdown() {
  Suspend();
  for (gmPickupCreatorBase*& creator : m_creator) {
    delete creator;
    creator = nullptr;
  }
  m_gizmitePickups.clear();
  if (s_instance == this) s_instance = nullptr;
}

// Never allocates: with all 10 small health orbs in play, an eleventh request returns null.
gmPickupBase* gmPickupManager::SpawnPickup(gmPickupType type, const mlVector3D& position,
                                           const mlQuaternion& orientation, mlVector3D const* velocity) {
  if (!gmPickupManagerImpl::ValidType(type) || m_free[type] == nullptr) return nullptr;
  gmPickupBase* pickup = m_free[type];
  // The free list must move on before the pickup's single link is pointed at the active list, or
  // the rest of the free pickups would be lost.
  m_free[type] = pickup->GetNextPickup();
  pickup->SetNextPickup(m_active);
  m_active = pickup;
  pickup->SetPosition(position);
  pickup->SetOrientation(orientation);
  // A null velocity leaves the pickup's own value untouched. The whole placement is set before
  // Spawn, so that Spawn can rely on it.
  if (velocity != nullptr) pickup->SetVelocity(*velocity);
  ++m_count[type];
  // The shared disk animates again while one of its pickups is in play.
  if (auto* actor = dynamic_cast<anAnimationActor*>(m_model[type])) actor->SetUpdateSuspended(false);
  pickup->Spawn();
  return pickup;
}

void gmPickupManager::ReleasePickup(gmPickupBase* pickup) {
  if (pickup == nullptr) return;
  const gmPickupType type = pickup->GetPickupType();
  bool wasActive = false;
  // The walk holds the address of the link rather than the pickup, so the head needs no special
  // case. With A, B and C active, releasing B finds the link inside A and points it at C;
  // releasing A changes m_active itself.
  for (gmPickupBase** link = &m_active; *link != nullptr; link = &(*link)->GetNextPickupRef()) {
    if (*link == pickup) {
      *link = pickup->GetNextPickup();
      wasActive = true;
      break;
    }
  }
  // A pickup already free stays where it is: pushing it again would loop its list.
  if (!wasActive) return;
  pickup->SetNextPickup(m_free[type]);
  m_free[type] = pickup;
  --m_count[type];
  // With none of its pickups in play the shared disk is left out of the animation update.
  if (auto* actor = dynamic_cast<anAnimationActor*>(m_model[type])) actor->SetUpdateSuspended(m_count[type] == 0);
}

// Does nothing without a player or a creature, so companions are not taken then either.
void gmPickupManager::CollectPickups(gmPlayer* player, bool skipPanels) {
  if (player == nullptr || player->GetCreature() == nullptr) return;
  CollectPickupsAt(player, player->GetCreature()->GetPosition(), skipPanels);
}

void gmPickupManager::CollectPickupsAt(gmPlayer* player, const mlVector3D& position, bool skipPanels) {
  for (gmPickupBase* pickup = m_active; pickup != nullptr;) {
    gmPickupBase* next = pickup->GetNextPickup();
    // A skipped panel is not even tested. The touch may kill the pickup and move it to a free
    // list, which is why the next link was saved above.
    if (!(skipPanels && pickup->IsPanel()) && pickup->Test(position)) pickup->OnTouched(player);
    pickup = next;
  }
  TakeCompanions(position);
}

// A pickup spawned during the walk goes to the head of the list, behind the walk, and is first
// updated in the next call.
void gmPickupManager::UpdatePickups(float dt) {
  for (gmPickupBase* pickup = m_active; pickup != nullptr;) {
    gmPickupBase* next = pickup->GetNextPickup();
    pickup->Update(dt);
    pickup = next;
  }
}

void gmPickupManager::Cull() {
  for (gmPickupBase* pickup = m_active; pickup != nullptr;) {
    gmPickupBase* next = pickup->GetNextPickup();
    pickup->Cull();
    pickup = next;
  }
  gxSceneNode::Cull();
}

// Passing null starts the walk at the head and a null result ends it, so one call serves the whole
// loop. The link must be read before the pickup is released, or the walk strays into a free list.
gmPickupBase* gmPickupManager::GetNextActivePickup(const gmPickupBase* pickup) const {
  return pickup == nullptr ? m_active : pickup->GetNextPickup();
}

gmPickupBase* gmPickupManager::GetFirstFreePickup(gmPickupType type) const {
  return gmPickupManagerImpl::ValidType(type) ? m_free[type] : nullptr;
}

int gmPickupManager::GetActiveCount() const {
  int n = 0;
  for (const gmPickupBase* p = m_active; p != nullptr; p = p->GetNextPickup()) ++n;
  return n;
}

// An invalid type counts as 0, because GetFirstFreePickup gives null for it.
int gmPickupManager::GetFreeCount(gmPickupType type) const {
  int n = 0;
  for (const gmPickupBase* p = GetFirstFreePickup(type); p != nullptr; p = p->GetNextPickup()) ++n;
  return n;
}

// Counts registered pickups plus those in play, not the pool size: a type registered 10 times with
// 3 spawned gives 13, while GetFreeCount gives 7.
int gmPickupManager::GetCount(gmPickupType type) const {
  return gmPickupManagerImpl::ValidType(type) ? m_count[type] : 0;
}

gxSceneNode* gmPickupManager::GetModelSource(gmPickupType type) const {
  return gmPickupManagerImpl::ValidType(type) ? m_model[type] : nullptr;
}

anAnimationController* gmPickupManager::GetModelController(gmPickupType type) const {
  return gmPickupManagerImpl::ValidType(type) ? m_controller[type] : nullptr;
}

const gmDataDrivenEffectHandle* gmPickupManager::GetWaitingEffect(gmPickupType type) const {
  return gmPickupManagerImpl::ValidType(type) ? m_waitingEffect[type] : nullptr;
}

const gmDataDrivenEffectHandle* gmPickupManager::GetGotEffect(gmPickupType type) const {
  return gmPickupManagerImpl::ValidType(type) ? m_gotEffect[type] : nullptr;
}

gmPickupCreatorBase* gmPickupManager::GetCreator(gmPickupType type) const {
  return gmPickupManagerImpl::ValidType(type) ? m_creator[type] : nullptr;
}

int gmPickupManager::GetNodeToKeepIndex(gmPickupType) const {
  // The meta game's records name no node to keep: every disk shows all its nodes.
  return -1;
}
