/*
 * Plans a particle effect's VU1 memory, runs its clock and sends its draw packets. Initialise
 * divides the memory left after the contexts into two input buffers and two output areas and
 * stores the layout in the effect context's block. Update moves the time and derives both fades
 * from it. Render makes the effect current, so that stages can read its state while WritePackets
 * uploads their contexts, starts the microprogram and feeds it batches. Initialise has to run
 * before the first Render, because the batches use its addresses and sizes.
 */
#include "graphics/effects/GX_ParticleEffect.h"

#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_MicroManager.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/effects/GX_DmaListWriter.h"
#include "graphics/effects/GX_ParticleContext_Emitter.h"
#include "graphics/effects/GX_ParticleContext_Primitive.h"
#include "graphics/effects/GX_ParticleDrawState.h"
#include "graphics/effects/GX_ParticleEffectContext.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "platform/ee/EE_Memory.h"

#include <algorithm>
#include <cstring>

mlVector3D g_gmWeatherManager_windVelocity(0.0f, 0.0f, 0.0f);

namespace {

// VU1 memory plan: room kept below each input buffer's batches for the program's own use.
constexpr int kPlanReserve = 9;
// UNPACK's NUM field holds 8 bits.
constexpr int kMaxUnpackQuadwords = 255;
// An end time so far off that more than one lifetime is left until Stop moves it.
constexpr float kEndless = 3.4028235e37f;
constexpr int kBatchFlagWord = 0x8000;

// DMA tags and VIF codes of the packets.
constexpr std::uint32_t kDmaCnt = 0x10000000;
constexpr std::uint32_t kDmaRef = 0x30000000;
constexpr std::uint32_t kVifStcycl11 = 0x01000101;
constexpr std::uint32_t kVifFlush = 0x11000000;
constexpr std::uint32_t kVifStmask = 0x20000000;
constexpr std::uint32_t kVifNop = 0;
constexpr std::uint32_t kVifUnpackV4_32 = 0x6C000000;
constexpr std::uint32_t kVifMscal = 0x14000000;
constexpr std::uint32_t kVifFlusheItop = 0x04000000;  // the ITOP code; FLUSHE is word 0 of the quadword
constexpr std::uint32_t kVifMscnt = 0x17000000;

constexpr gxRenderOption kDepthTestEnable = static_cast<gxRenderOption>(6);
constexpr gxRenderOption kDepthWriteEnable = static_cast<gxRenderOption>(7);
constexpr gxRenderState kPixelBlendMode = static_cast<gxRenderState>(8);

// Looked up by the first effect constructed and shared by later ones.
gxxContextCreator s_contextCreator = nullptr;

[[noreturn]] void PlanFailure(const char* pipeline, const char* check, int value) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("Particle pipeline \"%s\": %s (%d)\n", pipeline, check, value));
  qorFatalErrorMinimal();
}

}  // namespace

// Copies the state out of the manager's current effect, which Render sets around its packet
// writing. With no manager or no current effect the struct's defaults are returned and hasEffect
// stays false.
gxxParticleDrawState gxxGetParticleDrawState() {
  gxxParticleDrawState state;
  const gxxParticleManager* manager = gxxParticleManager::s_instance;
  const gxxParticleEffect* effect = manager ? manager->GetCurrentEffect() : nullptr;
  if (effect == nullptr) return state;
  const gxxParticleEffectContext& context = *effect->GetEffectContext();
  state.hasEffect = true;
  state.lifetime = context.lifetime;
  state.birthPeriod = context.birthPeriod;
  state.weatherVelocity = context.weatherManagerVelocity;
  state.time = effect->GetTime();
  state.timeStep = effect->GetTimeStep();
  state.state = effect->GetState();
  state.translation = effect->GetTranslation();
  state.drawCount = effect->GetDrawCount();
  state.restarted = effect->IsRestarted();
  state.stopping = effect->IsStopping();
  state.trail = effect->HasProperty(gxxParticleProperty_Trail);
  state.stopFade = effect->GetStopFade();
  state.startFade = effect->GetStartFade();
  return state;
}

