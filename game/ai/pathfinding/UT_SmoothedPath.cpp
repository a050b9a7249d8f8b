/*
 * Turns a path's waypoints into a chain of cubic Bezier curves and moves a caret along it as a
 * target to steer for. Initialise or CreateForAircraft builds waypoints, then tangents, then
 * curves, and the curves share the waypoint order. Index 0 is the destination, so travel runs from
 * the last curve at t = 1 down to curve 0 at t = 0. The caret belongs to the caller, so following
 * the path does not change it.
 */
#include "game/ai/pathfinding/UT_SmoothedPath.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/pathfinding/GM_AStarSearch.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_SplineCaret.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float c_smoothedUnlimited = 3.4028235e37f;

gmPathfinderMap* utSmoothedPath_Map() {
  gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  return manager != nullptr ? manager->GetMap() : nullptr;
}

// The control point kept inside the sector at the probe point q; pulled back to 3.0 from q in ecosystem
// sectors.
void utSmoothedPath_KeepInside(const gmPathfindSector* sector, const mlVector3D& q, mlVector3D& control) {
  if (sector == nullptr) return;
  // Clipping starts at q, which therefore has to lie in this sector; the eco limit comes
  // afterwards and can only shorten what remains.
  sector->Clip(q, control);
  if (sector->IsFlagSet(gmPathfindSector::SECTOR_FLAG_ECO)) {
    mlVector3D d = control - q;
    const float length = d.Magnitude();
    if (length > utSmoothedPath::c_ecoControlLimit) control = q + d * (utSmoothedPath::c_ecoControlLimit / length);
  }
}

// The ground height under a point; false without a collision scene or ground.
bool utSmoothedPath_Ground(const mlVector3D& p, float& height) {
  const gmCollisionSceneManager* scene = gmCollisionSceneManager::GetInstance();
  return scene != nullptr && scene->GetGroundHeightAtPoint(height, p);
}

float utSmoothedPath_Uniform(float a, float b) {
  return a + (b - a) * static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

}  // namespace

utSmoothedPath::utSmoothedPath() {
  m_outControls.reserve(c_reserved);
  m_inControls.reserve(c_reserved);
  m_waypoints.reserve(c_reserved);
  m_curves.reserve(c_reserved);
  m_curveLengths.reserve(c_reserved);
}

void utSmoothedPath::Initialise(utPathResult& path) {
  Initialise(path, mlVector3DZero);
}

void utSmoothedPath::Initialise(utPathResult& path, const mlVector3D& offset) {
  gmAStarSearch::ProcessPath(path, m_waypoints);
  const float n = static_cast<float>(m_waypoints.size());
  for (std::size_t i = 0; i < m_waypoints.size(); ++i)
    m_waypoints[i].position += offset * (1.0f - static_cast<float>(i) / n);
  m_inControls.clear();
  m_outControls.clear();
  CreateTangents(m_waypoints, m_inControls, m_outControls);
  CreateCurve(m_waypoints, m_inControls, m_outControls, m_curves, m_curveLengths);
}

// The in control of a waypoint faces its predecessor in the list and the out control its
// successor. At an inner waypoint both lie on one line through it, at right angles to the bisector
// of the two legs, so neighbouring curves meet without a kink.
void utSmoothedPath::CreateTangents(const std::vector<gmPathWaypoint>& w, std::vector<mlVector3D>& in,
                                    std::vector<mlVector3D>& out) {
  const std::size_t n = w.size();
  in.assign(n, mlVector3DZero);
  out.assign(n, mlVector3DZero);
  if (n == 0) return;
  if (n == 1) {
    in[0] = out[0] = w[0].position;
    return;
  }
  in[0] = w[0].position;
  out[0] = mlInterpolate(0.5f, w[0].position, w[1].position);
  gmPathfinderMap* map = utSmoothedPath_Map();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const mlVector3D& p = w[i].position;
    const mlVector3D a = w[i - 1].position - p;
    const mlVector3D b = w[i + 1].position - p;
    const float la = a.Magnitude();
    const float lb = b.Magnitude();
    // Controls scale with the shorter leg, so a long leg beside a short one does not throw the
    // curve past the near waypoint.
    const float m = std::min(la, lb);
    // A waypoint on top of its neighbour (a portal point on the start): straight controls, no direction.
    const mlVector3D ua = la > 0.0f ? a * (1.0f / la) : mlVector3DZero;
    const mlVector3D ub = lb > 0.0f ? b * (1.0f / lb) : mlVector3DZero;
    mlVector3D s = ua + ub;
    const mlVector3D cross = mlVectorCross(ua, ub);
    // On a straight run the unit legs cancel or their cross product vanishes, and no plane of
    // turning can be found. The controls then go along the legs themselves. The limit 1e-6 is the
    // squared sine, an angle of about 0.001 radians.
    if (la <= 0.0f || lb <= 0.0f || !s.NormaliseSafe() || cross.MagnitudeSquared() < 1e-6f) {
      in[i] = p + ua * (c_controlShare * m);
      out[i] = p + ub * (c_controlShare * m);
      continue;
    }
    mlVector3D c = cross;
    c.Normalise();
    // With legs along +x and +y the bisector is (0.71, 0.71, 0) and c is +z, so t is (0.71, -0.71,
    // 0).
    const mlVector3D t = mlVectorCross(s, c);
    const mlVector3D one = p + t * (c_controlShare * m);
    const mlVector3D two = p - t * (c_controlShare * m);
    // Which way t points depends on the turn, so each control takes the candidate nearer its own
    // neighbour.
    in[i] = gmScriptRoutines::ClosestPoint(w[i - 1].position, one, two);
    out[i] = gmScriptRoutines::ClosestPoint(w[i + 1].position, one, two);
    if (map == nullptr) continue;
    // Both kept inside the navigation map.
    mlVector3D qIn = p + (in[i] - p) * (c_clipProbe / std::max(1e-6f, (in[i] - p).Magnitude()));
    const gmPathfindSector* inSector = map->GetSector3D(qIn, nullptr, 0);
    utSmoothedPath_KeepInside(inSector, qIn, in[i]);
    mlVector3D qOut = p + (out[i] - p) * (c_clipProbe / std::max(1e-6f, (out[i] - p).Magnitude()));
    const gmPathfindSector* outSector = inSector;
    if (w[i].portal != nullptr) outSector = w[i].portal->GetOtherSector(inSector);
    // The sector across the portal is a first guess and is used only if it holds the probe;
    // otherwise the map is searched.
    if (outSector == nullptr || !outSector->Bounds(qOut)) outSector = map->GetSector3D(qOut, nullptr, 0);
    utSmoothedPath_KeepInside(outSector, qOut, out[i]);
  }
  in[n - 1] = mlInterpolate(0.5f, w[n - 2].position, w[n - 1].position);
  out[n - 1] = w[n - 1].position;
}

