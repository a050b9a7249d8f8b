// The render device's animation extension, asked for as "AnimationExtension": device geometry skinned to bone
// matrices (envelopes) or whose positions the device interpolates between two key shapes (tweens) while it
// draws. The caller deletes the extension through the device's DeleteExtension.
#pragma once
#include "graphics/device/GX_RenderDeviceExtension.h"

class mlVector3D;
class gxFaceSet;
class gxGeometrySet;
class gxVertexSet;
struct gxGeometrySetInfo;

// One tween: the from key's and the to key's positions and normals, one of each per vertex.
struct gxMeshVertexTweenDeviceInfo {
  const mlVector3D* fromPositions;
  const mlVector3D* fromNormals;
  const mlVector3D* toPositions;
  const mlVector3D* toNormals;
  int vertexCount;
};

class mlMatrix3x4;

// One vertex's envelope: three slots into its patch's bone list and the weights of the first two; the third
// weight is 1 less both.
struct gxMeshEnvelopeVertex {
  float bones[3];
  float weights[2];
};

// The envelope of one skinned patch: a record per vertex of the vertex set.
struct gxMeshEnvelopePatchInfo {
  const gxMeshEnvelopeVertex* vertices;
  int vertexCount;
};

// A patch's bones at most: its bone list travels in two quadwords with the count.
inline constexpr int gxMeshEnvelope_maximumPatchBones = 7;

class gxAnimationDeviceExtension : public gxRenderDeviceExtension {
 public:
  // A geometry set for the face set's triangles skinned by the patch's envelope; `localToGlobalBones` maps
  // the patch's bone slots to the matrices LoadMatrixArray loads (at most 7 bones, each below 13). It holds
  // one reference, the device's.
  virtual gxGeometrySet* CreateEnvelopeGeometry(gxVertexSet& vertexSet, gxFaceSet& faceSet,
                                                const gxGeometrySetInfo& info, const gxMeshEnvelopePatchInfo& patchInfo,
                                                const int* localToGlobalBones, int boneCount) = 0;
  // Drops the device's reference.
  virtual void DeleteEnvelopeGeometry(gxGeometrySet* geometrySet) = 0;
  // Draws it with the bone matrices loaded last.
  virtual void RenderEnvelopeGeometry(gxGeometrySet* geometrySet) = 0;
  // The bone matrices of the envelope draws that follow (at most 13).
  virtual void LoadMatrixArray(const mlMatrix3x4** matrices, int count) = 0;
  // A geometry set for the face set's triangles over the vertex set that draws the tween; it holds one
  // reference, the device's.
  virtual gxGeometrySet* CreateVertexTweenGeometry(gxVertexSet& vertexSet, gxFaceSet& faceSet,
                                                   const gxGeometrySetInfo& info,
                                                   const gxMeshVertexTweenDeviceInfo& tween) = 0;
  // Drops the device's reference.
  virtual void DeleteVertexTweenGeometry(gxGeometrySet* geometrySet) = 0;
  // Draws the tween at `fraction`: 0 the from key, 1 the to key.
  virtual void RenderVertexTweenGeometry(gxGeometrySet* geometrySet, float fraction) = 0;
};
