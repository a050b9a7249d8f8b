/*
 * Passes a volume's bounding sphere through the serialiser as four floats and, on input only,
 * rebuilds the volume from them.
 */
#include "game/effects/worldplaced/GM_SerialiseBoundingVolume.h"

#include "files/PK_Serialiser.h"
#include "game/effects/datadriven/GM_DDEFileFX.h"
#include "graphics/scene/GX_BoundingVolume.h"

void gmSerialiseBoundingVolume(pkSerialiser& s, gxBoundingVolume& volume) {
  const mlVector3D& centre = volume.GetSphereCentre();
  float values[4] = {centre.x, centre.y, centre.z, volume.GetSphereRadius()};
  gmSerialiseFloats(s, values, 4);
  if (!s.Input()) return;
  const mlVector3D origin(0.0f, 0.0f, 0.0f);
  // Radius -1 with centre (5, 0, 0) gives the empty volume at the origin, whereas radius 0 is an
  // ordinary sphere and keeps its centre.
  if (values[3] < 0.0f) {
    volume = gxBoundingVolume(origin, gxBoundingVolumeZeroRadius);
  } else if (values[3] >= gxBoundingVolumeInfiniteRadius) {
    volume = gxBoundingVolume(origin, gxBoundingVolumeInfiniteRadius);
  } else {
    volume = gxBoundingVolume(mlVector3D(values[0], values[1], values[2]), values[3]);
  }
}
