/*
 * Loads the level's camera regions, answers which one holds a point, and draws them as debug
 * lines. Startup tries the binary file through Load and then the text file, and both forms go
 * through the same Read, which appends to the list of regions. The manager owns the regions in
 * that list and the queued debug points, and its destructor frees both. Points from
 * QueueDebugPoint wait until Render looks each one up with GetClosest and then discards it.
 */
#include "game/render/cameras/GM_CameraRegionManager.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/render/cameras/GM_CameraRegion.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <algorithm>
#include <cstdio>
#include <memory>

gmCameraRegionManager* gmCameraRegionManager::s_instance = nullptr;
// Read and Write both set this, so it tells the version of the last sequence that went through
// either.
int gmCameraRegionManager::s_fileCameraRegionVersionNumber = 0;

namespace gmCameraRegionManagerImpl {

constexpr gxColor kRegionColour(1.0f, 0.0f, 0.0f, 1.0f);
constexpr gxColor kSelectedColour(0.0f, 1.0f, 0.0f, 1.0f);
constexpr gxColor kNormalColour(1.0f, 1.0f, 0.0f, 1.0f);

gxPrimitiveVertex Vertex(float x, float y, float z, const gxColor& colour) {
  return gxPrimitiveVertex{x, y, z, colour.GetPacked(), 0.0f, 0.0f};
}

void Line(gxRenderDeviceBase& device, const gxPrimitiveVertex& a, const gxPrimitiveVertex& b) {
  const gxPrimitiveVertex line[2] = {a, b};
  device.RenderPrimitive(gxRenderPrimitiveType_LineList, line, 2);
}

}  // namespace gmCameraRegionManagerImpl

gmCameraRegionManager::gmCameraRegionManager() {
  s_instance = this;
}

gmCameraRegionManager::~gmCameraRegionManager() {
  for (gmCameraRegion* region : m_regions) delete region;
  for (DebugPoint* point : m_debugPoints) delete point;
  // A manager constructed later has taken over the pointer, and destroying the older one must not
  // clear it.
  if (s_instance == this) s_instance = nullptr;
}

void gmCameraRegionManager::Startup(gxSceneNode*) {
  // A failed binary load returns before Read, so no regions have been added when the text form is
  // tried. If that fails too, the list stays as it was.
  if (Load(true)) return;
  Load(false);
}

bool gmCameraRegionManager::Load(bool binary) {
  std::unique_ptr<pkStream> stream;
  if (binary) {
    auto file = std::make_unique<pkBinaryFileInputStream>(c_binaryFileName);
    if (!file->Good()) return false;
    // A file without the serialiser's signature cannot be read as the binary form: the text form is tried.
    char magic[pkSerialiserFormat::kMagicSize] = {};
    file->SerialiseData(magic, sizeof magic);
    const bool signed_ = file->Good() && std::equal(magic, magic + sizeof magic, pkSerialiserFormat::kMagic);
    // The signature check has moved the stream past its first bytes. The serialiser must start at
    // the beginning, so a failed rewind counts as a failed load.
    if (!signed_ || !file->Seek(0)) return false;
    stream = std::move(file);
  } else {
    auto file = std::make_unique<pkTextFileInputStream>(c_textFileName);
    if (!file->Good()) return false;
    stream = std::move(file);
  }
  // This is the size of the whole stream; Read subtracts its own position from it.
  const int size = stream->Size();
  pkSerialiser serialiser(*stream);
  if (!serialiser.Good()) return false;
  Read(serialiser, size);
  return true;
}

void gmCameraRegionManager::Serialise(pkSerialiser& s) {
  if (s.Input()) {
    // The stream's size is not known here, and -1 makes Read skip its check of the count against
    // the bytes left.
    Read(s, -1);
  } else {
    Write(s);
  }
}

// The calls must keep the same order as in Write, because the values are told apart only by their
// place in the sequence.
void gmCameraRegionManager::Read(pkSerialiser& s, long size) {
  const qorString file = s.FileName();
  int version = 0;
  int count = 0;
  s.TextFormatting("Camera Regions");
  s.TextNewLine();
  s.TextFormatting("Version ");
  s.Serialise(version);
  s.TextNewLine();
  s.TextFormatting("Camera Regions ");
  s.Serialise(count);
  s.TextNewLine();
  if (!s.Good()) qorFatalBadData(file.c_str(), s.Tell(), "camera regions: the header is cut short");
  s_fileCameraRegionVersionNumber = version;
  if (count < 0) qorFatalBadData(file.c_str(), s.Tell(), "camera regions: a negative count of regions");
  // Every region takes some bytes: a count the rest of the file cannot hold is refused before any is made.
  if (size >= 0) {
    const long left = size - s.Tell();
    const long least = s.Binary() ? gmCameraRegion::c_minimumBinaryBytes : gmCameraRegion::c_minimumTextBytes;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. In the binary
    // form a region takes at least (12 + 8 + 3 + 3) * 4 + 1 = 105 bytes, so with 1000 bytes left
    // 1000 / 105 gives 9 and a count of 10 is refused.
    if (left < 0 || static_cast<long>(count) > left / least) {
      char check[96];
      std::snprintf(check, sizeof check, "camera regions: %d regions in %ld bytes", count, left < 0 ? 0L : left);
      qorFatalBadData(file.c_str(), s.Tell(), check);
    }
  }
  for (int i = 0; i < count; ++i) {
    auto region = std::make_unique<gmCameraRegion>();
    s.TextFormatting("Region");
    s.TextNewLine();
    region->Serialise(s);
    if (!s.Good()) {
      char check[64];
      std::snprintf(check, sizeof check, "camera regions: region %d of %d cut short", i, count);
      qorFatalBadData(file.c_str(), s.Tell(), check);
    }
    // Ownership passes to the list only once the region has been read whole; until then the
    // unique_ptr holds it.
    m_regions.push_back(region.release());
  }
}

