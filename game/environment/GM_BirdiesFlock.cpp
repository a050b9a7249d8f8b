/*
 * Moves the shared target of a flock, while the birds do their own flying. Each bird reads the
 * time step and the current way point from the flock, and the flock reads the birds' positions
 * back to find their centre. The first way point has to be added before the flock flies, since it
 * also sets the starting places. The ground height lookup serves both those places and the birds'
 * height control.
 */
#include "game/environment/GM_BirdiesFlock.h"

#include "game/environment/GM_Birdie.h"
#include "game/environment/GM_BirdieParameters.h"
#include "game/environment/weather/GM_CheckSinceLastGameTime.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Wireframe.h"

namespace gmBirdiesFlockImpl {

// The centre's indicator: a red cylinder standing 60 above the ground, 50 long.
constexpr float kIndicatorRise = 60.0f;
constexpr float kIndicatorLength = 50.0f;
constexpr float kIndicatorRadius = 10.0f;
constexpr int kIndicatorSegments = 3;

}  // namespace gmBirdiesFlockImpl

float gmBirdies_GroundHeight(const mlVector3D& point) {
  float height = 0.0f;
  const gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance();
  // Returns a literal 0 on failure, so that whatever a failed query left in the variable is not
  // passed on.
  if (collision == nullptr || !collision->GetGroundHeightAtPoint(height, point)) return 0.0f;
  return height;
}

gmBirdiesFlock::gmBirdiesFlock(const std::string& modelName) {
  SetName("gmBirdiesFlock");
  SetFlags(GetFlags() | 0x1u | 0x2u);
  SetDisplayListIndex(c_displayList);
  // The flock keeps its clock and way point whether it is seen or not.
  SetBoundingVolume(gxSharedBoundingVolumeInfinite);
  // Each bird keeps a pointer to this flock and belongs to it as a child. The birds have no
  // starting places until the first AddWayPoint.
  for (int i = 0; i < c_birdCount; ++i) (new gmBirdie(*this, modelName))->SetParent(this, kLastChild);
}

// The birds are children, so the scene node's destructor deletes them.
gmBirdiesFlock::~gmBirdiesFlock() = default;

void gmBirdiesFlock::AddWayPoint(const mlVector2D& point) {
  m_wayPoints.push_back(point);
  // Later points only lengthen the route; placing the birds again would throw a flying flock back
  // to a start.
  if (m_wayPoints.size() == 1) InitialiseBirdLocations(point);
}

void gmBirdiesFlock::InitialiseBirdLocations(const mlVector2D& point) {
  const float ground = gmBirdies_GroundHeight(mlVector3D(point.x, point.y, 0.0f));
  const mlVector3D centre(point.x, point.y, ground + c_startHeight);
  // The offsets run from -8 to 8 on each axis, so with the centre 15 up the birds start 7 to 23
  // above the ground height at the point. That height is taken once, not under each bird.
  const float half = 0.5f * c_startSpread;
  for (gxSceneNode* child = GetFirstChild(); child != nullptr; child = GetNextChild(child)) {
    // Three separate statements fix the order of the draws. As constructor arguments their order
    // would be unspecified in C++, and the same seed could give other places with another
    // compiler.
    const float r1 = gmBirdie::Random();
    const float r2 = gmBirdie::Random();
    const float r3 = gmBirdie::Random();
    child->SetPosition(centre +
                       mlVector3D(-half + c_startSpread * r3, -half + c_startSpread * r2, -half + c_startSpread * r1));
  }
}

mlVector2D gmBirdiesFlock::GetCentre() const {
  float x = 0.0f;
  float y = 0.0f;
  int count = 0;
  for (gxSceneNode* child = GetFirstChild(); child != nullptr; child = GetNextChild(child)) {
    const auto* bird = dynamic_cast<const gmBirdie*>(child);
    if (bird == nullptr) continue;
    const mlVector3D p = bird->GetPosition();
    x += p.x;
    y += p.y;
    ++count;
  }
  // Without birds the division below would be by zero.
  if (count == 0) return mlVector2D(0.0f, 0.0f);
  return mlVector2D(x / static_cast<float>(count), y / static_cast<float>(count));
}

mlVector2D gmBirdiesFlock::GetWayPoint() const {
  if (m_wayPoints.empty()) return mlVector2D(0.0f, 0.0f);
  return m_wayPoints[static_cast<std::size_t>(m_currentWayPoint)];
}

void gmBirdiesFlock::UpdateWayPoint() {
  using namespace gmBirdiesFlockImpl;
  const mlVector2D c = GetCentre();
  if (!m_wayPoints.empty()) {
    const mlVector2D w = GetWayPoint();
    const float dx = c.x - w.x;
    const float dy = c.y - w.y;
    // Compares squares, edge included: an offset of (6, 8) gives 100 <= 100 and advances. At most
    // one point is passed per call, and the modulo closes the route: with three points, index 2
    // goes to (2 + 1) % 3 = 0.
    if (dx * dx + dy * dy <= c_wayPointReach * c_wayPointReach)
      m_currentWayPoint = (m_currentWayPoint + 1) % static_cast<int>(m_wayPoints.size());
  }
  if (g_gmBirdiesFlock_ShowIndicator) {
    const mlVector3D base(c.x, c.y, 0.0f);
    const float ground = gmBirdies_GroundHeight(base);
    gxWireframe::SetColor(gxColor(1.0f, 0.0f, 0.0f, 1.0f));
    gxWireframe::RenderCylinder(mlVector3D(c.x, c.y, ground + kIndicatorRise), mlVector3D(0.0f, 0.0f, kIndicatorLength),
                                kIndicatorRadius, kIndicatorSegments);
  }
}

void gmBirdiesFlock::Render() {
  // While the check returns false, the way point stays and no indicator is drawn. The birds read
  // m_step through GetStep.
  if (CheckSinceLastGameTime(m_lastTime, m_step)) UpdateWayPoint();
}
