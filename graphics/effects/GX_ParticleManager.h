// The registry of particle pipelines: each binds four stage context types and one VU1 microprogram under a
// name; registered pipelines carry their program's id in the VU1 micro manager, a prototype of each stage
// and their total context size. Also the effect being drawn, which the stages read while they upload.
#pragma once
#include "graphics/effects/GX_ContextManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class gxCamera;
class gxxParticleContext;
class gxxParticleEffect;
class gxxParticleEffectContext;

struct gxxParticlePipelineBinding {
  const std::uint32_t* programStart;
  const std::uint32_t* programEnd;
  std::string name;
  gxxContextCreator creators[4];
};

class gxxParticleManager {
 public:
  static constexpr int c_stageCount = 4;

  struct PipelineRecord {
    std::uint32_t microcodeID;
    gxxParticleContext* prototypes[c_stageCount];
    gxxParticlePipelineBinding* binding;
    int totalModuleContextSize;
    std::string name;
  };

  // The context manager must exist first.
  gxxParticleManager();
  virtual ~gxxParticleManager();
  gxxParticleManager(const gxxParticleManager&) = delete;
  gxxParticleManager& operator=(const gxxParticleManager&) = delete;

  // A stage name that is null, unknown or the empty context gets no creator. A second binding of a name
  // replaces the first.
  void BindParticlePipeline(const char* name, const char* stage0, const char* stage1, const char* stage2,
                            const char* stage3, const std::uint32_t* programStart, const std::uint32_t* programEnd);
  // The nineteen pipelines of the game.
  void BindParticlePipelines();
  // Registers the bound pipeline `name` (an unbound name is ignored): its program goes to the VU1 micro
  // manager once however many pipelines share it.
  void RegisterPipeline(const std::string& name);
  // Index of the newest registration of `name` (letter case ignored), or -1.
  int GetPipeline(const std::string& name) const;
  // The readers below are fatal for an index that is not a registered pipeline.
  std::uint32_t GetMicrocodeID(unsigned int pipeline) const;
  int GetTotalModuleContextSize(unsigned int pipeline) const;
  const PipelineRecord& GetRecord(unsigned int pipeline) const;
  // A new context of the stage's type, or null when the pipeline has none there.
  gxxParticleContext* CreateContext(unsigned int pipeline, int stage) const;
  int GetPipelineCount() const { return static_cast<int>(m_records.size()); }

  const gxCamera* GetFieldCamera() const { return m_fieldCamera; }
  gxxParticleEffect* GetCurrentEffect() const { return m_currentEffect; }
  void SetCurrentEffect(gxxParticleEffect* effect) { m_currentEffect = effect; }

  static gxxParticleManager* s_instance;

 private:
  void CheckPipeline(unsigned int pipeline, const char* operation) const;

  std::map<std::string, gxxParticlePipelineBinding*> m_bindings;
  std::vector<PipelineRecord> m_records;
  std::map<std::string, int, gxxCaseInsensitiveLess> m_names;
  gxxParticleEffectContext* m_prototypeEffectContext = nullptr;
  gxCamera* m_fieldCamera = nullptr;
  gxxParticleEffect* m_currentEffect = nullptr;
};
