// A sagging plank bridge between the prototype's "end_1" and "end_2": a chain of nodes joined by clamped
// springs, pulled down by gravity and by the first player's weight, kicked by the player's vertical motion
// and by forces from outside (creatures walking on it, blasts). Each segment carries a plank: the prototype's
// "bit" model drawn along it and a "MovingPlatformBridge" box in the dynamic collision scene. Every live
// bridge is listed, so that other code queries and pushes bridges without knowing them.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"

#include <vector>

class plCollisionMaterial;
class plCollisionSceneDynamic_Object;

class gmIncidentalObjectRicketyBridge : public gmIncidentalObjectStreamlined {
 public:
  struct BridgeNode {
    mlVector3D position;
    mlVector3D velocity;
    mlVector3D force;
    BridgeNode* next;
    BridgeNode* previous;
    float stiffness;
    float damping;
    float restLength;
    float mass;
    float load;
    // The plank of the segment to the next node (none for the last node): where it is drawn, and its box.
    mlTransform plankTransform;
    plCollisionSceneDynamic_Object* plankCollision;
  };

  static constexpr float c_segmentLength = 30.0f;
  static constexpr float c_width = 9.5f;
  static constexpr float c_gravity = 9.8f;
  static constexpr float c_stiffness = 20000.0f;
  static constexpr float c_damping = 100.0f;
  static constexpr float c_nodeMass = 100.0f;
  static constexpr float c_playerWeight = 500.0f;
  static constexpr float c_playerMomentum = 10000.0f;
  static constexpr float c_maxExtension = 3.0f;
  static constexpr float c_maxSpeed = 10.0f;
  // A plank is met by the segment from a point down to this far below it.
  static constexpr float c_probeDepth = 1.0f;
  // What the centre query answers with no bridge.
  static constexpr float c_farAway = 3.4e37f;
  // The sag's debug line comes at each multiple of this.
  static constexpr float c_sagReportStep = 0.5f;
  static constexpr float c_sagReportSlack = 0.1f;

  gmIncidentalObjectRicketyBridge(dbObject& object, gmIncidentalScene& scene);
  // Frees the nodes and leaves the list of bridges.
  ~gmIncidentalObjectRicketyBridge() override;

  void Initialise(dbObject& object) override;
  void Update(float dt) override;
  // The planks, each at its own transform.
  void Cull() override;

  // Over every live bridge.
  static mlVector3D GetClosestBridgeCentre(const mlVector3D& point);
  static bool IsPointNearBridgeCentre(const mlVector3D& point, float distanceSquared);
  static bool IsPointJustAboveBridge(const mlVector3D& point);
  // Split between the two nodes of the plank under the point by where along the plank it is.
  static void ApplyForce(const mlVector3D& point, const mlVector3D& force);

  // The first segment whose plank the probe below the point meets (-1: none), and where along it the point is.
  void GetNodePosition(int& index, float& t, const mlVector3D& point) const;
  bool IsInFootprint(const mlVector3D& point) const;

  int GetNodeCount() const { return static_cast<int>(nodes.size()); }
  const BridgeNode& GetBridgeNode(int i) const { return nodes[static_cast<std::size_t>(i)]; }
  BridgeNode& GetBridgeNode(int i) { return nodes[static_cast<std::size_t>(i)]; }
  const mlVector3D& GetCentre() const { return centre; }
  // How far the lowest node hangs below the straight line between the two ends (0 for a bridge hanging
  // straight).
  float GetSag() const;
  // The plank the first player stood on at the last update (-1: none).
  int GetPlayerPlank() const { return playerPlank; }

  static const std::vector<gmIncidentalObjectRicketyBridge*>& GetBridges() { return s_bridgeArray; }
  // "MovingPlatformBridge", looked up by every Initialise (null while no level has one).
  static plCollisionMaterial* s_material;

  // The player's momentum goes in on every second update of this bridge (each bridge keeps its own rhythm).
  bool hitLastFrame = false;

 private:
  void PlacePlank(BridgeNode& node);

  std::vector<BridgeNode> nodes;
  mlVector3D end1 = mlVector3DZero;
  mlVector3D end2 = mlVector3DZero;
  float segmentLength = c_segmentLength;
  float width = c_width;
  mlVector3D centre = mlVector3DZero;
  mlVector2D alongAxis{0.0f, 0.0f};
  mlVector2D lateralAxis{0.0f, 0.0f};
  gxSceneNode* plankModel = nullptr;
  int playerPlank = -1;
  // The half units the bridge hung below its ends when last told on the debug output.
  int reportedSagSteps = 0;

  static std::vector<gmIncidentalObjectRicketyBridge*> s_bridgeArray;
};
