// A scene node whose particles a VU1 microprogram simulates and draws. The EE side plans VU1 memory once,
// keeps the effect's time and state, and each frame uploads the stages' blocks and streams batches of
// input particles through two buffers in VU1 memory with a short DMA chain.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/effects/GX_Context.h"
#include "graphics/effects/GX_ParticleManager.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdint>

class gxTexture;
class gxxParticleContext;
class gxxParticleEffectContext;

class gxxParticleEffect : public gxSceneNode {
 public:
  enum PipelineStage : int { Stage_Emitter = 0, Stage_Color = 1, Stage_Transform = 2, Stage_Primitive = 3 };
  enum State : int { State_Playing = 0, State_Paused = 2, State_Stopped = 3 };
  // Quadword address of the effect context in VU1 data memory; what lies below belongs to the renderer.
  static constexpr int c_contextBase = 117;
  static constexpr int c_vu1Quadwords = 1024;

  explicit gxxParticleEffect(const char* pipelineName);
  ~gxxParticleEffect() override;

  // Plans VU1 memory for the pipeline's stages; fatal when the plan cannot fit, naming the pipeline.
  void Initialise();
  void Update() override;
  void Render() override;
  virtual void SetInputBuffer(void* buffer, int quadwords);

  void Play();
  // Seconds until the last particles die; shortens the end time to one more loop at most.
  float Stop();
  void StopImmediately();
  bool IsStopping() const { return m_endTime - m_time < 1.0f; }
  void Reset(bool restart) { m_time = restart ? 0.0f : 1.0f; }

  gxxParticleContext* GetContext(PipelineStage stage) const { return m_stages[stage]; }
  gxxParticleEffectContext* GetEffectContext() const { return m_effectContext; }
  bool HasProperty(std::uint32_t bits) const;
  // The variable's address in the effect context or a stage (searched in that order), or null.
  void* GetVariable(const char* name, gxxContextMemberType* type) const;

  int GetPipelineIndex() const { return m_pipelineIndex; }
  int GetInputBase() const { return m_inputBase; }
  int GetSecondBufferOffset() const { return m_secondBufferOffset; }
  int GetBatchSize() const { return m_batchSize; }
  int GetDrawCount() const { return m_drawCount; }
  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  float GetTime() const { return m_time; }
  void SetTime(float time) { m_time = time; }
  float GetTimeStep() const { return m_timeStep; }
  void SetTimeStep(float step) { m_timeStep = step; }
  float GetEndTime() const { return m_endTime; }
  float GetStopFade() const { return m_stopFade; }
  float GetStartFade() const { return m_startFade; }
  bool IsSelfTimed() const { return m_selfTimed; }
  void SetSelfTimed(bool selfTimed) { m_selfTimed = selfTimed; }
  bool IsRestarted() const { return m_restarted; }
  bool IsRenderArmed() const { return m_renderArmed; }
  void SetRenderArmed(bool armed) { m_renderArmed = armed; }
  gxTexture* GetTexture() const { return m_texture; }
  void SetTexture(gxTexture* texture) { m_texture = texture; }
  void SetStateBlock(void* block) { m_stateBlock = block; }
  // The node's own translation (zero without a transform).
  mlVector3D GetTranslation() const;

 protected:
  gxxParticleEffectContext* m_effectContext;
  gxxParticleContext* m_stages[4] = {nullptr, nullptr, nullptr, nullptr};
  void* m_inputBuffer = nullptr;
  int m_pipelineIndex;
  int m_inputLength = 0;
  int m_inputBase = 0;
  int m_secondBufferOffset = 0;
  int m_batchSize = 0;
  int m_drawCount = 0;
  gxTexture* m_texture = nullptr;
  int m_state = State_Stopped;
  float m_time = 0.0f;
  float m_timeStep = 0.0f;
  float m_endTime = 0.0f;
  float m_stopFade = 0.0f;
  float m_startFade = 1.0f;
  bool m_selfTimed = true;
  bool m_restarted = true;
  bool m_renderArmed = true;
  void* m_stateBlock = nullptr;

 private:
  const char* PipelineName() const;
  // Writes the context packet, the program start and the batches at the device's write pointer.
  void WritePackets(int programAddress);
};
