// The rings of the front-end room: the main menu ring with its five faces, the stacks of decorative rings
// that drop into place and spin, the level and power rings, glows, and the room's floors and walls. Finds
// them by name when the front end starts, gives each of the 57 rings a moving-object state tuned from the
// tables, updates them every frame, turns the main ring to the face the main ring screen asks for and keeps
// the electric ring turning.
#pragma once
#include "game/ui/GM_MovingObjectState.h"

class gxSceneNode;

class gmUIRingEffects {
 public:
  enum Rings : int { c_ringCount = 57, c_mainMenuRing = 10, c_globe = 12, c_fmvScreen = 11 };
  // 0 exit, 1 options, 2 missions, 3 companion robots, 4 characters.
  using MainMenuRingFace = int;

  static constexpr char c_LectricRingName[] = "Lectric_Ring";

  gmUIRingEffects();
  ~gmUIRingEffects();
  gmUIRingEffects(const gmUIRingEffects&) = delete;
  gmUIRingEffects& operator=(const gmUIRingEffects&) = delete;
  static gmUIRingEffects* GetInstance() { return m_instance; }

  void StartUp();
  void Update(float dt);
  // Every ring state lets go of its node, positions and scales to zero.
  void Shutdown();
  // Turns the main ring the short way to face 0..4; any other face is only stored.
  void SpinMainMenuRing(MainMenuRingFace face);
  // The ring's node looked up again in the world model; null when it has none.
  gxSceneNode* GetRing(Rings ring) const;

  // The ring's node name (null outside 0..56).
  static const char* GetRingName(int ring);
  // The spin speed the ring starts with, in turns an update (0 outside 0..56).
  static float GetRingSpinningSpeed(int ring);

  float m_LectricPhase = 0.0f;
  gxSceneNode* m_LectricRing = nullptr;
  gxSceneNode* m_GlobeNode = nullptr;
  gxSceneNode* m_FMVScreenNode = nullptr;
  MainMenuRingFace m_MainMenuRingFace = 4;
  gxSceneNode* m_RingNodes[c_ringCount] = {};
  gmMovingObjectState m_Rings[c_ringCount];

 private:
  static gmUIRingEffects* m_instance;
};
