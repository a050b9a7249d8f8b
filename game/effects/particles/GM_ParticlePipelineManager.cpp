/*
 * Sets up the particle pipelines and makes the effects that use them. Two lifetimes meet here: the
 * static context and particle managers, made by StartupParticlePipelines, and the single instance,
 * made by Startup, whose scene node is the parent of the effects. Both must exist before Require
 * lets a caller through to the create methods.
 */
#include "game/effects/particles/GM_ParticlePipelineManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/effects/GM_BlockSceneUpdate.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"
#include "graphics/effects/GX_ParticleEffect_VertexBuffer.h"
#include "graphics/effects/GX_ParticleManager.h"

// The array bound is c_pipelineCount, so the two change together: a name too many does not
// compile, and a name too few leaves a null entry that would be passed to RegisterPipeline.
const char* const gmParticlePipelineManager::c_pipelineNames[c_pipelineCount] = {
    "gxxPPP_BufferColorTableQuad",
    "gxxPPP_CubeEmitterColorSimpleQuadAnimation",
    "gxxPPP_CubeEmitterColorTableQuadAnimation",
    "gxxPPP_CubeEmitterColorTableSpriteAnimation",
    "gxxPPP_PointEmitterColorBlackBodySprite",
    "gxxPPP_PointEmitterColorSimpleGraphMotionQuadAnimation",
    "gxxPPP_PointEmitterColorSimpleGraphMotionSprite",
    "gxxPPP_PointEmitterColorSimpleGraphQuadAnimation",
    "gxxPPP_PointEmitterColorSimpleGraphSprite",
    "gxxPPP_PointEmitterColorTableQuad",
    "gxxPPP_PointEmitterColorTableQuadAnimation",
    "gxxPPP_PointEmitterColorTableSprite",
    "gxxPPP_PointTailEmitterColorSimpleGraphLineAnimation",
    "gxxPPP_PointTailEmitterColorSimpleGraphLineTx",
    "gxxPPP_Ribbon",
    "gxxPPP_RibbonTrail",
    "gxxPPP_SpiralColorGraphQuad",
    "gxxPPP_SpiralColorGraphQuadAnimation",
    "gxxPPP_SplinePointEmitterColorSimpleGraphSprite",
};

gmParticlePipelineManager* gmParticlePipelineManager::s_instance = nullptr;
gxxContextManager* gmParticlePipelineManager::s_contextManager = nullptr;
gxxParticleManager* gmParticlePipelineManager::s_particleManager = nullptr;

namespace {
// Scene-node flags of the manager's node: drawn (bit 0) and bit 1.
constexpr unsigned int kNodeFlags = 0x3;
}  // namespace

void gmParticlePipelineManager::StartupParticlePipelines() {
  // A repeated call does nothing, so no pipeline is registered twice.
  if (s_particleManager != nullptr) return;
  s_contextManager = new gxxContextManager;
  s_particleManager = new gxxParticleManager;
  for (const char* name : c_pipelineNames) s_particleManager->RegisterPipeline(name);
}

void gmParticlePipelineManager::ShutdownParticlePipelines() {
  delete s_contextManager;
  // Cleared pointers let the pipelines be started again later and make a second shutdown harmless.
  s_contextManager = nullptr;
  delete s_particleManager;
  s_particleManager = nullptr;
}

gmParticlePipelineManager::gmParticlePipelineManager() : m_node(new gmBlockSceneUpdate) {
  // Adds to the flags the node already has instead of replacing them.
  m_node->SetFlags(m_node->GetFlags() | kNodeFlags);
  gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance();
  // The node joins the tree only if there is a partition for its type; otherwise the manager keeps
  // it and must delete it itself.
  if (trees != nullptr && trees->GetPartition(c_managedNodeType) != nullptr) {
    trees->AttachNode(m_node, c_managedNodeType);
  } else {
    m_ownsNode = true;
  }
  s_instance = this;
}

gmParticlePipelineManager::~gmParticlePipelineManager() {
  if (s_instance == this) s_instance = nullptr;
  // A node in the scene tree stays with it.
  if (m_ownsNode) delete m_node;
}

void gmParticlePipelineManager::Startup() {
  // The result of new is not stored here because the constructor records itself in s_instance. A
  // second call keeps the running instance.
  if (s_instance == nullptr) new gmParticlePipelineManager;
}

void gmParticlePipelineManager::Shutdown() {
  // The destructor clears s_instance, so calling this again deletes null, which does nothing.
  delete s_instance;
}

gmParticlePipelineManager& gmParticlePipelineManager::Require(const char* pipeline, const char* caller) {
  // The manager's effects are built from the registered pipelines' contexts.
  if (s_instance == nullptr || s_particleManager == nullptr) {
    // The suffix tells the two causes apart: it appears when the instance exists but the pipelines
    // were not registered.
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "%s: pipeline \"%s\" needs the particle pipeline manager, which is not running%s\n", caller,
        pipeline != nullptr ? pipeline : "(null)", s_instance != nullptr ? " (no pipelines registered)" : ""));
    // The return below dereferences s_instance, so this code relies on the call not coming back.
    qorFatalErrorMinimal();
  }
  return *s_instance;
}

gxxParticleEffect_DataDriven* gmParticlePipelineManager::CreateEffect(const char* pipeline) {
  auto* effect = new gxxParticleEffect_DataDriven(pipeline);
  // The components time these effects themselves.
  effect->SetSelfTimed(false);
  // Hanging the effect under the manager's node puts it in the scene; the manager keeps no other
  // record of it.
  effect->SetParent(m_node, gxSceneNode::kLastChild);
  effect->SetDisplayListIndex(c_displayList);
  return effect;
}

gxxParticleEffect_VertexBuffer* gmParticlePipelineManager::CreateVertexBufferEffect(const char* pipeline,
                                                                                    gxVertexSet* vertices) {
  // Self-timing stays as the effect's constructor leaves it, unlike in CreateEffect.
  auto* effect = new gxxParticleEffect_VertexBuffer(pipeline, vertices);
  effect->SetParent(m_node, gxSceneNode::kLastChild);
  effect->SetDisplayListIndex(c_displayList);
  return effect;
}
