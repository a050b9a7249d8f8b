// Keeps a scene node on the ground: measures its height above the ground, snaps it down onto the ground or
// lifts it out of it, carries it with a platform that rises under it, and keeps the last ground found. The
// ground query is asked again only when the node moved or stands on a moving object.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;
class gmHeightMapResultHelper;
class gxSceneNode;

class gmSceneNodeHeightMapHelper {
 public:
  // Surfaces no ground query meets; surfaces of moving objects, left out under AI creatures that ask it.
  static constexpr unsigned int c_ignoredSurfaces = 0x40;
  static constexpr unsigned int c_movingObjectSurfaces = 0x8000000;
  // The AI state flag that leaves moving objects out of the creature's ground.
  static constexpr unsigned long long c_ignoreMovingGroundFlag = 0x200000000ull;

  explicit gmSceneNodeHeightMapHelper(gxSceneNode* node);
  ~gmSceneNodeHeightMapHelper();
  gmSceneNodeHeightMapHelper(const gmSceneNodeHeightMapHelper&) = delete;
  gmSceneNodeHeightMapHelper& operator=(const gmSceneNodeHeightMapHelper&) = delete;

  void SetCreature(gmCreatureBase* creature) { m_creature = creature; }
  // The node's height above the ground; raised tells whether a moving object under it rose.
  float GetHeightAboveGround(bool& raised);
  // Lifts the node onto the ground when it is below it, then adds the offset; 1, or 2 when a moving object
  // rose.
  int NormaliseIfBelowGround(const mlVector3D& offset = mlVector3DZero);
  // Snaps the node onto the ground when it is at most the threshold above it (or below it), then adds the
  // offset; 0 when too high to snap, 1 when snapped, 2 when snapped and a moving object rose.
  int NormaliseToGround(const mlVector3D& offset = mlVector3DZero);
  // The stored ground becomes the node's present height.
  void Calibrate();
  mlVector3D GetGroundNormal() const;
  const gmHeightMapResultHelper* ResultHelper() const { return m_result; }
  float GetNormaliseThreshold() const { return m_thresholdFactor * m_probeOffset; }

  void SetProbeOffset(float offset) { m_probeOffset = offset; }
  // The factor on the probe offset within which the body counts as on the ground.
  void SetThreshold(float factor) { m_thresholdFactor = factor; }
  float GetProbeOffset() const { return m_probeOffset; }
  void SetRadius(float radius) { m_radius = radius; }
  gxSceneNode* GetNode() const { return m_node; }

 private:
  mlVector3D NodePosition() const;

  gxSceneNode* m_node;
  gmCreatureBase* m_creature = nullptr;
  mlVector3D m_lastQueryPosition;
  gmHeightMapResultHelper* m_result;
  float m_probeOffset = 4.0f;
  float m_radius = 0.0f;
  float m_thresholdFactor = 2.0f;
};
