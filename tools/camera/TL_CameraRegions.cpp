/*
 * Turns camera regions into file bytes by running the manager's Serialise against a writer.
 * Conversion from text first fills a fresh manager by running the same Serialise against a reader.
 */
#include "tools/camera/TL_CameraRegions.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "game/render/cameras/GM_CameraRegionManager.h"
#include "tests/support/TS_WritingSerialiser.h"

namespace tl {

std::string WriteCameraRegions(gmCameraRegionManager& manager, bool binary) {
  tsWritingSerialiser writer(binary);
  manager.Serialise(writer);
  return writer.Bytes();
}

std::string ConvertCameraRegions(const std::string& text, bool binary) {
  gmCameraRegionManager manager;
  if (!text.empty()) {
    pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), false);
    pkSerialiser reader(stream);
    manager.Serialise(reader);
  }
  // The flag picks only the output form; the input is read as text either way.
  return WriteCameraRegions(manager, binary);
}

}  // namespace tl
