// A full-screen lens filter, a scene node: it reads the finished frame's green channel as 8-bit indices
// through its own 256-entry contrast table (a palette of the full-screen effects manager's texture), tints the
// result with its colour and blends it over the frame with the colour's alpha times its level. Its level fades
// toward a target over a time per unit of level; it is drawn only while the level is above 1/256.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdint>

class gmLensFilter : public gxSceneNode {
 public:
  static constexpr int c_tableSize = 256;
  // The level at or below which the filter is hidden.
  static constexpr float c_visibleLevel = 0.00390625f;

  gmLensFilter();
  ~gmLensFilter() override;

  void Render() override;

  // Fades to `target` over `timePerUnit` seconds per unit of level; 0 jumps there at the next step. A fade
  // already running keeps its elapsed time.
  void SetLevel(float target, float timePerUnit);
  // The level now, without a fade (a flash starts from it).
  void SetCurrentLevel(float level) { m_level = level; }
  void SetGamma(float gamma);
  void SetColor(const gxColor& colour) { m_colour = colour; }
  float GetLevel() const { return m_level; }
  float GetTargetLevel() const { return m_targetLevel; }
  float GetFadeTime() const { return m_fadeTime; }
  float GetGamma() const { return m_gamma; }
  const gxColor& GetColor() const { return m_colour; }
  int GetBlendMode() const { return m_blendMode; }
  int GetIndex() const { return m_index; }
  void SetIndex(int index) { m_index = index; }
  const std::uint32_t* GetTable() const { return m_table; }

  // The frame's fade step; sets the node's visible flags by the level.
  void UpdateStep(float timeStep);

  // The packed draw colour (alpha: 255 x strength) and the table for a gamma, as Render uses them.
  static std::uint32_t PackedColour(const gxColor& colour, float strength);
  static void BuildTable(std::uint32_t* table, float gamma);

 private:
  gxColor m_colour = gxColor(1.0f, 1.0f, 1.0f, 0.0f);
  float m_gamma = 1.0f;
  int m_blendMode = 2;
  float m_level = 0.0f;
  float m_targetLevel = 0.0f;
  float m_fadeTime = 0.0f;
  float m_elapsed = 0.0f;
  std::uint32_t m_table[c_tableSize];
  int m_index = 0;
};