gxxParticleEffect::gxxParticleEffect(const char* pipelineName) {
  gxSceneOptimiser::Optimise(this, gxOptimise_KeepTransform, nullptr);
  if (s_contextCreator == nullptr) s_contextCreator = gxxContextManager::GetContextCreator("gxxParticleEffectContext");
  m_effectContext = static_cast<gxxParticleEffectContext*>(s_contextCreator());
  const gxxParticleManager* manager = gxxParticleManager::s_instance;
  // An index of -1 marks an effect without a pipeline; Initialise and Render both return early on
  // it, so the name lookup by index is not reached.
  m_pipelineIndex = manager ? manager->GetPipeline(pipelineName) : -1;
  if (m_pipelineIndex < 0) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Particle effect: pipeline \"%s\" is not registered; the effect draws nothing\n", pipelineName));
  }
}

gxxParticleEffect::~gxxParticleEffect() {
  gxxContextManager::DeleteContext(m_effectContext);
}

const char* gxxParticleEffect::PipelineName() const {
  return gxxParticleManager::s_instance->GetRecord(static_cast<unsigned int>(m_pipelineIndex)).name.c_str();
}

void gxxParticleEffect::Initialise() {
  if (m_pipelineIndex < 0) return;
  const gxxParticleManager& manager = *gxxParticleManager::s_instance;
  const char* name = PipelineName();
  const auto* emitter = dynamic_cast<const gxxParticleContext_Emitter*>(m_stages[Stage_Emitter]);
  const auto* primitive = dynamic_cast<const gxxParticleContext_Primitive*>(m_stages[Stage_Primitive]);
  const int in = emitter ? emitter->GetInputParticleSize() : 0;
  const int out = primitive ? primitive->GetOutputQuadwordsPerParticle() : 0;
  const int e = m_effectContext->GetContextSize();
  const int t = manager.GetTotalModuleContextSize(static_cast<unsigned int>(m_pipelineIndex));
  // The effect context and the stage contexts travel in one UNPACK, so their sum has to fit its
  // 8-bit count; a larger one would spill into the command bits.
  if (e + t > kMaxUnpackQuadwords) PlanFailure(name, "contexts over 255 quadwords", e + t);
  if (in + 2 * out == 0) PlanFailure(name, "no input or output per particle", 0);
  m_inputBase = c_contextBase + e + t;
  const int half = (c_vu1Quadwords - m_inputBase) / 2;
  // For example, 40 quadwords of contexts put the input base at 157 and leave half = 433. With 3
  // quadwords in and 6 out per particle, the batch is (433 - 9) / 15 = 28.
  int batch = (half - kPlanReserve) / (in + 2 * out);
  // A batch's input goes in one UNPACK.
  if (in > 0) batch = std::min(batch, kMaxUnpackQuadwords / in);
  if (batch < 1) PlanFailure(name, "no room in VU1 memory for one particle, quadwords used", m_inputBase);
  m_batchSize = batch;
  // The extra quadword is the batch header in front of the particles: 28 particles of 3 quadwords
  // put the second buffer 85 after the first.
  m_secondBufferOffset = batch * in + 1;
  std::uint32_t* block = m_effectContext->Block();
  // Words that are not set below, such as the vertex count and GIF tag without a primitive stage,
  // read as zero.
  std::memset(block, 0, gxxParticleEffectContext::c_blockWords * 4);
  block[gxxParticleEffectContext::c_wordOne] = 1;
  block[gxxParticleEffectContext::c_wordInputSize] = static_cast<std::uint32_t>(in);
  // Output starts behind both input buffers: 157 + 2 * 85 = 327 in the example above, and two
  // areas of 6 * 28 + 4 = 172 quadwords end at 671.
  const int outputBase = m_inputBase + 2 * (batch * in + 1);
  block[gxxParticleEffectContext::c_wordOutputBase] = static_cast<std::uint32_t>(outputBase);
  block[gxxParticleEffectContext::c_wordOutputSize] = static_cast<std::uint32_t>(out);
  block[gxxParticleEffectContext::c_wordBatchSize] = static_cast<std::uint32_t>(batch);
  const int batchOutput = out * batch + 4;
  block[gxxParticleEffectContext::c_wordBatchOutput] = static_cast<std::uint32_t>(batchOutput);
  block[gxxParticleEffectContext::c_wordDoubleBatchOutput] = static_cast<std::uint32_t>(2 * batchOutput);
  if (outputBase + 2 * batchOutput > c_vu1Quadwords) PlanFailure(name, "plan past 1,024 quadwords", outputBase);
  if (primitive) {
    block[gxxParticleEffectContext::c_wordVertices] = static_cast<std::uint32_t>(primitive->GetVerticesPerParticle());
    std::memcpy(block + gxxParticleEffectContext::c_wordGifTag, primitive->GetGifTag(), 16);
  }
  // Stage contexts lie back to back behind the effect context, in the order WritePackets uploads
  // them; changing one order without the other would point the program at the wrong data. An empty
  // stage takes no room and shares the address of the next.
  int address = c_contextBase + e;
  for (int stage = 0; stage < 4; ++stage) {
    block[gxxParticleEffectContext::c_wordStageAddress + stage] = static_cast<std::uint32_t>(address);
    if (m_stages[stage]) address += m_stages[stage]->GetContextSize();
  }
}

