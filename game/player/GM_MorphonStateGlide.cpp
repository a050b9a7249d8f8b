/*
 * Starts as a flight does, then sets the glide's own camera script last.
 */
#include "game/player/GM_MorphonStateGlide.h"

#include "game/player/GM_MorphonStateHost.h"

void gmMorphonStateGlide::DoStart(gmMorphonData& data) {
  gmMorphonStateFlight::DoStart(data);
  Host(data).SetCameraScript(c_camera, c_cameraBlend);
}
