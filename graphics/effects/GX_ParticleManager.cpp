/*
 * Turns a fixed table of pipeline descriptions into numbered records. The constructor binds every
 * table row, resolving its stage names to creators and its program name to an image. Registering a
 * bound name then gives the program an id, builds a prototype for each stage that has a creator
 * and appends a record, so binding has to come before registering. The record's position is the
 * handle that the checked readers take, and it stays good because records are not removed until
 * the destructor runs.
 */
#include "graphics/effects/GX_ParticleManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_MicroManager.h"
#include "graphics/effects/GX_ParticleContext.h"
#include "graphics/effects/GX_ParticleEffectContext.h"
#include "graphics/effects/GX_ParticlePrograms.h"
#include "platform/ee/EE_Memory.h"

#include <string>

gxxParticleManager* gxxParticleManager::s_instance = nullptr;

namespace {

constexpr char kNullContext[] = "gxxParticleContext_NULL";
constexpr char kStagePrefix[] = "gxxParticleContext_";
// Room for 32 registrations before m_records reallocates, which would invalidate references handed
// out by GetRecord; handles are indices and survive it.
constexpr int kReservedRecords = 32;

// The pipelines the game binds, in order: name, the four stages ("NULL" for none) and the program.
struct PipelineRow {
  const char* name;
  const char* stages[4];
  const char* program;
};
// Each program name must match an entry of the program table exactly, because
// BindParticlePipelines reads the image it finds straight away.
constexpr PipelineRow kPipelines[] = {
    {"gxxPPP_BufferColorTableQuad",
     {"PhysicsBuffer", "ColorTable", "Transform", "PrimitiveQuad"},
     "BufferColorTableQuad"},
    {"gxxPPP_CubeEmitterColorSimpleQuadAnimation",
     {"PhysicsCubeEmitter", "ColorSimpleGraph", "Transform", "PrimitiveQuadTextureAnimation"},
     "CubeEmitterColorSimpleQuadAnimation"},
    {"gxxPPP_CubeEmitterColorTableQuadAnimation",
     {"PhysicsCubeEmitter", "ColorTable", "Transform", "PrimitiveQuadTextureAnimation"},
     "CubeEmitterColorTableQuadAnimation"},
    {"gxxPPP_CubeEmitterColorTableSpriteAnimation",
     {"PhysicsCubeEmitter", "ColorTable", "Transform", "PrimitiveSpriteTextureAnimation"},
     "CubeEmitterColorTableSpriteAnimation"},
    {"gxxPPP_PointEmitterColorBlackBodySprite",
     {"PhysicsPointEmitter", "NULL", "Transform", "PrimitiveSprite"},
     "PointEmitterColorBlackBodySprite"},
    {"gxxPPP_PointEmitterColorSimpleGraphMotionQuadAnimation",
     {"PhysicsPointEmitter", "ColorSimpleGraph", "MotionCompensatedTransform", "PrimitiveQuadTextureAnimation"},
     "PointEmitterColorSimpleGraphMotionQuadAnimation"},
    {"gxxPPP_PointEmitterColorSimpleGraphMotionSprite",
     {"PhysicsPointEmitter", "ColorSimpleGraph", "MotionCompensatedTransform", "PrimitiveSprite"},
     "PointEmitterColorSimpleGraphMotionSprite"},
    {"gxxPPP_PointEmitterColorSimpleGraphQuadAnimation",
     {"PhysicsPointEmitter", "ColorSimpleGraph", "Transform", "PrimitiveQuadTextureAnimation"},
     "PointEmitterColorSimpleGraphQuadAnimation"},
    {"gxxPPP_PointEmitterColorSimpleGraphSprite",
     {"PhysicsPointEmitter", "ColorSimpleGraph", "Transform", "PrimitiveSprite"},
     "PointEmitterColorSimpleGraphSprite"},
    {"gxxPPP_PointEmitterColorTableQuad",
     {"PhysicsPointEmitter", "ColorTable", "Transform", "PrimitiveQuad"},
     "PointEmitterColorTableQuad"},
    {"gxxPPP_PointEmitterColorTableQuadAnimation",
     {"PhysicsPointEmitter", "ColorTable", "Transform", "PrimitiveQuadTextureAnimation"},
     "PointEmitterColorTableQuadAnimation"},
    {"gxxPPP_PointEmitterColorTableSprite",
     {"PhysicsPointEmitter", "ColorTable", "Transform", "PrimitiveSprite"},
     "PointEmitterColorTableSprite"},
    {"gxxPPP_PointTailEmitterColorSimpleGraphLineAnimation",
     {"PhysicsPointTrailEmitter", "ColorSimpleGraph", "Transform", "PrimitiveLineAnimation"},
     "PointTailEmitterColorSimpleGraphLineAnimation"},
    {"gxxPPP_PointTailEmitterColorSimpleGraphLineTx",
     {"PhysicsPointTrailEmitter", "ColorSimpleGraph", "Transform", "PrimitiveLineTexture"},
     "PointTailEmitterColorSimpleGraphLineTx"},
    {"gxxPPP_Ribbon", {"RibbonEmitter", "NULL", "Transform", "Ribbon"}, "Ribbon"},
    {"gxxPPP_RibbonTrail", {"RibbonEmitter", "NULL", "Transform", "RibbonTrail"}, "Ribbon"},
    {"gxxPPP_SpiralColorGraphQuad",
     {"PhysicsSpiralEmitter", "ColorSimpleGraph", "Transform", "PrimitiveQuad"},
     "SpiralColorGraphQuad"},
    {"gxxPPP_SpiralColorGraphQuadAnimation",
     {"PhysicsSpiralEmitter", "ColorSimpleGraph", "Transform", "PrimitiveQuadTextureAnimation"},
     "SpiralColorGraphQuadAnimation"},
    {"gxxPPP_SplinePointEmitterColorSimpleGraphSprite",
     {"SplineEmitter", "ColorSimpleGraph", "Transform", "PrimitiveSprite"},
     "SplinePointEmitterColorSimpleGraphSprite"},
};

// Resolved once, when the pipeline is bound, so a stage type's creator has to be known to the
// context manager by then.
gxxContextCreator StageCreator(const char* name) {
  if (name == nullptr) return nullptr;
  return gxxContextManager::GetContextCreator(name);
}

}  // namespace

