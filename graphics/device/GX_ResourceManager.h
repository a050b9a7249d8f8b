// Statistics about the graphics library's resources: for each kind (vertices, triangles, scene nodes ...)
// and each counter (memory, instances, per-frame work) the current value and the last sampling period's.
#pragma once

enum gxResourceType : int {
  gxResourceType_Vertex = 0,
  gxResourceType_Triangle = 2,
  gxResourceType_SceneNode = 19,
  gxResourceType_Count = 31,
};

enum gxResourceCounter : int {
  gxResourceCounter_Memory = 0,
  gxResourceCounter_FrameBytes = 1,
  gxResourceCounter_Instance = 2,
  gxResourceCounter_Update = 3,
  gxResourceCounter_Cull = 4,
  gxResourceCounter_Render = 5,
  gxResourceCounter_Serialise = 6,
  gxResourceCounter_Count = 7,
};

struct gxResourceStatus {
  int current;
  // The value at the end of the previous sampling period.
  int previous;
  int unused;
};

class gxResourceManager {
 public:
  // Names every kind and counter ("<unknown>" where they have none) and clears every status record.
  static void Startup();
  static void Shutdown();

  // The record a module adds its counts to. A kind or counter out of range is fatal.
  static gxResourceStatus* GetResourceStatus(gxResourceType type, gxResourceCounter counter);
  static const char* GetResourceName(gxResourceType type);
  static const char* GetCounterName(gxResourceCounter counter);

  // For every kind: the counter's current value becomes its previous one and the current value 0.
  static void BeginSamplingPeriod(gxResourceCounter counter);
};
