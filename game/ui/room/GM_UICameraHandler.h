// The front-end room's cameras: an interpolating camera in use and a fly camera, and the room's named way
// points, read from the placements file as the handler's children. The screens name a way point and the
// camera glides there; the front end updates the camera once a frame.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

#include <string>

class gmUICamera;
class gmUICameraWayPoint;
class gxSceneDisplay;
class pkSerialiser;

// The way points the screens name.
enum gmUICameraWayPoints : int {
  UIMainMenuCam = 0,
  UICharacterSelectCam,
  UIGizmiteSetupCam,
  UIGizmiteButtonSelectCam,
  UIGizmiteColorSelect,
  UIEpisodeSelectCam,
  UIWarpGateSelectCam,
  UIWarpGateEntryCam,
  UIOptionsCam,
  UIWarpTunnelStart,
  UICharacterEyeball,
  UIOptionsScreen1,
  UIOptionsScreen2,
  UICharacterSelectCamBrisko,
  UICharacterSelectCamMedrix,
  UICharacterSelectCamValcor,
  UIHQCommFerronis1,
  UIHQCommFerronis2,
  UIHQCommFerronis3,
  UIMainMenuVlc,
  UIMainMenuBK,
  UIMainMenuMX,
  UICameraWayPointCount
};

class gmUICameraHandler : public gxSceneNode {
 public:
  static constexpr char c_name[] = "UICameraHandler";
  static constexpr char c_placementsBlock[] = "gmUICameraPlacements";
  static constexpr char c_placementsFile[] = "UserInterface/UIData/PreGame/Cameras.bin";
  static constexpr char c_placementsFileWide[] = "UserInterface/UIData/PreGame/CamerasWS.bin";
  static constexpr int c_cameraCount = 2;
  static const char* const c_wayPointNames[UICameraWayPointCount];

  // Made under `parent` with its two cameras beside it; reads the way points and puts camera 0 on
  // "UIMainMenuCam" (where it was made when the file lacks it). `display` (may be null) looks through it.
  gmUICameraHandler(gxSceneDisplay* display, gxSceneNode* parent);
  // Deletes both cameras; the way points go with the handler's tree.
  ~gmUICameraHandler() override;
  static gmUICameraHandler* GetInstance() { return s_instance; }

  // The way point of that name below the handler (exact names), or null.
  gmUICameraWayPoint* FindWayPoint(gmUICameraWayPoints wayPoint);
  gmUICameraWayPoint* FindWayPoint(const std::string& name);
  void doUpdate(float dt);
  // Reads the placements block, adding its nodes as children, or writes the way-point children. A count
  // above the blocks present, or a block of another class, is fatal naming the file.
  void SerialiseCameras(pkSerialiser& s);
  // The placements file of the current aspect; nothing is read when it does not open.
  void LoadWayPoints();

  gmUICamera* GetCurrentCamera() const { return m_currentCamera; }
  gmUICamera* GetCamera(int index) const { return index >= 0 && index < c_cameraCount ? m_cameras[index] : nullptr; }
  int GetCurrentCameraIndex() const { return m_currentCameraIndex; }

 private:
  static gmUICameraHandler* s_instance;
  gxSceneDisplay* m_display = nullptr;
  gmUICamera* m_currentCamera = nullptr;
  int m_currentCameraIndex = 0;
  gmUICamera* m_cameras[c_cameraCount] = {nullptr, nullptr};
};
