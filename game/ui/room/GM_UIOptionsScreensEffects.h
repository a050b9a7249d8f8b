// The television wall of the front-end room: two large screens that show the front end's screen texture,
// twelve small screens of which a random one on each side lights every few seconds, and twelve ping lights.
#pragma once
#include "game/ui/GM_MovingObjectState.h"

class gxSceneNode;

class gmUIOptionsScreensEffects {
 public:
  static constexpr int c_nodeCount = 26;
  static constexpr int c_leftLarge = 6;
  static constexpr int c_rightLarge = 13;
  // 0 the wall idles with random screens, 1 all dark, 2 the large screens show the screen texture.
  using OptionScreensState = int;

  gmUIOptionsScreensEffects();
  ~gmUIOptionsScreensEffects();
  gmUIOptionsScreensEffects(const gmUIOptionsScreensEffects&) = delete;
  gmUIOptionsScreensEffects& operator=(const gmUIOptionsScreensEffects&) = delete;
  static gmUIOptionsScreensEffects* GetInstance() { return m_instance; }

  // Every node must be in the room: a missing one stops the program naming it.
  void StartUp();
  void Update(float dt);
  void SetState(OptionScreensState state);
  void Shutdown() {}

  static const char* GetNodeName(int index);

  gxSceneNode* m_Nodes[c_nodeCount] = {};
  gmMovingObjectState m_States[c_nodeCount];
  float m_LeftTimer = 0.0f;
  int m_LeftLit = 0;
  float m_RightTimer = 0.0f;
  int m_RightLit = 0;

 private:
  // One draw of the program's shared random generator, 0..65535.
  static unsigned int Draw();
  void Flicker(float& timer, int& lit, int first, float dt);

  static gmUIOptionsScreensEffects* m_instance;
};
