// The game's VU1 particle pipelines: registers the nineteen named pipelines with the library's particle
// manager once when the systems start, and per level (or front end) owns the scene node under which every
// pipeline effect of an effect component hangs, making those effects on request.
#pragma once

class gmBlockSceneUpdate;
class gxVertexSet;
class gxxContextManager;
class gxxParticleEffect_DataDriven;
class gxxParticleEffect_VertexBuffer;
class gxxParticleManager;

class gmParticlePipelineManager {
 public:
  // Managed node type of the scene tree that the manager's node goes under (the effects partition).
  static constexpr int c_managedNodeType = 14;
  // Display list the pipeline effects draw in.
  static constexpr int c_displayList = 23;
  static constexpr int c_pipelineCount = 19;
  // The registered pipelines, in registration order.
  static const char* const c_pipelineNames[c_pipelineCount];

  static void StartupParticlePipelines();
  static void ShutdownParticlePipelines();
  static bool ArePipelinesStarted() { return s_particleManager != nullptr; }
  static gxxContextManager* GetContextManager() { return s_contextManager; }
  static gxxParticleManager* GetParticleManager() { return s_particleManager; }

  // Without a scene tree manager the manager keeps its node and deletes it at shut-down.
  static void Startup();
  static void Shutdown();
  static gmParticlePipelineManager* GetInstance() { return s_instance; }
  // The manager runs and the pipelines are registered: pipeline effects can be made.
  static bool IsRunning() { return s_instance != nullptr && s_particleManager != nullptr; }
  // Fatal, naming the pipeline and the caller, when the manager or the pipelines are not running.
  static gmParticlePipelineManager& Require(const char* pipeline, const char* caller);

  gmParticlePipelineManager(const gmParticlePipelineManager&) = delete;
  gmParticlePipelineManager& operator=(const gmParticlePipelineManager&) = delete;

  gxxParticleEffect_DataDriven* CreateEffect(const char* pipeline);
  // `vertices` may be null.
  gxxParticleEffect_VertexBuffer* CreateVertexBufferEffect(const char* pipeline, gxVertexSet* vertices);
  void Update(float) {}

  gmBlockSceneUpdate* GetNode() const { return m_node; }

 private:
  gmParticlePipelineManager();
  ~gmParticlePipelineManager();

  gmBlockSceneUpdate* m_node;
  bool m_ownsNode = false;

  static gmParticlePipelineManager* s_instance;
  static gxxContextManager* s_contextManager;
  static gxxParticleManager* s_particleManager;
};
