// The formal parameter list of one particle-pipeline component type, built once from a sample effect of its
// pipeline: the standard head, then one parameter per variable of the pipeline's contexts. It sets a new
// component's constants from the contexts' own values and, every update, writes the resolved values into an
// effect's contexts.
#pragma once
#include "game/effects/parameters/GM_ParameterTypes.h"
#include "graphics/effects/GX_Context.h"

#include <vector>

class gmDataDrivenEffectComponent;
class gxxContext;
class gxxParticleEffect;

class gmComponent_ParticlePipeline_Parameters {
 public:
  // One formal parameter that drives a context variable.
  struct Variable {
    int formalIndex;
    int stage;  // -1 the effect's own context, 0..3 the pipeline stages
    int variableIndex;
    gxxContextMemberType memberType;
  };

  // Builds the list from `sample`, an effect of `pipeline`.
  gmComponent_ParticlePipeline_Parameters(const char* pipeline, gxxParticleEffect* sample);
  virtual ~gmComponent_ParticlePipeline_Parameters();
  gmComponent_ParticlePipeline_Parameters(const gmComponent_ParticlePipeline_Parameters&) = delete;
  gmComponent_ParticlePipeline_Parameters& operator=(const gmComponent_ParticlePipeline_Parameters&) = delete;

  // The parameter type a context variable travels as.
  static gmParameterType MapMemberType(int memberType);
  // A context of the effect by stage (-1 the effect's own), or null.
  static gxxContext* GetStageContext(const gxxParticleEffect& effect, int stage);

  // Sets the constant of every pipeline variable's parameter from a fresh effect's context data.
  void SetDefaults(gmDataDrivenEffectComponent* component) const;
  // Writes the resolved values into the effect: its placement and texture, then every pipeline variable.
  void UpdateEffect(gxxParticleEffect* effect, const gmParameterSlot* values) const;

  const char* GetPipelineName() const { return m_pipeline; }
  int GetCount() const { return m_count; }
  const gmParameterDescriptionFormal* GetFormalList() const { return m_formal; }
  const std::vector<Variable>& GetVariables() const { return m_variables; }

 protected:
  struct Head {
    gmParameterTimeType time;
    gmParameterType type;
    const char* name;
  };
  gmComponent_ParticlePipeline_Parameters(const char* pipeline);
  // Builds the formal list: `head`, the variables of the contexts that `include` accepts, then `tail`.
  void Build(gxxParticleEffect* sample, const std::vector<Head>& head, const std::vector<Head>& tail,
             bool (*include)(const gxxContext&), bool groupByName);
  // The effect's placement and texture.
  virtual void UpdateHead(gxxParticleEffect* effect, const gmParameterSlot* values) const;
  // The sample the defaults are read from: a new effect of the pipeline.
  virtual gxxParticleEffect* CreateSample() const;

  const char* m_pipeline;
  int m_count = 0;
  gmParameterDescriptionFormal* m_formal = nullptr;
  std::vector<char*> m_names;
  std::vector<Variable> m_variables;
};
