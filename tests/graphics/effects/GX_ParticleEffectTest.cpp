/*
 * Exercises particle effects from pipeline lookup to the exact words they append to a draw list.
 * The fixture sets up a particle system whose manager holds the registered pipelines; effects
 * built by pipeline name take their stage contexts and memory plan from it. The timing tests step
 * an effect through Play, Update and Stop and watch its time, end time and state. The drawing
 * tests note how much of the list is used, draw, and then decode the quadwords added since, with
 * PacketStart and BatchStart locating the context packet and the batches behind it.
 */
#include "graphics/effects/GX_ParticleEffect.h"

#include "graphics/effects/GX_ParticleContext_Primitive.h"
#include "graphics/effects/GX_ParticleEffectContext.h"
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"
#include "graphics/effects/GX_ParticlePrograms.h"
#include "tests/support/TS_Microprograms.h"
#include "tests/support/TS_ParticleBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Effect = gxxParticleEffect;

// An effect whose batches the test sizes itself.
class BatchedEffect : public gxxParticleEffect_DataDriven {
 public:
  // A buffer holds one header quadword and two input quadwords per particle, so the second one
  // starts at batch * 2 + 1: 181 for a batch of 90.
  BatchedEffect(const char* pipeline, int batch) : gxxParticleEffect_DataDriven(pipeline) {
    m_batchSize = batch;
    m_secondBufferOffset = batch * 2 + 1;
  }
};

class ParticleEffects : public ::testing::Test {
 protected:
  // The quadwords the effect's last draw appended to the list.
  static std::vector<std::uint32_t> Written(const ts::DrawnEffect& drawn, int fromQuadword) {
    // Used() counts quadwords and the vector holds 32-bit words, hence the factor 4 on both ends.
    return std::vector<std::uint32_t>(drawn.list.words + 4 * fromQuadword, drawn.list.words + 4 * drawn.list.Used());
  }
  // Index of the first quadword of the context packet (DMA cnt with STCYCL 1/1 and FLUSH), or -1.
  static int PacketStart(const std::vector<std::uint32_t>& words) {
    // Steps a quadword at a time; the q + 3 bound keeps all four words of the candidate inside the
    // vector.
    for (std::size_t q = 0; q + 3 < words.size(); q += 4)
      if (words[q + 2] == 0x01000101u && words[q + 3] == 0x11000000u) return static_cast<int>(q / 4);
    return -1;
  }
  // Index of the quadword after the MSCAL quadword of the last context packet, or -1.
  static int BatchStart(const std::vector<std::uint32_t>& words) {
    // The mask drops the low bits of the MSCAL word, which carry the program's start address, so a
    // match does not depend on where the program was loaded. The tag word 0x10000000 is a DMA cnt
    // with no further quadwords.
    for (std::size_t q = 0; q + 3 < words.size(); q += 4)
      if ((words[q + 2] & 0xFF000000u) == 0x14000000u && words[q] == 0x10000000u) return static_cast<int>(q / 4) + 1;
    return -1;
  }

  ts::ParticleSystem system;
};

TEST_F(ParticleEffects, RibbonPipelinesShareOneProgramAndAreFoundInAnyCase) {
  gxxParticleManager& manager = *system.particles;
  EXPECT_EQ(manager.GetPipelineCount(), 19);
  const int ribbon = manager.GetPipeline("gxxPPP_Ribbon");
  const int trail = manager.GetPipeline("gxxPPP_RibbonTrail");
  ASSERT_GE(ribbon, 0);
  EXPECT_EQ(manager.GetPipeline("GXXPPP_RIBBON"), ribbon);
  EXPECT_EQ(manager.GetMicrocodeID(static_cast<unsigned>(ribbon)),
            manager.GetMicrocodeID(static_cast<unsigned>(trail)));
  EXPECT_NE(manager.GetMicrocodeID(0), manager.GetMicrocodeID(static_cast<unsigned>(ribbon)));
  EXPECT_EQ(manager.GetPipeline("gxxPPP_Nothing"), -1);
  // An empty stage adds nothing: emitter 0 + transform 11 + ribbon 40.
  EXPECT_EQ(manager.GetTotalModuleContextSize(static_cast<unsigned>(ribbon)), 51);
  // Stage 1 is the ribbon's empty colour stage, so there is no context to create for it.
  EXPECT_EQ(manager.CreateContext(static_cast<unsigned>(ribbon), 1), nullptr);
  const int blackBody = manager.GetPipeline("gxxPPP_PointEmitterColorBlackBodySprite");
  // Point emitter 6, transform 11 and sprite 4: the black body colour stage takes no context
  // space.
  EXPECT_EQ(manager.GetTotalModuleContextSize(static_cast<unsigned>(blackBody)), 6 + 11 + 4);
  // A name that was not bound to contexts and a program is not registered, so the count stays at
  // 19.
  manager.RegisterPipeline("gxxPPP_Unbound");
  EXPECT_EQ(manager.GetPipelineCount(), 19);
  manager.RegisterPipeline("gxxPPP_Ribbon");
  EXPECT_EQ(manager.GetPipeline("gxxPPP_Ribbon"), 19);  // the newest registration
}