void gxxParticleEffect::SetInputBuffer(void* buffer, int quadwords) {
  // The buffer is not copied. The DMA chain refers to it directly, so it has to stay valid and
  // unchanged until the transfer has read it.
  m_inputBuffer = buffer;
  m_inputLength = quadwords;
}

void gxxParticleEffect::Play() {
  // Resuming from a pause keeps the time and does not count as a restart, so stages keep their
  // history.
  if (m_state == State_Paused) {
    m_state = State_Playing;
    return;
  }
  if (m_state == State_Playing) return;
  if (m_state == State_Stopped) m_time = 0.0f;
  m_state = State_Playing;
  m_restarted = true;
  if (m_selfTimed) m_time = m_effectContext->forwards ? 0.0f : 1.0f;
}

float gxxParticleEffect::Stop() {
  const float lifetime = m_effectContext->lifetime;
  // Inside the last lifetime the end stays where it is. Otherwise it moves to one lifetime from
  // now: with lifetime 2, end 4 and time 1.5, the end becomes 2.5 and the result is 2.
  if (m_endTime - m_time <= 1.0f) return (m_endTime - m_time) * lifetime;
  m_endTime = m_time + 1.0f;
  return 1.0f * lifetime;
}

void gxxParticleEffect::StopImmediately() {
  m_state = State_Stopped;
  m_endTime = m_time;
}

bool gxxParticleEffect::HasProperty(std::uint32_t bits) const {
  for (const gxxParticleContext* stage : m_stages) {
    if (stage && stage->HasProperty(bits)) return true;
  }
  return false;
}

// The first match wins, so a name in the effect context hides the same name in a stage. The result
// points into the live context and must not outlive it.
void* gxxParticleEffect::GetVariable(const char* name, gxxContextMemberType* type) const {
  const gxxContext* contexts[5] = {m_effectContext, m_stages[0], m_stages[1], m_stages[2], m_stages[3]};
  for (const gxxContext* context : contexts) {
    if (context == nullptr) continue;
    const int typeIndex = context->GetTypeIndex();
    for (int i = 0; i < gxxContextManager::GetVariableCount(typeIndex); ++i) {
      const gxxContextVariable& variable = gxxContextManager::GetVariable(typeIndex, i);
      if (variable.name != name) continue;
      if (type) *type = variable.memberType;
      // The offset counts from the gxxContext base, so the address is formed from that pointer and
      // not from a derived one.
      return const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(context)) + variable.byteOffset;
    }
  }
  return nullptr;
}

mlVector3D gxxParticleEffect::GetTranslation() const {
  const mlTransform* transform = GetLocalToParentTransform();
  return transform ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
}

