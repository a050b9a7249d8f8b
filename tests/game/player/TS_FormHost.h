// The robot for the motion shaders', changes of form' and vehicle form's tests: a flat ground at a height, a
// pad of commands, the character's tuning, props and model nodes the test places, and a log of every hook,
// camera and animation call. Header-only.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateMachine.h"
#include "tests/game/player/TS_AxisInput.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tsForm {

using Pad = tsPlayer::CommandInput;

// Hooks without an index or a value leave them out of the braces and get 0 for both.
struct HookCall {
  std::string name;
  mlVector3D position;
  int index = 0;
  float value = 0.0f;
};

// Overrides either append their arguments to a public list or answer from a public field, so a
// test sets the fields, runs the code and then reads the lists. Nothing here clears the lists
// between steps.
class Host : public gmMorphonStateHost {
 public:
  void SetState(int state) override {
    // With a machine attached the state lives there, and GetCurrentState reads it from the same
    // place. Without one, both use the base class, so a test can run a single piece without a
    // machine.
    if (machine != nullptr)
      machine->SetState(state);
    else
      gmMorphonStateHost::SetState(state);
  }
  int GetCurrentState() const override {
    return machine != nullptr ? machine->GetCurrentState() : gmMorphonStateHost::GetCurrentState();
  }
  void SetCameraScript(int type, float blend) override { cameras.push_back({type, blend}); }
  void FadeInAnimation(const char* name, float time) override {
    // std::to_string prints six decimals, so a fade of 0.2 is logged as "in <name> 0.200000".
    // Expected strings must be written that way.
    log.push_back(std::string("in ") + name + " " + std::to_string(time));
    // The animation is in control at once; the fade time is logged but never waited for.
    inControl.insert(name);
  }
  void FadeOutAnimation(const char* name) override {
    log.push_back(std::string("out ") + name);
    inControl.erase(name);
  }
  void FadeOutAnimationOver(const char* name, float time) override {
    // The trailing time is what tells this entry from a plain FadeOutAnimation in the log.
    log.push_back(std::string("out ") + name + " " + std::to_string(time));
    inControl.erase(name);
  }
  void SetAnimationPercent(const char* name, float percent) override { percents[name] = percent; }
  float GetAnimationPercent(const char* name) const override {
    const auto at = percents.find(name);
    return at != percents.end() ? at->second : 0.0f;
  }
  bool AnimationInControl(const char* name) const override { return inControl.count(name) != 0; }
  // The time asked about is ignored: an animation finishes only when the test has put its name in
  // `finishing`.
  bool AnimationFinishesWithin(const char* name, float) const override { return finishing.count(name) != 0; }
  void SetAnimationPlayback(const char* name, float speed, bool reverse) override {
    log.push_back(std::string("play ") + name + " " + std::to_string(speed) + (reverse ? " reverse" : ""));
  }
  void Hook(const char* name) override { hooks.push_back({name, mlVector3DZero}); }
  void HookAt(const char* name, const mlVector3D& p) override { hooks.push_back({name, p}); }
  void HookUpdateGlideAt(const mlVector3D& p, const mlVector3D&) override { hooks.push_back({"UpdateGlideAt", p}); }
  void HookGliderWingtip(const mlVector3D& tip, const mlVector3D&, float c, int side, const mlVector3D&) override {
    // The side is stored as the index and `c` as the value; the other vectors are dropped.
    hooks.push_back({"GliderWingtip", tip, side, c});
  }
  void HookGlideEngine(int engine, const mlTransform& world, float thrust) override {
    hooks.push_back({"UltimateGlideEngineIDAt", world.GetTranslation(), engine, thrust});
  }
  void HookWheelDownAt(int wheel, const mlVector3D& p) override { hooks.push_back({"WheelDownAt", p, wheel}); }
  gxSceneNode* GetJetPackProp() const override { return jetPack; }
  gxSceneNode* GetGlidePackProp() const override { return glidePack; }
  bool NodeWorldPosition(const char* name, mlVector3D& out) const override {
    const auto at = nodes.find(name);
    // A node the test has not placed gives false and leaves `out` untouched.
    if (at == nodes.end()) return false;
    out = at->second;
    return true;
  }
  void Vibrate(int action) override { vibrations.push_back(action); }
  void ShakeCamera(const mlVector3D& axis) override { shakes.push_back(axis); }
  void SuspendFootSlip() override { ++footSlipSuspended; }
  mlVector3D CameraPivot() const override { return pivot; }
  // There is no range check, so the slot must be 0 or 1.
  float WeaponRange(int slot) const override { return ranges[slot]; }
  // A wall across the x axis at wallX (none at 0); a creature on the line at creatureDistance (none at 0).
  bool LineHitsLevel(const mlVector3D& start, const mlVector3D& end, mlVector3D& point) const override {
    // Set before any test, so a miss reports the end of the line as its point.
    point = end;
    // The product is positive when both ends lie on the same side of the wall. With the wall at 5,
    // a line from x 0 to 10 gives -5 * 5 = -25 and goes on; one from 0 to 4 gives 5 and misses. An
    // end exactly on the wall gives 0 and counts as a hit.
    if (wallX == 0.0f || (start.x - wallX) * (end.x - wallX) > 0.0f) return false;
    // The fraction of the line up to the wall: from 0 to 10 with the wall at 5 it is 0.5, and y
    // and z follow in the same proportion.
    point = start + (end - start) * ((wallX - start.x) / (end.x - start.x));
    return true;
  }
  bool LineHitsCreature(const mlVector3D& start, const mlVector3D& end, mlVector3D& point, mlVector3D& target,
                        bool& hasTarget) const override {
    if (creatureDistance <= 0.0f) return false;
    const mlVector3D d = end - start;
    const float length = d.Magnitude();
    // A line shorter than the distance misses and leaves the outputs alone. It also keeps the
    // division below away from zero, as the length is at least the positive distance.
    if (length < creatureDistance) return false;
    // The creature is met at that distance whatever way the line points: 25 along a line of 100 is
    // a quarter of `d`.
    point = start + d * (creatureDistance / length);
    target = creatureTarget;
    hasTarget = true;
    return true;
  }
  void SetTarget(bool target) override { targets.push_back(target); }
  void StopAllMotionShaders() override {
    if (machine != nullptr) machine->StopAllMotionShaders();
  }
  void EnableCollision(bool enable, bool) override { collision = enable; }
  reCar* GetCar() const override { return car; }
  // Negative when the robot is below the ground height.
  float HeightAboveGround() const override { return GetPosition().z - groundZ; }
  void SetPlayerHeight(bool, bool) override {
    mlVector3D p = GetPosition();
    // Only z changes; x, y and the orientation are kept, and both flags are ignored.
    p.z = groundZ;
    SetPlacement(p, GetOrientation());
  }
  const gmMetaGameHeliantStaticData& Character(const gmMorphonData&) const override { return character; }

  int CountHooks(const std::string& name) const {
    int n = 0;
    for (const HookCall& call : hooks) n += call.name == name ? 1 : 0;
    return n;
  }

  // Not owned: the test that sets it must keep the machine alive while the host is in use.
  gmMorphonStateMachine* machine = nullptr;
  gmMetaGameHeliantStaticData character;
  float groundZ = 0.0f;
  gxSceneNode* jetPack = nullptr;
  gxSceneNode* glidePack = nullptr;
  reCar* car = nullptr;
  std::map<std::string, mlVector3D> nodes;
  std::map<std::string, float> percents;
  std::set<std::string> inControl;
  std::set<std::string> finishing;
  std::vector<std::string> log;
  std::vector<HookCall> hooks;
  std::vector<std::pair<int, float>> cameras;
  std::vector<int> vibrations;
  std::vector<mlVector3D> shakes;
  int footSlipSuspended = 0;
  mlVector3D pivot = mlVector3DZero;
  float ranges[2] = {-1.0f, -1.0f};
  float wallX = 0.0f;
  float creatureDistance = 0.0f;
  mlVector3D creatureTarget = mlVector3DZero;
  std::vector<bool> targets;
  bool collision = true;
};

}  // namespace tsForm
