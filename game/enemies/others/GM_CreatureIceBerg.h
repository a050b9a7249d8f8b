// A floating iceberg: a creature with no actor that drifts at a constant speed along a route of command nodes
// and spawns the creatures of its list on itself. It is a moving platform the player and the creatures stand
// on. At a node of hint type 0x8000 it jumps to the next node and spawns its list again, bringing back the
// creatures killed since the last wave. One renderer draws every iceberg of the level.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/spawning/GM_CreatureSpawnerUtil.h"

class gmCommandNode;
class plCollisionSceneDynamic_Object;

class gmCreatureIceBerg : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x400000ull;
  static constexpr float c_defaultSpeed = 5.0f;
  static constexpr int c_spawnLimit = 3;
  // Within 4 units (squared, strictly below) the berg has reached its node.
  static constexpr float c_arrivalSquared = 16.0f;
  // The hint of a node where the berg jumps on and spawns again.
  static constexpr std::uint32_t c_respawnNode = 0x8000;
  // The AI state bit of an arriving creature.
  static constexpr std::uint64_t c_stateArriving = 0x200000ull;
  static constexpr const char* c_visualTypeField = "VisualType";
  static constexpr const char* c_speedField = "Speed";
  static constexpr const char* c_moveToNodeField = "MoveToNode";

  enum VisualType : int { VisualType_0 = 0, VisualType_1 = 1, VisualType_2 = 2, VisualType_Count = 3 };

  // Registers with the level's renderer (making it first) and makes the berg's collision object. A
  // "VisualType" outside 0 to 2 stops the program, naming the object and the value.
  explicit gmCreatureIceBerg(const dbObject* object);
  // Leaves the renderer's register.
  ~gmCreatureIceBerg() override;

  mlVector3D GetPosition() const override { return m_transform.GetTranslation(); }
  mlQuaternion GetOrientation() const override { return m_transform.GetRotation(); }
  void Startup(const dbObject* object) override;
  void Update(float dt) override;

  const mlTransform& GetLocalToWorldTransform() const { return m_transform; }
  VisualType GetVisualType() const { return m_visualType; }
  float GetSpeed() const { return m_speed; }
  int GetMoveToNodeID() const { return m_moveToNodeID; }
  gmCommandNode* GetCurrentNode() const { return m_currentNode; }
  plCollisionSceneDynamic_Object* GetCollisionObject() const { return m_collisionObject; }
  const gmCreatureSpawnerUtil& GetSpawner() const { return m_spawner; }
  // Spawns up to three waiting creatures of the list at the berg, bringing back the dead; then the finished
  // event, at every call.
  void SpawnCritters();
  void UpdateMovement(float dt);

 protected:
  void DoInitialise() override;

 private:
  // A random link of the node (the node itself without links).
  static gmCommandNode* RandomLink(gmCommandNode* node);
  // The berg's object id in its debug lines (-1 without placement data).
  int Id() const;

  float m_speed = c_defaultSpeed;
  int m_moveToNodeID = -1;
  gmCommandNode* m_currentNode = nullptr;
  gmCreatureSpawnerUtil m_spawner;
  int m_spawnLimit = c_spawnLimit;
  plCollisionSceneDynamic_Object* m_collisionObject = nullptr;
  mlTransform m_transform;
  VisualType m_visualType = VisualType_0;
  // The node whose arrival was last reported.
  const gmCommandNode* m_reportedNode = nullptr;
};