void gxxParticleEffect::Update() {
  if (m_state != State_Playing) {
    // The update that restarts the effect does not advance it; the clock moves from the next one.
    if (m_effectContext->autoRestart) Play();
    return;
  }
  const gxxParticleEffectContext& c = *m_effectContext;
  if (m_selfTimed) {
    m_timeStep = 1.0f / (gxPerformanceManager::GetTarget(gxPerformanceTarget_FrameRate) *
                         std::max(c.lifetime, gxxMinimumLifetime));
    if (!c.forwards) m_timeStep = -m_timeStep;
  }
  // A time of exactly zero marks a new run and fixes its end: a loop count of 3 ends at 4, and a
  // count of 0 runs on until stopped.
  if (m_time == 0.0f) m_endTime = c.loopCount != 0 ? static_cast<float>(c.loopCount + 1) : kEndless;
  m_time += m_timeStep * (1.0f / std::max(gxxMinimumLifetime, c.lifetime));
  // An endless effect wraps from 2 back to 1, not to 0, so the start fade stays at 1 and the run
  // does not look new. Once Stop has set a near end the wrap is held off, since stepping back
  // would lengthen the time left.
  if (c.loopCount == 0 && m_endTime - m_time >= 1.0f && m_time >= 2.0f) m_time -= 1.0f;
  // The stop fade rises over the last lifetime: with the end at 4, a time of 3.25 gives 0.25, and
  // at 4 it reaches 1 and the effect stops.
  m_stopFade = m_endTime - m_time < 1.0f ? 1.0f - (m_endTime - m_time) : 0.0f;
  m_startFade = std::min(m_time, 1.0f);
  if (m_stopFade >= 1.0f) m_state = State_Stopped;
}

void gxxParticleEffect::Render() {
  if (m_state == State_Stopped) return;
  if (m_pipelineIndex < 0) return;
  m_drawCount = m_effectContext->activeParticleCount;
  if (m_drawCount < 10) return;
  // A disarmed effect sits out one Render call and is armed for the next.
  if (!m_renderArmed) {
    m_renderArmed = true;
    return;
  }
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxxParticleEffect::Render");
  device.SetRenderOption(kDepthWriteEnable, false);
  // A state block takes the place of the blend, depth test, palette and texture settings below.
  if (m_stateBlock) {
    device.SetStateBlock(m_stateBlock);
  } else {
    device.SetRenderState(kPixelBlendMode, m_effectContext->pixelBlendMode);
    device.SetRenderOption(kDepthTestEnable, true);
    if (m_texture && m_texture->GetPaletteCount() >= 2) {
      // The index is held to the palettes that exist: with 4 palettes, 9 selects the last one, 3.
      const int index = std::max(0, m_effectContext->texturePaletteIndex);
      m_texture->SetActivePalette(std::min(index, m_texture->GetPaletteCount() - 1));
    }
    device.SetTexture(0, m_texture);
  }
  // The programs draw textured: an empty stage samples the "<NULL>" texture, never what an earlier draw left bound.
  if (auto* ps2 = dynamic_cast<gxRenderDevicePS2*>(&device)) ps2->BindNullTextureIfEmpty(0);
  gxxParticleManager& manager = *gxxParticleManager::s_instance;
  // Has to come before WritePackets: the stages' uploads read their state from the current effect
  // and would otherwise get the defaults.
  manager.SetCurrentEffect(this);
  const int id = static_cast<int>(manager.GetMicrocodeID(static_cast<unsigned int>(m_pipelineIndex)));
  gxShaderGroup* previousGroup = device.GetShaderGroup();
  device.LoadShaderGroup(&g_nullShaderGroup);
  // Block flushes are allowed for this upload alone; the earlier setting is put back right after
  // it.
  const bool allowFlush = g_gxPS2_allowMicrocodeBlockFlush;
  g_gxPS2_allowMicrocodeBlockFlush = true;
  const int programAddress = vu1MicroManager->Upload(id);
  g_gxPS2_allowMicrocodeBlockFlush = allowFlush;
  WritePackets(programAddress);
  if (!m_stateBlock) device.SetRenderOption(kDepthTestEnable, true);
  device.SetRenderOption(kDepthWriteEnable, true);
  vu1MicroManager->Flush(id);
  manager.SetCurrentEffect(nullptr);
  device.LoadShaderGroup(previousGroup);
  // Cleared only after a completed draw, so a restart is still seen by the stages when earlier
  // Render calls returned early.
  m_restarted = false;
}

