// The model cache through which every model the game shows is loaded: a model is read from its zip archive
// or directory (or streamed in the background), given its material properties and shaders, optimised and
// kept prepared; callers get the prepared source itself or clones of it. It also keeps the client models of
// each scene-tree partition, and makes animation actors.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/flow/models/GM_ModelDescription.h"

#include <vector>

class anAnimationActor;
class anAnimationActor_Template;
class gmMaterialAssignmentArchive;
class gxSceneNode;

class gmModelArchive {
 public:
  // A cache entry: the description it was made from and the prepared source.
  struct Model {
    gmModelDescription description;
    gxSceneNode* source = nullptr;
    int cloneCount = 0;
    bool inUse = false;
    bool cacheable = true;
  };

  // Optimiser flags of a prepared model.
  static constexpr unsigned int c_optimiseFlags = 0x182;
  static constexpr unsigned int c_optimiseBuildOnly = 0x2;
  static constexpr unsigned int c_optimiseRecurse = 0x1;
  static constexpr int c_compileDisplayList = 28;

  // Becomes the single instance and builds the three material assignment archives.
  gmModelArchive();
  // Deletes the archives and every cached source.
  ~gmModelArchive();
  gmModelArchive(const gmModelArchive&) = delete;
  gmModelArchive& operator=(const gmModelArchive&) = delete;

  static gmModelArchive* GetInstance() { return s_instance; }

  // The model, or null: no cached model with flag 0x2, no scene file, or a background load (0x800), whose
  // model arrives through Update.
  gxSceneNode* Load(const gmModelDescription& description);
  // Polls the level stream and prepares a streamed scene once it is done.
  void Update(float dt);
  // The streamed scene, once.
  gxSceneNode* GetStreamedScene();
  // A clone is deleted; a source stays cached, out of use and detached.
  void ReleaseModel(gxSceneNode& node);
  // As ReleaseModel, but a source is deleted and its entry dropped.
  void ReleaseAndRemoveFromCache(gxSceneNode& node);
  // The state blocks of the type's client models, against its group (nothing while the group is unresolved);
  // the number of models compiled.
  int CompileManagedStateBlocks(gmManagedNodeType type);
  // Captures the type's texture group into the shared region unless it is resolved already.
  void ResolveManagedTextureGroup(gmManagedNodeType type);

  // Kind 1: an instanced actor, 0: a copied one; any other kind or an unknown prototype: null.
  anAnimationActor* CreateActor(const qorString& prototypeName, unsigned int kind, bool, gmManagedNodeType);
  anAnimationActor* CreateActor(anAnimationActor_Template* actorTemplate, bool, gmManagedNodeType);
  void DestroyActor(anAnimationActor*& actor);
  // Registers the named animation source set with the actor when the set exists.
  void ApplyAnimation(anAnimationActor* actor, const qorString& name);

  // The archive of a node type (null outside 0 to 17 and for types without one).
  gmMaterialAssignmentArchive* GetMaterialAssignmentArchive(int type) const;
  const std::vector<Model>& GetCache() const { return m_cache; }
  bool IsManaged(const gxSceneNode* node) const;
  const std::vector<gmManagedNodeType>& GetManagedNodeTypes() const { return m_managedNodeTypes; }

 private:
  struct ManagedClientModel {
    gxSceneNode* node;
    gmManagedNodeType type;
  };

  void InitialiseMaterialAssignmentArchives();
  gxSceneNode* LoadFromDisk(const gmModelDescription& description);
  // Null only when the scene cannot be prepared; the index of the new entry otherwise.
  int ProcessSceneNode(gxSceneNode* scene, gmModelDescription& description);
  gxSceneNode* ConvertSourceModelToClientModel(int entry, const gmModelDescription& description);
  void BeginManagingClientModel(gxSceneNode* node, gmManagedNodeType type);
  void StopManaging(const gxSceneNode* node);

  std::vector<Model> m_cache;
  std::vector<ManagedClientModel> m_managedClientModels;
  std::vector<gmManagedNodeType> m_managedNodeTypes;
  gmMaterialAssignmentArchive* m_staticSceneArchive = nullptr;
  gmMaterialAssignmentArchive* m_creatureArchive = nullptr;
  gmMaterialAssignmentArchive* m_effectsArchive = nullptr;
  gmMaterialAssignmentArchive* m_archives[gmManagedNodeType_Count] = {};
  gmModelDescription m_pendingStreamedDescription;
  gxSceneNode* m_streamedScene = nullptr;

  static gmModelArchive* s_instance;
};
