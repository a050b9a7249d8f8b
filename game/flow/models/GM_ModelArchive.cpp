/*
 * Loads model files, prepares the scene trees and shares them out among callers. Load looks for a
 * matching cache entry and otherwise runs LoadFromDisk and ProcessSceneNode; either way
 * ConvertSourceModelToClientModel picks the source or a clone. A streamed model skips the first
 * half: Load starts the stream, Update prepares the finished scene and GetStreamedScene hands it
 * over. The cache entries hold the sources, and a node's address is what tells a source from a
 * clone when it is released. Client models may also be listed by node type, so that their textures
 * and state blocks can be handled as a group.
 */
#include "game/flow/models/GM_ModelArchive.h"

#include "animation/AN_AnimationManager.h"
#include "files/PK_Directory.h"
#include "files/PK_ZipArchive.h"
#include "game/flow/lod/GM_LODAnimationActor.h"
#include "game/flow/level/GM_LevelStream.h"
#include "game/flow/models/GM_MaterialAssignmentArchive.h"
#include "game/flow/models/GM_PrototypeSet.h"
#include "game/render/displaylists/GM_InitialiseDisplayLists.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SurfaceProperties.h"

#include <algorithm>
#include <memory>

gmModelArchive* gmModelArchive::s_instance = nullptr;

namespace gmModelArchiveImpl {

// What a cache entry is matched by: the flags that change the preparation, and the rest of the description
// but its fix-up.
bool Matches(const gmModelDescription& entry, const gmModelDescription& wanted) {
  // The display list and node type count because preparation uses both: the same file requested
  // for display lists 28 and 30 gets two entries.
  return (entry.flags & gmModelDescription::c_matchedFlags) == (wanted.flags & gmModelDescription::c_matchedFlags) &&
         entry.name == wanted.name && entry.directory == wanted.directory && entry.nodeType == wanted.nodeType &&
         entry.fileType == wanted.fileType && entry.lightingDomain == wanted.lightingDomain &&
         entry.displayList == wanted.displayList;
}

// Applies the same flags to the scene and to the tree of each gathered prototype, which is
// optimised separately. A prototype without a root is skipped.
void OptimiseWithPrototypes(gxSceneNode* scene, gmPrototypeSet& set, unsigned int flags) {
  gxSceneOptimiser::OptimiseTree(scene, flags);
  for (int i = 0; i < set.GetCount(); ++i)
    if (gxSceneNode* root = set.Get(i).prototype->GetRoot()) gxSceneOptimiser::OptimiseTree(root, flags);
}

// The archive's loading modes, put back however the load ends.
struct LoadingModes {
  LoadingModes()
      : sceneOptimisations(gxSceneManager::GetDefaultOptimisations()),
        prototypeOptimisations(gxSceneNodePrototype::GetDefaultOptimisations()),
        autoSurfaceBlend(g_autoSurfaceBlend),
        textureLoadingMode(gxTexture::GetLoadingMode()) {}
  ~LoadingModes() {
    gxTexture::SetLoadingMode(textureLoadingMode);
    // The prototype archive's mode is not saved by the constructor; it goes back to immediate
    // loading whatever it was before.
    if (gxPrototypeArchive* archive = gxPrototypeArchive::GetInstance())
      archive->SetLoadingMode(kPrototypeLoadImmediate);
    g_autoSurfaceBlend = autoSurfaceBlend;
    gxSceneManager::SetDefaultOptimisations(sceneOptimisations);
    gxSceneNodePrototype::SetDefaultOptimisations(prototypeOptimisations);
  }
  unsigned int sceneOptimisations;
  unsigned int prototypeOptimisations;
  bool autoSurfaceBlend;
  gxTextureLoadingMode textureLoadingMode;
};

}  // namespace gmModelArchiveImpl

