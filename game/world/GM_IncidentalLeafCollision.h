// Two named nodes of an object's animated model that collide on their own (a hinged door's leaves, a lift's
// doors): for each node found whose shape the prototype has (the first and second alternative collision
// models), an active "MovingPlatform" object that follows the node.
#pragma once

class gmIncidentalObjectStreamlined;
class gxSceneNode;
class plCollisionSceneDynamic_Object;

class gmIncidentalLeafCollision {
 public:
  static constexpr int c_leaves = 2;

  // Finds the two nodes below the object's animation actor (exact names) and makes their objects.
  void Create(gmIncidentalObjectStreamlined& object, const char* first, const char* second);
  // Every leaf with a node and an object moved to the node's world transform.
  void Follow(const gmIncidentalObjectStreamlined& object) const;

  gxSceneNode* nodes[c_leaves] = {};
  plCollisionSceneDynamic_Object* collision[c_leaves] = {};
};
