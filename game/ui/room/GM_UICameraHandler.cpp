/*
 * Owns the room's two cameras and holds its way points as child nodes read from a placements file.
 * Construction runs in a needed order: the cameras are made, the way points are loaded, and only
 * then can camera 0 be placed on the main menu's way point and handed to the display. From then on
 * doUpdate drives just the current camera, and lookups search the children by name.
 * SerialiseCameras handles both reading and writing, branching on the serialiser's direction.
 */
#include "game/ui/room/GM_UICameraHandler.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/ui/room/GM_UICameraFly.h"
#include "game/ui/room/GM_UICameraInterpolate.h"
#include "game/ui/room/GM_UICameraWayPoint.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"

#include <cstring>
#include <memory>

gmUICameraHandler* gmUICameraHandler::s_instance = nullptr;

// Indexed by gmUICameraWayPoints, so the order must match the enum. An enum value added without a
// name here would leave a null entry, from which FindWayPoint would build a std::string.
const char* const gmUICameraHandler::c_wayPointNames[UICameraWayPointCount] = {
    "UIMainMenuCam",        "UICharacterSelectCam",       "UIGizmiteSetupCam",
    "UIGizmiteButtonSelectCam", "UIGizmiteColorSelect",   "UIEpisodeSelectCam",
    "UIWarpGateSelectCam",  "UIWarpGateEntryCam",         "UIOptionsCam",
    "UIWarpTunnelStart",    "UICharacterEyeball",         "UIOptionsScreen1",
    "UIOptionsScreen2",     "UICharacterSelectCamBrisko", "UICharacterSelectCamMedrix",
    "UICharacterSelectCamValcor", "UIHQCommFerronis1",    "UIHQCommFerronis2",
    "UIHQCommFerronis3",    "UIMainMenuVlc",              "UIMainMenuBK",
    "UIMainMenuMX"};

namespace {
bool SameName(const qorString& nodeName, const char* name) {
  return std::strcmp(nodeName.c_str(), name) == 0;
}
}  // namespace

gmUICameraHandler::gmUICameraHandler(gxSceneDisplay* display, gxSceneNode* parent) {
  SetName(c_name);
  s_instance = this;
  if (parent != nullptr) SetParent(parent, kLastChild);
  m_cameras[0] = new gmUICameraInterpolate;
  m_cameras[0]->SetName("UICameraIntrup");
  m_cameras[1] = new gmUICameraFly;
  m_cameras[1]->SetName("UICameraFly");
  if (parent != nullptr) {
    // The cameras become siblings of the handler, not children, so SerialiseCameras neither counts
    // nor writes them and FindWayPoint does not search them.
    for (gmUICamera* camera : m_cameras) camera->SetParent(parent, kLastChild);
  }
  LoadWayPoints();
  m_display = display;
  m_currentCameraIndex = 0;
  m_currentCamera = m_cameras[0];
  if (gmUICameraWayPoint* start = FindWayPoint(UIMainMenuCam)) {
    const mlTransform* transform = start->GetLocalToParentTransform();
    const mlVector3D position = transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
    const mlQuaternion orientation = transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
    m_currentCamera->SetPosition(position);
    m_currentCamera->SetOrientation(orientation);
    m_currentCamera->SetFieldOfView(start->GetFieldOfView());
    // The camera rests where it was placed: its targets are the placement too (taken at once, with no glide),
    // or its first update would carry it back to its creation placement at the room's centre until a screen
    // names a way point.
    const float speed = m_currentCamera->GetSpeed();
    // At speed 0 the interpolating camera's setters write start and target alike and leave its
    // progress alone; at its initial speed of 1 they would rewind the progress and begin a glide.
    // The old speed is put back so that later targets do glide.
    m_currentCamera->SetSpeed(0.0f);
    m_currentCamera->SetTargetOrientation(orientation);
    m_currentCamera->SetTargetPosition(position);
    m_currentCamera->SetTargetFieldOfView(start->GetFieldOfView());
    m_currentCamera->SetSpeed(speed);
  } else {
    qorPlatformOutputDebugString(
        "gmUICameraHandler: no way point \"UIMainMenuCam\"; the camera stays where it was made\n");
  }
  if (m_display != nullptr) m_display->SetCamera(m_currentCamera);
}

