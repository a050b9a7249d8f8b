/*
 * Keeps a camera's clip range, field of view and projection settings in a block that is allocated
 * with the node and deleted with it. The field of view and its half-angle tangent form a pair:
 * SetFieldOfView writes both, and the constructor and the reading path go through it so that the
 * two getters agree.
 */
#include "graphics/scene/GX_Camera.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Scalar.h"
#include "graphics/scene/GX_SceneOptimiser.h"

namespace {

constexpr float kCameraDefaultNear = 1.0f;
constexpr float kCameraDefaultFar = 10000.0f;
constexpr float kCameraDefaultFieldOfView = 90.0f;
constexpr float kCameraDefaultParallelWidth = 100.0f;
constexpr float kCameraMinimumFieldOfView = 0.001f;
constexpr float kCameraMaximumFieldOfView = 179.0f;
constexpr float kCameraDegreesToRadians = 0.017453292f;
const char* const kCameraDefaultName = "(unnamed camera)";

}  // namespace

struct gxCamera::Data {
  float nearDistance = kCameraDefaultNear;
  float farDistance = kCameraDefaultFar;
  float fieldOfView = kCameraDefaultFieldOfView;
  // Tangent of 45 degrees, half the default 90; it must change whenever fieldOfView does.
  float tanHalfFieldOfView = 1.0f;
  float parallelFrustumWidth = kCameraDefaultParallelWidth;
  ProjectionType projectionType = kProjectionPerspective;
};

gxCamera::gxCamera() : m_data(new Data) {
  SetFieldOfView(kCameraDefaultFieldOfView);
  SetName(kCameraDefaultName);
  // A dynamic node: the transform stays allocated so the camera can always be moved.
  gxSceneOptimiser::Optimise(this, gxOptimise_KeepTransform, nullptr);
}

gxCamera::~gxCamera() {
  delete m_data;
}

float gxCamera::GetFieldOfView() const {
  return m_data->fieldOfView;
}

void gxCamera::SetFieldOfView(float degrees) {
  // An angle of 200 is stored as 179 and 0 as 0.001. A NaN fails this comparison and so takes the
  // upper limit.
  float clamped = degrees < kCameraMaximumFieldOfView ? degrees : kCameraMaximumFieldOfView;
  clamped = clamped > kCameraMinimumFieldOfView ? clamped : kCameraMinimumFieldOfView;
  m_data->fieldOfView = clamped;
  m_data->tanHalfFieldOfView = mlTanFast(0.5f * clamped * kCameraDegreesToRadians);
}

float gxCamera::GetTanHalfFieldOfView() const {
  return m_data->tanHalfFieldOfView;
}

void gxCamera::GetClipRange(float& nearDistance, float& farDistance) const {
  nearDistance = m_data->nearDistance;
  farDistance = m_data->farDistance;
}

void gxCamera::SetClipRange(float nearDistance, float farDistance) {
  m_data->nearDistance = nearDistance;
  m_data->farDistance = farDistance;
}

float gxCamera::GetParallelFrustumWidth() const {
  return m_data->parallelFrustumWidth;
}

void gxCamera::SetParallelFrustumWidth(float width) {
  m_data->parallelFrustumWidth = width;
}

gxCamera::ProjectionType gxCamera::GetProjectionType() const {
  return m_data->projectionType;
}

void gxCamera::SetProjectionType(ProjectionType type) {
  m_data->projectionType = type;
}

void gxCamera::SerialiseData(pkSerialiser& s) {
  s.Serialise(m_data->nearDistance);
  s.Serialise(m_data->farDistance);
  s.Serialise(m_data->fieldOfView);
  s.TextNewLine();
  // The stream has put the angle straight into the block, past the clamp and with the old tangent
  // still cached; storing it again through the setter brings both into line.
  if (s.Input()) SetFieldOfView(m_data->fieldOfView);
  gxSceneNode::SerialiseData(s);
}

void gxCamera::CloneData(gxSceneNode& target) const {
  gxSceneNode::CloneData(target);
  auto* camera = dynamic_cast<gxCamera*>(&target);
  // A target of another class keeps just the node data. The line below copies values, not the
  // pointer, so the two cameras still own separate blocks.
  if (camera == nullptr) return;
  *camera->m_data = *m_data;
}
