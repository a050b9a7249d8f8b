/*
 * Runs the base flight's start, then switches to the glide camera and writes the starting position
 * to the debug output; updating and stopping are inherited.
 */
#include "game/player/states/GM_MorphonStateGlide.h"

#include "game/player/states/GM_MorphonStateHost.h"
#include "foundation/support/QOR_DebugOutput.h"

void gmMorphonStateGlide::DoStart(gmMorphonData& data) {
  gmMorphonStateFlight::DoStart(data);
  Host(data).SetCameraScript(c_camera, c_cameraBlend);
  // Read after the base start, which may have placed the robot anew.
  const mlVector3D at = Host(data).GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmMorphonActor: glide starts at %.1f %.1f %.1f\n",
                                                              static_cast<double>(at.x), static_cast<double>(at.y),
                                                              static_cast<double>(at.z)));
}