void gmCameraRegionManager::Write(pkSerialiser& s) {
  // Serialise takes its value by reference, for reading as well as writing, so the constant and
  // the list's size are copied into variables first.
  int version = s_cameraRegionVersionNumber;
  int count = static_cast<int>(m_regions.size());
  s_fileCameraRegionVersionNumber = version;
  s.TextFormatting("Camera Regions");
  s.TextNewLine();
  s.TextFormatting("Version ");
  s.Serialise(version);
  s.TextNewLine();
  s.TextFormatting("Camera Regions ");
  s.Serialise(count);
  s.TextNewLine();
  for (gmCameraRegion* region : m_regions) {
    s.TextFormatting("Region");
    s.TextNewLine();
    region->Serialise(s);
  }
  // The text form ends its last line: a value that runs into the end of the file reads as cut short.
  s.TextNewLine();
}

// No distance is measured. Where regions overlap, the one earlier in the list wins, so the order
// of the list decides the answer.
const gmCameraRegion* gmCameraRegionManager::GetClosest(const mlVector3D& point) const {
  for (const gmCameraRegion* region : m_regions) {
    if (region->Contains(point)) return region;
  }
  return nullptr;
}

void gmCameraRegionManager::QueueDebugPoint(const mlVector3D& position, const gxColor& colour) {
  // The point is owned by the queue until Render or the destructor deletes it.
  m_debugPoints.push_back(new DebugPoint{position, colour});
}

void gmCameraRegionManager::Render() {
  using namespace gmCameraRegionManagerImpl;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // Without a device the queued points are kept, not dropped.
  if (device == nullptr) return;
  // With depth testing off the lines show through the scene's geometry. It is switched on at the
  // end whatever its setting was before.
  device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
  if (m_showRegions) {
    for (const gmCameraRegion* region : m_regions) {
      device->SetTexture(0, nullptr);
      device->SetRenderState(gxRenderState_TextureBlend, 0);
      device->SetRenderState(gxRenderState_PixelBlend, 0);
      // The selected region is only compared by address here, so it need not be in the list.
      const gxColor& colour = region == m_selectedRegion ? kSelectedColour : kRegionColour;
      for (int i = 0; i < gmCameraRegion::c_vertexCount; ++i) {
        // The remainder closes the outline: after corner 3 comes (3 + 1) % 4 = corner 0.
        const int j = (i + 1) % gmCameraRegion::c_vertexCount;
        const mlVector2D& a = region->m_vertexPositions[i];
        const mlVector2D& b = region->m_vertexPositions[j];
        Line(*device, Vertex(a.x, a.y, region->m_vertexHeights[i], colour),
             Vertex(b.x, b.y, region->m_vertexHeights[j], colour));
        // The normal of edge i is drawn as a line one unit long, starting at corner i and level
        // with it.
        const mlVector2D& n = region->m_unitNormals[i];
        Line(*device, Vertex(a.x, a.y, region->m_vertexHeights[i], kNormalColour),
             Vertex(a.x + n.x, a.y + n.y, region->m_vertexHeights[i], kNormalColour));
      }
    }
  }
  device->SetRenderState(gxRenderState_PixelBlend, 0);
  for (DebugPoint* point : m_debugPoints) {
    // The point itself is not drawn. Its region's edge between corners 0 and 3 is drawn in the
    // point's colour instead, and a point outside the regions draws nothing.
    if (const gmCameraRegion* region = GetClosest(point->position)) {
      const mlVector2D& a = region->m_vertexPositions[0];
      const mlVector2D& b = region->m_vertexPositions[3];
      Line(*device, Vertex(a.x, a.y, region->m_vertexHeights[0], point->colour),
           Vertex(b.x, b.y, region->m_vertexHeights[3], point->colour));
    }
    delete point;
  }
  // The pointers were deleted in the loop and must leave the queue before the next call or the
  // destructor meets them.
  m_debugPoints.clear();
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
}
