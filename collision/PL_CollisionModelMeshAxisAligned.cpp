/*
 * Builds a mesh from plain vertex lists and places it by scale and translation alone, so the base
 * class's Rotate and RotateBack, which change nothing, are the right ones for it.
 */
#include "collision/PL_CollisionModelMeshAxisAligned.h"

#include "collision/PL_CollisionStrip.h"
#include "collision/PL_StripArray.h"
#include "foundation/maths/ML_Matrix3x4.h"

plCollisionModelMeshAxisAligned::plCollisionModelMeshAxisAligned() = default;

plCollisionModelMeshAxisAligned::plCollisionModelMeshAxisAligned(int stripCount, int* counts,
                                                                 const mlVector3D* positions) {
  auto* strips = new plStripArray;
  // Each strip starts where the previous one stopped: counts of 4 and 3 give strip 0 positions 0
  // to 3 and strip 1 positions 4 to 6.
  for (int i = 0; i < stripCount; ++i) {
    strips->AddStrip().Build(counts[i], positions);
    positions += counts[i];
  }
  // The set must be complete by now, as the bounds and the output size are taken from its strips.
  SetStripArray(strips);
  RecalculateBoundingData();
  ReserveOutput();
}

plCollisionModel* plCollisionModelMeshAxisAligned::CreateCopy() const {
  return new plCollisionModelMeshAxisAligned(*this);
}

void plCollisionModelMeshAxisAligned::TransformFrom(const mlMatrix3x4& matrix, float scale,
                                                    const plCollisionModel& source) {
  const auto& from = static_cast<const plCollisionModelMeshAxisAligned&>(source);
  const mlVector3D& t = matrix.row3;
  m_centre = from.m_centre * scale + t;
  m_radius = from.m_radius * scale;
  m_position = from.m_position * scale + t;
  m_scale = from.m_scale * scale;
  m_halfExtent = from.m_halfExtent * scale;
}
