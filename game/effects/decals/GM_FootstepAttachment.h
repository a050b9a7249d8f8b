// A decal set of marks laid flat on the ground (footprints, tread tracks, impact marks): each mark a square
// in the plane of the ground's normal, its sides across and along the direction given. Marks live 15 seconds
// unless the kind says otherwise.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/decals/GM_OrientedDecalSet.h"

#include <cstdint>

class gmGenericInterfaceReduced_RenderStateBlock;

class gmFootstepAttachment : public gmOrientedDecalSet {
 public:
  static constexpr float c_footstepLifeTime = 15.0f;

  explicit gmFootstepAttachment(int capacity);

  // A mark 2 x `size` across each way centred on `position`, its first axis across `forward` and its second
  // along it, both in the plane of `normal`, born now. `colour` is 0xAARRGGBB. A `forward` along the normal
  // gives the square some other side in the plane; a zero normal lays nothing.
  void AddFootstep(const mlVector3D& position, const mlVector3D& forward, const mlVector3D& normal, float size,
                   std::uint32_t colour);

 protected:
  // The marks' render-state block on the effect texture `texture` (texture class 1): source-alpha blending,
  // filtered, the texture modulated by the mark's colour, depth tested and not written. The caller owns it.
  static gmGenericInterfaceReduced_RenderStateBlock* BuildStateBlock(const char* texture);
};
