// The game's particle pipelines: the particle context and manager with the named pipeline presets that the
// game's effects draw through, made once when the render device starts.
// Stand-in: makes no context, manager or preset yet.
#pragma once

class gmParticlePipelineManager {
 public:
  static void StartupParticlePipelines();
  static void ShutdownParticlePipelines();
  static bool ArePipelinesStarted() { return s_pipelinesStarted; }

 private:
  static bool s_pipelinesStarted;
};
