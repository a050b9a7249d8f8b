/*
 * Defines three shake presets whose values are matched to the struct's fields by position, so
 * reordering those fields would change the shakes without a compile error.
 */
#include "game/render/cameras/GM_CameraShakeParameters.h"

const gmCameraShakeParameters gmCameraShakeParameters_HighFrequencyPositionShake = {
    mlVector3D(0.16f, 0.17f, 0.1f), 0.93f, 1.0f, 0.0f, 0.0f, 0.1f};
const gmCameraShakeParameters gmCameraShakeParameters_HighFrequencyShake = {
    mlVector3D(0.16f, 0.17f, 0.1f), 0.93f, -0.1f, 1.0f, 75.0f, 2.0f};
const gmCameraShakeParameters gmCameraShakeParameters_LowFrequencyShake = {
    mlVector3D(0.4f, 0.42f, 0.51f), 0.95f, -0.1f, 1.0f, 75.0f, 10.0f};
