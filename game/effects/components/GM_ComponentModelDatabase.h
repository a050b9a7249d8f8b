// The texture found on each model that model components draw, one record per model in the order met; it
// lives from the effect system's start-up to its shut-down and holds no references.
#pragma once
#include <vector>

class gxSceneNode;
class gxTexture;

struct t_modelInfo {
  gxSceneNode* model;
  gxTexture* texture;
};

// Null outside the effect system's life.
extern std::vector<t_modelInfo>* g_componentModelDatabase;

void gmStartupComponentModelDatabase();
void gmShutdownComponentModelDatabase();
// The record of the model, or null.
const t_modelInfo* gmFindComponentModel(const gxSceneNode* model);