void gxxParticleEffect::WritePackets(int programAddress) {
  // Counts the context quadwords; the reserved packet has two more in front for the DMA tag and
  // VIF codes, which is why the contexts start at word 8.
  int n = m_effectContext->GetContextSize();
  for (const gxxParticleContext* stage : m_stages) n += stage ? stage->GetContextSize() : 0;
  std::uint32_t* packet = gxPS2Internal_ReserveQuadwords(n + 2);
  m_effectContext->UploadContext(packet + 8);
  std::uint32_t* at = packet + 8 + 4 * m_effectContext->GetContextSize();
  for (gxxParticleContext* stage : m_stages) {
    if (stage == nullptr) continue;
    stage->UploadContext(at);
    at += 4 * stage->GetContextSize();
  }
  const std::uint32_t un = static_cast<std::uint32_t>(n);
  // The tag counts n + 1 quadwords because the second head quadword follows it as data. FLUSH
  // waits for the running program and its drawing to finish before the UNPACK overwrites the
  // contexts in VU1 memory.
  const std::uint32_t packetHead[8] = {
      kDmaCnt | (un + 1), 0, kVifStcycl11, kVifFlush,
      kVifStmask,         0, kVifNop,      kVifUnpackV4_32 | (un << 16) | c_contextBase};
  std::memcpy(packet, packetHead, sizeof packetHead);
  DmaListWriter start(gxPS2Internal_ReserveQuadwords(1));
  // Starts the program at its entry with codes carried in the tag itself. Each batch then resumes
  // it with MSCNT from where it last stopped.
  start.PushBack(kDmaCnt, 0, kVifMscal | static_cast<std::uint32_t>(programAddress), kVifNop);

  const auto* emitter = dynamic_cast<const gxxParticleContext_Emitter*>(m_stages[Stage_Emitter]);
  const int size = emitter ? emitter->GetInputParticleSize() : 0;
  const std::uint32_t base = static_cast<std::uint32_t>(m_inputBase);
  // Without input particles a single header goes up, with the whole draw count and the last-batch
  // flag set.
  if (m_inputBuffer == nullptr || size == 0) {
    DmaListWriter writer(gxPS2Internal_ReserveQuadwords(3));
    writer.PushBack(kDmaCnt | 2, 0, 0, kVifUnpackV4_32 | (1u << 16) | base);
    writer.PushBack(static_cast<std::uint32_t>(m_drawCount), kBatchFlagWord, 1, 0);
    // This quadword is the second of the two the tag above counts, so the VIF reads it as codes:
    // the value of kDmaCnt is also the FLUSHE code, which waits for the program to end before ITOP
    // and MSCNT.
    writer.PushBack(kDmaCnt, kVifFlusheItop | base, kVifMscnt, 0);
    return;
  }
  // Limits the draw to whole particles in the buffer: 100 quadwords at 3 each hold 33.
  int remaining = std::min(m_drawCount, m_inputLength / size);
  const int batchQuadwords = size * m_batchSize;
  const std::uint32_t bufferAddress = platform::ee::BusAddress(m_inputBuffer);
  for (int k = 0; remaining > 0; ++k) {
    const int q = std::min(remaining * size, batchQuadwords);
    const int p = q / size;
    // Batches alternate between the two buffers, so one can be filled while the program works on
    // the other. With a batch size of 28, 70 particles go as 28, 28 and 14 to the first, second
    // and first buffer.
    const std::uint32_t destination = base + ((k & 1) ? static_cast<std::uint32_t>(m_secondBufferOffset) : 0);
    const std::uint32_t uq = static_cast<std::uint32_t>(q);
    DmaListWriter writer(gxPS2Internal_ReserveQuadwords(4));
    // Particles are read in place from the input buffer and unpacked one quadword past the header.
    // The source offset can assume full batches, since only the last may be short.
    writer.PushBack(kDmaRef | uq, bufferAddress + static_cast<std::uint32_t>(k * batchQuadwords * 16), kVifStcycl11,
                    kVifUnpackV4_32 | (uq << 16) | (destination + 1));
    writer.PushBack(kDmaCnt | 2, 0, 0, kVifUnpackV4_32 | (1u << 16) | destination);
    remaining -= p;
    // The third word is 1 on the last batch only, so remaining has to be reduced before it is
    // written.
    writer.PushBack(static_cast<std::uint32_t>(p), kBatchFlagWord, remaining > 0 ? 0u : 1u, 0);
    writer.PushBack(kDmaCnt, kVifFlusheItop | destination, kVifMscnt, 0);
  }
}
