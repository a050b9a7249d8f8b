// What the camera and scene-node motion interpolators share: the interpolation of rotations and transforms,
// the transform from the first field's camera space to the second's and its hand-over to the device, and the
// switches of the current render.
#pragma once

class mlQuaternion;
class mlTransform;
class gxCameraMotionInterpolator;

// The camera interpolator applied last; node interpolators work only once it is set.
extern gxCameraMotionInterpolator* g_lastCameraMotionInterpolator;
// Set by the camera's state update when the camera cut: node interpolators then show the current state in
// both fields.
extern bool g_gxInternal_motionInterpolationEnabledForCurrentRender;

// a + t (b - a), normalised, with b negated first when it lies in the other hemisphere.
mlQuaternion gxQuaternionInterpolateFast(float t, const mlQuaternion& a, const mlQuaternion& b);
// Rotation by gxQuaternionInterpolateFast, translation and scale linear.
void gxInternal_InterpolateTransformFast(mlTransform& out, float t, const mlTransform& a, const mlTransform& b);
// The transform from camera 1's local space to camera 2's, given that the node moved from nodeInterpolated
// to nodeNow; with identity node transforms, camera1 then the inverse of camera2.
mlTransform CombineDualFieldTransforms(const mlTransform& camera1, const mlTransform& camera2,
                                       const mlTransform& nodeNow, const mlTransform& nodeInterpolated);
// The same transform taken to camera space, as the device's camera-1-to-camera-2 matrix (transform state 11).
void ApplyDualFieldTransform(const mlTransform& t);
// The scene display's entry: updates the camera's history (unless frozen) and applies its second field.
void ApplyCameraMotionInterpolator(gxCameraMotionInterpolator* interpolator, bool useFovRatio);
