// The geometry of a level whose scene graph and meshes are stored apart: the mesh container file
// (name + ".mesh.gbin") holds one geometry set per mesh element of the scene, in the order ScanScene finds
// them. It completes the graph once it is loaded, and frees and restores the static scene's geometry around
// a visit to the hub.
#pragma once
#include "graphics/scene/GX_SceneManager.h"

#include <vector>

class gxMeshSurface;
class gxSceneNode;
class pkSerialiser;
class pkStream;

class gmMeshContainer {
 public:
  static constexpr const char* c_extension = ".mesh";
  // The mesh element attribute of elements that own their state blocks.
  static constexpr unsigned int c_ownsStateBlocks = 0x100;
  // Optimiser flags that free a mesh's geometry, face sets and vertex set.
  static constexpr unsigned int c_pruneOptimisations = 0x980;

  gmMeshContainer();
  // Closes an open container; blocks still saved (a scene pruned and not grafted) are deleted.
  ~gmMeshContainer();
  gmMeshContainer(const gmMeshContainer&) = delete;
  gmMeshContainer& operator=(const gmMeshContainer&) = delete;

  // Collects every mesh surface below the root, in tree-traversal order.
  void ScanScene(gxSceneNode* root);
  // Gives every element of the collected meshes the next geometry set of the container. A missing container
  // changes nothing; one that ends early or holds more sets than elements is fatal.
  void JoinScene(const char* name);
  // Keeps every element's state block and frees the meshes' geometry.
  void PruneScene();
  // Gives the elements their geometry and their kept state blocks back.
  void GraftScene(const char* name);
  bool OpenContainer(const char* name, gxSceneFileFormat format, bool create);

  int GetMeshCount() const { return static_cast<int>(m_meshes.size()); }
  int GetElementCount() const;
  bool IsPruned() const { return m_pruned; }

  // Writes the container of a scene: the geometry set of every element, in ScanScene order (an element
  // without one is fatal).
  static void WriteContainer(gxSceneNode* root, pkSerialiser& serialiser);

 private:
  void CloseContainer();
  // The next geometry set of the open container; fatal when it has none left.
  void GiveNextGeometrySet(gxMeshSurface& mesh, int element);
  // Fatal when the open container holds more than the scene asked for.
  void CheckContainerEnd();

  std::vector<gxMeshSurface*> m_meshes;
  std::vector<void*> m_stateBlocks;
  pkSerialiser* m_serialiser = nullptr;
  pkStream* m_stream = nullptr;
  bool m_pruned = false;
};
