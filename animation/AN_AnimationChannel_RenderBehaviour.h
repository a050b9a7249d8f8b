// A drawing step a channel adds to one node: called before and after the node's prototype mesh draws, with
// the channel time and weight of the frame's application.
#pragma once

class gxSceneNode;

class anAnimationChannel_RenderBehaviour {
 public:
  anAnimationChannel_RenderBehaviour() = default;
  anAnimationChannel_RenderBehaviour(const anAnimationChannel_RenderBehaviour&) = delete;
  anAnimationChannel_RenderBehaviour& operator=(const anAnimationChannel_RenderBehaviour&) = delete;
  virtual ~anAnimationChannel_RenderBehaviour() = default;

  virtual void PreRender(gxSceneNode* node) = 0;
  virtual void PostRender(gxSceneNode* node) = 0;

  anAnimationChannel_RenderBehaviour* next = nullptr;
  float time = 0.0f;
  float weight = 0.0f;
};
