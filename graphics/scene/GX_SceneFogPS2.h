// The console's distance fog: the depth buffer is read as an 8-bit indexed texture whose palette is the
// fog table, so each pixel's depth picks a fog colour and alpha, and one full-screen pass blends the fog in.
// Builds the linear, exponential and exponential-squared tables.
#pragma once
#include <cstdint>

class gxGSMemSlot;
class gxRenderSurface;
class gxTexturePS2;

class gxxSceneFog_PS2 {
 public:
  static constexpr int kTableSize = 256;
  static constexpr int kGSMemSlotCount = 3;

  // The 1024 x 1024 8-bit fog texture with 2 palettes (the first entry i = i << 24), the GS memory slots,
  // no texture buffer and an edge colour of all ones.
  gxxSceneFog_PS2();
  ~gxxSceneFog_PS2();
  gxxSceneFog_PS2(const gxxSceneFog_PS2&) = delete;
  gxxSceneFog_PS2& operator=(const gxxSceneFog_PS2&) = delete;

  // Places the fog texture's image in the surface's video memory.
  void SetTextureBuffer(gxRenderSurface* surface);
  gxRenderSurface* GetTextureBuffer() const { return m_textureBuffer; }
  // Installs a table: each entry with its top byte inverted becomes palette 0; the last one the edge colour.
  void SetFogTable(const unsigned int (&table)[kTableSize]);
  std::uint32_t GetEdgeColor() const { return m_edgeColor; }
  gxTexturePS2* GetFogTexture() const { return m_fogTexture; }
  const gxGSMemSlot& GetGSMemSlot(int index) const;

  // Entries: fog colour in the low 24 bits, the fog amount 0..255 in the top 8. Entry i stands for the
  // depth value i x 256, at the distance scale / (i x 256 - offset) of the current projection.
  static void GenerateLinearFog(unsigned int (&table)[kTableSize], unsigned int colour, float start, float end);
  // Entries below `first` stay 0; `maximum` caps the share of fog.
  static void GenerateExponentialFog(unsigned int (&table)[kTableSize], unsigned int colour, float visibility,
                                     int first, float minimum, float maximum);
  static void GenerateExponential2Fog(unsigned int (&table)[kTableSize], unsigned int colour, float visibility,
                                      int first, float minimum, float maximum);
  // exp(-x) from one multiply-add read as the bits of a float.
  static float FastExpNegative(float x);

  // The fog pass over the render target; a target without a depth buffer is fatal.
  void Render(bool alphaTest);

  // Shared with the game, which sets them per level.
  static bool s_smoothFogTable;
  static int s_smoothEntryCount;
  static int s_smoothZeroCount;

 private:
  gxRenderSurface* m_textureBuffer = nullptr;
  gxTexturePS2* m_fogTexture;
  gxGSMemSlot* m_slots;
  std::uint32_t m_edgeColor = 0xFFFFFFFF;
};