void utSmoothedPath::CreateCurve(const std::vector<gmPathWaypoint>& w, const std::vector<mlVector3D>& in,
                                 const std::vector<mlVector3D>& out, std::vector<utCubicBezierData>& curves,
                                 std::vector<float>& lengths) {
  curves.clear();
  lengths.clear();
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    // Curve i joins waypoints i and i + 1, so n waypoints give n - 1 curves, and fewer than two
    // give none.
    const utCubicBezierData curve(w[i].position, out[i], in[i + 1], w[i + 1].position);
    const mlVector3D mid = curve.GetPoint(0.5f);
    curves.push_back(curve);
    // Two chords through the midpoint stand in for the arc length, which they never exceed beyond
    // rounding.
    lengths.push_back((mid - w[i].position).Magnitude() + (w[i + 1].position - mid).Magnitude());
  }
}

mlVector3D utSmoothedPath::CurrentTarget(const utSplineCaret& caret) const {
  if (m_curves.empty()) return m_waypoints.empty() ? mlVector3DZero : m_waypoints.front().position;
  // The caret's index is used unchecked, so it must have been reset for this path.
  return m_curves[static_cast<std::size_t>(caret.curveIndex)].GetPoint(caret.t);
}

mlVector3D utSmoothedPath::FinalTarget() const {
  if (m_curves.empty()) return m_waypoints.empty() ? mlVector3DZero : m_waypoints.front().position;
  return m_curves.front().GetPoint(0.0f);
}

// Steps the caret and returns true only when it would leave the chain, where it is held at the
// end. Overshoot is not carried across a joint: curve 2 at t = 0.1 moved by -0.3 becomes curve 1
// at t = 1, not 0.8.
bool utSmoothedPath::MoveTarget(utSplineCaret& caret, float dt) const {
  caret.t += dt;
  if (caret.t < 0.0f) {
    --caret.curveIndex;
    caret.t = 1.0f;
    if (caret.curveIndex < 0) {
      caret.curveIndex = 0;
      caret.t = 0.0f;
      return true;
    }
  } else if (caret.t > 1.0f) {
    ++caret.curveIndex;
    caret.t = 0.0f;
    if (caret.curveIndex >= GetCurveCount()) {
      caret.curveIndex = GetCurveCount() - 1;
      caret.t = 1.0f;
      return true;
    }
  }
  return false;
}

mlVector3D utSmoothedPath::UpdateTarget3D(const mlVector3D& position, float lookAhead, utSplineCaret& caret) const {
  caret.atEnd = false;
  if (m_curves.empty()) return CurrentTarget(caret);
  while ((CurrentTarget(caret) - position).MagnitudeSquared() < lookAhead * lookAhead && !caret.atEnd) {
    const float length = std::max(1e-6f, m_curveLengths[static_cast<std::size_t>(caret.curveIndex)]);
    // The step is half the look-ahead distance turned into a share of the curve: 2 on a curve of
    // length 10 gives -0.1. The negative sign moves it towards the destination.
    caret.atEnd = MoveTarget(caret, -0.5f * lookAhead / length);
  }
  return CurrentTarget(caret);
}

