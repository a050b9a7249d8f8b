/*
 * Owns one heap-allocated table of model and texture records, created and freed on request and
 * searched from front to back by model pointer.
 */
#include "game/effects/components/GM_ComponentModelDatabase.h"

std::vector<t_modelInfo>* g_componentModelDatabase = nullptr;

void gmStartupComponentModelDatabase() {
  if (g_componentModelDatabase == nullptr) g_componentModelDatabase = new std::vector<t_modelInfo>;
}

void gmShutdownComponentModelDatabase() {
  delete g_componentModelDatabase;
  g_componentModelDatabase = nullptr;
}

// The result points into the vector, so a record added later can invalidate it.
const t_modelInfo* gmFindComponentModel(const gxSceneNode* model) {
  if (g_componentModelDatabase == nullptr) return nullptr;
  for (const t_modelInfo& info : *g_componentModelDatabase)
    if (info.model == model) return &info;
  return nullptr;
}
