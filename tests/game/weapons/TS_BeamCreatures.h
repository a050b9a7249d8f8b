// What the beam tests aim at: the level's collision with a floor far below (and walls where a test puts
// them), and creatures that stand where they are put, alive while their body has health, each with a body
// box of the enemy-body collision type round its target position. Header-only.
#pragma once
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/support/TS_StripScene.h"

#include <memory>
#include <string>
#include <vector>

namespace tsBeamCreatures {

// An active creature whose first target position is where it stands.
class Target : public gmCreatureBase {
 public:
  explicit Target(const mlVector3D& place, std::uint64_t type = 0x400) : gmCreatureBase(nullptr, type), at(place) {
    body.SetHealth(100.0f);
    SetActor(&body);
    SetStatus(Status_Active);
  }
  ~Target() override { SetActor(nullptr); }
  mlVector3D GetPosition() const override { return at; }
  bool GetTargetPosition(int, mlVector3D& out) const override {
    out = at;
    return true;
  }
  // Kept, not applied: a test's creature keeps its health until it is killed.
  void TakeDamage(const gmDamageDetails& damage) override { hits.push_back(damage); }
  void Kill() { body.SetHealth(0.0f); }

  gmActorBase body;
  mlVector3D at;
  std::vector<gmDamageDetails> hits;
};

// A wall across the x axis at x, from y -50 to 50 and z -50 to 50, facing -x.
inline ts::StripData WallAcrossX(float x) {
  return ts::Quad(mlVector3D(x, -50.0f, -50.0f), mlVector3D(x, 50.0f, -50.0f), mlVector3D(x, -50.0f, 50.0f),
                  mlVector3D(x, 50.0f, 50.0f), "Wall");
}

// The level: a floor at z -20 and the given walls; creatures added stand in boxes of collision type 0x8.
class Range {
 public:
  explicit Range(std::vector<ts::StripData> walls = {})
      : collision(WithFloor(std::move(walls)), {"Floor", "Wall"}) {}

  Target& Add(const mlVector3D& at, float halfSize = 0.5f) {
    targets.push_back(std::make_unique<Target>(at));
    Target& target = *targets.back();
    const mlVector3D half(halfSize, halfSize, halfSize);
    collision.AddBox(at - half, at + half, 0x8, static_cast<gmTakeDamageBase*>(&target));
    return target;
  }

  tsLevelCollision::LevelCollision collision;
  std::vector<std::unique_ptr<Target>> targets;

 private:
  static std::vector<ts::StripData> WithFloor(std::vector<ts::StripData> walls) {
    walls.push_back(ts::FlatStrip(-200, -200, 200, 200, -20, "Floor"));
    return walls;
  }
};

}  // namespace tsBeamCreatures
