// A group of 64 fragments under one scene node "ExplosionShrapnel", lent out whole: kept on the dismemberment
// controller's idle list between loans (linked through `next`).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <vector>

class gmDamageGib;
class gxSceneNode;

class gmDamageGibPoolInfo {
 public:
  static constexpr int c_fragments = 64;
  static constexpr const char* c_rootName = "ExplosionShrapnel";
  // Fragments a spherical burst launches and updates.
  static constexpr int c_sphericalFragments = 40;
  // The launch: a direction drawn upwards, a push of 50000 give or take half, a spin of 2% to 2.5% of it.
  static constexpr float c_push = 50000.0f;
  static constexpr float c_pushVariation = 0.5f;
  static constexpr float c_spinLow = 0.02f;
  static constexpr float c_spinHigh = 0.025f;

  gmDamageGibPoolInfo();
  // Deletes the fragments and the root with their nodes.
  ~gmDamageGibPoolInfo();
  gmDamageGibPoolInfo(const gmDamageGibPoolInfo&) = delete;
  gmDamageGibPoolInfo& operator=(const gmDamageGibPoolInfo&) = delete;

  // Attaches the group to the scene and launches its first fragments from `centre`.
  void InitSpherical(const mlVector3D& centre);
  void Update(float dt);
  // Takes the root off its parent (nothing when it has none).
  void End();

  // Launches the first `count` fragments from `centre` + (0, 0, 1), then steps each once: the draws of one
  // fragment are its direction, its push, three signs, three spin magnitudes, then its scale.
  void Launch(const mlVector3D& centre, int count, float dt);
  void UpdateFragments(int count, float dt);

  gmDamageGibPoolInfo* next = nullptr;
  gxSceneNode* root;
  std::vector<gmDamageGib*> fragments;
};
