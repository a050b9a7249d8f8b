// A polyline in world space drawn as a band of constant half-width that turns its face to the camera: one
// triangle strip of two vertices a point (U 0 on the positive side, U 1 on the negative one). It lives on the
// stack for one drawing pass; while it lives it never writes depth. Made for 33 points (fed one by one) and
// for 100 (handed over as an array).
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/render/GM_TriStripRenderer.h"

#include <cstdint>

class gmGenericInterfaceReduced_RenderStateBlock;

template <int N>
class gmPrimitiveScreenAlignedRibbon {
 public:
  struct RibbonPoint {
    mlVector3D position;
    float v;
  };

  // Applies the block, switches regulated depth writes off, starts one strip and reads the camera position.
  gmPrimitiveScreenAlignedRibbon(const gmGenericInterfaceReduced_RenderStateBlock* block, float halfWidth);
  // Depth writes back to their regulated setting, then the strip set closed; a pending point is dropped.
  ~gmPrimitiveScreenAlignedRibbon();
  gmPrimitiveScreenAlignedRibbon(const gmPrimitiveScreenAlignedRibbon&) = delete;
  gmPrimitiveScreenAlignedRibbon& operator=(const gmPrimitiveScreenAlignedRibbon&) = delete;

  void StartStrip(const mlVector3D& firstPoint, std::uint32_t firstColour, float firstV, const mlVector3D& secondPoint,
                  std::uint32_t secondColour, float secondV);
  void Add(const mlVector3D& p, std::uint32_t colour, float v);
  void EndStrip();
  // The whole line in one colour; fewer than two points draw nothing.
  void AddPointsConstantColor(const RibbonPoint* points, int count, std::uint32_t colour);

  const mlVector3D& GetCameraPosition() const { return m_cameraPosition; }

 private:
  // The unit side of the segment a -> b, or the previous side where the segment gives none (no length, or
  // pointing at the camera).
  mlVector3D SideOf(const mlVector3D& a, const mlVector3D& b) const;
  void Emit(const mlVector3D& side);

  gmTriStripRenderer m_strips;
  const gmGenericInterfaceReduced_RenderStateBlock* m_block;
  mlVector3D m_cameraPosition;
  float m_halfWidth;
  mlVector3D m_previousPoint;
  mlVector3D m_previousSide;
  mlVector3D m_pendingPoint;
  std::uint32_t m_pendingColour;
  float m_pendingV;
  float m_uFirst;
  float m_uSecond;
};

extern template class gmPrimitiveScreenAlignedRibbon<33>;
extern template class gmPrimitiveScreenAlignedRibbon<100>;
