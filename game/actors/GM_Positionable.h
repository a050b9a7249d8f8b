// Something with a place in the world that others can ask about: where it is, which way it faces, and
// whether it is active.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmPositionable {
 public:
  virtual ~gmPositionable() = default;
  virtual mlVector3D GetPosition() const = 0;
  virtual mlQuaternion GetOrientation() const = 0;
  // Always active.
  virtual std::uint32_t GetStatus() const { return 4; }
  virtual bool IsStatus(std::uint32_t status) const { return status == 4; }
};
