// Tuning of the trees promoted to meshes near the camera.
#pragma once

// The squared horizontal distances from the camera at which a promoted tree fades out and back in (49 and
// 81 unless the player robot, every frame, pulls them in to keep the plants between it and the camera clear).
extern float g_ecoFadeOutTriggerDistanceSquared;
extern float g_ecoFadeInTriggerDistanceSquared;
