// The surface reactions to impacts (dust, sparks, footprints) by impact type.
// Stand-in: until the impacts are built, each spawn is only noted in the call record.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmSurfaceImpactManager {
 public:
  // The kind of a surface impact, which every weapon manager carries for its hits.
  enum gmImpactType : int {
    ImpactType_Default = 0,
    ImpactType_Count = 12,
  };

  // What hit where: position, surface normal, direction of the hit, a count and the surface's flags.
  struct ImpactEvent {
    mlVector3D position;
    mlVector3D normal;
    mlVector3D direction;
    int count;
    unsigned int surfaceFlags;
  };

  // Notes "SpawnImpact <type> <surface flags in hex>".
  static void SpawnImpact(const ImpactEvent& event, int type, int);
};
