/*
 * Keeps a single flag that startup sets and shutdown clears.
 */
#include "game/effects/GM_ParticlePipelineManager.h"

bool gmParticlePipelineManager::s_pipelinesStarted = false;

void gmParticlePipelineManager::StartupParticlePipelines() {
  s_pipelinesStarted = true;
}

void gmParticlePipelineManager::ShutdownParticlePipelines() {
  s_pipelinesStarted = false;
}
