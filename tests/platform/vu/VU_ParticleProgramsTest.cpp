#include "platform/vu/VU_ParticlePrograms.h"

#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_Unit.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A point-emitter sprite pipeline laid out as the EE plans it: effect block at 117, then the emitter (6),
// colour (2), transform (11) and sprite (4) blocks, one input buffer header, the output area.
constexpr std::uint32_t kEffect = 117;
constexpr std::uint32_t kEmitter = 127;
constexpr std::uint32_t kColour = 133;
constexpr std::uint32_t kTransform = 135;
constexpr std::uint32_t kSprite = 146;
constexpr std::uint32_t kHeader = 150;
constexpr std::uint32_t kOutput = 152;
constexpr std::uint32_t kBatch = 20;
constexpr std::uint32_t kSpritePrim = 0x56;

class ParticlePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    platform::vu::RegisterParticlePrograms();
    std::string name = platform::vu::kParticleProgramPrefix;
    name += "PointEmitterColorSimpleGraphSprite";
    program = platform::vu::FindMicroprogram(platform::vu::ImageNameHash(name.c_str()));
    ASSERT_NE(program, nullptr);
    const std::uint32_t block[16] = {1, 0, kOutput, 6, kEmitter, kColour, kTransform, kSprite, kBatch, 6 * kBatch + 4,
                                     2 * (6 * kBatch + 4), 2,
                                     // PACKED tag: EOP, PRE, PRIM sprite, NREG 3; registers ST, RGBAQ, XYZF2.
                                     0x8000, (1u << 14) | (kSpritePrim << 15) | (3u << 28), 0x412, 0};
    std::memcpy(Q(kEffect), block, sizeof block);
    // Emitter: lifetime 1, birth period 1, still particles; the time well past every birth.
    Set(kEmitter, 0, 0, 0, 1);
    Set(kEmitter + 1, 0, 0, 0, -1);
    Set(kEmitter + 2, 0, 0, 0, 1);
    Set(kEmitter + 3, 1, 1, 1, 1);
    Set(kEmitter + 4, 1, 1, 1, 1);
    Set(kEmitter + 5, 1.5f, 1.5f, 1.5f, 1.5f);
    Set(kColour, 0, 1, 0, 1);  // alpha curve 1 all life
    Set(kColour + 1, 1, 0.5f, 0.25f, 1);
    // Transform: the particle's place plus (320, 224) on the screen, depth 100, w 1; size 1.
    Set(kTransform, 1, 0, 0, 0);
    Set(kTransform + 1, 0, 1, 0, 0);
    Set(kTransform + 2, 0, 0, 1, 0);
    Set(kTransform + 3, 320, 224, 100, 1);
    Set(kTransform + 6, 0, 5, 0, 1);
    Set(kSprite, 0, 1, 1, 0);
    Set(kSprite + 1, 1, 0, 1, 0);
    Set(kSprite + 2, 8, -8, 1, 133.31123f);
    Set(kSprite + 3, 128, -128, 0, 0);
    SetUpDrawing();
  }
  void TearDown() override { tsResetPlatform(); }

  // The GS drawing context the kicked packets draw in: a 640-wide frame, the whole scissor, no depth writes.
  void SetUpDrawing() {
    const std::uint64_t ad[][2] = {
        {10ull << 16, 0x4C},                  // FRAME_1: FBW 10, PSMCT32
        {639ull << 16 | 447ull << 48, 0x40},  // SCISSOR_1
        {0, 0x18},                            // XYOFFSET_1
        {1ull << 16 | 1ull << 17, 0x47},      // TEST_1: depth test, always
        {1ull << 32, 0x4E},                   // ZBUF_1: no depth writes
    };
    constexpr std::uint32_t kSetup = 900;
    const std::uint64_t tag[2] = {5 | 1ull << 15 | 1ull << 60, 0xE};
    std::memcpy(Q(kSetup), tag, sizeof tag);
    for (std::uint32_t i = 0; i < 5; ++i) std::memcpy(Q(kSetup + 1 + i), ad[i], sizeof ad[i]);
    platform::vu::MicroprogramContext kick{platform::vu::Vu1(), 0, 0, 0, 0};
    kick.Xgkick(kSetup);
  }

  std::uint32_t* Q(std::uint32_t address) { return platform::vu::Vu1().DataQuadword(address, "particle test"); }
  void Set(std::uint32_t address, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    std::memcpy(Q(address), v, sizeof v);
  }
  // MSCAL, then MSCNT for a batch header of `count` particles.
  void Run(std::uint32_t count) {
    platform::vu::MicroprogramContext start{platform::vu::Vu1(), 0, 0, 0, 0};
    program(start);
    const std::uint32_t header[4] = {count, 0x8000, 1, 0};
    std::memcpy(Q(kHeader), header, sizeof header);
    platform::vu::MicroprogramContext batch{platform::vu::Vu1(), start.resume, 0, kHeader, 0};
    program(batch);
  }

  platform::vu::Microprogram program = nullptr;
};

TEST_F(ParticlePrograms, ABatchGoesOutAsOnePacketOfTwoVerticesAParticle) {
  Run(7);
  const std::uint32_t* tag = Q(kOutput);
  EXPECT_EQ(tag[0] & 0x7FFF, 14u);
  EXPECT_EQ(tag[0] & 0x8000, 0x8000u);
  EXPECT_EQ((tag[1] >> 15) & 0x7FF, kSpritePrim);
  // First vertex: the top-left corner of a 16-pixel sprite at the screen's centre, in 12.4 fixed point.
  const std::uint32_t* rgba = Q(kOutput + 2);
  EXPECT_EQ(rgba[0], 128u);
  EXPECT_EQ(rgba[1], 64u);
  EXPECT_EQ(rgba[3], 128u);
  const std::uint32_t* xyz = Q(kOutput + 3);
  EXPECT_EQ(xyz[0], (320u - 8u) * 16u);
  EXPECT_EQ(xyz[1], (224u - 8u) * 16u);
  EXPECT_EQ(Q(kOutput + 6)[0], (320u + 8u) * 16u);
}

TEST_F(ParticlePrograms, MoreParticlesThanABatchGoOutInBatches) {
  Run(kBatch + 5);
  // The last packet written holds the five particles past the first batch.
  EXPECT_EQ(Q(kOutput)[0] & 0x7FFF, 10u);
}

TEST_F(ParticlePrograms, UnbornParticlesAndEmptyBatchesSendNothing) {
  const std::uint32_t untouched[4] = {0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF};
  std::memcpy(Q(kOutput), untouched, sizeof untouched);
  Run(0);
  EXPECT_EQ(Q(kOutput)[0], 0xDEADBEEFu);
  Set(kEmitter + 5, -0.5f, -0.5f, -0.5f, -0.5f);  // before the first birth
  Run(6);
  EXPECT_EQ(Q(kOutput)[0], 0xDEADBEEFu);
}

}  // namespace
