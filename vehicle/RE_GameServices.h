// What the car model asks of the game: the up direction and the ground height at a point (and, later, the
// first player and damage). The game fills the table at start-up; until then the up direction is +Z and
// there is no ground. Tests register fakes.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

// The ground below a point: the point's height above it and the ground's normal.
struct reGroundHeightResult {
  float height = 0.0f;
  mlVector3D normal{0.0f, 0.0f, 1.0f};
};

struct reGameServices {
  // The world up direction at a position (a unit vector).
  mlVector3D (*getUpVector)(const mlVector3D& position);
  // Whether the level's collision scene lies below `point` along `direction`; fills the height of the point
  // above it and the ground normal.
  bool (*getHeightAtPoint)(reGroundHeightResult& result, const mlVector3D& point, const mlVector3D& direction);
};

// The table in use; never null.
const reGameServices& reGetGameServices();
// Replaces the table (null puts the defaults back).
void reSetGameServices(const reGameServices* services);
