/*
 * Computes the 2D and 3D vectors that effect behaviours give for a local time: constants, offsets
 * along a direction, rotations, orbits, scales and blends. Each behaviour pairs a table of formal
 * parameters with its own m_values slots and hands both to its base; GetCurrentValue then reads
 * the slots by table position, so they must hold resolved values before it is called. Some
 * behaviours follow local time as it is, some follow unit time and others ignore time. The two
 * MultiformScale classes also keep static random state, which their instances share and step on
 * each evaluation.
 */
#include "game/effects/parameters/GM_VectorBehaviors.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/scene/GX_Camera.h"

namespace {

// Every table entry below uses this one time group, so a resolve of the component group concerns a
// behaviour's whole table.
constexpr gmParameterTimeType kVectorTime = ParameterTime_Component;
constexpr gmParameterDescriptionFormal kVectorEnd = {kVectorTime, ParameterType_None, nullptr};

// The order of a table is the slot numbering: entry 0 is m_values[0] in the class that uses it, so
// entries can't be moved without changing GetCurrentValue too. Records being read are matched to
// these entries by name, so the strings, odd spellings included, must stay as the data has them.
const gmParameterDescriptionFormal s_Vector2DBehavior_ConstantDescription[] = {
    {kVectorTime, ParameterType_Vector2D, "Vector"},
    kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector2DBehavior_MultiformScaleDescription[] = {
    {kVectorTime, ParameterType_Vector2D, "Min Scale"},
    {kVectorTime, ParameterType_Vector2D, "Max Scale"},
    {kVectorTime, ParameterType_Int, "Randomised"},
    kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector3DBehavior_ConstantDescription[] = {
    {kVectorTime, ParameterType_Vector3D, "Vector"},
    kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector3DBehavior_OffsetDescription[] = {
    {kVectorTime, ParameterType_Vector3D, "Position"},
    {kVectorTime, ParameterType_Vector3D, "Direction"},
    {kVectorTime, ParameterType_Float, "Start Offset"},
    {kVectorTime, ParameterType_Float, "End Offset"},
    kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector3DBehavior_OffsetOrientationDescription[] = {
    {kVectorTime, ParameterType_Vector3D, "Position"},
    {kVectorTime, ParameterType_Quaternion, "Orientation"},
    {kVectorTime, ParameterType_Float, "Start Offset"},
    {kVectorTime, ParameterType_Float, "End Offset"},
    kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector3DBehavior_OffsetRotatedDescription[] = {
    {kVectorTime, ParameterType_Vector3D, "Position"},     {kVectorTime, ParameterType_Quaternion, "Orientation"},
    {kVectorTime, ParameterType_Vector3D, "Start Offset"}, {kVectorTime, ParameterType_Vector3D, "End Offset"},
    {kVectorTime, ParameterType_Float, "Interpolation"},   kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector3DBehavior_OffsetCameraDescription[] = {
    {kVectorTime, ParameterType_Vector3D, "Position"},
    {kVectorTime, ParameterType_Vector3D, "Direction"},
    {kVectorTime, ParameterType_Float, "Start Offset"},
    {kVectorTime, ParameterType_Float, "End Offset"},
    {kVectorTime, ParameterType_Float, "Start Camera Offset"},
    {kVectorTime, ParameterType_Float, "End Camera Offset"},
    kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector3DBehavior_RotateDescription[] = {
    {kVectorTime, ParameterType_Vector3D, "Vector"},
    {kVectorTime, ParameterType_Quaternion, "Quaternion"},
    {kVectorTime, ParameterType_Int, "Inverted"},
    kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector3DBehavior_MultiformScaleDescription[] = {
    {kVectorTime, ParameterType_Vector3D, "Min Scale"},
    {kVectorTime, ParameterType_Vector3D, "Max Scale"},
    {kVectorTime, ParameterType_Int, "Randomised"},
    kVectorEnd,
};
// Angles stay in degrees in the slots and are converted to radians on each evaluation.
const gmParameterDescriptionFormal s_Vector3DBehavior_CircularOribtDescription[] = {
    {kVectorTime, ParameterType_Vector3D, "Centre"},
    {kVectorTime, ParameterType_Vector3D, "Offset"},
    {kVectorTime, ParameterType_Float, "Radius"},
    {kVectorTime, ParameterType_Float, "Start Pos. Heading (Deg)"},
    {kVectorTime, ParameterType_Float, "Start Pos. Pitch (Deg)"},
    {kVectorTime, ParameterType_Float, "Pitch Turn Speed (Deg/s)"},
    {kVectorTime, ParameterType_Float, "Direction (Deg)"},
    {kVectorTime, ParameterType_Float, "Angular Speed (Deg/s)"},
    kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector3DBehavior_NonUniformScaleDescription[] = {
    {kVectorTime, ParameterType_Float, "ValueX"},
    {kVectorTime, ParameterType_Float, "ValueY"},
    {kVectorTime, ParameterType_Float, "ValueZ"},
    {kVectorTime, ParameterType_Float, "ScaleX"},
    {kVectorTime, ParameterType_Float, "ScaleY"},
    {kVectorTime, ParameterType_Float, "ScaleZ"},
    kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector3DBehavior_LinearInterpolateDescription[] = {
    {kVectorTime, ParameterType_Vector3D, "Vector Start"},
    {kVectorTime, ParameterType_Vector3D, "Vector End"},
    {kVectorTime, ParameterType_Float, "Interpolation"},
    kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector3DBehavior_EasedInterpolateDescription[] = {
    {kVectorTime, ParameterType_Vector3D, "Vector Start"},
    {kVectorTime, ParameterType_Vector3D, "Vector End"},
    {kVectorTime, ParameterType_Float, "Interpolation"},
    kVectorEnd,
};
const gmParameterDescriptionFormal s_Vector3DBehavior_MultiformScaleEaseOutDescription[] = {
    {kVectorTime, ParameterType_Vector3D, "Min Scale"},
    {kVectorTime, ParameterType_Vector3D, "Max Scale"},
    kVectorEnd,
};
// The fade comes first here, which puts the two scale pairs in slots 1 and 2 and slots 3 and 4.
const gmParameterDescriptionFormal s_Vector3DBehavior_MultiformScaleCrossFadeDescription[] = {
    {kVectorTime, ParameterType_Float, "Fade Control"},   {kVectorTime, ParameterType_Vector3D, "Min Scale 0"},
    {kVectorTime, ParameterType_Vector3D, "Max Scale 0"}, {kVectorTime, ParameterType_Vector3D, "Min Scale 1"},
    {kVectorTime, ParameterType_Vector3D, "Max Scale 1"}, kVectorEnd,
};

// Degrees to radians as the effect data is converted.
constexpr float c_degreesToRadians = 0.0174533f;
// Four floats wide, so the same array can be given to the 2D and the 3D constant setters.
constexpr float c_zeroVector[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// Vector and quaternion parameters point at their values; an actual parameter the caller left empty reads
// as zero (the identity for a rotation).
mlVector2D SlotVector2(const gmParameterSlot& slot) {
  const auto* v = static_cast<const float*>(slot.p);
  return v != nullptr ? mlVector2D(v[0], v[1]) : mlVector2D(0.0f, 0.0f);
}
mlVector3D SlotVector3(const gmParameterSlot& slot) {
  const auto* v = static_cast<const float*>(slot.p);
  return v != nullptr ? mlVector3D(v[0], v[1], v[2]) : mlVector3DZero;
}
mlQuaternion SlotRotation(const gmParameterSlot& slot) {
  const auto* q = static_cast<const float*>(slot.p);
  return q != nullptr ? mlQuaternion(q[0], q[1], q[2], q[3]) : mlQuaternionIdentity;
}

// Cubic ease with zero slope at 0 and 1: 0.25 gives 0.1875 - 0.03125 = 0.15625, and 0.5 stays 0.5.
// The input isn't clamped, and outside 0 to 1 the curve turns back: 2 gives -4.
float EaseInOut(float i) {
  return 3.0f * i * i - 2.0f * i * i * i;
}

// View 0's camera position, or the origin.
mlVector3D ViewZeroCameraPosition() {
  // Each pointer is tested before the next step uses it, so a missing manager, camera or transform
  // ends in the fallback.
  const gmViewManager* views = gmViewManager::GetInstance();
  const gxCamera* camera = views != nullptr ? views->GetCamera(0) : nullptr;
  const mlTransform* transform = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
  return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

}  // namespace

// With the counters at zero, the next Step draws a new seed and rebuilds the generator, unless the
// frame or refresh count it reads is itself 0. The generator is left as it was until then.
void gmMultiformScaleShared::Reset() {
  frame = 0;
  seed = 0;
  refresh = 0;
}

// Draws a seed once per simulation frame but restarts the generator from it once per display
// refresh. If simulation frame 10 stays up for refreshes 100 and 101, both start from the same
// seed, so the same calls in the same order get the same numbers and random scales don't flicker
// while the simulation stands still.
void gmMultiformScaleShared::Step() {
  const int now = gmParameterBehavior::GetSimulationFrame();
  if (now != frame) {
    frame = now;
    seed = gmParameterBehavior::DrawRandom();
  }
  // Must follow the seed update, so that a refresh that comes with a new frame starts from the new
  // seed. A new frame without a new refresh keeps the running generator.
  const unsigned refreshes = gxPerformanceManager::GetDisplayRefreshCount();
  if (refreshes != refresh) {
    refresh = refreshes;
    random = mlRandomGeneratorRange(seed);
  }
}

// One state per class, so 2D draws don't shift the 3D sequence. Instances of a class take
// successive numbers from one generator, so the order in which they are evaluated decides which
// values each gets.
gmMultiformScaleShared gmVector2DBehavior_MultiformScale::s_shared;
gmMultiformScaleShared gmVector3DBehavior_MultiformScale::s_shared;

// The slot array and the table passed to the base must agree in length and order, as the receiver
// expects one slot per formal parameter.
gmVector2DBehavior_Constant::gmVector2DBehavior_Constant(gmParameterBehaviorType* type)
    : gmVector2DBehavior(m_values, s_Vector2DBehavior_ConstantDescription, type) {}
void gmVector2DBehavior_Constant::GetCurrentValue(float, mlVector2D& value) {
  value = SlotVector2(m_values[0]);
}

gmVector2DBehavior_MultiformScale::gmVector2DBehavior_MultiformScale(gmParameterBehaviorType* type)
    : gmVector2DBehavior(m_values, s_Vector2DBehavior_MultiformScaleDescription, type) {
  SetVector2DConstant(0, c_zeroVector);
  SetVector2DConstant(1, c_zeroVector);
  SetIntConstant(2, 0);
  // Comes last so that a new behaviour starts out unchanged, whatever the setters above did to the
  // flag.
  SetChanged(false);
  s_shared.Reset();
}

void gmVector2DBehavior_MultiformScale::GetCurrentValue(float localTime, mlVector2D& value) {
  // Runs before the mode is tested, so the shared seed and generator advance even when this
  // instance only interpolates.
  s_shared.Step();
  const mlVector2D min = SlotVector2(m_values[0]), max = SlotVector2(m_values[1]);
  // Zero blends from min to max over unit time: (1, 1) to (2, 3) at 0.5 gives (1.5, 2). Any other
  // value draws each axis on its own, so the proportions between x and y aren't kept.
  if (m_values[2].i == 0) {
    value = mlInterpolate(GetUnitTime(localTime), min, max);
    return;
  }
  value.x = s_shared.random.GetFloat(min.x, max.x);
  value.y = s_shared.random.GetFloat(min.y, max.y);
}

gmVector3DBehavior_Constant::gmVector3DBehavior_Constant(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_ConstantDescription, type) {}
void gmVector3DBehavior_Constant::GetCurrentValue(float, mlVector3D& value) {
  value = SlotVector3(m_values[0]);
}

gmVector3DBehavior_Offset::gmVector3DBehavior_Offset(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_OffsetDescription, type) {}
// The offset follows local time itself, not unit time: from 2 to 6 it is 4 at local time 0.5, 6 at
// 1 and 8 at 1.5. Direction isn't normalised, so its length scales the distance.
void gmVector3DBehavior_Offset::GetCurrentValue(float localTime, mlVector3D& value) {
  const float offset = m_values[2].f + (m_values[3].f - m_values[2].f) * localTime;
  value = SlotVector3(m_values[0]) + SlotVector3(m_values[1]) * offset;
}

gmVector3DBehavior_OffsetOrientation::gmVector3DBehavior_OffsetOrientation(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_OffsetOrientationDescription, type) {}
// Same use of local time as in the Offset behaviour, but the direction is the X axis as turned by
// the orientation; an empty orientation slot counts as no rotation.
void gmVector3DBehavior_OffsetOrientation::GetCurrentValue(float localTime, mlVector3D& value) {
  const float offset = m_values[2].f + (m_values[3].f - m_values[2].f) * localTime;
  value = SlotVector3(m_values[0]) + SlotRotation(m_values[1]).TransformVectorX() * offset;
}

gmVector3DBehavior_OffsetRotated::gmVector3DBehavior_OffsetRotated(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_OffsetRotatedDescription, type) {
  // -1 marks the interpolation as unset, so by default the offset moves with unit time.
  SetFloatConstant(4, -1.0f);
  SetChanged(false);
}
void gmVector3DBehavior_OffsetRotated::GetCurrentValue(float localTime, mlVector3D& value) {
  const float interpolation = m_values[4].f;
  // The exact comparison works because -1 has an exact float form. Any other value replaces time
  // altogether: 0.25 holds the offset a quarter of the way from start to end.
  const float f = interpolation == -1.0f ? GetUnitTime(localTime) : interpolation;
  // The offsets are blended before the rotation, so they are given in the space of the orientation
  // and turn with it.
  const mlVector3D offset = mlInterpolate(f, SlotVector3(m_values[2]), SlotVector3(m_values[3]));
  value = SlotVector3(m_values[0]) + SlotRotation(m_values[1]).TransformVector(offset);
}

gmVector3DBehavior_OffsetCamera::gmVector3DBehavior_OffsetCamera(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_OffsetCameraDescription, type) {}
// Adds two separate offsets to the position, one along Direction and one towards view 0's camera,
// both moving from start to end over unit time. Only the camera direction is brought to unit
// length, so its offset is a true distance; a negative one moves away from the camera.
void gmVector3DBehavior_OffsetCamera::GetCurrentValue(float localTime, mlVector3D& value) {
  const mlVector3D position = SlotVector3(m_values[0]);
  mlVector3D toCamera = ViewZeroCameraPosition() - position;
  // When the position coincides with the camera there is no direction to normalise, and zero drops
  // the camera part instead of spreading a bad vector.
  if (!toCamera.NormaliseSafe()) toCamera = mlVector3DZero;
  const float u = GetUnitTime(localTime);
  const float offset = m_values[2].f + (m_values[3].f - m_values[2].f) * u;
  const float cameraOffset = m_values[4].f + (m_values[5].f - m_values[4].f) * u;
  value = position + SlotVector3(m_values[1]) * offset + toCamera * cameraOffset;
}

gmVector3DBehavior_Rotate::gmVector3DBehavior_Rotate(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_RotateDescription, type) {}
void gmVector3DBehavior_Rotate::GetCurrentValue(float, mlVector3D& value) {
  mlQuaternion q = SlotRotation(m_values[1]);
  // Negating w alone inverts a unit quaternion, because q and -q are the same rotation: (0, 0,
  // 0.707, 0.707), 90 degrees about Z, becomes (0, 0, 0.707, -0.707), which is 90 degrees the
  // other way. This changes the local copy, not the slot.
  if (m_values[2].i != 0) q.w = -q.w;
  value = q.TransformVector(SlotVector3(m_values[0]));
}

gmVector3DBehavior_MultiformScale::gmVector3DBehavior_MultiformScale(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_MultiformScaleDescription, type) {
  // Acts on the state of all instances: creating one makes those already running go on from a new
  // seed, even within the same frame.
  s_shared.Reset();
}
void gmVector3DBehavior_MultiformScale::GetCurrentValue(float localTime, mlVector3D& value) {
  s_shared.Step();
  const mlVector3D min = SlotVector3(m_values[0]), max = SlotVector3(m_values[1]);
  if (m_values[2].i == 0) {
    value = mlInterpolate(GetUnitTime(localTime), min, max);
    return;
  }
  // Three independent draws in a fixed order; changing the order would give other values for the
  // same seed.
  value.x = s_shared.random.GetFloat(min.x, max.x);
  value.y = s_shared.random.GetFloat(min.y, max.y);
  value.z = s_shared.random.GetFloat(min.z, max.z);
}

gmVector3DBehavior_CircularOrbit::gmVector3DBehavior_CircularOrbit(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_CircularOribtDescription, type) {
  // With these two defaults the orbit is centred on Centre itself and its pitch stays at the start
  // value.
  SetVector3DConstant(1, c_zeroVector);
  SetFloatConstant(5, 0.0f);
  SetChanged(false);
}
// Turns a vector of length Radius along X by the spin and the tilt and adds it to the centre plus
// offset, so the result keeps that distance from the base point. A radius of 0 gives the base
// point.
void gmVector3DBehavior_CircularOrbit::GetCurrentValue(float localTime, mlVector3D& value) {
  const mlVector3D base = SlotVector3(m_values[0]) + SlotVector3(m_values[1]);
  // Normalising keeps the angle small however long the effect runs: 90 degrees per second at local
  // time 5 makes 450 degrees, the same as a quarter turn.
  const float spin = mlAngleNormalise(c_degreesToRadians * m_values[7].f * localTime);
  const float pitch = mlAngleNormalise(c_degreesToRadians * (m_values[4].f + m_values[5].f * localTime));
  const mlQuaternion q1 =
      mlQuaternionFromHeadingPitchBank(c_degreesToRadians * m_values[3].f, pitch, c_degreesToRadians * m_values[6].f);
  // The order of this product matters: with the factors swapped, the path would differ whenever
  // the tilt isn't about Z.
  const mlQuaternion q = q1 * mlQuaternion(mlAxis::Z, spin);
  value = base + q.TransformVector(mlVector3D(m_values[2].f, 0.0f, 0.0f));
}

gmVector3DBehavior_NonUniformScale::gmVector3DBehavior_NonUniformScale(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_NonUniformScaleDescription, type) {}
// Multiplies slots 0 to 2 by slots 3 to 5, axis by axis: (2, 3, 4) with scales (0.5, 1, 2) gives
// (1, 3, 8). Being separate floats, the six can each have their own source.
void gmVector3DBehavior_NonUniformScale::GetCurrentValue(float, mlVector3D& value) {
  value = mlVector3D(m_values[0].f * m_values[3].f, m_values[1].f * m_values[4].f, m_values[2].f * m_values[5].f);
}

gmVector3DBehavior_LinearInterpolate::gmVector3DBehavior_LinearInterpolate(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_LinearInterpolateDescription, type) {}
// Ignores local time; the result moves only if the Interpolation parameter does.
void gmVector3DBehavior_LinearInterpolate::GetCurrentValue(float, mlVector3D& value) {
  value = mlInterpolate(m_values[2].f, SlotVector3(m_values[0]), SlotVector3(m_values[1]));
}

gmVector3DBehavior_EasedInterpolate::gmVector3DBehavior_EasedInterpolate(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_EasedInterpolateDescription, type) {}
// As in the linear version the factor comes from slot 2, but eased first: from 0 to 8 a factor of
// 0.25 gives 1.25 instead of 2.
void gmVector3DBehavior_EasedInterpolate::GetCurrentValue(float, mlVector3D& value) {
  value = mlInterpolate(EaseInOut(m_values[2].f), SlotVector3(m_values[0]), SlotVector3(m_values[1]));
}

gmVector3DBehavior_MultiformScaleEaseOut::gmVector3DBehavior_MultiformScaleEaseOut(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_MultiformScaleEaseOutDescription, type) {
  SetVector3DConstant(0, c_zeroVector);
  SetVector3DConstant(1, c_zeroVector);
  SetChanged(false);
}
void gmVector3DBehavior_MultiformScaleEaseOut::GetCurrentValue(float localTime, mlVector3D& value) {
  // Squaring the remaining time makes the change fast at first and slow at the end: unit time 0.25
  // gives a factor of 0.4375, 0.5 gives 0.75 and 1 gives 1.
  const float rest = 1.0f - GetUnitTime(localTime);
  value = mlInterpolate(1.0f - rest * rest, SlotVector3(m_values[0]), SlotVector3(m_values[1]));
}

gmVector3DBehavior_MultiformScaleCrossFade::gmVector3DBehavior_MultiformScaleCrossFade(gmParameterBehaviorType* type)
    : gmVector3DBehavior(m_values, s_Vector3DBehavior_MultiformScaleCrossFadeDescription, type) {
  // Starts at 1 because slot 0 is the float Fade Control, which must not be set as a vector.
  for (int i = 1; i <= 4; ++i) SetVector3DConstant(i, c_zeroVector);
  SetChanged(false);
}
void gmVector3DBehavior_MultiformScaleCrossFade::GetCurrentValue(float localTime, mlVector3D& value) {
  const float u = GetUnitTime(localTime);
  const mlVector3D first = mlInterpolate(u, SlotVector3(m_values[1]), SlotVector3(m_values[2]));
  const mlVector3D second = mlInterpolate(u, SlotVector3(m_values[3]), SlotVector3(m_values[4]));
  value = mlInterpolate(m_values[0].f, first, second);
}
