// The scene tree's partitions, by which model descriptions, texture groups and material assignment
// archives are indexed.
#pragma once

enum gmManagedNodeType : int {
  gmManagedNodeType_None = -1,
  gmManagedNodeType_StaticScene = 0,
  gmManagedNodeType_IncidentalScene = 1,
  gmManagedNodeType_Sky = 2,
  gmManagedNodeType_Ecosystem = 3,
  gmManagedNodeType_EcoGlobe = 4,
  gmManagedNodeType_Grass = 5,
  gmManagedNodeType_Creature = 6,
  gmManagedNodeType_Boss0 = 7,
  gmManagedNodeType_Boss1 = 8,
  gmManagedNodeType_Boss2 = 9,
  gmManagedNodeType_GizmitePickup = 10,
  gmManagedNodeType_Pickup = 11,
  gmManagedNodeType_Translucent = 12,
  gmManagedNodeType_TranslucentWithFog = 13,
  gmManagedNodeType_Effects = 14,
  gmManagedNodeType_HUD = 15,
  gmManagedNodeType_NonRendering = 16,
  gmManagedNodeType_Debugging = 17,
  gmManagedNodeType_Count = 18,
};
