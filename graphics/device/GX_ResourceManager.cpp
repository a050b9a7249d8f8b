/*
 * Keeps a static table of status records, one per resource type and counter, with printable names
 * beside it. Startup fills the names and zeroes the records; from then on callers change counts
 * directly through the pointer GetResourceStatus returns. BeginSamplingPeriod closes a period for
 * one counter across all types.
 */
#include "graphics/device/GX_ResourceManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"

namespace {

const char* const kResourceUnknownName = "<unknown>";

// Indexed by gxResourceType, so the order must follow the enum: entry 2 is "Triangle" and entry 19
// "SceneNode".
const char* const kResourceTypeNames[gxResourceType_Count] = {
    "Vertex",
    "VertexGeneric",
    "Triangle",
    "TriangleGeneric",
    "MeshElement",
    "StateBlock",
    "SurfaceProperties",
    "GeometrySet",
    "VertexSet",
    "FaceSet",
    "Texture",
    "Shader",
    "SceneDisplay",
    "SceneNodePrototype",
    "SceneNodeName",
    "SceneNodeTransform",
    "SceneNodeBoundingVolume",
    "RenderSurface",
    "TextureGroup",
    "SceneNode",
    "Camera",
    "Light",
    "MeshSurface",
    "Scene",
    "SceneNodeInstance",
    "StaticSceneNodeGroup",
    "TextureGroupSwitcher",
    "SceneNodeUpdateBehaviour",
    "SceneNodeCullBehaviour",
    "SceneNodeRenderBehaviour",
    "SceneStreamConnection",
};

// Counter 1, the per-frame byte count, has no name of its own.
const char* const kResourceCounterNames[gxResourceCounter_Count] = {
    "Memory", nullptr, "Instance", "Update", "Cull", "Render", "Serialise",
};

// Null until Startup has run; the getters check for that and return "<unknown>".
const char* g_resourceTypeName[gxResourceType_Count];
const char* g_resourceCounterName[gxResourceCounter_Count];
gxResourceStatus g_resourceStatus[gxResourceType_Count][gxResourceCounter_Count];

// The enums are plain ints underneath, so a cast value can be negative as well as too large; both
// ends are checked.
void CheckResourceIndex(int value, int count, const char* what) {
  if (value >= 0 && value < count) return;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gxResourceManager: %s %d out of range\n", what, value));
  qorFatalErrorMinimal();
}

}  // namespace

void gxResourceManager::Startup() {
  for (int type = 0; type < gxResourceType_Count; ++type) {
    g_resourceTypeName[type] = kResourceTypeNames[type] ? kResourceTypeNames[type] : kResourceUnknownName;
  }
  for (int counter = 0; counter < gxResourceCounter_Count; ++counter) {
    g_resourceCounterName[counter] =
        kResourceCounterNames[counter] ? kResourceCounterNames[counter] : kResourceUnknownName;
  }
  // Calling Startup again wipes the counts gathered so far, while pointers already handed out stay
  // valid.
  for (auto& row : g_resourceStatus) {
    for (gxResourceStatus& status : row) status = gxResourceStatus{0, 0, 0};
  }
}

void gxResourceManager::Shutdown() {}

gxResourceStatus* gxResourceManager::GetResourceStatus(gxResourceType type, gxResourceCounter counter) {
  CheckResourceIndex(type, gxResourceType_Count, "resource type");
  CheckResourceIndex(counter, gxResourceCounter_Count, "resource counter");
  return &g_resourceStatus[type][counter];
}

const char* gxResourceManager::GetResourceName(gxResourceType type) {
  CheckResourceIndex(type, gxResourceType_Count, "resource type");
  return g_resourceTypeName[type] ? g_resourceTypeName[type] : kResourceUnknownName;
}

const char* gxResourceManager::GetCounterName(gxResourceCounter counter) {
  CheckResourceIndex(counter, gxResourceCounter_Count, "resource counter");
  return g_resourceCounterName[counter] ? g_resourceCounterName[counter] : kResourceUnknownName;
}

void gxResourceManager::BeginSamplingPeriod(gxResourceCounter counter) {
  CheckResourceIndex(counter, gxResourceCounter_Count, "resource counter");
  for (auto& row : g_resourceStatus) {
    // The copy must precede the reset. With current 120 and previous 90, the record ends as
    // current 0 and previous 120. A counter holding a running total loses it from current here, so
    // the choice of counter matters.
    row[counter].previous = row[counter].current;
    row[counter].current = 0;
  }
}
