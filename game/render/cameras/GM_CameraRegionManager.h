// The level's camera regions, read when the level starts from the level folder's "CameraRegions.bin" (the
// binary form) or, when that cannot be read, "CameraRegions.txt", and kept until the level ends. The fixed
// look-at camera asks which region holds its target; each view calls the debug drawing once a frame.
// Files are flat sequences of values: a title, the version, the count of regions, then each region.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

#include <vector>

class gmCameraRegion;
class gxSceneNode;
class pkSerialiser;

class gmCameraRegionManager {
 public:
  // Opened against the current directory: the game starts the manager inside the level's folder.
  static constexpr const char* c_binaryFileName = "CameraRegions.bin";
  static constexpr const char* c_textFileName = "CameraRegions.txt";
  static constexpr int s_cameraRegionVersionNumber = 2;
  static int s_fileCameraRegionVersionNumber;

  struct DebugPoint {
    mlVector3D position;
    gxColor colour;
  };

  gmCameraRegionManager();
  virtual ~gmCameraRegionManager();
  gmCameraRegionManager(const gmCameraRegionManager&) = delete;
  gmCameraRegionManager& operator=(const gmCameraRegionManager&) = delete;

  static gmCameraRegionManager* GetInstance() { return s_instance; }
  // Reads the binary file, else the text file; with neither the level has no regions. The node is unused.
  // A region count the file cannot hold, or a region cut short, is fatal, naming the file.
  void Startup(gxSceneNode* node);
  void Shutdown() {}
  // Reads (appending to the list) or writes the file's sequence.
  void Serialise(pkSerialiser& s);
  // The first region in file order that holds the point's x and y; null when none does.
  const gmCameraRegion* GetClosest(const mlVector3D& point) const;
  // The debug drawing: depth testing off, the regions when shown, the queued points (emptied), depth on.
  void Render();

  // Takes the region.
  void AddRegion(gmCameraRegion* region) { m_regions.push_back(region); }
  int GetRegionCount() const { return static_cast<int>(m_regions.size()); }
  const gmCameraRegion* GetRegion(int index) const { return m_regions[index]; }
  void SetShowRegions(bool show) { m_showRegions = show; }
  void SetSelectedRegion(const gmCameraRegion* region) { m_selectedRegion = region; }
  void QueueDebugPoint(const mlVector3D& position, const gxColor& colour);
  int GetQueuedPointCount() const { return static_cast<int>(m_debugPoints.size()); }

 private:
  // Reads from a stream whose bytes after the serialiser's position are `bytesLeft` (-1 unknown).
  void Read(pkSerialiser& s, long bytesLeft);
  void Write(pkSerialiser& s);
  bool Load(bool binary);

  std::vector<gmCameraRegion*> m_regions;
  const gmCameraRegion* m_selectedRegion = nullptr;
  std::vector<DebugPoint*> m_debugPoints;
  bool m_showRegions = false;

  static gmCameraRegionManager* s_instance;
};
