// What the car model asks of the game: the up direction and the ground height at a point, the first
// player's creature with its landing values, damage to a creature and the view a creature is seen in. The
// game fills the table at start-up; until then the up direction is +Z, there is no ground and no player,
// damage goes nowhere and every view is 0. Tests register fakes.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

// The ground below a point: the point's height above it and the ground's normal.
struct reGroundHeightResult {
  float height = 0.0f;
  mlVector3D normal{0.0f, 0.0f, 1.0f};
};

// One hit handed to a creature: who dealt it, its kind and code, where, how much, which way and how fast.
struct reDamage {
  void* source = nullptr;
  int type = 0;
  int code = 0;
  mlVector3D position{0.0f, 0.0f, 0.0f};
  float amount = 0.0f;
  mlVector3D direction{0.0f, 0.0f, 0.0f};
  float speed = 0.0f;
};

struct reGameServices {
  // The world up direction at a position (a unit vector).
  mlVector3D (*getUpVector)(const mlVector3D& position) = nullptr;
  // Whether the level's collision scene lies below `point` along `direction`; fills the height of the point
  // above it and the ground normal.
  bool (*getHeightAtPoint)(reGroundHeightResult& result, const mlVector3D& point, const mlVector3D& direction) = nullptr;
  // The first player's creature, null when there is none.
  void* (*getFirstPlayerCreature)() = nullptr;
  // The first player's character's landing threshold (a height) and damage factor, from its static record's
  // "FallDamageHeight" and "FallDamageValue"; false when there is no player.
  bool (*getLandingDamage)(float& threshold, float& factor) = nullptr;
  // `creature` (a collision entity's owner) takes the damage; a null creature takes nothing.
  void (*takeDamage)(void* creature, const reDamage& damage) = nullptr;
  // The view the owner of a car is seen in.
  int (*getViewIndex)(void* owner) = nullptr;
};

// The table in use; never null.
const reGameServices& reGetGameServices();
// Replaces the table (null puts the defaults back; a null entry takes its default).
void reSetGameServices(const reGameServices* services);