gxxParticleManager::gxxParticleManager() {
  s_instance = this;
  // Only fills m_bindings; no program reaches the micro manager and no stage prototype is made
  // until RegisterPipeline.
  BindParticlePipelines();
  m_records.reserve(kReservedRecords);
  m_prototypeEffectContext =
      static_cast<gxxParticleEffectContext*>(gxxContextManager::CreateContext("gxxParticleEffectContext"));
}

gxxParticleManager::~gxxParticleManager() {
  s_instance = nullptr;
  // Covers the prototypes alone; contexts handed out by CreateContext were never stored here and
  // are left untouched.
  for (PipelineRecord& record : m_records) {
    for (gxxParticleContext* prototype : record.prototypes) gxxContextManager::DeleteContext(prototype);
  }
  m_records.clear();
  m_names.clear();
  // The map holds raw owning pointers, so each binding is deleted by hand; the records only share
  // them.
  for (auto& [name, binding] : m_bindings) delete binding;
  m_bindings.clear();
  gxxContextManager::DeleteContext(m_prototypeEffectContext);
}

void gxxParticleManager::BindParticlePipeline(const char* name, const char* stage0, const char* stage1,
                                              const char* stage2, const char* stage3, const std::uint32_t* programStart,
                                              const std::uint32_t* programEnd) {
  // Copies the name but keeps just the two program pointers, so the program words must outlive the
  // binding. The creators start out null.
  auto* binding = new gxxParticlePipelineBinding{programStart, programEnd, name, {}};
  const char* stages[c_stageCount] = {stage0, stage1, stage2, stage3};
  for (int stage = 0; stage < c_stageCount; ++stage) binding->creators[stage] = StageCreator(stages[stage]);
  // emplace leaves an existing entry alone, so for a repeated name the old binding is freed and
  // its map slot takes the new one.
  auto [it, inserted] = m_bindings.emplace(name, binding);
  if (!inserted) {
    delete it->second;
    it->second = binding;
  }
}

void gxxParticleManager::BindParticlePipelines() {
  for (const PipelineRow& row : kPipelines) {
    // Holds the full names while BindParticlePipeline reads them through c_str; "Transform"
    // becomes "gxxParticleContext_Transform".
    std::string stages[c_stageCount];
    for (int stage = 0; stage < c_stageCount; ++stage)
      stages[stage] =
          std::string(row.stages[stage]) == "NULL" ? kNullContext : kStagePrefix + std::string(row.stages[stage]);
    const gxxParticleProgramImage* image = gxxFindParticleProgram(row.program);
    BindParticlePipeline(row.name, stages[0].c_str(), stages[1].c_str(), stages[2].c_str(), stages[3].c_str(),
                         image->begin, image->end);
  }
}

