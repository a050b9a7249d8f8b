// The console's debug-font library on the host: writes a line of text as a GS packet (the font texture and
// its palette uploaded, then one sprite record per character, 8 x 8 pixels each) for the caller to send down
// its DMA list. The layout of the packet is in DF_PacketFormat.h.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::devfont {

// The GS block where the font's texture and palette go (kFontBlocks blocks from there). Until set, the top
// of GS memory.
void SetFontBlock(std::uint32_t block);
std::uint32_t FontBlock();

// Quadwords a packet for `characters` characters takes at most, header included.
std::uint32_t TextPacketQuadwords(std::size_t characters);

struct TextPacket {
  std::uint32_t quadwords;  // after the header
  std::uint32_t records;    // character records from kFirstRecordOffset, one per character drawn
};

// Writes the packet for `text` at `packet` (16-byte aligned, room for `capacityQuadwords`): the header
// quadword is left for the caller. (x, y) is the first cell's top-left corner and z its depth, in GS
// primitive coordinates (x and y in 1/16 pixel). Codes outside 32-126 draw as blanks; characters whose cell
// would leave the GS coordinate range get no record. An empty text writes nothing (0 quadwords). A packet
// larger than the room is a platform failure, before anything is written.
TextPacket PutText(std::uint32_t* packet, std::uint32_t capacityQuadwords, int x, int y, std::uint32_t z,
                   const char* text);

}  // namespace platform::devfont