TEST_F(ParticleEffects, PlanPlacesContextsBuffersAndOutputInVuMemory) {
  gxxParticleEffect_DataDriven effect("gxxPPP_BufferColorTableQuad");
  const std::uint32_t* block = effect.GetEffectContext()->Block();
  // Contexts 117..155: effect 10, buffer 1, table 12, transform 11, quad 5.
  EXPECT_EQ(effect.GetInputBase(), 156);
  // 425 / 26 is 16.3, which integer division cuts to 16 particles.
  EXPECT_EQ(effect.GetBatchSize(), (434 - 9) / 26);
  EXPECT_EQ(effect.GetSecondBufferOffset(), 16 * 2 + 1);
  // The stage addresses add up from 117: the effect's 10 give 127 for the buffer, 1 more gives 128
  // for the table, 12 more 140 for the transform, 11 more 151 for the quad. Output starts behind
  // two input buffers of 33 quadwords, at 156 + 66 = 222, and takes two buffers of 12 * 16 + 4 =
  // 196.
  const std::uint32_t expected[12] = {1, 2, 156 + 2 * 33, 12, 127, 128, 140, 151, 16, 12 * 16 + 4, 2 * 196, 4};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(block[i], expected[i]) << i;
  const auto* quad = static_cast<const gxxParticleContext_Primitive*>(effect.GetContext(Effect::Stage_Primitive));
  EXPECT_EQ(std::memcmp(block + 12, quad->GetGifTag(), 16), 0);
  // The ribbon's empty colour stage takes the address of the next stage.
  gxxParticleEffect_DataDriven ribbon("gxxPPP_Ribbon");
  const std::uint32_t* r = ribbon.GetEffectContext()->Block();
  EXPECT_EQ(r[4], 127u);
  EXPECT_EQ(r[5], 127u);
  EXPECT_EQ(r[6], 127u);
  // The ribbon emitter and colour take no space, so the transform starts at 127 and the ribbon 11
  // later.
  EXPECT_EQ(r[7], 138u);
}

TEST_F(ParticleEffects, BatchesKeepTheirInputWithinOneUnpack) {
  for (const char* name : ts::kParticlePipelines) {
    SCOPED_TRACE(name);
    gxxParticleEffect_DataDriven effect(name);
    const std::uint32_t* block = effect.GetEffectContext()->Block();
    // The count field of a VIF UNPACK has eight bits, so 255 quadwords is the largest number it
    // can state directly.
    EXPECT_LE(effect.GetBatchSize() * static_cast<int>(block[1]), 255);
    EXPECT_GE(effect.GetBatchSize(), 1);
    // Output start plus the size of both output buffers must stay within the 1024 quadwords of VU1
    // data memory. For the buffer quad above that is 222 + 392 = 614.
    EXPECT_LE(block[2] + block[10], 1024u);
  }
}

TEST_F(ParticleEffects, LoopCountZeroPlaysForEverBetweenOneAndTwo) {
  ts::DrawnEffect drawn("gxxPPP_PointEmitterColorTableSprite");
  drawn.Settings().lifetime = 1.0f;
  drawn.PlayFor(0.3f);
  float highest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    drawn.effect->Update();
    highest = std::max(highest, drawn.effect->GetTime());
    // The first updates are left out so that time can pass 1. From then on it wraps within 1 to 2
    // instead of returning to 0, which keeps the start fade at 1.
    if (i > 10) {
      EXPECT_GE(drawn.effect->GetTime(), 1.0f);
      EXPECT_LT(drawn.effect->GetTime(), 2.0f);
    }
  }
  EXPECT_GT(highest, 1.7f);
  EXPECT_EQ(drawn.effect->GetState(), Effect::State_Playing);
  EXPECT_EQ(drawn.effect->GetStartFade(), 1.0f);
}

