// The render device's animation extension, asked for as "AnimationExtension": device geometry whose
// positions and normals the device interpolates between two key shapes while it draws. The caller deletes
// the extension through the device's DeleteExtension.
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

class gxAnimationDeviceExtension : public gxRenderDeviceExtension {
 public:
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