gmModelArchive::gmModelArchive() {
  s_instance = this;
  m_cache.reserve(32);
  m_managedClientModels.reserve(32);
  m_managedNodeTypes.reserve(8);
  m_pendingStreamedDescription =
      gmModelDescription("", "", 0, gmManagedNodeType_None, gmModelDescription::c_fileTypeBinary, -1, 30);
  InitialiseMaterialAssignmentArchives();
}

gmModelArchive::~gmModelArchive() {
  delete m_staticSceneArchive;
  delete m_creatureArchive;
  delete m_effectsArchive;
  // Sources go even if a caller still holds one, so models handed out as sources must not be used
  // after this. Clones are not tracked here and stay with their callers.
  for (Model& model : m_cache) delete model.source;
  delete m_streamedScene;
  // A newer archive may have taken over the instance pointer, which must then stay as it is.
  if (s_instance == this) s_instance = nullptr;
}

void gmModelArchive::InitialiseMaterialAssignmentArchives() {
  m_staticSceneArchive = new gmMaterialAssignmentArchive;
  gmInitialiseMaterialAssignmentArchiveForStaticScene(*m_staticSceneArchive);
  m_creatureArchive = new gmMaterialAssignmentArchive;
  gmInitialiseMaterialAssignmentArchiveForCreatures(*m_creatureArchive);
  m_effectsArchive = new gmMaterialAssignmentArchive;
  gmInitialiseMaterialAssignmentArchiveForEffects(*m_effectsArchive);
  // These entries borrow the three archives; creatures and gizmite pickups share one, so deletion
  // goes through the three named members and not through this table. Types not listed here keep a
  // null entry.
  m_archives[gmManagedNodeType_StaticScene] = m_staticSceneArchive;
  m_archives[gmManagedNodeType_Creature] = m_creatureArchive;
  m_archives[gmManagedNodeType_GizmitePickup] = m_creatureArchive;
  m_archives[gmManagedNodeType_Effects] = m_effectsArchive;
}

gmMaterialAssignmentArchive* gmModelArchive::GetMaterialAssignmentArchive(int type) const {
  // The type arrives as a plain int, so it is checked against the table's bounds first.
  return type >= 0 && type < gmManagedNodeType_Count ? m_archives[type] : nullptr;
}

gxSceneNode* gmModelArchive::Load(const gmModelDescription& description) {
  // ProcessSceneNode may add the hand-out-source flag, and the conversion at the end has to see
  // it, so both work on this copy.
  gmModelDescription copy = description;
  // Null is returned whether or not the stream starts. The description is kept only when it does,
  // because Update needs it to prepare the scene; there is room for one, so a later streamed load
  // replaces it. The cache is not searched on this path.
  if (copy.flags & gmModelDescription::c_streamed) {
    const qorString path = copy.directory + copy.name + ".zip";
    if (!gmLevelStream::LoadAsync(path.c_str())) return nullptr;
    m_pendingStreamedDescription = copy;
    return nullptr;
  }
  int entry = -1;
  if (!(copy.flags & gmModelDescription::c_noCacheLookUp)) {
    for (std::size_t i = 0; i < m_cache.size(); ++i) {
      // Entries made as not cacheable sit in the same list but are passed over here. The first
      // match wins.
      if (m_cache[i].cacheable && gmModelArchiveImpl::Matches(m_cache[i].description, copy)) {
        entry = static_cast<int>(i);
        break;
      }
    }
  }
  if (entry < 0) {
    // A caller asking for cached models only gets null here, before any file is touched.
    if (copy.flags & gmModelDescription::c_cacheOnly) return nullptr;
    gxSceneNode* scene = LoadFromDisk(copy);
    if (scene == nullptr) return nullptr;
    entry = ProcessSceneNode(scene, copy);
    if (entry < 0) return nullptr;
  }
  return ConvertSourceModelToClientModel(entry, copy);
}

