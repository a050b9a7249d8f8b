// A creature that exists only to block: a grey box of half-extent "BarrierSize" (2.0) placed by a level data
// object. "Type" 1 (or none) makes nothing; 2 is destructible: a collision holder of material
// "DestructableBarrier" that weapons strike, its "Health" (10) lowered by their damage until it drops below 0
// and the barrier dies; any other type stands in the dynamic collision scene as an immovable box. Killed, it
// takes its box and collision away.
#pragma once
#include "game/actors/GM_CreatureBase.h"

#include <memory>

class gxSceneNode;
class plCollisionHelper;
class plCollisionSceneDynamic_Object;

class gmTempCreatureBarrier : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x100000ull;
  enum Kind : int {
    Kind_None = 1,
    Kind_Destructible = 2,
  };
  static constexpr float c_defaultSize = 2.0f;
  static constexpr int c_defaultHealth = 10;
  // The cube's vertex format: positions, colours and texture coordinates.
  static constexpr unsigned int c_vertexFormat = 0x49;
  static constexpr unsigned int c_optimiseFlags = 0x20405f;

  explicit gmTempCreatureBarrier(const dbObject* object);
  ~gmTempCreatureBarrier() override;

  void TakeDamage(const gmDamageDetails& damage) override;
  void Update(float) override {}
  // A destructible barrier while it is active or suspended.
  bool ValidTarget() const override;

  int GetKind() const { return m_kind; }
  float GetSize() const { return m_size; }
  float GetHealth() const { return m_health; }
  gxSceneNode* GetModel() const { return m_model; }
  plCollisionHelper* GetCollisionHolder() const { return m_collision.get(); }
  plCollisionSceneDynamic_Object* GetDynamicObject() const { return m_dynamicObject; }

 protected:
  void DoInitialise() override;
  void DoKill(bool announce) override;

 private:
  gxSceneNode* m_model = nullptr;
  float m_size = c_defaultSize;
  std::unique_ptr<plCollisionHelper> m_collision;
  plCollisionSceneDynamic_Object* m_dynamicObject = nullptr;
  int m_kind = Kind_None;
  float m_health = static_cast<float>(c_defaultHealth);
};
