// A real-time shadow the shadow manager lends to one character: each render it asks for a caster with the
// character's movement over half a frame. Its first render after being lent or given back starts from where
// the character stands (no movement).
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/render/shadows/GM_Shadow.h"

#include <cstdint>

class gmProjectedShadow : public gmShadow {
 public:
  static constexpr std::uint8_t c_enabled = 0x1;
  static constexpr std::uint8_t c_inUse = 0x2;
  static constexpr std::uint8_t c_resetPosition = 0x4;

  explicit gmProjectedShadow(anAnimationActor* actor);
  void Render() override;
  void Enable() override { m_flags |= c_enabled; }
  void Disable() override { m_flags &= static_cast<std::uint8_t>(~c_enabled); }

  std::uint8_t GetFlags() const { return m_flags; }
  void SetFlags(std::uint8_t flags) { m_flags = flags; }
  float GetIntensity() const { return m_intensity; }
  void SetIntensity(float intensity) { m_intensity = intensity; }
  const mlVector3D& GetPreviousPosition() const { return m_previousPosition; }

 private:
  std::uint8_t m_flags;
  float m_intensity = 1.0f;
  mlVector3D m_previousPosition;
};

// Leaves out every projected shadow's render.
extern bool g_projectedShadowsEnabled;