gxSceneNode* gmModelArchive::LoadFromDisk(const gmModelDescription& description) {
  // Saves the global loading modes changed below and restores them on return, after the deferred
  // loads have run.
  const gmModelArchiveImpl::LoadingModes modes;
  gxSceneManager::SetDefaultOptimisations(1);
  gxSceneNodePrototype::SetDefaultOptimisations(1);
  std::unique_ptr<pkZipArchive> archive;
  if (description.flags & gmModelDescription::c_fromDirectory) {
    pkDirectory::Instance().Push(description.directory);
  } else {
    const qorString path = description.directory + description.name + ".zip";
    archive = std::make_unique<pkZipArchive>(path.c_str(), "");
    // Both branches push exactly one directory, which the single Pop below relies on. If the zip
    // does not open, the files are looked for in the plain directory instead.
    pkDirectory::Instance().Push(archive->IsArchiveOpen() ? qorString("\\") : description.directory);
  }
  if (description.nodeType == gmManagedNodeType_StaticScene) g_autoSurfaceBlend = false;
  // Textures and prototypes met while the scene is read are queued, and loaded together once the
  // tree is complete.
  gxTexture::SetLoadingMode(TextureLoadingDeferred);
  if (gxPrototypeArchive* prototypes = gxPrototypeArchive::GetInstance())
    prototypes->SetLoadingMode(kPrototypeLoadDeferred);
  gxSceneNode* scene = nullptr;
  // Binary is tried first; text is tried only if that gave no scene and the description allows
  // both, or if text alone is allowed.
  if (description.fileType & gmModelDescription::c_fileTypeBinary)
    scene = gxSceneManager::LoadSceneNode(description.name.c_str(), gxSceneFileFormat_Binary);
  if (scene == nullptr && (description.fileType & gmModelDescription::c_fileTypeText))
    scene = gxSceneManager::LoadSceneNode(description.name.c_str(), gxSceneFileFormat_Text);
  // Prototypes come before textures, since loading a prototype can queue more textures.
  if (gxPrototypeArchive* prototypes = gxPrototypeArchive::GetInstance()) prototypes->LoadDeferredPrototypes();
  gxTexture::LoadDeferredTextures();
  // The zip has to stay open until the deferred loads above have read from it.
  archive.reset();
  pkDirectory::Instance().Pop();
  return scene;
}

// Adds the scene to the cache and prepares it in place. The order of the steps matters: material
// properties, fix-up, first optimisation, display lists, shaders, remaining optimisation. Returns
// an index rather than a pointer, because the vector may move its entries when it grows.
int gmModelArchive::ProcessSceneNode(gxSceneNode* scene, gmModelDescription& description) {
  if (scene == nullptr) return -1;
  Model model;
  model.description = description;
  model.source = scene;
  m_cache.push_back(model);
  const int entry = static_cast<int>(m_cache.size()) - 1;
  // The entry is still stored, so the source can be found again on release, but later loads will
  // not match it. The added flag makes the conversion return the source itself and reaches the
  // caller through the reference; the entry's own copy of the description was taken earlier and
  // lacks it.
  if (description.flags & gmModelDescription::c_notCacheable) {
    m_cache.back().cacheable = false;
    description.flags |= gmModelDescription::c_handOutSource;
  }
  gmPrototypeSet prototypes;
  prototypes.Gather(*scene);
  // The full set is 0x182. Geometry-only clears 0x180 and leaves 0x2; without the optimise flag
  // the value is 0 and stays 0.
  unsigned int optimise = (description.flags & gmModelDescription::c_optimise) ? c_optimiseFlags : 0;
  if (description.flags & gmModelDescription::c_optimiseGeometryOnly) optimise &= ~0x180u;
  const bool displayLists = (description.flags & gmModelDescription::c_initialiseDisplayLists) != 0;
  if (description.flags & gmModelDescription::c_applyMaterials) {
    gmMaterialAssignmentArchive* archive = GetMaterialAssignmentArchive(description.nodeType);
    if (archive != nullptr) {
      archive->AssignMaterialProperties(*scene, description.name);
      archive->AssignMaterialProperties(prototypes, description.name);
    }
    // Runs after the material properties are assigned and before any optimisation, so the fix-up
    // sees the tree as loaded and its changes are included in the later steps. It gets the scene,
    // not the gathered prototypes.
    if ((description.flags & gmModelDescription::c_callFixUp) && description.fixUp != nullptr) description.fixUp(scene);
    // The optimisation is split around the shader step: a full set of 0x182 runs as 0x3 here and
    // as 0x181 after the shaders. With geometry-only, this is the sole pass.
    if (optimise & c_optimiseBuildOnly)
      gmModelArchiveImpl::OptimiseWithPrototypes(scene, prototypes, c_optimiseBuildOnly | c_optimiseRecurse);
    if (displayLists) {
      gmInitialiseDisplayLists(*scene, description.displayList, true);
      gmInitialiseDisplayLists(prototypes, description.displayList);
    }
    if (archive != nullptr) {
      archive->ApplyMaterialShaders(*scene, description.name);
      archive->ApplyMaterialShaders(prototypes, description.name);
    }
    if (optimise & ~c_optimiseBuildOnly)
      gmModelArchiveImpl::OptimiseWithPrototypes(scene, prototypes,
                                                 (optimise & ~c_optimiseBuildOnly) | c_optimiseRecurse);
  } else {
    // With no shaders to apply in between, one pass does it all: 0x182 becomes 0x183.
    if (optimise != 0) gmModelArchiveImpl::OptimiseWithPrototypes(scene, prototypes, optimise | c_optimiseRecurse);
    if (displayLists) {
      gmInitialiseDisplayLists(*scene, description.displayList, true);
      gmInitialiseDisplayLists(prototypes, description.displayList);
    }
  }
  return entry;
}

