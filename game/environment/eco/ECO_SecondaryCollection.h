// The small meshes (bushes, rocks) planted around promoted trees. Each tree type has up to 16 layouts, named
// patterns of instances at offsets around the tree's base; the ground plane under a tree picks its layout.
// While the promoted trees are drawn, each tree's layout places its instances on the ground's slope and
// queues them per secondary type; a type's queue of 16 is drawn with one full mesh render and cheap
// re-submissions of the same geometry.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "graphics/device/GX_Color.h"

#include <cstdint>
#include <memory>
#include <vector>

class ecoGroundPlane;
class gxCameraSpaceFrustum;
class gxSceneNode;
class gxSceneOptimiserInfo;
class pkSerialiser;

struct ecoSecondaryObjectInstance {
  int objectType;
  float xOffset;
  float yOffset;
  float scale;
};

struct ecoSecondaryObjectType {
  qorString name;
  std::unique_ptr<gxSceneNode> mesh;
  mlVector3D boundingBoxMin;
  mlVector3D boundingBoxMax;
};

class ecoSecondaryCollection;

class ecoSecondaryObjectLayout {
 public:
  qorString name = "EmptyLayout";
  float radius = 0.0f;
  std::vector<ecoSecondaryObjectInstance> instances;
  // The radius of the sphere about the tree's base that holds every instance with a mesh.
  float boundingRadius = 0.0f;

  void BuildBoundingVolume(const ecoSecondaryCollection& collection);
  // The "ecoSecondaryObjectLayout" block: name, radius, instance count and the instances. Fatal for a count the
  // stream cannot hold.
  void Serialise(pkSerialiser& s);
  // The layout's fade at the tree's normalised distance u: 1 up to 0.25, falling to 0 at 1, boosted by 1.3
  // when the layout has instances; negative: nothing is placed.
  float Fade(float u) const;
  // Instance i of n: later instances fade first as the tree recedes.
  static float InstanceFade(float f, int i, int n);
  // Places the instances on the tree's ground slope at `position` and queues the visible ones.
  void Render(ecoSecondaryCollection& collection, const mlVector3D& position, const ecoGroundPlane& ground,
              const mlMatrix3x4& view, const gxCameraSpaceFrustum* frustum, const gxColor& colour, float u) const;
};

class ecoSecondaryCollection {
 public:
  static constexpr int c_primaryTypes = 10;
  static constexpr int c_batch = 16;

  // One queued instance: the model-to-camera matrix, its spare words holding the clip status (row 0) and
  // the packed colour (row 1).
  struct RenderInstance {
    mlMatrix3x4 matrix;
  };

  ecoSecondaryCollection();
  ~ecoSecondaryCollection();
  ecoSecondaryCollection(const ecoSecondaryCollection&) = delete;
  ecoSecondaryCollection& operator=(const ecoSecondaryCollection&) = delete;

  static constexpr int c_version = 2;

  // The "ecoSecondaryCollection" block: each tree type's layouts, then the secondary types with their meshes
  // and boxes (computed from the mesh for a version 1 block); every layout then builds its bounding sphere.
  // Fatal for a version above 2, a mesh that cannot be read or counts the stream cannot hold.
  void Serialise(pkSerialiser& s);
  // The box of every vertex of the type's mesh.
  static void GenerateBoundingBoxForSecondaryObject(ecoSecondaryObjectType& type);

  // Each type's mesh blends by its alpha and is built for drawing with the optimiser's flags.
  void Optimise(gxSceneOptimiserInfo& info);

  void InitialiseRenderLists();
  // Bracket the promotion list's secondary pass; nothing to do here.
  void AcquireRenderLists() {}
  void ReleaseRenderLists() {}
  void ResetRenderLists();
  // Type 0 for an index outside the types (null without types).
  const ecoSecondaryObjectType* GetObjectType(int index) const;
  // A primary type outside 0 to 9 is 0; an index outside its layouts the empty layout.
  const ecoSecondaryObjectLayout& GetLayout(int primaryType, int index) const;
  std::vector<ecoSecondaryObjectLayout>& GetLayouts(int primaryType) { return m_layouts[primaryType]; }
  std::vector<ecoSecondaryObjectType>& GetObjectTypes() { return m_types; }

  // Queues an instance of secondary type j (type 0 for one outside the types) unless the frame's 1,000 are
  // queued; a full queue is drawn at once.
  void Queue(int j, const mlMatrix3x4& matrix, unsigned int clip, std::uint32_t colour);
  void RenderInstances();
  void RenderInstanceList(int j);

  int GetTotal() const { return m_total; }
  // Queued instance i of type j.
  const RenderInstance& GetQueuedInstance(int j, int i) const { return m_lists[static_cast<std::size_t>(j * c_batch + i)]; }
  int GetQueued(int j) const { return j >= 0 && j < static_cast<int>(m_counts.size()) ? m_counts[j] : 0; }
  // Queues drawn (statistics).
  int GetBatchesDrawn() const { return m_batchesDrawn; }

  static ecoSecondaryCollection* s_instance;

 private:
  int TypeIndex(int j) const { return j >= 0 && j < static_cast<int>(m_types.size()) ? j : 0; }

  std::vector<ecoSecondaryObjectLayout> m_layouts[c_primaryTypes];
  std::vector<ecoSecondaryObjectType> m_types;
  std::vector<std::uint16_t> m_counts;
  std::vector<RenderInstance> m_lists;
  int m_total = 0;
  int m_batchesDrawn = 0;
};

extern int g_maxSecondaryInstancesTotal;
extern bool g_ecoSecondariesEnabled;
