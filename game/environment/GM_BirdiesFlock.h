// A flock of fifteen birds that follows a closed chain of way points on the ground plane. Each frame it
// measures its time step by the game's clock and moves on to its next way point once the birds' centre has
// come within 10 units of the current one; its birds (its children) then steer themselves.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNode.h"

#include <string>
#include <vector>

class gmBirdiesFlock : public gxSceneNode {
 public:
  static constexpr int c_birdCount = 15;
  static constexpr int c_displayList = 4;
  // The flock advances when its centre is this near its way point.
  static constexpr float c_wayPointReach = 10.0f;
  // The birds start this far above the ground at the first way point, spread over a cube this wide.
  static constexpr float c_startHeight = 15.0f;
  static constexpr float c_startSpread = 16.0f;

  // Fifteen birds of the model, no way points.
  explicit gmBirdiesFlock(const std::string& modelName);
  ~gmBirdiesFlock() override;

  // Appends a way point; the first one places the birds around it.
  void AddWayPoint(const mlVector2D& point);
  // Each bird, in child order, somewhere in a 16-unit cube round 15 above the ground at the point.
  void InitialiseBirdLocations(const mlVector2D& point);
  // Advances to the next way point (wrapping) when the birds' centre is within reach of the current one.
  void UpdateWayPoint();
  // The step by the game's clock, then (from the second call on) the way point.
  void Render() override;

  // The birds' mean (x, y).
  mlVector2D GetCentre() const;
  // The current way point, (0, 0) when there is none.
  mlVector2D GetWayPoint() const;
  const std::vector<mlVector2D>& GetWayPoints() const { return m_wayPoints; }
  int GetCurrentWayPoint() const { return m_currentWayPoint; }
  float GetStep() const { return m_step; }

 private:
  std::vector<mlVector2D> m_wayPoints;
  int m_currentWayPoint = 0;
  float m_lastTime = -1.0f;
  float m_step = 0.0f;
};

// The ground's height below a point (0 where no ground is found or there is no collision scene).
float gmBirdies_GroundHeight(const mlVector3D& point);