// The first load of a model gets the source, a second while it is in use gets a clone, and once
// the source is released the next load gets the source again. The hand-out-source flag returns the
// source even if it is already in use.
gxSceneNode* gmModelArchive::ConvertSourceModelToClientModel(int entry, const gmModelDescription& description) {
  Model& model = m_cache[static_cast<std::size_t>(entry)];
  gxSceneNode* result = nullptr;
  if ((description.flags & gmModelDescription::c_handOutSource) || !model.inUse) {
    model.inUse = true;
    result = model.source;
  } else {
    result = model.source->CloneTree();
    // Counts the clones made, not those still alive; releasing a clone does not lower it.
    ++model.cloneCount;
  }
  if (result != nullptr && (description.flags & gmModelDescription::c_manageClientModel) &&
      description.nodeType != gmManagedNodeType_None)
    BeginManagingClientModel(result, description.nodeType);
  return result;
}

void gmModelArchive::BeginManagingClientModel(gxSceneNode* node, gmManagedNodeType type) {
  // A source can be handed out repeatedly, so a node already listed is not added again and its
  // textures are not grouped twice. It keeps the type it was first listed with.
  if (!IsManaged(node)) {
    m_managedClientModels.push_back({node, type});
    gmTextureGroupUtil::AddTexturesToTextureGroup(node, type, false, c_compileDisplayList);
  }
  // Types are listed once, in the order they first appear, and stay listed after their last model
  // is released.
  if (std::find(m_managedNodeTypes.begin(), m_managedNodeTypes.end(), type) == m_managedNodeTypes.end())
    m_managedNodeTypes.push_back(type);
}

bool gmModelArchive::IsManaged(const gxSceneNode* node) const {
  return std::any_of(m_managedClientModels.begin(), m_managedClientModels.end(),
                     [node](const ManagedClientModel& model) { return model.node == node; });
}

void gmModelArchive::StopManaging(const gxSceneNode* node) {
  m_managedClientModels.erase(std::remove_if(m_managedClientModels.begin(), m_managedClientModels.end(),
                                             [node](const ManagedClientModel& model) { return model.node == node; }),
                              m_managedClientModels.end());
}

