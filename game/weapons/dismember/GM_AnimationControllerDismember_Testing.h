// Test-only entry points of the dismemberment controller: where its damage model comes from.
#pragma once

class gxSceneNode;

class gmAnimationControllerDismember_Testing {
 public:
  // The first controller takes its damage model from `loader` instead of the animation manager; null puts
  // the animation manager back.
  using Loader = gxSceneNode* (*)();
  static void SetDamageModelLoader(Loader loader);
};
