// The game side of the level's vegetation: at level start it creates the vegetation collection when the
// level's visual environment has an ecosystem, reads the level's forest into it and hangs it in the scene
// tree's ecosystem partition under a container node; it makes the projected-sprite manager and keeps the
// promotion's near distances as they stood at start-up.
#pragma once
#include "foundation/support/QOR_String.h"

class ecoCollection;
class gxTextureGroup;
class gxTextureGroupRegion;
class gxSceneNode;

class gmEcosystemManager {
 public:
  static gmEcosystemManager* s_instance;

  // "EcoSystem/", "EcoCollectionPS2.gbin", "EcoCollection.gbin".
  static const char* const c_directoryName_EcoSystem;
  static const char* const c_fileName_EcoCollectionPS2;
  static const char* const c_fileName_EcoCollectionGeneric;

  gmEcosystemManager();
  ~gmEcosystemManager();
  gmEcosystemManager(const gmEcosystemManager&) = delete;
  gmEcosystemManager& operator=(const gmEcosystemManager&) = delete;

  // False when the collection's configuration cannot be loaded.
  bool Startup();
  void Shutdown();

  ecoCollection* GetCollection() const { return m_collection; }
  gxSceneNode* GetContainer() const { return m_container; }
  // 0 without a collection, 1 with a forest (its quadtree), 2 otherwise.
  int GetEcosystemMode() const;
  // Lends a collection (the level's own comes from Startup).
  void SetCollection(ecoCollection* collection) { m_collection = collection; }

  // Called by the level model's scene post-processing, in this order: the collection's textures join the
  // ecosystem partition's texture group; then, with the ecosystem's device defaults set, that group is
  // resolved and the collection's state blocks are compiled against it. Nothing without a forest.
  void CaptureTextures(gxTextureGroup* levelGroup);
  void CompileStateBlocks(gxTextureGroup* levelGroup, gxTextureGroupRegion* levelRegion);

  // The ecosystem directory of the current episode: "/" + its directory + "EcoSystem/".
  static qorString EcosystemDirectory();

 private:
  // The forest's debug line: its trees, sprite groups, enabled and colliding types.
  void Report(const qorString& directory) const;

  gxSceneNode* m_container = nullptr;
  ecoCollection* m_collection = nullptr;
  bool m_ownsCollection = false;
  float m_savedNear0 = 0.0f;
  float m_savedNear1 = 0.0f;
};

// Creates the manager and runs its start-up; on failure the manager is gone again and false comes back.
bool gmEcosystemManager_Startup();
void gmEcosystemManager_Shutdown();