// Does nothing until the stream reports that it is done and yields a scene. The scene then takes
// the same preparation path as one read from disk, with the description saved by Load, and waits
// in m_streamedScene to be collected.
void gmModelArchive::Update(float) {
  gmLevelStream::Update();
  if (!gmLevelStream::IsLoadingDone()) return;
  gxSceneNode* scene = gmLevelStream::TakeScene();
  if (scene == nullptr) return;
  // A copy, since preparation may change the flags.
  gmModelDescription description = m_pendingStreamedDescription;
  const int entry = ProcessSceneNode(scene, description);
  if (entry >= 0) m_streamedScene = ConvertSourceModelToClientModel(entry, description);
}

// Clears the pointer as it returns it, so a second call gives null until another stream finishes.
gxSceneNode* gmModelArchive::GetStreamedScene() {
  gxSceneNode* scene = m_streamedScene;
  m_streamedScene = nullptr;
  return scene;
}

// The node's address decides: if it is the source of an entry it is kept for the next load,
// otherwise it is deleted. It leaves the managed list first in both cases, so that list holds no
// pointer to a deleted node.
void gmModelArchive::ReleaseModel(gxSceneNode& node) {
  StopManaging(&node);
  for (Model& model : m_cache) {
    if (model.source != &node) continue;
    model.inUse = false;
    // Detached so that the caller's tree no longer reaches a node the cache still owns.
    node.SetParent(nullptr, 0);
    return;
  }
  delete &node;
}

void gmModelArchive::ReleaseAndRemoveFromCache(gxSceneNode& node) {
  StopManaging(&node);
  for (auto model = m_cache.begin(); model != m_cache.end(); ++model) {
    if (model->source != &node) continue;
    node.SetParent(nullptr, 0);
    delete &node;
    // Erasing shifts the later entries down and invalidates the iterator, hence the immediate
    // return. Entry indices must therefore not be kept across a release.
    m_cache.erase(model);
    return;
  }
  delete &node;
}

int gmModelArchive::CompileManagedStateBlocks(gmManagedNodeType type) {
  int models = 0;
  for (const ManagedClientModel& model : m_managedClientModels) {
    if (model.type != type) continue;
    gmTextureGroupUtil::CompileStateBlocks(model.node, type, true, c_compileDisplayList);
    ++models;
  }
  const gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  // The count is reported only if the scene tree exists and the type's group is resolved;
  // otherwise the result is 0, however many models were visited above.
  return tree != nullptr && tree->IsTextureGroupResolved(type) ? models : 0;
}

void gmModelArchive::ResolveManagedTextureGroup(gmManagedNodeType type) {
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  // The check makes repeated calls harmless: a group already resolved is not captured again.
  if (tree != nullptr && !tree->IsTextureGroupResolved(type)) tree->ResolveTextureGroup(type);
}

anAnimationActor* gmModelArchive::CreateActor(const qorString& prototypeName, unsigned int kind, bool,
                                              gmManagedNodeType) {
  anAnimationPrototype* prototype = anAnimationManager::FindPrototype(prototypeName);
  if (prototype == nullptr) return nullptr;
  // The second argument selects an instanced actor (true) or a copied one (false).
  if (kind == 1) return new gmLODAnimationActor(prototype, true);
  if (kind == 0) return new gmLODAnimationActor(prototype, false);
  return nullptr;
}

anAnimationActor* gmModelArchive::CreateActor(anAnimationActor_Template* actorTemplate, bool, gmManagedNodeType) {
  return new gmLODAnimationActor(actorTemplate);
}

// Takes the pointer by reference so the caller's own variable becomes null. A null actor is
// accepted.
void gmModelArchive::DestroyActor(anAnimationActor*& actor) {
  delete actor;
  actor = nullptr;
}

void gmModelArchive::ApplyAnimation(anAnimationActor* actor, const qorString& name) {
  if (actor == nullptr) return;
  // An unknown name leaves the actor unchanged and reports nothing.
  if (anAnimationSourceSet* set = anAnimationManager::FindSourceSet(name)) actor->RegisterAnimation(set);
}
