// The walk a vertex packet from a file must pass before DMA and VU1 run it.
#include "graphics/device/GX_PS2VertexPacketCheck.h"

#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_MicrocodeClient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// A built packet of two strips (permanent form: it ends with RET), 16 words of room after it.
std::vector<std::uint32_t> BuiltPacket(int* quadwords) {
  class Permanent : public gxMicrocodeClient {
   public:
    Permanent() : gxMicrocodeClient(4, false, false, true, false) {}
    bool RenderCallDataPacket() const override { return true; }
  } client;
  std::vector<mlVector4D> positions(8, mlVector4D(1.0f, 2.0f, 3.0f, 1.0f));
  std::vector<gxColor> colours(8);
  // Each strip is a vertex count followed by that many indices, so these ten entries describe two
  // strips over the eight vertices.
  const std::vector<unsigned short> strips = {4, 0, 1, 2, 3, 4, 4, 5, 6, 7};
  std::vector<std::uint32_t> words(1024);
  const int used = client.AddStripVerts(words.data(), strips.data(), static_cast<int>(strips.size()), 0, nullptr,
                                        positions.data(), colours.data(), nullptr, nullptr, nullptr, false);
  *quadwords = used / 4;
  // The whole zero-filled buffer is returned, not just the used part, so a check told of one
  // quadword more still reads inside it.
  return words;
}

TEST(VertexPacketCheck, BuiltPacketsPassAndDamageIsNamed) {
  int quadwords = 0;
  const std::vector<std::uint32_t> built = BuiltPacket(&quadwords);
  const char* failure = nullptr;
  int offset = -1;
  // The undamaged packet must pass first; otherwise a rejection below could have a cause other
  // than the damage.
  ASSERT_TRUE(gxPS2Internal_CheckVertexPacket(built.data(), quadwords, &failure, &offset));

  // Word index of the first ITOP and of the header UNPACK after it.
  int itop = 0;
  while ((built[static_cast<std::size_t>(itop)] >> 24) != 0x04) ++itop;
  // A damage function may change the words or the quadword count. The CALL case keeps the low 16
  // bits of the tag, its quadword count, so the tag's type is what gets rejected and not its
  // length.
  const struct {
    const char* name;
    std::function<void(std::vector<std::uint32_t>&, int&)> damage;
    std::string check;
  } cases[] = {
      {"short packet", [](auto&, int& n) { n -= 1; }, "runs past the packet"},
      {"longer packet", [](auto&, int& n) { n += 1; }, "RET is not the one final chunk"},
      {"CALL tag", [](auto& w, int&) { w[0] = (w[0] & 0xFFFF) | 0x50000000; }, "other than CNT or RET"},
      {"ITOP", [itop](auto& w, int&) { w[static_cast<std::size_t>(itop)] = 0x04000000 | 181; }, "ITOP outside"},
      {"MSCAL", [itop](auto& w, int&) { w[static_cast<std::size_t>(itop)] = 0x14000000; }, "does not write"},
      {"UNPACK past data memory", [itop](auto& w, int&) { w[static_cast<std::size_t>(itop) + 1] = 0x68FF0300; },
       "outside VU1 data memory"},
      {"empty", [](auto&, int& n) { n = 0; }, "empty"},
  };
  for (const auto& c : cases) {
    // Every case starts from a fresh copy, so damage does not add up.
    std::vector<std::uint32_t> words = built;
    int n = quadwords;
    c.damage(words, n);
    const bool passed = gxPS2Internal_CheckVertexPacket(words.data(), n, &failure, &offset);
    // This stops the test before failure is read, because after a pass it could still hold the
    // message of an earlier case.
    ASSERT_FALSE(passed) << c.name;
    // Matching part of the message shows that the intended rule rejected the packet, not another
    // one that the damage also broke.
    EXPECT_NE(std::string(failure).find(c.check), std::string::npos) << c.name << ": " << failure;
  }
}

}  // namespace