TEST_F(ParticleEffects, StopShortensTheLastLoopAndTheEffectStopsWhenItEnds) {
  ts::DrawnEffect drawn("gxxPPP_PointEmitterColorTableSprite");
  drawn.Settings().loopCount = 2;
  drawn.Settings().lifetime = 2.0f;
  drawn.effect->Play();
  drawn.effect->SetTimeStep(1.0f);  // half a lifetime per update
  drawn.effect->Update();
  // Two loops plus one more lifetime give the end time 3. Times are counted in lifetimes, so a
  // step of 1 second out of 2 adds 0.5.
  EXPECT_FLOAT_EQ(drawn.effect->GetEndTime(), 3.0f);
  EXPECT_FLOAT_EQ(drawn.effect->GetTime(), 0.5f);
  EXPECT_FALSE(drawn.effect->IsStopping());
  // Stop pulls the end in to one lifetime from now, 0.5 + 1 = 1.5, and returns the remaining time
  // in seconds: 1 lifetime * 2 s.
  EXPECT_FLOAT_EQ(drawn.effect->Stop(), 2.0f);  // one lifetime in seconds
  EXPECT_FLOAT_EQ(drawn.effect->GetEndTime(), 1.5f);
  EXPECT_FALSE(drawn.effect->IsStopping());  // a whole loop still to go
  drawn.effect->Update();                    // time 1.0
  EXPECT_TRUE(drawn.effect->IsStopping());
  // The fade is the part of a lifetime still left, 1.5 - 1.0.
  EXPECT_FLOAT_EQ(drawn.effect->GetStopFade(), 0.5f);
  EXPECT_FLOAT_EQ(drawn.effect->Stop(), 1.0f);  // already ending: the time left, nothing changed
  EXPECT_FLOAT_EQ(drawn.effect->GetEndTime(), 1.5f);
  EXPECT_EQ(drawn.effect->GetState(), Effect::State_Playing);
  drawn.effect->Update();  // time 1.5
  EXPECT_EQ(drawn.effect->GetState(), Effect::State_Stopped);
}

TEST_F(ParticleEffects, PlayRestartsFromStoppedAndResumesFromPaused) {
  ts::DrawnEffect drawn("gxxPPP_PointEmitterColorTableSprite");
  drawn.effect->SetTime(0.7f);
  drawn.effect->Play();
  EXPECT_EQ(drawn.effect->GetTime(), 0.0f);
  EXPECT_TRUE(drawn.effect->IsRestarted());
  drawn.effect->SetTime(0.4f);
  drawn.effect->SetState(Effect::State_Paused);
  drawn.effect->Play();
  EXPECT_EQ(drawn.effect->GetTime(), 0.4f);
  EXPECT_EQ(drawn.effect->GetState(), Effect::State_Playing);
  // The end time is moved to the current time, so nothing is left to play out.
  drawn.effect->StopImmediately();
  EXPECT_EQ(drawn.effect->GetState(), Effect::State_Stopped);
  EXPECT_EQ(drawn.effect->GetEndTime(), 0.4f);
  drawn.Settings().autoRestart = true;
  drawn.effect->Update();
  EXPECT_EQ(drawn.effect->GetState(), Effect::State_Playing);
}

TEST_F(ParticleEffects, DrawsOnlyFromTenParticlesAndNotRightAfterBeingDisarmed) {
  ts::DrawnEffect drawn("gxxPPP_PointEmitterColorTableSprite");
  drawn.PlayFor(0.1f);
  drawn.Settings().activeParticleCount = 9;
  drawn.Draw();
  EXPECT_EQ(drawn.list.Used(), 0);
  // The restarted flag is cleared by a draw that produces output, not by one refused for too few
  // particles.
  EXPECT_TRUE(drawn.effect->IsRestarted());
  drawn.Settings().activeParticleCount = 10;
  drawn.Draw();
  EXPECT_GT(drawn.list.Used(), 0);
  EXPECT_FALSE(drawn.effect->IsRestarted());
  const int used = drawn.list.Used();
  // Disarming skips a single draw: that draw arms the effect again and the next one adds to the
  // list.
  drawn.effect->SetRenderArmed(false);
  drawn.Draw();
  EXPECT_EQ(drawn.list.Used(), used);
  EXPECT_TRUE(drawn.effect->IsRenderArmed());
  drawn.Draw();
  EXPECT_GT(drawn.list.Used(), used);
}

