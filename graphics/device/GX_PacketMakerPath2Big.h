// Builds a GIF packet of primitives sent straight to the GS through VIF1's DIRECT path: one PRIM write, then
// the vertices' register values (RGBAQ and XYZ2, with ST first when textured) in REGLIST form. For drawing
// too large for the VU1 path.
#pragma once
#include <cstdint>

struct sceVif1Packet;

class gxPacketMakerPath2Big {
 public:
  gxPacketMakerPath2Big(sceVif1Packet* packet, unsigned int primType, bool textured);
  // The PRIM write, then the vertex tag is opened: the caller adds the register values.
  void StartPrimitive();
  void AddGsData(std::uint64_t data);
  // Closes the vertex tag, the DIRECT code and the DMA tag.
  void EndPacketCnt();

  // The tags and PRIM value, in GIF tag form.
  std::uint64_t GetPrimValue() const { return m_prim; }

 private:
  sceVif1Packet* m_packet;
  bool m_textured;
  std::uint64_t m_firstTag[2];
  std::uint64_t m_secondTag[2];
  std::uint64_t m_prim;
};
