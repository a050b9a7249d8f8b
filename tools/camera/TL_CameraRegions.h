// The level's camera regions "CameraRegions.bin" and "CameraRegions.txt", written by the region manager's
// own Serialise from data/'s text source (the same sequence): one writer for the disc builder, the tests
// and the fuzz seeds.
#pragma once
#include <string>

class gmCameraRegionManager;

namespace tl {

// The regions of `manager` in the binary or the text form.
std::string WriteCameraRegions(gmCameraRegionManager& manager, bool binary);
// The regions read from `text` (none where it is empty), written again in the binary or the text form.
std::string ConvertCameraRegions(const std::string& text, bool binary);

}  // namespace tl
