// A set of flat decals laid on surfaces, each a quad given by three corners with its birth time and packed
// colour, kept in a fixed number of slots. The set's clock runs with its updates; a decal fades over its
// lifetime as 1 - f^2 (f the share of the lifetime gone) and is skipped once older than the lifetime.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/GM_PrimitiveDevicePS2_QuadStream.h"
#include "game/effects/GM_ScheduledObject.h"

#include <cstdint>
#include <vector>

class gmGenericInterfaceReduced_RenderStateBlock;

class gmOrientedDecalSet : public gmScheduledObject {
 public:
  struct Decal {
    mlVector3D corners[3];
    float birthTime;
    std::uint32_t colour;  // 0xAARRGGBB
  };
  static constexpr float c_defaultLifeTime = 15.0f;

  gmOrientedDecalSet(CreationMethod method, int capacity);

  void Update(float timeStep) override { m_clock += timeStep; }
  // One layer with the whole texture; nothing without a state block.
  void Render() override;

  void SetDecalLifeTime(float seconds) { m_lifeTime = seconds; }
  void SetStateBlock(const gmGenericInterfaceReduced_RenderStateBlock* block) { m_stateBlock = block; }
  void SetAlphaScale(float scale) { m_alphaScale = scale; }

  const Decal* GetDecals() const { return m_decals.data(); }
  int GetCapacity() const { return static_cast<int>(m_decals.size()); }
  // The slots in use: one past the last that was live at the last render, or that a decal went into since.
  int GetDecalCount() const { return m_decalCount; }
  float GetAlphaScale() const { return m_alphaScale; }
  float GetClock() const { return m_clock; }
  float GetDecalLifeTime() const { return m_lifeTime; }
  const gmGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }

  // The decal's alpha byte faded by the set's scale and by 1 - x^2.
  static std::uint32_t FadedColour(std::uint32_t colour, float alphaScale, float x);
  static const gmPrimitiveDevicePS2_QuadStream::UV c_wholeUVArray[4];

 protected:
  // A quad of `size` across centred on the position, its sides along `forward` and across it on the plane
  // whose normal is `up` (any direction on that plane when `forward` lies along `up`), born now.
  void AddDecal(const mlVector3D& position, const mlVector3D& forward, const mlVector3D& up, float size,
                std::uint32_t colour);
  void SetDecalCount(int count) { m_decalCount = count; }
  Decal* GetDecals() { return m_decals.data(); }

 private:
  std::vector<Decal> m_decals;
  int m_decalCount = 0;
  int m_next = 0;
  float m_alphaScale = 1.0f;
  float m_clock = 0.0f;
  float m_lifeTime = c_defaultLifeTime;
  const gmGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};