gmUICameraHandler::~gmUICameraHandler() {
  // The cameras are not below the handler, so its own tree does not cover them.
  for (gmUICamera*& camera : m_cameras) {
    delete camera;
    camera = nullptr;
  }
  // A newer handler may have taken over the pointer; the end of an older one must not clear it.
  if (s_instance == this) s_instance = nullptr;
}

gmUICameraWayPoint* gmUICameraHandler::FindWayPoint(gmUICameraWayPoints wayPoint) {
  // The upper bound also turns away UICameraWayPointCount itself, which would index one past the
  // table.
  if (wayPoint < 0 || wayPoint >= UICameraWayPointCount) return nullptr;
  return FindWayPoint(std::string(c_wayPointNames[wayPoint]));
}

gmUICameraWayPoint* gmUICameraHandler::FindWayPoint(const std::string& name) {
  // Searches the subtrees in child order, so the first match wins among duplicates. A match that
  // is not a way point, such as a camera of the same name, does not end the search: it goes on
  // with the next child.
  for (gxSceneNode* child = GetFirstChild(); child != nullptr; child = GetNextChild(child)) {
    if (gxSceneNode* found = child->FindNode(name.c_str(), &SameName)) {
      if (auto* wayPoint = dynamic_cast<gmUICameraWayPoint*>(found)) return wayPoint;
    }
  }
  return nullptr;
}

void gmUICameraHandler::doUpdate(float dt) {
  if (m_currentCamera != nullptr) m_currentCamera->doUpdate(dt);
}

void gmUICameraHandler::SerialiseCameras(pkSerialiser& s) {
  s.BeginBlock(c_placementsBlock, nullptr);
  if (s.Input() && !s.Good()) gxInternal_SceneDataFault(s, "no camera placements block");
  int count = 0;
  // The count stands before the blocks in the data, so the children are walked once to count them
  // and again to write them.
  if (!s.Input()) {
    for (gxSceneNode* child = GetFirstChild(); child != nullptr; child = GetNextChild(child)) ++count;
  }
  s.TextLabel("Number of Cameras: ");
  s.Serialise(count);
  s.TextNewLine();
  if (s.Input()) {
    // Zero is a valid count and adds nothing.
    if (!s.Good() || count < 0) gxInternal_SceneDataFault(s, "the camera count is unreadable");
    for (int i = 0; i < count; ++i) {
      s.TextNewLine();
      // Tested before a node is made: with a count of 5 and only 3 blocks, the fourth pass stops
      // here.
      if (s.BlockEnded()) gxInternal_SceneDataFault(s, "the camera count is above the blocks present");
      std::unique_ptr<gxSceneNode> node(gxInternal_CreateSceneNodeFromSerialiser(s));
      if (node == nullptr) gxInternal_SceneDataFault(s, "a camera block's class is not a scene node class");
      if (dynamic_cast<gmUICameraWayPoint*>(node.get()) == nullptr && dynamic_cast<gmUICamera*>(node.get()) == nullptr)
        gxInternal_SceneDataFault(s, "a camera block is neither a way point nor a camera");
      if (!s.Good()) gxInternal_SceneDataFault(s, "a camera block is cut short");
      // Ownership passes from the unique_ptr to the scene tree only after the class and stream
      // checks have passed.
      node.release()->SetParent(this, kLastChild);
    }
  } else {
    for (gxSceneNode* child = GetFirstChild(); child != nullptr; child = GetNextChild(child)) {
      s.TextNewLine();
      child->Serialise(s);
    }
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
}

void gmUICameraHandler::LoadWayPoints() {
  // The option is read only once the options are started; until then the file for the normal
  // aspect is used.
  const bool wide = gmOptions::IsStarted() && gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen);
  pkBinaryFileInputStream stream(wide ? c_placementsFileWide : c_placementsFile);
  if (!stream.Good()) return;
  pkSerialiser serialiser(stream);
  SerialiseCameras(serialiser);
}
