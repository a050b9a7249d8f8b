// A surface's blend, clamp, flip, filter and cull settings packed in one 32-bit word of signed bit fields,
// from bit 0: pixel blend (5 bits), texture blend (4), texture clamp (3), texture flip (3), texture filter (2)
// and cull mode (3). Scene files carry it as a "RenderStateGroup" block.
#pragma once

class pkSerialiser;

class gxRenderStatePackedGroup {
 public:
  int GetPixelBlend() const { return Field(0, 5); }
  int GetTextureBlend() const { return Field(5, 4); }
  int GetTextureClamp() const { return Field(9, 3); }
  int GetTextureFlip() const { return Field(12, 3); }
  int GetTextureFilter() const { return Field(15, 2); }
  int GetCullMode() const { return Field(17, 3); }
  // Each keeps the value's low bits that fit the field.
  void SetPixelBlend(int value) { SetField(0, 5, value); }
  void SetTextureBlend(int value) { SetField(5, 4, value); }
  void SetTextureClamp(int value) { SetField(9, 3, value); }
  void SetTextureFlip(int value) { SetField(12, 3, value); }
  void SetTextureFilter(int value) { SetField(15, 2, value); }
  void SetCullMode(int value) { SetField(17, 3, value); }

  unsigned int GetWord() const { return m_word; }

  // Version 2 is written; version 1 has no texture filter, which then keeps its value. A newer version is
  // fatal.
  void Serialise(pkSerialiser& s);

  static constexpr int kVersion = 2;

 private:
  int Field(int shift, int bits) const {
    const unsigned int raw = (m_word >> shift) & ((1u << bits) - 1u);
    return (raw & (1u << (bits - 1))) ? static_cast<int>(raw) - (1 << bits) : static_cast<int>(raw);
  }
  void SetField(int shift, int bits, int value) {
    const unsigned int mask = ((1u << bits) - 1u) << shift;
    m_word = (m_word & ~mask) | ((static_cast<unsigned int>(value) << shift) & mask);
  }

  unsigned int m_word = 0;
};

// True when the pixel blend, texture blend or texture clamp differ; flip, filter and cull are not compared.
bool operator!=(const gxRenderStatePackedGroup& a, const gxRenderStatePackedGroup& b);
inline bool operator==(const gxRenderStatePackedGroup& a, const gxRenderStatePackedGroup& b) {
  return !(a != b);
}
