// The scene node that owns one level's vegetation: the ten vegetation types with their settings and
// resources, and the forest's quadtree (a child of the collection). There is one at a time: s_instance is
// the last one constructed, cleared by its destructor.
#pragma once
#include "game/environment/eco/ECO_ObjectTypeInfo.h"
#include "game/environment/eco/ECO_Quadtree.h"
#include "graphics/scene/GX_SceneNode.h"

#include <memory>

class ecoGlobe;
class ecoSecondaryCollection;
class ecoVisitor;
class gxBoundingBox;
class gxSceneOptimiserInfo;
class gxTextureGroup;
class gxTextureGroupRegion;
class mlxSphere;
class pkSerialiser;
class plCollisionModel;

class ecoCollection : public gxSceneNode {
 public:
  static constexpr int c_typeCount = 10;
  static constexpr int c_version = 3;
  static constexpr const char* c_className = "ecoCollection";

  ecoCollection();
  ~ecoCollection() override;

  // Splits the name into the configuration directory ("./" without one) and file, loads the vegetation types
  // from that database and the promotion distances from the directory's "EcoAlphaDistances.txt" (when
  // there). False when the database cannot be opened or a setting has no value; fatal when no dictionary
  // defines "ecoObjectType".
  bool Initialise(const qorString& configurationFileName, gxSceneNode* parent, bool unused);
  bool LoadObjectTypeInfo(const qorString& fileName);
  // The planet globe instead of a forest: the quadtree goes, the globe of the directory (its settings and
  // textures) becomes the collection's first child. No vegetation types or secondary objects are loaded.
  bool InitialiseGlobe(const qorString& directory);
  // Reads or writes the globe file when there is a globe.
  void SerialiseGlobe(pkSerialiser& s);

  // The collection's block of the scene file: version, "ObjectTypeMax" (always 10), the secondary objects
  // (from version 3, when the collection has them: Initialise makes them), the quadtree, then the node's own
  // data. Fatal for a version above 3 or another type count; a file below version 3 switches the secondary
  // objects off for the rest of the run.
  void SerialiseData(pkSerialiser& s) override;

  // Builds the secondary objects' meshes for drawing, then the node's own.
  void Optimise(gxSceneOptimiserInfo& info) override;

  // Hands the quadtree (drawn by the scene traversal as a child) the collection's display list.
  void Render() override;

  // Every texture of the types' meshes, the types' sprite textures and every texture of the secondary
  // objects' meshes join the group.
  void CaptureTextures(gxTextureGroup* group);
  // The state blocks of the collection's tree, the types' meshes and the secondary meshes compiled against
  // the group as the region holds it, with the meshes' own materials.
  void CompileStateBlocks(gxTextureGroup* group, gxTextureGroupRegion* region);

  void Query(ecoVisitor* visitor, const mlxSphere& sphere) const;
  void FixSpriteGroups();
  void FixVertexIterators();

  ecoObjectTypeInfo& GetType(int i) { return m_types[i]; }
  const ecoObjectTypeInfo& GetType(int i) const { return m_types[i]; }
  // A new copy of the type's collision model, or null without one.
  plCollisionModel* CloneCollisionModel(int type) const;
  // Null on globe levels.
  ecoQuadtree* GetQuadtree() const { return m_quadtree; }
  // Null unless InitialiseGlobe ran.
  ecoGlobe* GetGlobe() const { return m_globe; }
  // Null until Initialise, which makes it (through CreateSecondaryCollection, also for readers of a forest
  // without a configuration).
  ecoSecondaryCollection* GetSecondaryCollection() const { return m_secondaries.get(); }
  void CreateSecondaryCollection();
  const qorString& GetConfigurationDirectory() const { return m_configurationDirectory; }
  const qorString& GetConfigurationFileName() const { return m_configurationFileName; }

  // Registers "ecoCollection" with the scene node factory / removes it.
  static void RegisterClass();
  static void UnregisterClass();

  static ecoCollection* s_instance;

 private:
  qorString m_configurationDirectory;
  qorString m_configurationFileName;
  ecoQuadtree* m_quadtree = nullptr;
  ecoGlobe* m_globe = nullptr;
  std::unique_ptr<ecoSecondaryCollection> m_secondaries;
  ecoObjectTypeInfo m_types[c_typeCount];
};

// The scene loaded from directory + fileName (its ".zip" archive when there is one) with every node's
// transform reset unless keepTransforms, every surface blending by its alpha, merged into one mesh surface and
// scaled by scale; the loaded tree's bounding box goes to `box`. Null for an empty base name, when nothing
// loads or when the scene holds no mesh surface.
gxSceneNode* LoadAndMergeModel(const qorString& directory, const qorString& fileName, float scale, mlxAlignedBox& box,
                               bool keepTransforms);

// One mesh surface, detached and with a volume of its own, holding every mesh surface of the tree (the first
// cloned, the others appended, depth first) with the placements flattened into the vertices; the tree's box
// goes to `box`. The tree is left flattened and is not taken. Null, the box set, for a tree without a mesh
// surface.
gxSceneNode* MergeTreeIntoSingleMesh(gxSceneNode* root, mlxAlignedBox& box);

void ecoSystem_Startup();
void ecoSystem_Shutdown();
