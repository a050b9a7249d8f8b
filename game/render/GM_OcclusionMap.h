// The level's occlusion map: the occluders its scene carries, prepared for culling at run time.
// Stand-in: no level carries one yet; the first instance stays null.
#pragma once

class gmOcclusionMap {
 public:
  // True when the map's occluders are ready for culling.
  bool RuntimeInitialisation();

  static gmOcclusionMap* s_firstInstance;
};