// A bound name gets a further record on each call: if "gxxPPP_Ribbon" is registered first and then
// again, handles 0 and 1 both work and the name leads to 1. This lookup among the bindings is
// case-sensitive, unlike the one in GetPipeline.
void gxxParticleManager::RegisterPipeline(const std::string& name) {
  const auto found = m_bindings.find(name);
  if (found == m_bindings.end()) return;
  gxxParticlePipelineBinding* binding = found->second;
  if (vu1MicroManager == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Particle pipeline \"%s\": no VU1 micro manager to register with\n", name.c_str()));
    qorFatalErrorMinimal();
  }
  // The program's start address is the key for sharing: both ribbon pipelines point to the same
  // image, so the second to register finds the id of the first and skips Register.
  const std::uint32_t source = platform::ee::BusAddress(binding->programStart);
  int id = vu1MicroManager->GetIDForEntryPoint(source);
  if (id < 0) {
    id = vu1MicroManager->GetUniqueID();
    // Four 32-bit words make a quadword, so a 192-word image counts as 48.
    const int quadwords = static_cast<int>(binding->programEnd - binding->programStart) / 4;
    vu1MicroManager->Register(source, quadwords, id, 0, binding->name.c_str());
  }
  // The record points to the binding rather than copying it; CreateContext reads the creators
  // through that pointer.
  PipelineRecord record{static_cast<std::uint32_t>(id), {nullptr, nullptr, nullptr, nullptr}, binding, 0, name};
  for (int stage = 0; stage < c_stageCount; ++stage) {
    // A stage without a creator keeps a null prototype and adds nothing to the total, so code that
    // walks the prototypes must expect gaps.
    if (binding->creators[stage] == nullptr) continue;
    record.prototypes[stage] = static_cast<gxxParticleContext*>(binding->creators[stage]());
    record.totalModuleContextSize += record.prototypes[stage]->GetContextSize();
  }
  m_records.push_back(record);
  // Runs after push_back, so the size less one is the new record's index; the assignment
  // overwrites an older index under the same name.
  m_names[name] = static_cast<int>(m_records.size()) - 1;
}

int gxxParticleManager::GetPipeline(const std::string& name) const {
  const auto found = m_names.find(name);
  return found == m_names.end() ? -1 : found->second;
}

// One unsigned comparison catches negative handles too: a -1 from GetPipeline arrives as
// 4294967295, fails the test, and the cast prints it as -1 again.
void gxxParticleManager::CheckPipeline(unsigned int pipeline, const char* operation) const {
  if (pipeline < m_records.size()) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("Particle manager: %s of pipeline %d, outside the %d registered\n", operation,
                                     static_cast<int>(pipeline), static_cast<int>(m_records.size())));
  qorFatalErrorMinimal();
}

const gxxParticleManager::PipelineRecord& gxxParticleManager::GetRecord(unsigned int pipeline) const {
  CheckPipeline(pipeline, "GetRecord");
  return m_records[pipeline];
}

std::uint32_t gxxParticleManager::GetMicrocodeID(unsigned int pipeline) const {
  CheckPipeline(pipeline, "GetMicrocodeID");
  return m_records[pipeline].microcodeID;
}

int gxxParticleManager::GetTotalModuleContextSize(unsigned int pipeline) const {
  CheckPipeline(pipeline, "GetTotalModuleContextSize");
  return m_records[pipeline].totalModuleContextSize;
}

gxxParticleContext* gxxParticleManager::CreateContext(unsigned int pipeline, int stage) const {
  CheckPipeline(pipeline, "CreateContext");
  // The stage is signed, so both ends need a test, unlike the unsigned pipeline index.
  if (stage < 0 || stage >= c_stageCount) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("Particle manager: stage %d of pipeline \"%s\"\n",
                                                                stage, m_records[pipeline].name.c_str()));
    qorFatalErrorMinimal();
  }
  // Uses the creator and not the prototype, so the result is separate from the record; the manager
  // keeps no pointer to it, which leaves it to the caller.
  const gxxContextCreator creator = m_records[pipeline].binding->creators[stage];
  return creator ? static_cast<gxxParticleContext*>(creator()) : nullptr;
}
