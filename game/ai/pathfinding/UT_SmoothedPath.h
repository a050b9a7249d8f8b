// A chain of cubic Bezier curves laid through a path's waypoints, so that vehicles and aircraft fly a smooth
// line instead of the path's straight legs. Like the path result it runs from the destination (waypoint 0,
// curve 0) back to the start; a follower's caret moves from the last curve towards curve 0, and a target
// point runs ahead of the follower by a look-ahead distance.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/UT_CubicBezierData.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <vector>

class utSplineCaret;

class utSmoothedPath {
 public:
  static constexpr int c_reserved = 24;
  // How far a corner's control points lie from it, as a share of the shorter leg.
  static constexpr float c_controlShare = 0.45f;
  static constexpr float c_clipProbe = 0.2f;
  static constexpr float c_ecoControlLimit = 3.0f;
  static constexpr float c_aircraftSampleSpacing = 50.0f;
  static constexpr int c_aircraftSamples = 19;
  static constexpr float c_step2D = -0.12f;

  utSmoothedPath();

  void Initialise(utPathResult& path);
  void Initialise(utPathResult& path, const mlVector3D& offset);
  void CreateForAircraft(utPathResult& path, const mlVector3D& heading, float turnRadius, const mlVector3D& endOffset,
                         float clearance);
  static void CreateTangents(const std::vector<gmPathWaypoint>& waypoints, std::vector<mlVector3D>& in,
                             std::vector<mlVector3D>& out);
  static void CreateCurve(const std::vector<gmPathWaypoint>& waypoints, const std::vector<mlVector3D>& in,
                          const std::vector<mlVector3D>& out, std::vector<utCubicBezierData>& curves,
                          std::vector<float>& lengths);

  mlVector3D CurrentTarget(const utSplineCaret& caret) const;
  mlVector3D FinalTarget() const;
  bool MoveTarget(utSplineCaret& caret, float dt) const;
  mlVector3D UpdateTarget3D(const mlVector3D& position, float lookAhead, utSplineCaret& caret) const;
  mlVector3D UpdateTarget2D(const mlVector3D& position, float lookAhead, utSplineCaret& caret) const;
  bool AtEndOfCurve(const mlVector3D& position, float radius, const utSplineCaret& caret) const;
  float Position(const utSplineCaret& caret) const;
  void Render() const {}

  int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
  const std::vector<mlVector3D>& GetOutControls() const { return m_outControls; }
  const std::vector<mlVector3D>& GetInControls() const { return m_inControls; }
  const std::vector<gmPathWaypoint>& GetWaypoints() const { return m_waypoints; }
  const std::vector<utCubicBezierData>& GetCurves() const { return m_curves; }
  const std::vector<float>& GetCurveLengths() const { return m_curveLengths; }

 private:
  // The in-control of the start replaced so that the curve leaves the start along the heading.
  void BuildAircraftCurves(const mlVector3D& heading, float turnDistance);

  std::vector<mlVector3D> m_outControls;
  std::vector<mlVector3D> m_inControls;
  std::vector<gmPathWaypoint> m_waypoints;
  std::vector<utCubicBezierData> m_curves;
  std::vector<float> m_curveLengths;
};
