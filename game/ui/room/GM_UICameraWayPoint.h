// A named camera place of the front-end room, read from the room's placements file: its own transform's
// position and orientation, and a field of view. Never drawn.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmUICameraWayPoint : public gxSceneNode {
 public:
  static constexpr char c_className[] = "UICameraWayPoint";
  static constexpr float c_defaultFieldOfView = 70.0f;

  gmUICameraWayPoint();
  // "Position:", "Orientation:" (w, x, y, z) and "Field Of View:"; read back onto the node.
  void SerialiseData(pkSerialiser& s) override;

  float GetFieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }

 private:
  float m_fieldOfView = c_defaultFieldOfView;
};

struct gmUICameraWayPointMaker {
  static gxSceneNode* CreateInstance();
};

// The placement data of a way point or a camera: a missing transform is written as the origin and the
// identity; on reading the node takes the position and orientation.
void gmUICamera_SerialisePlacement(pkSerialiser& s, gxSceneNode& node, float& fieldOfView);