TEST_F(ParticleEffects, ContextPacketUnpacksEveryBlockAtOneHundredSeventeen) {
  ts::DrawnEffect drawn("gxxPPP_PointEmitterColorTableSprite");
  drawn.PlayFor(0.1f);
  drawn.Draw();  // the first draw also uploads the program
  const int before = drawn.list.Used();
  drawn.Draw();
  const std::vector<std::uint32_t> all = Written(drawn, before);
  const int start = PacketStart(all);
  ASSERT_GE(start, 0);
  const std::vector<std::uint32_t> w(all.begin() + 4 * start, all.end());
  // Quadwords of the effect block, point emitter, colour table, transform and sprite, 43 together.
  // The DMA count is one higher because it also covers the quadword that carries the UNPACK code.
  const std::uint32_t n = 10 + 6 + 12 + 11 + 4;
  // 0x6C is UNPACK of four 32-bit words per quadword, with the count in bits 16 to 23 and the
  // destination 0x75, which is 117, in the low bits.
  const std::uint32_t head[8] = {0x10000000 | (n + 1), 0, 0x01000101, 0x11000000,
                                 0x20000000,           0, 0,          0x6C000075 | n << 16};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(w[static_cast<std::size_t>(i)], head[i]) << i;
  EXPECT_EQ(w[8], 1u);  // the effect block follows
  // The MSCAL quadword follows the two head quadwords and n quadwords of blocks, at word 4 * 45 =
  // 180.
  const std::size_t mscal = 4 * (2 + n);
  EXPECT_EQ(w[mscal], 0x10000000u);
  EXPECT_EQ(w[mscal + 2] & 0xFF000000u, 0x14000000u);
  // No input buffer: one batch whose header holds the whole count.
  const std::uint32_t base = static_cast<std::uint32_t>(drawn.effect->GetInputBase());
  // One header quadword is unpacked to the input base with the count 100 and the last-batch flag
  // 1. ITOP (0x04) then passes the buffer address and MSCNT (0x17) resumes the program.
  const std::uint32_t batch[12] = {0x10000002, 0, 0,          0x6C010000 | base, 100,        0x8000,
                                   1,          0, 0x10000000, 0x04000000 | base, 0x17000000, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(w[mscal + 4 + static_cast<std::size_t>(i)], batch[i]) << i;
  EXPECT_EQ(w.size(), mscal + 16);
}

TEST_F(ParticleEffects, ThousandParticlesInBatchesOfNinetyAlternateBuffers) {
  // This object supplies the list; the effect under test is the batched one below, which appends
  // to the same list.
  ts::DrawnEffect drawn("gxxPPP_PointEmitterColorTableSprite");
  BatchedEffect effect("gxxPPP_BufferColorTableQuad", 90);
  effect.SetSelfTimed(false);
  auto* input = reinterpret_cast<std::uint32_t*>(ts::LowArena());
  effect.SetInputBuffer(input, 2 * 1200);
  effect.GetEffectContext()->activeParticleCount = 1000;
  effect.Play();
  const int before = drawn.list.Used();
  effect.Render();
  const std::vector<std::uint32_t> w = Written(drawn, before);
  const int start = BatchStart(w);
  ASSERT_GE(start, 0);
  const std::uint32_t base = static_cast<std::uint32_t>(effect.GetInputBase());
  // A batch takes four quadwords of the list. 1000 particles make 11 batches of 90 and a last one
  // of 10.
  const std::size_t batches = (w.size() / 4 - static_cast<std::size_t>(start)) / 4;
  ASSERT_EQ(batches, 12u);
  for (std::size_t k = 0; k < batches; ++k) {
    SCOPED_TRACE(k);
    const std::uint32_t* q = &w[4 * (static_cast<std::size_t>(start) + 4 * k)];
    const std::uint32_t count = k < 11 ? 90 : 10;
    // Odd batches go to the second buffer, so one can be filled while the program works on the
    // other.
    const std::uint32_t destination = base + (k % 2 ? 181 : 0);
    // A DMA ref tag: the 2 * count input quadwords are fetched from the input buffer rather than
    // copied into the list. Batch k starts k * 180 quadwords of 16 bytes into it.
    EXPECT_EQ(q[0], 0x30000000 | (2 * count));
    EXPECT_EQ(q[1], ts::LowArenaAddress() + static_cast<std::uint32_t>(k * 180 * 16));
    EXPECT_EQ(q[3], 0x6C000000 | (2 * count) << 16 | (destination + 1));
    EXPECT_EQ(q[7], 0x6C010000 | destination);
    EXPECT_EQ(q[8], count);
    EXPECT_EQ(q[9], 0x8000u);
    EXPECT_EQ(q[10], k == 11 ? 1u : 0u);
    EXPECT_EQ(q[13], 0x04000000 | destination);
  }
}

TEST_F(ParticleEffects, VariablesAreFoundInTheEffectContextThenTheStages) {
  gxxParticleEffect_DataDriven effect("gxxPPP_Ribbon");
  gxxContextMemberType type = gxxContextMemberType_Other;
  auto* lifetime = static_cast<float*>(effect.GetVariable("Lifetime", &type));
  // The result points at the context's own field, so writing through it changes the effect.
  ASSERT_EQ(lifetime, &effect.GetEffectContext()->lifetime);
  EXPECT_EQ(type, gxxContextMemberType_Float);
  EXPECT_NE(effect.GetVariable("Spline Color", &type), nullptr);
  EXPECT_EQ(type, gxxContextMemberType_Vector4D);
  EXPECT_NE(effect.GetVariable("Size Square Graph", &type), nullptr);
  // Variable names are matched with their case, unlike pipeline names.
  EXPECT_EQ(effect.GetVariable("lifetime", &type), nullptr);
  EXPECT_TRUE(effect.HasProperty(gxxParticleProperty_Ribbon));
  EXPECT_FALSE(effect.HasProperty(gxxParticleProperty_Trail));
}

TEST_F(ParticleEffects, UnregisteredPipelineDrawsNothing) {
  ts::DrawnEffect drawn("gxxPPP_NotAPipeline");
  EXPECT_EQ(drawn.effect->GetPipelineIndex(), -1);
  for (int stage = 0; stage < 4; ++stage)
    EXPECT_EQ(drawn.effect->GetContext(static_cast<Effect::PipelineStage>(stage)), nullptr);
  drawn.PlayFor(0.1f);
  drawn.Draw();
  EXPECT_EQ(drawn.list.Used(), 0);
}

using ParticleEffectsDeathTest = ParticleEffects;

// A fatal error ends the process, so EXPECT_EXIT runs the statement in a child process. With 19
// registered, index 18 is the last valid one.
TEST_F(ParticleEffectsDeathTest, PipelineIndexOutsideTheRecordsIsFatal) {
  EXPECT_EXIT(system.particles->GetMicrocodeID(19), ::testing::ExitedWithCode(1),
              "Particle manager: GetMicrocodeID of pipeline 19, outside the 19 registered");
}

TEST_F(ParticleEffectsDeathTest, PipelineWithNothingPerParticleIsFatalByName) {
  const gxxParticleProgramImage* program = gxxFindParticleProgram("Ribbon");
  // The ribbon emitter and the transform bring no per-particle data, and the colour and primitive
  // stages are empty. Binding and registering succeed; building the effect is what fails. The
  // Ribbon program merely gives the binding some microcode.
  system.particles->BindParticlePipeline("gxxPPP_Empty", "gxxParticleContext_RibbonEmitter", nullptr,
                                         "gxxParticleContext_Transform", nullptr, program->begin, program->end);
  system.particles->RegisterPipeline("gxxPPP_Empty");
  EXPECT_EXIT(gxxParticleEffect_DataDriven("gxxPPP_Empty"), ::testing::ExitedWithCode(1),
              "Particle pipeline \"gxxPPP_Empty\": no input or output per particle");
}

}  // namespace