mlVector3D utSmoothedPath::UpdateTarget2D(const mlVector3D& position, float lookAhead, utSplineCaret& caret) const {
  caret.atEnd = false;
  if (m_curves.empty()) return CurrentTarget(caret);
  while (gmScriptRoutines::DistPointsSquared2D(CurrentTarget(caret), position) < lookAhead * lookAhead && !caret.atEnd)
    caret.atEnd = MoveTarget(caret, c_step2D);
  return CurrentTarget(caret);
}

bool utSmoothedPath::AtEndOfCurve(const mlVector3D& position, float radius, const utSplineCaret& caret) const {
  // The flag is set by the last target update, so one must come before this. Even then the
  // position has to be within the radius of the target.
  return caret.curveIndex == 0 && caret.atEnd && (CurrentTarget(caret) - position).MagnitudeSquared() < radius * radius;
}

float utSmoothedPath::Position(const utSplineCaret& caret) const {
  const float n = static_cast<float>(GetCurveCount());
  if (n <= 0.0f) return 1.0f;
  // Progress from 0 at the start to 1 at the destination: of four curves, curve 1 at t = 0.5 gives
  // 2.5 / 4 = 0.625.
  return (n - 1.0f - static_cast<float>(caret.curveIndex) + 1.0f - caret.t) / n;
}

void utSmoothedPath::BuildAircraftCurves(const mlVector3D& heading, float turnDistance) {
  m_inControls.clear();
  m_outControls.clear();
  CreateTangents(m_waypoints, m_inControls, m_outControls);
  if (!m_inControls.empty())
    m_inControls.back() = m_waypoints.back().position + heading * std::max(0.5f * turnDistance, 10.0f);
  CreateCurve(m_waypoints, m_inControls, m_outControls, m_curves, m_curveLengths);
}

void utSmoothedPath::CreateForAircraft(utPathResult& path, const mlVector3D& heading, float turnRadius,
                                       const mlVector3D& endOffset, float clearance) {
  const mlVector3D start = path.m_startPosition;
  const mlVector3D end = path.m_endPosition;
  mlVector3D d = end - start;
  d.z = 0.0f;
  // With the end directly above or below the start there is no horizontal direction, so a random
  // one is drawn.
  if (!d.NormaliseSafe()) {
    const float a = utSmoothedPath_Uniform(-mlPi, mlPi);
    d = mlVector3D(std::sin(a), std::cos(a), 0.0f);
  }
  mlVector3D h = heading + d;
  h.z = 0.0f;
  // Heading and target direction cancel when the aircraft faces away from its goal; it then turns
  // off to one side.
  if (!h.NormaliseSafe()) h = mlVector3D(d.y, -d.x, 0.0f);
  // The turn needs more room the farther the goal is from the heading. For unit vectors and radius
  // 20 this is 0.1 straight ahead, 40.1 at a right angle and 80.1 for a reversal.
  const float turnDistance = 0.1f + 2.0f * turnRadius * (1.0f - heading * d);
  float ground = 0.0f;
  // Finding no ground counts as an unlimited rise, so the other side is then considered as well.
  float rise = utSmoothedPath_Ground(start + h * turnDistance, ground) ? ground - start.z : c_smoothedUnlimited;
  if (rise > 0.4f * turnRadius) {
    mlVector3D p(-heading.y, heading.x, 0.0f);
    // p is flipped where needed so that it points to the side of the heading away from h. It
    // replaces h only if ground is found there and is lower than on the first choice.
    if (mlVectorCross(heading, h).z > 0.0f) p *= -1.0f;
    float other = 0.0f;
    if (utSmoothedPath_Ground(start + p * (2.0f * turnRadius), other) && other - start.z < rise) h = p;
  }
  m_waypoints.clear();
  // Waypoints go in destination first, as the curves and the caret expect.
  m_waypoints.emplace_back(end + endOffset);
  m_waypoints.emplace_back(start + h * turnDistance);
  m_waypoints.emplace_back(start);
  BuildAircraftCurves(heading, turnDistance);

  // The first curve ignores the terrain. It is sampled along its length, each point is lifted to
  // the clearance above the ground, and a second curve is laid through the results.
  std::vector<mlVector3D> samples;
  utSplineCaret caret;
  caret.Reset(*this);
  while (static_cast<int>(samples.size()) < c_aircraftSamples) {
    mlVector3D point = CurrentTarget(caret);
    float height = 0.0f;
    if (utSmoothedPath_Ground(point, height)) point.z = std::max(point.z, height + clearance);
    samples.push_back(point);
    UpdateTarget3D(point, c_aircraftSampleSpacing, caret);
    if (AtEndOfCurve(point, c_aircraftSampleSpacing, caret)) break;
  }
  // Read before the rebuild below replaces the curves it comes from.
  const mlVector3D final = FinalTarget();
  m_waypoints.clear();
  m_waypoints.emplace_back(final);
  // Samples were gathered in the direction of travel, so they are added in reverse to keep the
  // destination at index 0.
  for (auto it = samples.rbegin(); it != samples.rend(); ++it) m_waypoints.emplace_back(*it);
  BuildAircraftCurves(heading, turnDistance);
}
