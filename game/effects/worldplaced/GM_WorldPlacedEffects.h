// The effects the level places on its scene nodes whose names begin with "WPE_" (inside instanced
// prototypes too): loaded when the level starts, started at the first update, placed and shown by the
// scene's culling each rendered frame between SceneCullStart and SceneCullEnd.
#pragma once
#include "game/effects/parameters/GM_ParameterTypes.h"

#include <string>
#include <vector>

class gxSceneNode;
class gmWorldPlacedEffect;
class gmWorldPlacedEffectNode;
class gxSceneNodeInstanceCullNotify;

class gmWorldPlacedEffects {
 public:
  // "Position" (three floats) then "Orientation" (a quaternion).
  static const gmParameterDescription s_worldPlacedEffectParametersDescription[];

  gmWorldPlacedEffects();
  ~gmWorldPlacedEffects();
  gmWorldPlacedEffects(const gmWorldPlacedEffects&) = delete;
  gmWorldPlacedEffects& operator=(const gmWorldPlacedEffects&) = delete;

  static gmWorldPlacedEffects* GetInstance() { return m_instance; }

  // The current level's placements (the episode directory, the level's static scene); installs the cull
  // notify.
  void Startup();
  // The first call after Startup starts every effect.
  void Update();
  void SceneCullStart();
  void SceneCullEnd();
  void Shutdown();

  void LoadWorldPlacedEffectPlacements(const std::string& directory, gxSceneNode* root);
  // The effect name of a placement node: up to the first "_" at or after position 4, or the whole name.
  static std::string EffectName(const char* nodeName);
  static bool IsPlacementName(const char* nodeName);

  const std::vector<gmWorldPlacedEffect*>& GetEffects() const { return m_effects; }
  const std::vector<gmWorldPlacedEffectNode*>& GetNodes() const { return m_nodes; }
  bool GetStarted() const { return m_started; }

 private:
  void VisitAll(const std::string& directory, gxSceneNode* node);
  void Visit(const std::string& directory, gxSceneNode* node);

  std::vector<gmWorldPlacedEffect*> m_effects;
  bool m_started = false;
  std::vector<gmWorldPlacedEffectNode*> m_nodes;
  gxSceneNodeInstanceCullNotify* m_cullNotify = nullptr;

  static gmWorldPlacedEffects* m_instance;
};
