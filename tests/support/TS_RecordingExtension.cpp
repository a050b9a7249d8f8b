/*
 * Writes envelope, matrix and tween calls as text into the log of the device the extension was
 * made with, so they appear in order with that device's own calls. Only tween geometry is really
 * made: a set starts with one reference, keeps a copy of its tween info and is given back through
 * the device's DeleteGeometrySet.
 */
#include "tests/support/TS_RecordingExtension.h"

#include "graphics/scene/GX_GeometryDescription.h"
#include "tests/support/TS_RecordingDevice.h"

#include <cstdio>
#include <string>

int tsRecordingExtension::s_liveCount = 0;

void tsTweenGeometrySet::GetDescription(gxGeometryDescription& description) {
  // Only the first two words are written. The second carries the vertex count, so tweens of 8 and
  // 12 vertices describe themselves differently.
  description.words[0] = 1;
  description.words[1] = static_cast<unsigned int>(tween.vertexCount);
}

tsRecordingExtension::tsRecordingExtension(tsRecordingDevice& device) : m_device(device) {
  ++s_liveCount;
}

tsRecordingExtension::~tsRecordingExtension() {
  --s_liveCount;
}

gxRenderDeviceExtension* tsRecordingExtension::Make(tsRecordingDevice& device, const char* id) {
  // The id is checked before anything is built, so a refused id leaves s_liveCount as it was.
  if (!gxRenderDeviceExtension::CompareExtensionID(id, "AnimationExtension")) return nullptr;
  return new tsRecordingExtension(device);
}

gxGeometrySet* tsRecordingExtension::CreateEnvelopeGeometry(gxVertexSet& vertexSet, gxFaceSet& faceSet,
                                                            const gxGeometrySetInfo&, const gxMeshEnvelopePatchInfo&,
                                                            const int*, int boneCount) {
  m_device.RecordCall("CreateEnvelopeGeometry(" + tsRecordingDevice::Pointer(&vertexSet) + ", " +
                      tsRecordingDevice::Pointer(&faceSet) + ", " + std::to_string(boneCount) + ")");
  return nullptr;
}

void tsRecordingExtension::DeleteEnvelopeGeometry(gxGeometrySet* geometrySet) {
  m_device.RecordCall("DeleteEnvelopeGeometry(" + tsRecordingDevice::Pointer(geometrySet) + ")");
}

void tsRecordingExtension::RenderEnvelopeGeometry(gxGeometrySet* geometrySet) {
  m_device.RecordCall("RenderEnvelopeGeometry(" + tsRecordingDevice::Pointer(geometrySet) + ")");
}

void tsRecordingExtension::LoadMatrixArray(const mlMatrix3x4**, int count) {
  m_device.RecordCall("LoadMatrixArray(" + std::to_string(count) + ")");
}

gxGeometrySet* tsRecordingExtension::CreateVertexTweenGeometry(gxVertexSet& vertexSet, gxFaceSet& faceSet,
                                                               const gxGeometrySetInfo& info,
                                                               const gxMeshVertexTweenDeviceInfo& tween) {
  char text[160];
  std::snprintf(text, sizeof text, "CreateVertexTweenGeometry(%s, %s, %u, %u)",
                tsRecordingDevice::Pointer(&vertexSet).c_str(), tsRecordingDevice::Pointer(&faceSet).c_str(),
                info.flags, info.attributeMask);
  // Logged before the set exists, so the line names the vertex and face sets but not the new set's
  // address.
  m_device.RecordCall(text);
  auto* set = new tsTweenGeometrySet;
  set->tween = tween;
  // This reference is the one the device's DeleteGeometrySet gives up.
  set->AddReference();
  return set;
}

void tsRecordingExtension::DeleteVertexTweenGeometry(gxGeometrySet* geometrySet) {
  // The line is written first, while the set is still alive; the device call after it may free the
  // set.
  m_device.RecordCall("DeleteVertexTweenGeometry(" + tsRecordingDevice::Pointer(geometrySet) + ")");
  m_device.DeleteGeometrySet(geometrySet);
}

void tsRecordingExtension::RenderVertexTweenGeometry(gxGeometrySet* geometrySet, float fraction) {
  char text[96];
  // %g keeps six significant digits: 0.25 is logged as 0.25, a third as 0.333333.
  std::snprintf(text, sizeof text, "RenderVertexTweenGeometry(%s, %g)", tsRecordingDevice::Pointer(geometrySet).c_str(),
                fraction);
  m_device.RecordCall(text);
}
