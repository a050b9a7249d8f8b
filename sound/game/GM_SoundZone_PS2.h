// One sound zone of a level: an oriented box that is a reverb room, an occlusion volume with a threshold
// band inside its walls, a zone that lowers the level ambience, or one that silences the music.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gmSoundZone_PS2 {
 public:
  // Bits of the zone type; a type of 0 is no zone for any lookup.
  enum ZoneType : int {
    ZoneType_Reverb = 1,
    ZoneType_Occlusion = 2,
    ZoneType_Ambience = 8,
    ZoneType_MusicSilence = 16,
  };
  static constexpr int kPlaneCount = 6;
  // Plane 5 faces down: the threshold band has no floor.
  static constexpr int kBottomPlane = 5;
  static constexpr float kMinimumThickness = 0.0001f;

  struct Plane {
    mlVector3D normal;
    float distance;
  };

  gmSoundZone_PS2();

  // The box's geometry from its centre, half extents and orientation.
  void Initialise(const mlVector3D& position, const mlVector3D& radii, const mlQuaternion& orientation);
  // Within the bounding sphere and on the inner side of all six planes.
  bool IsInside(const mlVector3D& point) const;
  // 0 at a wall (not the floor), 1 one thickness inside, -1 outside the band (or no band).
  float HowFarInThreshold(const mlVector3D& point) const;
  // The occlusion multiplier at a depth of the band: full below 0 (deep inside or no band), fading to 1 at
  // the wall. 1 for a zone that does not occlude.
  float OcclusionFactor(float depth) const;
  bool Has(int typeBits) const { return (m_zoneType & typeBits) != 0; }

  float m_boundingRadiusSquared;
  float m_boundingRadius;
  mlVector3D m_boxRadii;
  float m_volume;
  mlVector3D m_centre;
  mlQuaternion m_orientation;
  Plane m_planes[kPlaneCount];
  float m_thresholdThickness;
  int m_zoneType;
  float m_occlusionMultiplier;
  float m_wetMix;
  float m_dryMix;
  float m_returnLevel;
  int m_presetType;
  // The index of the zone, or of the first zone of a group of overlapping occlusion zones.
  int m_zoneID;
};
