// A fixed ring of flat textured quads laid on the world (footprints, tread tracks, impact marks), drawn in
// one batch with one render-state block. Each decal fades over the set's decal lifetime as 1 - t^2 and is
// dropped once older; a full ring overwrites two slots on from the last, so old marks thin out.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/GM_ScheduledObject.h"

#include <cstdint>
#include <vector>

class gmGenericInterfaceReduced_RenderStateBlock;

class gmOrientedDecalSet : public gmScheduledObject {
 public:
  struct Decal {
    mlVector3D position;    // the quad's centre
    mlVector3D firstAxis;   // half the quad along its first edge
    mlVector3D secondAxis;  // half the quad along its second edge
    float birthTime;        // the set's clock when it was added
    std::uint32_t colour;   // 0xAARRGGBB
  };
  static constexpr float c_defaultDecalLifeTime = 10.0f;

  // `capacity` at least 2: a full ring steps two slots on.
  explicit gmOrientedDecalSet(int capacity);
  ~gmOrientedDecalSet() override = default;

  // The clock grows by the game's fixed frame step.
  void Update() override;
  void Render() override;

  float GetTime() const { return m_clock; }
  void SetDecalLifeTime(float seconds) { m_decalLifeTime = seconds; }
  void SetStateBlock(const gmGenericInterfaceReduced_RenderStateBlock* block) { m_stateBlock = block; }
  // Keeps a copy in the next free slot, or when the ring is full two slots (by chance one) after the last.
  void AddDecal(const Decal& decal);

  const Decal* GetDecals() const { return m_decals.data(); }
  int GetCapacity() const { return m_capacity; }
  int GetUsedCount() const { return m_usedCount; }
  int GetLastIndex() const { return m_lastIndex; }
  float GetIntensity() const { return m_intensity; }
  float GetDecalLifeTime() const { return m_decalLifeTime; }
  const gmGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }

  // `colour` with its alpha byte times `fade`, truncated.
  static std::uint32_t FadedColour(std::uint32_t colour, float fade);
  // The fade of a decal `age` seconds old: intensity x (1 - t^2), t the share of the lifetime gone.
  float Fade(float age) const;

 protected:
  // The quad's corners as the quad stream takes them: the first axis runs along the texture's u, the second
  // against its v.
  static void Corners(const Decal& decal, mlVector3D& p0, mlVector3D& p1, mlVector3D& p2);
  // After a render: one past the last slot drawn, 0 when none was.
  void SetUsedCount(int count) { m_usedCount = count; }

 private:
  std::vector<Decal> m_decals;
  int m_usedCount = 0;
  int m_lastIndex = 0;
  float m_intensity = 1.0f;
  float m_replaceChance = 1.0f;
  float m_nearStepChance = 0.0f;
  int m_capacity;
  float m_clock = 0.0f;
  float m_decalLifeTime = c_defaultDecalLifeTime;
  const gmGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};
