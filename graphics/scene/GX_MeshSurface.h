// The scene node that draws a mesh: one vertex set shared by an ordered array of mesh elements, optional
// detail levels that choose a contiguous range of elements to draw, an element behaviour that vets each
// element, and the optimisation that turns a loaded mesh into device geometry and state blocks.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

#include <cstdint>
#include <vector>

class gxFaceSet;
class gxRenderDeviceBase;
class gxMaterial;
class gxMeshElement;
class gxMeshElementBehaviour;
class gxTexture;
class gxVertexSet;
class gxVertexTolerances;
class mlVector3D;

class gxMeshSurface : public gxSceneNode {
 public:
  // Keeps the vertex set when the optimiser discards vertex sets. Files store bits 16-31.
  static constexpr unsigned int kMeshKeepVertexSet = 0x1;
  static constexpr unsigned int kMeshStoredAttributes = 0xFFFF0000;
  static constexpr int kExtendedInfoVersion = 2;

  // Levels of detail: level l draws elements firstElement[l] to lastElement[l]; a detail value picks the
  // first level whose switch point is not below it.
  class LevelOfDetailData {
   public:
    LevelOfDetailData() = default;
    LevelOfDetailData(const LevelOfDetailData& other);
    LevelOfDetailData& operator=(const LevelOfDetailData&) = delete;
    ~LevelOfDetailData();
    // Keeps the first min(old, n) entries of each array; new entries are the caller's to fill.
    void SetLevelCount(int n);
    // The first level whose switch point is at least `detail`, or -1.
    int FindLevel(float detail) const;

    int* firstElement = nullptr;
    int* lastElement = nullptr;
    float* switchPoint = nullptr;
    int levelCount = 0;

   private:
    // One block of 3 x levelCount words holding the three arrays.
    std::uint32_t* m_block = nullptr;
  };

  // Takes over the drawing of every mesh while it is set.
  class Renderer {
   public:
    virtual ~Renderer() = default;
    virtual void RenderMeshSurface(gxMeshSurface* mesh, int first, int end) = 0;
  };

  gxMeshSurface();
  // One element with the default material and no texture; the mesh owns the face set.
  gxMeshSurface(gxVertexSet* vertexSet, gxFaceSet* faceSet);
  ~gxMeshSurface() override;

  // Starts over with `count` elements, one per face set (consumed: the mesh keeps copies), each with
  // materials[i] (default when null) and textures[i] (none when null).
  void Initialise(gxVertexSet* vertexSet, const gxFaceSet** faceSets, const gxMaterial* materials,
                  const gxTexture** textures, int count);

  void Render() override;
  // Triangles, groups, strip vertices, elements, single-strip length and stripper version of the face sets.
  void GenerateStats(int* o1, int* o2, int* o3, int* o4, int* o5, int* o6) override;
  void TransformCoordinates(const mlTransform& transform) override;
  void Optimise(gxSceneOptimiserInfo& info) override;
  void Validate(gxSceneValidationInfo& info) override;
  void SerialiseData(pkSerialiser& s) override;
  void CloneData(gxSceneNode& target) const override;
  // For subclasses with per-vertex data of their own: vertex reduction renumbers and compares it.
  virtual void RemapExtendedVertexData(const int* map, int newCount);
  virtual bool IsExtendedVertexDataEqual(int a, int b, const gxVertexTolerances& tolerances);

  gxVertexSet* GetVertexSet() const { return m_vertexSet; }
  void SetVertexSet(gxVertexSet* vertexSet);
  int GetElementCount() const { return m_elementCount; }
  gxMeshElement& GetElement(int index) const { return *m_elements[static_cast<std::size_t>(index)]; }
  // Appends a copy of `element`.
  void AppendElement(const gxMeshElement& element);
  // Destroys the element and closes the gap; detail levels keep their remaining elements.
  void DeleteElement(int index);
  unsigned int GetMeshAttributes() const { return m_meshAttributes; }
  void SetMeshAttribute(unsigned int attribute, bool on);
  gxMeshElementBehaviour* GetElementBehaviour() const { return m_behaviour; }
  // The mesh owns it from then on.
  void AttachElementBehaviour(gxMeshElementBehaviour* behaviour) { m_behaviour = behaviour; }
  const LevelOfDetailData* GetLevelOfDetailData() const { return m_levelOfDetail; }
  // Takes ownership.
  void SetLevelOfDetailData(LevelOfDetailData* data);
  int GetFirstRendered() const { return m_firstRendered; }
  int GetTailSkipped() const { return m_tailSkipped; }
  void SetMeshDetailLevelFloat(float detail);
  // A sphere around the vertex positions becomes the node's volume.
  void UpdateBoundingVolume();
  void SerialiseMeshData(pkSerialiser& s);
  void CloneMeshData(gxSceneNode& target) const;
  void RenderImmediateSlow() {}

  // Optimisation passes.
  void OptimiseElements();
  void OptimiseStateChanges();
  void OptimiseTextureCoords();
  void BuildVertexPositionMap(int* map);
  void ReduceVertexSet(int* remap);
  void RemapGeometry(const int* remap, int newCount);
  static gxFaceSet* MergeFaceSet(const gxFaceSet* a, const gxFaceSet* b);

  static Renderer* s_renderer;

 private:
  void DrawElement(gxRenderDeviceBase& device, gxMeshElement& element);
  // The vertex set's positions, locked with `mode` (a gxVertexSet::AccessMode).
  std::vector<mlVector3D> CopyPositions(int mode) const;
  void ReadLevelsOfDetail(pkSerialiser& s);
  // Draws level `level` (nothing changes for -1).
  void SelectLevel(int level);
  void DestroyElements();

  gxVertexSet* m_vertexSet = nullptr;
  std::vector<gxMeshElement*> m_elements;
  int m_elementCount = 0;
  gxMeshElementBehaviour* m_behaviour = nullptr;
  unsigned int m_meshAttributes = 0;
  int m_firstRendered = 0;
  int m_tailSkipped = 0;
  LevelOfDetailData* m_levelOfDetail = nullptr;
};

// Discarding face sets (0x80) and vertex sets (0x100) happens only while this is on.
extern bool g_gxInternal_allowDeletionOfVertexSetsAndFaceSets;
// The element in the optimiser's element pass.
extern int g_glintorInternal_currentOptimisationMeshElementIndex;
