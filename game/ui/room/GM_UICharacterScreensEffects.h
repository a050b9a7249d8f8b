// The character select pieces of the front-end room: the turntable ("S_Hub") that turns the chosen hero to
// the camera, four six-segment bars (attack, defence, speed, power) that drop in with staggered delays and
// light as many segments as the hero's rating allows, and the picture of the hero's vehicle form.
#pragma once
#include "game/ui/GM_MovingObjectState.h"

class gxSceneNode;

class gmUICharacterScreensEffects {
 public:
  static constexpr int c_segmentCount = 6;
  static constexpr int c_barCount = 4;
  static constexpr int c_vehicleImageCount = 3;

  // 0 nothing, 1 drop bars, 2 hide, 3 hide then show, 4 bars white.
  using BarState = int;

  struct Bar {
    gxSceneNode* m_Nodes[c_segmentCount] = {};
    gmMovingObjectState m_States[c_segmentCount];
  };

  gmUICharacterScreensEffects();
  ~gmUICharacterScreensEffects();
  gmUICharacterScreensEffects(const gmUICharacterScreensEffects&) = delete;
  gmUICharacterScreensEffects& operator=(const gmUICharacterScreensEffects&) = delete;
  static gmUICharacterScreensEffects* GetInstance() { return m_instance; }

  // Every node must be in the room: a missing one stops the program naming it.
  void StartUp();
  void Shutdown() {}
  void Update(float dt);
  void SetState(BarState state);
  // Lights the segments of all four bars from the current hero's ratings.
  void SetValues();
  void SetCharacterFacingCameraInstant(unsigned short character);
  void SetCharacterFacingCamera(unsigned short character);

  // The bar of index 0 attack, 1 defence, 2 speed, 3 power.
  Bar& GetBar(int bar);
  // The rating (0..100) of a bar for a hero; power from the hero's "PowerCapacity".
  static int GetRating(int bar, unsigned short character);

  Bar m_AttackBar;
  Bar m_DefenceBar;
  Bar m_SpeedBar;
  Bar m_PowerBar;
  gxSceneNode* m_VehicleImages[c_vehicleImageCount] = {};
  gmMovingObjectState m_VehicleImageStates[c_vehicleImageCount];
  gxSceneNode* m_Hub = nullptr;
  gmMovingObjectState m_HubState;
  unsigned short m_Character = 0;
  BarState m_BarState = 4;
  float m_BarTimer = 0.0f;
  float m_HubBase = 0.0f;

 private:
  // The vehicle picture state of the current hero; null for a hero above 2.
  gmMovingObjectState* CurrentVehicleImage();

  static gmUICharacterScreensEffects* m_instance;
};
