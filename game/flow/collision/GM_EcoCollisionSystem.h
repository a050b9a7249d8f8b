// Collision for the ecosystem's trees near the camera: up to 150 trees at a time take objects of the
// dynamic collision scene, with model clones from their type's pool, and give them back when they leave the
// area of interest. Everything is made when the system is; a frame moves only pointers and counts.
#pragma once
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/environment/eco/ECO_Rectangle.h"
#include "game/flow/collision/GM_EcoCollisionInstance.h"
#include "game/flow/collision/GM_EcoCollisionType.h"
#include "game/flow/collision/GM_EcoVistorCollision.h"

class ecoCollection;
class ecoQuadtree;
class plCollisionSceneDynamic;

// The sun's direction in the world. Its direction in view 0's camera space and the weight of trees near the
// camera go to the picture's blur (g_gmSunDirectionCameraSpace, g_gmEcoTreeEffectWeight).
extern mlVector3D g_gmSunDirection;
// How far along the sun direction from the camera target the trees are measured from, and the distance
// within which they weigh.
extern float g_treeProximityObserverOffset;
extern float g_gmEcoTreeEffectDistance;

class gmEcoCollisionSystem {
 public:
  static constexpr int c_maxInstances = 150;
  static constexpr int c_maxRectangles = 20;
  static constexpr float c_promotionRadius = 100.0f;
  // The frustum the trees are gathered in starts this far behind the camera, so that trees beside it count.
  static constexpr float c_frustumBackOff = 10.0f;
  static constexpr float c_frustumNear = 1.0f;
  static constexpr float c_frustumFar = 150.0f;

  // A ground rectangle whose trees keep their collision.
  class gmEcoRectangle : public ecoRectangle {
   public:
    using ecoRectangle::ecoRectangle;
  };

  // One object of the dynamic scene per instance and, per vegetation type that collides, its clones.
  gmEcoCollisionSystem(plCollisionSceneDynamic& scene, ecoCollection& collection);
  ~gmEcoCollisionSystem();
  gmEcoCollisionSystem(const gmEcoCollisionSystem&) = delete;
  gmEcoCollisionSystem& operator=(const gmEcoCollisionSystem&) = delete;

  void SetStarted() { m_started = true; }
  bool IsStarted() const { return m_started; }

  // The frame's work around `position` (view 0's camera target), with the frustum from view 0's camera.
  void Update(const mlVector3D& position);
  // The same with a given frustum for this frame.
  void Update(const mlVector3D& position, const mlxFrustum& frustum);
  // The sun's direction in the world, and in view 0's camera space while that camera exists, for the blur.
  static void PublishSunDirection();
  // View 0's camera's frustum, moved back so that trees beside the camera are in it; false without a camera.
  static bool BuildCameraFrustum(mlxFrustum& frustum);

  // Gives tree collision to the next free instance (the visitor's work).
  void Promote(const mlVector3D& position, int type, float scale);
  // Takes instance i's collision away; the last active instance takes its place.
  void RemoveInstance(int i);
  // True when the previous frustum or a rectangle holds the point.
  bool IsKnown(const mlVector3D& position) const;

  float GetPromotionRadius() const { return c_promotionRadius; }
  int GetActiveCount() const { return m_count; }
  const gmEcoCollisionInstance& GetInstance(int i) const { return m_instances[i]; }
  const gmEcoCollisionType& GetType(int i) const { return m_types[i]; }
  float GetNearestDistance() const { return m_nearestDistance; }
  const mlxFrustum& GetPreviousFrustum() const { return m_previousFrustum; }

 private:
  bool m_started = false;
  plCollisionSceneDynamic& m_scene;
  gmEcoCollisionInstance m_instances[c_maxInstances];
  gmEcoCollisionType m_types[10];
  int m_count = 0;
  ecoVistorCollision m_visitor;
  ecoQuadtree* m_quadtree;
  float m_nearestDistance = 3.4e37f;
  gmEcoRectangle m_rectangles[c_maxRectangles];
  int m_rectangleCount = 0;
  mlxFrustum m_previousFrustum;
};
