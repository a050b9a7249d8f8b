// The console device's vertex-set, geometry-set and animation-extension operations. The classes they make
// extend the scene graph's bases, so the library above the scene that holds them hands the device this
// table at start-up; until then the device makes none, as the base device.
#pragma once

class gxFaceSet;
class gxGeometrySet;
class gxRenderDeviceBase;
class gxRenderDeviceExtension;
class gxVertexSet;
class pkSerialiser;
struct gxGeometrySetInfo;

struct gxPS2GeometryOperations {
  gxVertexSet* (*createVertexSet)(int count, unsigned int attributes, gxRenderDeviceBase& device);
  void (*deleteVertexSet)(gxVertexSet* vertexSet);
  gxGeometrySet* (*createGeometrySet)(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info);
  void (*deleteGeometrySet)(gxGeometrySet* geometrySet);
  gxGeometrySet* (*createGeometrySetFromSerialiser)(pkSerialiser& s);
  void (*renderGeometrySet)(gxGeometrySet& geometrySet);
  // Null for an id it does not know.
  gxRenderDeviceExtension* (*createExtension)(const char* id);
};

// Null takes the operations away again.
void gxPS2Internal_SetGeometryOperations(const gxPS2GeometryOperations* operations);
const gxPS2GeometryOperations* gxPS2Internal_GetGeometryOperations();
