// The birds' flight model in one tuning record: speeds, the flockmates' field of view, the strengths of the
// steers towards the flock's centre, away from or towards the nearest flockmate, towards the way point, to the
// cruising speed and between two heights above the ground; and the wing beat at the cruising speed.
#pragma once

struct gmBirdieParameters {
  float maximumSpeed;
  // acceleration = steering x maximum speed x this.
  float accelerationFactor;
  // Degrees; flockmates within half of it of the heading are seen.
  float fieldOfView;
  // Not consulted by the flight model.
  bool flag;
  float separationDistance;
  float separationStrength;
  float attractionStrength;
  bool speedControl;
  // Cruising speed = this x maximum speed.
  float cruiseFraction;
  float speedCorrectionMaximum;
  bool flocking;
  float cohesionStrength;
  bool heightControl;
  // Above the ground: higher birds sink, lower birds climb.
  float ceilingHeight;
  float floorHeight;
  float climbStrength;
  float sinkStrength;
  bool wayPointSteering;
  float wayPointStrength;
  // The wing beat's speed at the cruising speed.
  float animationSpeedFactor;
};

extern gmBirdieParameters g_birdieParameters;
// The animation actor's scale.
extern float g_birdieSizeScale;
extern float g_birdieTimeScale;
// Draws each flock's centre as a red cylinder.
extern bool g_gmBirdiesFlock_ShowIndicator;
