// A mesh surface whose vertices move through a series of key shapes (a position and a normal per vertex and
// key; key 0 is the shape of the mesh's own vertex set) and show the shape at a continuous value between two
// neighbouring keys. Where the render device offers the animation extension the device interpolates, from
// per-element tween geometry built once; otherwise the mesh writes the shape into its vertex set and draws it
// the slow immediate way. Class name "MeshVertexTween".
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_MeshSurface.h"

#include <vector>

class gxAnimationDeviceExtension;
class gxGeometrySet;

class gxMeshVertexTween : public gxMeshSurface {
 public:
  static constexpr int kVersion = 3;
  // Key counts outside 2..kMaximumKeyCount, and key data of more than kMaximumKeyVertices vertices in all,
  // are refused on reading.
  static constexpr int kMaximumKeyCount = 65536;
  static constexpr int kMaximumKeyVertices = 1 << 20;

  // The first live tween mesh asks the render device for its animation extension.
  gxMeshVertexTween();
  // The last live tween mesh deletes the extension.
  ~gxMeshVertexTween() override;

  // Hardware path: each element's tween geometry of the current key at the blend fraction. Software path:
  // the interpolated shape written into the vertex set, then the slow immediate drawing.
  void Render() override;
  // The mesh's own, then every key position as a point and every key normal as a vector.
  void TransformCoordinates(const mlTransform& transform) override;
  // Without hardware acceleration the mesh keeps everything the software path needs; with it, optimiser flag
  // 0x2 builds the tween geometry. Then the mesh surface's own optimisation.
  void Optimise(gxSceneOptimiserInfo& info) override;
  // "VertexTween Version" (3 written; 1 to 3 read), the mesh data, "keyCount", the "keyArray" block of keys 1
  // and up, and for version 3 the node data.
  void SerialiseData(pkSerialiser& s) override;
  // Copies of the keys and the shape; the copy shares the tween geometry, one more reference on each set.
  void CloneData(gxSceneNode& target) const override;
  void RemapExtendedVertexData(const int* map, int newCount) override;
  bool IsExtendedVertexDataEqual(int a, int b, const gxVertexTolerances& tolerances) override;

  // Below 0: key 0 at fraction 0; past the last key: the last pair at fraction 1.
  void SetShapeValue(float value);
  int GetCurrentKey() const { return m_currentKey; }
  float GetBlendFraction() const { return m_blendFraction; }
  int GetKeyCount() const { return m_keyCount; }
  int GetVertexCount() const { return m_vertexCount; }
  // Starts the keys over: `count` keys of the vertex set's vertex count, key 0 its positions and normals
  // (zero normals when it has none), the others zero.
  void SetKeyCount(int count);
  mlVector3D* GetKeyPositions(int key) { return m_keys[static_cast<std::size_t>(key)].positions.data(); }
  mlVector3D* GetKeyNormals(int key) { return m_keys[static_cast<std::size_t>(key)].normals.data(); }

  // The device tween geometry of each element and key, and a tween proxy in each element's place.
  void CreateTweenGeometrySets();
  void DeleteTweenGeometrySets();
  // Null when there is none.
  gxGeometrySet* GetTweenGeometrySet(int element, int key) const;

  void LinkMe() {}

  static bool s_hardwareAccelerationEnabled;
  static int s_instanceCount;

 private:
  struct Key {
    std::vector<mlVector3D> positions;
    std::vector<mlVector3D> normals;
  };

  void RenderHardware();
  void RenderSoftware();
  // Key 0 written back into the vertex set.
  void CopyKeyZeroToVertexSet();
  void SerialiseKeys(pkSerialiser& s);

  int m_currentKey = 0;
  float m_blendFraction = 0.0f;
  int m_keyCount = 0;
  std::vector<Key> m_keys;
  int m_vertexCount = 0;
  // Per element, one set per key; empty while there is no tween geometry.
  std::vector<std::vector<gxGeometrySet*>> m_tweenGeometry;
};

namespace gxMeshVertexTweenInternal {
// Shared by every tween mesh; null when the device offers none.
extern gxAnimationDeviceExtension* animationDeviceExtension;
}  // namespace gxMeshVertexTweenInternal
