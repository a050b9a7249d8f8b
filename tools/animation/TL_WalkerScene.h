// The sample walker's scene: the figure description (data/Anim/Walker.figure) written through the scene
// writer, with the prototype's rest-pose table, the source sets "WalkerMoves" and "WalkerRules" and the
// embedded actor that plays "walk". The moves are made here from the joint names:
//   walk  a 1 s loop: legs and arms swing (4-D Cubic rotations; the left leg packed Linear), the hips bob,
//         and a "footstep" event fires as each foot comes down
//   wave  an absolute stream that raises the right arm
//   duck  the hips sink (scale) and the head disappears for a moment (visibility)
// The right hand holds a torch: an effect group with a ballistic emitter whose flames the walk makes flicker
// (radius, release velocity) and shift between orange and yellow (colour).
// and so are the rules: each leg reaches for its foot target with its knee towards its pole (the left foot
// also takes the target's orientation), the head looks at its target, the right foot keeps the hips'
// orientation, the spine turns as game code asks, a script ramps "walk" in over a second and plays the first
// half of "wave" in the next, and "step" plays the footstep sound "Anim/Step.wav".
// Header-only, so that the generator program needs no engine library.
//
// "walk" also holds a material channel that scrolls the head's texture (the disc's checker board) along U and
// fades the head half out and in again each second. The sample bird (data/Anim/Bird.figure) is written by the same
// class: its set "AnimSourceSet_Bird" holds "flap", a 1 s loop in which both wings beat (the tips a little behind) and the body
// bobs. The player robots (data/Anim/Valcor.figure, Brisko.figure, Medrix.figure) take the walker's body, with a still
// "Neutral", their moves on foot, changes of form, aim poses, shots, flinches and get-ups, and their
// rules "MorphonIK". A figure may name its own clips instead, one channel a "Clip" line (the light soldier's
// data/Anim/LightGrunt.figure; see FigureClip): its set then holds those clips and no others.
#pragma once
#include "tests/animation/TS_AnimationStream.h"
#include "tests/animation/TS_RuleSources.h"
#include "tools/TL_SceneDescription.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tl {

class WalkerScene : public SceneClassWriter {
 public:
  // Keys per second of the walk's curves.
  static constexpr int kKeysPerSecond = 8;
  // The joint whose material the walk animates.
  static constexpr const char* kMaterialJoint = "Head";
  // The player robots' sets: "AnimSourceSet_" + name holds the still "Neutral" and the robot's moves;
  // "MorphonIK" the spine's turn.
  static constexpr const char* kRobotMovesPrefix = "AnimSourceSet_";
  static constexpr const char* kRobotRules = "MorphonIK";

  // The figure's "Clip" lines are taken out of its nodes: they name the clips of a source set (see
  // FigureClip); the rest are the scene's nodes.
  explicit WalkerScene(const std::vector<SceneDescriptionNode>& nodes) {
    for (const SceneDescriptionNode& node : nodes) {
      if (node.className != "Clip") m_nodes.push_back(node);
    }
    for (const SceneDescriptionNode& node : nodes) {
      if (node.className == "Clip" && m_error.empty()) AddClipLine(node);
    }
    if (m_error.empty()) CheckEventTimes();
  }

  // Empty, or what is wrong with the figure's clip lines (the first fault).
  const std::string& Error() const { return m_error; }

  std::string Write(bool binary) { return SceneWriter(m_nodes, binary, this).Write(); }

  bool WriteClassData(ts::SerialiserWriter& w, const SceneDescriptionNode& node, int depth) override {
    if (node.className == "anAnimationSourceSet" && HasClips(node.name)) {
      WriteFigureClips(w, depth, node.name);
    } else if (node.className == "anAnimationPrototype") {
      WritePrototype(w, node, depth);
    } else if (node.className == "anAnimationSourceSet" && node.name == "AnimSourceSet_Grunt") {
      WriteGruntMoves(w, depth);
    } else if (node.className == "anAnimationSourceSet" && node.name == "AnimSourceSet_Bird") {
      WriteBirdSourceSet(w, depth);
    } else if (node.className == "anAnimationSourceSet" && node.name == "WalkerRules") {
      WriteRules(w, depth);
    } else if (node.className == "anAnimationSourceSet" && node.name == kRobotRules) {
      WriteRobotRules(w, depth);
    } else if (node.className == "anAnimationSourceSet" && IsSidekickMoves(node.name)) {
      WriteSidekickMoves(w, depth);
    } else if (node.className == "anAnimationSourceSet" && node.name.rfind(kRobotMovesPrefix, 0) == 0 &&
               CompanionBody() != nullptr) {
      WriteCompanionMoves(w, depth, *CompanionBody());
    } else if (node.className == "anAnimationSourceSet" && node.name.rfind(kRobotMovesPrefix, 0) == 0 &&
               IsFrontEndHero()) {
      WriteFrontEndHeroMoves(w, depth);
    } else if (node.className == "anAnimationSourceSet" && node.name.rfind(kRobotMovesPrefix, 0) == 0) {
      WriteRobotMoves(w, depth);
    } else if (node.className == "anAnimationSourceSet") {
      WriteMoves(w, depth);
    } else if (node.className == "EffectGroup") {
      WriteTorchGroup(w, depth);
    } else if (node.className == "anAnimationActor") {
      Line(w, depth, "Version\t").Int(1).NewLine();
      Line(w, depth, "Prototype Name\t").String("AnimProto_Walker").NewLine();
      Line(w, depth, "SourceSet Name\t").String("WalkerMoves").NewLine();
      Line(w, depth, "Source Name\t").String("walk").NewLine();
      Line(w, depth, "Source Name\t").Float(0.0f).NewLine();
    } else {
      return false;
    }
    return true;
  }

  // Prototypes and source sets keep their names through optimisation.
  std::uint32_t Attributes(const SceneDescriptionNode& node) override {
    return node.className == "anAnimationPrototype" || node.className == "anAnimationSourceSet" ? 0x800u : 0u;
  }

  // The head, whose texture the walk's material channel scrolls, shows the disc's checker board (Textures/,
  // drawn by tools/texture), two squares across each face; the other joints stay plain white. The head's
  // specular colour (green 1, alpha, red and blue 0) marks it as chrome for the creatures' material
  // assignments.
  static constexpr const char* kHeadTexture = "Textures/checker_02";
  static constexpr float kHeadTextureRepeat = 0.25f;
  MeshSurfaceLook MeshSurface(const SceneDescriptionNode& node) override {
    if (node.name != kMaterialJoint) return {};
    return {kHeadTexture, kHeadTextureRepeat, {0.0f, 1.0f, 0.0f, 0.0f}};
  }

 private:
  static ts::SerialiserWriter& Line(ts::SerialiserWriter& w, int depth, const std::string& text) {
    return w.Text(std::string(static_cast<std::size_t>(depth), '\t') + text);
  }

  // The version marker and version, then one render threshold (0) per joint below the prototype.
  void WritePrototype(ts::SerialiserWriter& w, const SceneDescriptionNode& prototype, int depth) {
    int joints = 0;
    for (const SceneDescriptionNode& node : m_nodes) joints += Below(node, prototype.name) ? 1 : 0;
    Line(w, depth, "Version\t").Int(0x7FFFFFFF).NewLine();
    Line(w, depth, "Version\t").Int(1).NewLine();
    w.Label("m_neutralDataCount").Int(joints).NewLine();
    w.BeginBlock("NeutralData");
    for (int i = 0; i < joints; ++i) w.Label("minimumRenderLOD").Float(0.0f).NewLine();
    w.EndBlock();
  }

  bool Below(const SceneDescriptionNode& node, const std::string& ancestor) const {
    for (std::string parent = node.parent; parent != "-";) {
      if (parent == ancestor) return true;
      const SceneDescriptionNode* up = Find(parent);
      if (up == nullptr) return false;
      parent = up->parent;
    }
    return false;
  }
  const SceneDescriptionNode* Find(const std::string& name) const {
    for (const SceneDescriptionNode& node : m_nodes) {
      if (node.name == name) return &node;
    }
    return nullptr;
  }

  // A turn of `degrees` about the joint's Y axis (the legs and arms swing in the X-Z plane), w first.
  static ts::RotationKey Pitch(float time, float degrees) {
    const float half = 0.5f * degrees * 3.14159265f / 180.0f;
    return {time, std::cos(half), 0.0f, std::sin(half), 0.0f};
  }
  // A turn about Z (the head or body turns about the up axis).
  static ts::RotationKey Yaw(float time, float degrees) {
    const float half = 0.5f * degrees * 3.14159265f / 180.0f;
    return {time, std::cos(half), 0.0f, 0.0f, std::sin(half)};
  }
  // A turn about X (the arm is raised sideways).
  static ts::RotationKey Roll(float time, float degrees) {
    const float half = 0.5f * degrees * 3.14159265f / 180.0f;
    return {time, std::cos(half), std::sin(half), 0.0f, 0.0f};
  }

  // One second of swing: `amplitude` degrees, shifted by `phase` of the cycle; a knee bends one way only.
  static std::vector<ts::RotationKey> Swing(float amplitude, float phase, bool knee) {
    std::vector<ts::RotationKey> keys;
    for (int i = 0; i <= kKeysPerSecond; ++i) {
      const float t = static_cast<float>(i) / kKeysPerSecond;
      const float s = std::sin(2.0f * 3.14159265f * (t + phase));
      keys.push_back(Pitch(t, knee ? amplitude * (s > 0.0f ? s : 0.0f) : amplitude * s));
    }
    return keys;
  }

  void WriteMoves(ts::SerialiserWriter& w, int depth) {
    Line(w, depth, "Version\t").Int(1).NewLine();
    Line(w, depth, "sourceCount\t").Int(3).NewLine();
    w.BeginBlock("StreamArray");
    ts::AnimationStreamWriter streams(w, depth + 1);
    WriteWalk(streams);
    WriteWave(streams);
    WriteDuck(streams);
    w.EndBlock();
  }

  // A player robot's moves (data/Anim/Valcor.figure and the others): "Neutral", a 1 s
  // loop that holds the body in its rest pose (the pose every other animation of the robot blends from), its
  // moves on foot, its changes of form, aim poses, dashes, glide, melee combo, seat and
  // get-ups.
  void WriteRobotMoves(ts::SerialiserWriter& w, int depth) {
    Line(w, depth, "Version\t").Int(1).NewLine();
    Line(w, depth, "sourceCount\t").Int(28).NewLine();
    w.BeginBlock("StreamArray");
    ts::AnimationStreamWriter streams(w, depth + 1);
    streams.BeginStream("anAnimationStream", "Neutral", 1, 4, 4, 2, 1.0f);
    streams.Rotation("Hips", "Linear", {Pitch(0.0f, 0.0f), Pitch(1.0f, 0.0f)});
    streams.EndStream();
    WriteRobotOnFoot(streams);
    WriteRobotForms(streams);
    WriteRobotAims(streams);
    WriteRobotActions(streams);
    WriteRobotGetUps(streams);
    w.EndBlock();
  }

  // One locomotion cycle of the robot's moves on foot, scrubbed by the walking states' stride (0 to 1 over the
  // distance the character's data says a cycle covers). Each foot is planted from the start of its window for
  // `stance` of the cycle, sliding straight back under the hips (forward when walking backward) so that it
  // stays where it stood; then it swings through with the knee bent. The right foot's window starts at 0, the
  // left one's half a cycle later: the walking and running states tell the foot-slip shader the same windows.
  struct Gait {
    const char* name;
    float stance;      // the part of the cycle a foot is down
    float halfStep;    // how far ahead of the hip the foot comes down, in units along the ground
    float knee;        // the knee's bend at the middle of the swing, in degrees
    float lean;        // the body's lean forward, in degrees
    float bob;         // how far the hips rise and sink, twice a cycle
    bool backward;
  };
  static constexpr float kLegLength = 0.8f;
  static constexpr int kKeysPerCycle = 16;

  // Where a foot is along the ground (ahead of the hip positive) and how far its knee is bent at `phase` of
  // its own cycle, which starts as it comes down.
  static void FootAt(const Gait& g, float phase, float& along, float& knee) {
    const float direction = g.backward ? -1.0f : 1.0f;
    if (phase < g.stance) {
      along = direction * g.halfStep * (1.0f - 2.0f * phase / g.stance);
      knee = 0.0f;
      return;
    }
    const float swing = (phase - g.stance) / (1.0f - g.stance);
    along = -direction * g.halfStep * std::cos(3.14159265f * swing);
    knee = g.knee * std::sin(3.14159265f * swing);
  }

  static void WriteGait(ts::AnimationStreamWriter& s, const Gait& g) {
    s.BeginStream("anAnimationStream", g.name, 8, 4, 4, 2, 1.0f);
    struct Leg {
      const char* thigh;
      const char* shin;
      const char* arm;
      float offset;
    };
    std::vector<float> times;
    std::vector<mlVector3D> bob;
    for (const Leg leg : {Leg{"RightThigh", "RightShin", "LeftUpperArm", 0.0f},
                          Leg{"LeftThigh", "LeftShin", "RightUpperArm", 0.5f}}) {
      std::vector<ts::RotationKey> thigh, shin, arm;
      for (int i = 0; i <= kKeysPerCycle; ++i) {
        const float t = static_cast<float>(i) / kKeysPerCycle;
        float phase = t - leg.offset;
        phase -= std::floor(phase);
        float along = 0.0f;
        float knee = 0.0f;
        FootAt(g, phase, along, knee);
        // A thigh turned by a positive pitch puts the foot behind the hip; while the knee bends (drawing the
        // foot back) the thigh lifts forward.
        const float swing = std::asin(-along / kLegLength) * 180.0f / 3.14159265f;
        thigh.push_back(Pitch(t, swing - 0.5f * knee));
        shin.push_back(Pitch(t, knee));
        // The arm on the other side swings with the leg.
        arm.push_back(Pitch(t, 0.5f * swing));
      }
      s.Rotation(leg.thigh, "Linear", thigh);
      s.Rotation(leg.shin, "Linear", shin);
      s.Rotation(leg.arm, "Linear", arm);
    }
    for (int i = 0; i <= kKeysPerCycle; ++i) {
      const float t = static_cast<float>(i) / kKeysPerCycle;
      times.push_back(t);
      bob.push_back(mlVector3D(0.0f, 0.0f, g.bob * std::cos(4.0f * 3.14159265f * t)));
    }
    s.Translation("Hips", "Linear", times, bob);
    s.Rotation("Spine", "Linear", {Pitch(0.0f, g.lean), Pitch(1.0f, g.lean)});
    s.EndStream();
  }

  // The standing, walking, running, skidding and jumping moves:
  //   IdleOne, IdleTwo       2 s and 3 s loops: the chest breathes; the head looks left, then right
  //   WalkStrafeForward/Backward, StrafeForward/Backward   the locomotion cycles (above), the run's feet down for
  //                          a third of the cycle each, with the body in the air between
  //   Skid                   half a second, held: the body leans back and the feet brace ahead of it
  //   JumpArc                a pose scrubbed by the height of the jump: the knees draw up, then reach down
  //   JumpLand               the knees give and the hips sink as the feet touch down, and rise again
  static void WriteRobotOnFoot(ts::AnimationStreamWriter& s) {
    s.BeginStream("anAnimationStream", "IdleOne", 1, 4, 4, 2, 1.0f);
    s.Rotation("Spine", "Linear", {Pitch(0.0f, 0.0f), Pitch(1.0f, -4.0f), Pitch(2.0f, 0.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "IdleTwo", 1, 4, 4, 2, 1.0f);
    s.Rotation("Head", "Linear", {Yaw(0.0f, 0.0f), Yaw(1.0f, 35.0f), Yaw(2.0f, -35.0f), Yaw(3.0f, 0.0f)});
    s.EndStream();
    for (const Gait& g : {Gait{"WalkStrafeForward", 0.5f, 0.3f, 45.0f, 0.0f, 0.02f, false},
                          Gait{"WalkStrafeBackward", 0.5f, 0.3f, 45.0f, 0.0f, 0.02f, true},
                          Gait{"StrafeForward", 0.34f, 0.4f, 80.0f, 12.0f, 0.05f, false},
                          Gait{"StrafeBackward", 0.34f, 0.4f, 80.0f, -6.0f, 0.05f, true}})
      WriteGait(s, g);
    s.BeginStream("anAnimationStream", "Skid", 3, 4, 4, 1, 1.0f);
    s.Rotation("Spine", "Linear", {Pitch(0.0f, 0.0f), Pitch(0.25f, -20.0f), Pitch(0.5f, -20.0f)});
    s.Rotation("LeftThigh", "Linear", {Pitch(0.0f, 0.0f), Pitch(0.25f, -25.0f), Pitch(0.5f, -25.0f)});
    s.Rotation("RightThigh", "Linear", {Pitch(0.0f, 0.0f), Pitch(0.25f, -15.0f), Pitch(0.5f, -15.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "JumpArc", 4, 4, 4, 1, 0.0f);
    for (const char* thigh : {"LeftThigh", "RightThigh"})
      s.Rotation(thigh, "Linear", {Pitch(0.0f, 0.0f), Pitch(0.5f, -50.0f), Pitch(1.0f, -10.0f)});
    for (const char* shin : {"LeftShin", "RightShin"})
      s.Rotation(shin, "Linear", {Pitch(0.0f, 0.0f), Pitch(0.5f, 80.0f), Pitch(1.0f, 10.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "JumpLand", 3, 4, 4, 1, 1.0f);
    s.Translation("Hips", "Linear", {0.0f, 0.2f, 0.5f},
                  {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, -0.2f), mlVector3D(0.0f, 0.0f, 0.0f)});
    s.Rotation("LeftShin", "Linear", {Pitch(0.0f, 0.0f), Pitch(0.2f, 40.0f), Pitch(0.5f, 0.0f)});
    s.Rotation("RightShin", "Linear", {Pitch(0.0f, 0.0f), Pitch(0.2f, 40.0f), Pitch(0.5f, 0.0f)});
    s.EndStream();
  }

  // The dashes lean the body into the burst (looping while it lasts); the glide's start raises the arms out
  // sideways as wings in half a second, once, and "GlideIdle" holds them there; "Melee" punches with the right
  // hand, then the left (the combo's hit nodes "RHand" and "LHand"), 24 frames at 30 a second; "DriverPose"
  // sits with the thighs forward, held.
  static void WriteRobotActions(ts::AnimationStreamWriter& s) {
    s.BeginStream("anAnimationStream", "Dash", 1, 4, 4, 2, 1.0f);
    s.Rotation("Hips", "Linear", {Pitch(0.0f, 20.0f), Pitch(0.33f, 20.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "DashBackward", 1, 4, 4, 2, 1.0f);
    s.Rotation("Hips", "Linear", {Pitch(0.0f, -15.0f), Pitch(0.33f, -15.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "StartGlide", 2, 4, 4, 1, 1.0f);
    s.Rotation("LeftUpperArm", "Linear", {Roll(0.0f, 0.0f), Roll(0.5f, 90.0f)});
    s.Rotation("RightUpperArm", "Linear", {Roll(0.0f, 0.0f), Roll(0.5f, -90.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "GlideIdle", 2, 4, 4, 2, 1.0f);
    s.Rotation("LeftUpperArm", "Linear", {Roll(0.0f, 90.0f), Roll(1.0f, 90.0f)});
    s.Rotation("RightUpperArm", "Linear", {Roll(0.0f, -90.0f), Roll(1.0f, -90.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "Melee", 2, 4, 4, 1, 1.0f);
    s.Rotation("RightUpperArm", "Linear",
               {Pitch(0.0f, 0.0f), Pitch(0.2f, -90.0f), Pitch(0.33f, -90.0f), Pitch(0.5f, 0.0f), Pitch(0.8f, 0.0f)});
    s.Rotation("LeftUpperArm", "Linear",
               {Pitch(0.0f, 0.0f), Pitch(0.33f, 0.0f), Pitch(0.47f, -90.0f), Pitch(0.6f, -90.0f), Pitch(0.8f, 0.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "DriverPose", 2, 4, 4, 1, 1.0f);
    s.Rotation("LeftThigh", "Linear", {Pitch(0.0f, -90.0f), Pitch(1.0f, -90.0f)});
    s.Rotation("RightThigh", "Linear", {Pitch(0.0f, -90.0f), Pitch(1.0f, -90.0f)});
    s.EndStream();
  }

  // A hero as the front end's room shows it (data/Anim/Char_Valcor.figure and the others, their root named
  // "Char_" + hero): its set holds the front end's five moves on the robot's joints:
  //   UIIdle01          a 2 s loop: the body sways gently from side to side
  //   UIIdle02          a 2 s loop: the current hero, arms a little raised and the head nodding
  //   UIAcknowledge01   1 s, once: the right arm rises in a wave
  //   UIAcknowledge02   1 s, once: a bow from the hips
  //   UIAcknowledge03   1 s, once: both arms rise
  static constexpr const char* kFrontEndHeroPrefix = "Char_";
  bool IsFrontEndHero() const {
    return !m_nodes.empty() && m_nodes.front().name.rfind(kFrontEndHeroPrefix, 0) == 0;
  }
  static void WriteFrontEndHeroMoves(ts::SerialiserWriter& w, int depth) {
    Line(w, depth, "Version\t").Int(1).NewLine();
    Line(w, depth, "sourceCount\t").Int(5).NewLine();
    w.BeginBlock("StreamArray");
    ts::AnimationStreamWriter s(w, depth + 1);
    s.BeginStream("anAnimationStream", "UIIdle01", 1, 4, 4, 2, 1.0f);
    s.Rotation("Hips", "Linear", {Roll(0.0f, -4.0f), Roll(1.0f, 4.0f), Roll(2.0f, -4.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "UIIdle02", 3, 4, 4, 2, 1.0f);
    s.Rotation("LeftUpperArm", "Linear", {Roll(0.0f, 20.0f), Roll(1.0f, 25.0f), Roll(2.0f, 20.0f)});
    s.Rotation("RightUpperArm", "Linear", {Roll(0.0f, -20.0f), Roll(1.0f, -25.0f), Roll(2.0f, -20.0f)});
    s.Rotation("Head", "Linear", {Pitch(0.0f, 0.0f), Pitch(1.0f, 10.0f), Pitch(2.0f, 0.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "UIAcknowledge01", 1, 4, 4, 1, 1.0f);
    s.Rotation("RightUpperArm", "Linear", {Roll(0.0f, 0.0f), Roll(0.5f, -120.0f), Roll(1.0f, 0.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "UIAcknowledge02", 1, 4, 4, 1, 1.0f);
    s.Rotation("Spine", "Linear", {Pitch(0.0f, 0.0f), Pitch(0.5f, 30.0f), Pitch(1.0f, 0.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "UIAcknowledge03", 2, 4, 4, 1, 1.0f);
    s.Rotation("LeftUpperArm", "Linear", {Roll(0.0f, 0.0f), Roll(0.5f, 120.0f), Roll(1.0f, 0.0f)});
    s.Rotation("RightUpperArm", "Linear", {Roll(0.0f, 0.0f), Roll(0.5f, -120.0f), Roll(1.0f, 0.0f)});
    s.EndStream();
    w.EndBlock();
  }

  // A companion robot as the front-end room's console shows it (data/Anim/UIModels/Armor.figure and the others):
  // its body is the mesh named after the root with "_Body". Its set holds "IDLE", 2 s: the body turns 20
  // degrees either side of its own heading and back, over the 1.5 s the console's studio light takes to come
  // up and half a second more.
  static constexpr const char* kCompanionBodySuffix = "_Body";
  static constexpr float kCompanionIdleSeconds = 2.0f;
  const SceneDescriptionNode* CompanionBody() const {
    return m_nodes.empty() ? nullptr : Find(m_nodes.front().name + kCompanionBodySuffix);
  }
  static void WriteCompanionMoves(ts::SerialiserWriter& w, int depth, const SceneDescriptionNode& body) {
    Line(w, depth, "Version\t").Int(1).NewLine();
    Line(w, depth, "sourceCount\t").Int(1).NewLine();
    w.BeginBlock("StreamArray");
    ts::AnimationStreamWriter s(w, depth + 1);
    s.BeginStream("anAnimationStream", "IDLE", 1, 4, 4, 1, 1.0f);
    const float heading = body.headingDegrees;
    const float quarter = 0.25f * kCompanionIdleSeconds;
    s.Rotation(body.name, "Linear",
               {Yaw(0.0f, heading), Yaw(quarter, heading + 20.0f), Yaw(2.0f * quarter, heading),
                Yaw(3.0f * quarter, heading - 20.0f), Yaw(kCompanionIdleSeconds, heading)});
    s.EndStream();
    w.EndBlock();
  }

  // The sidekicks' sets (data/Anim/Tinderlet.figure, Zapkin.figure, Gantrix.figure): "AnimSourceSet_" + name.
  static bool IsSidekickMoves(const std::string& name) {
    return name == "AnimSourceSet_Tinderlet" || name == "AnimSourceSet_Zapkin" || name == "AnimSourceSet_Gantrix";
  }

  // A sidekick's moves, on the joints "Body", "Head", "LLeg", "RLeg" and "Gun":
  //   NEUTRAL          the rest pose, a 1 s loop (the clock the run follows)
  //   IDLEONE          a 2 s loop: the head looks left and right
  //   IDLETWO          a 1.5 s stretch, once: the body leans back and the gun rises
  //   RUN              a 1 s loop: the legs swing and the body leans forward
  //   JUMPARC          the arc from take-off (0) to the fall (1): legs tucked, then stretched down
  //   JUMPLAND         a 0.5 s squat, once
  //   SHOOTNEUTRAL     the gun held level at the target
  //   CRAZY            a 1 s spin of the body, once (the frantic start of the crazy burst)
  //   SHOOTCRAZY       a 0.4 s loop: the gun shakes as it fires
  //   ROBOTTOFUSEBONX  a 1.5 s fold: the legs tuck up and the body curls for the docking
  static void WriteSidekickMoves(ts::SerialiserWriter& w, int depth) {
    Line(w, depth, "Version\t").Int(1).NewLine();
    Line(w, depth, "sourceCount\t").Int(10).NewLine();
    w.BeginBlock("StreamArray");
    ts::AnimationStreamWriter s(w, depth + 1);
    s.BeginStream("anAnimationStream", "NEUTRAL", 1, 4, 4, 2, 1.0f);
    s.Rotation("Body", "Linear", {Pitch(0.0f, 0.0f), Pitch(1.0f, 0.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "IDLEONE", 1, 4, 4, 2, 1.0f);
    s.Rotation("Head", "Linear", {Yaw(0.0f, 0.0f), Yaw(0.5f, 30.0f), Yaw(1.5f, -30.0f), Yaw(2.0f, 0.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "IDLETWO", 2, 4, 4, 0, 1.0f);
    s.Rotation("Body", "Linear", {Pitch(0.0f, 0.0f), Pitch(0.75f, -20.0f), Pitch(1.5f, 0.0f)});
    s.Rotation("Gun", "Linear", {Pitch(0.0f, 0.0f), Pitch(0.75f, -45.0f), Pitch(1.5f, 0.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "RUN", 3, 4, 4, 2, 1.0f);
    s.Rotation("LLeg", "Linear", {Pitch(0.0f, 35.0f), Pitch(0.5f, -35.0f), Pitch(1.0f, 35.0f)});
    s.Rotation("RLeg", "Linear", {Pitch(0.0f, -35.0f), Pitch(0.5f, 35.0f), Pitch(1.0f, -35.0f)});
    s.Rotation("Body", "Linear", {Pitch(0.0f, 15.0f), Pitch(1.0f, 15.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "JUMPARC", 2, 4, 4, 1, 0.0f);
    s.Rotation("LLeg", "Linear", {Pitch(0.0f, 50.0f), Pitch(1.0f, -10.0f)});
    s.Rotation("RLeg", "Linear", {Pitch(0.0f, 50.0f), Pitch(1.0f, -10.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "JUMPLAND", 1, 4, 4, 1, 0.4f);
    s.Translation("Body", "Linear", {0.0f, 0.2f, 0.5f},
                  {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, -0.2f), mlVector3D(0.0f, 0.0f, 0.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "SHOOTNEUTRAL", 1, 4, 4, 1, 0.0f);
    s.Rotation("Gun", "Linear", {Pitch(0.0f, 0.0f), Pitch(1.0f, 0.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "CRAZY", 1, 4, 4, 0, 1.1f);
    s.Rotation("Body", "Linear", {Yaw(0.0f, 0.0f), Yaw(0.5f, 180.0f), Yaw(1.0f, 359.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "SHOOTCRAZY", 1, 4, 4, 2, 1.0f);
    s.Rotation("Gun", "Linear", {Yaw(0.0f, -10.0f), Yaw(0.2f, 10.0f), Yaw(0.4f, -10.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "ROBOTTOFUSEBONX", 2, 4, 4, 1, 1.3f);
    s.Rotation("LLeg", "Linear", {Pitch(0.0f, 0.0f), Pitch(1.5f, 90.0f)});
    s.Rotation("RLeg", "Linear", {Pitch(0.0f, 0.0f), Pitch(1.5f, 90.0f)});
    s.EndStream();
    w.EndBlock();
  }

  // The changes of form, held at their ends: percent 0 the robot, 1.0 the car, the body laid forward low and
  // long over its wheels (the legs trailing back along it); "TransformToRobot" the same backwards, and the
  // in-air change as the one on the ground.
  static void WriteRobotForms(ts::AnimationStreamWriter& s) {
    const std::vector<float> times = {0.0f, 1.0f};
    const std::vector<mlVector3D> lower = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, -0.55f)};
    const std::vector<mlVector3D> rise = {lower[1], lower[0]};
    for (const char* name : {"TransformToVehicle", "TransformToRobot", "TransformToVehicleInAir"}) {
      const bool back = std::string(name) == "TransformToRobot";
      const float from = back ? 90.0f : 0.0f;
      const float to = back ? 0.0f : 90.0f;
      s.BeginStream("anAnimationStream", name, 2, 4, 4, 1, 1.0f);
      s.Rotation("Hips", "Linear", {Pitch(0.0f, from), Pitch(1.0f, to)});
      s.Translation("Hips", "Linear", times, back ? rise : lower);
      s.EndStream();
    }
  }

  // The torso's aim poses of the gun arm (held), its shots' kicks and the two flinches (short, once).
  // A named pose of one angle.
  struct Pose {
    const char* name;
    float degrees;
  };

  static void WriteRobotAims(ts::AnimationStreamWriter& s) {
    for (const Pose p : {Pose{"AimArm", -90.0f}, Pose{"ReadyArm", -45.0f}, Pose{"GlideShoot", -90.0f}}) {
      s.BeginStream("anAnimationStream", p.name, 1, 4, 4, 1, 1.0f);
      s.Rotation("RightUpperArm", "Linear", {Pitch(0.0f, p.degrees), Pitch(1.0f, p.degrees)});
      s.EndStream();
    }
    for (const Pose p : {Pose{"Shoot", -10.0f}, Pose{"HeavyShoot", -25.0f}}) {
      s.BeginStream("anAnimationStream", p.name, 1, 4, 4, 1, 0.3f);
      s.Rotation("RightUpperArm", "Linear",
                 {Pitch(0.0f, -90.0f), Pitch(0.1f, -90.0f + p.degrees), Pitch(0.3f, -90.0f)});
      s.EndStream();
    }
    s.BeginStream("anAnimationStream", "ImpactOne", 1, 4, 4, 1, 0.4f);
    s.Rotation("Hips", "Linear", {Roll(0.0f, 0.0f), Roll(0.15f, 12.0f), Roll(0.4f, 0.0f)});
    s.EndStream();
    s.BeginStream("anAnimationStream", "ImpactTwo", 1, 4, 4, 1, 0.4f);
    s.Rotation("Hips", "Linear", {Pitch(0.0f, 0.0f), Pitch(0.15f, -12.0f), Pitch(0.4f, 0.0f)});
    s.EndStream();
  }

  // The get-ups after a fall (played once): from lying face down ("GetUpFront") or on its back ("GetUpBack"),
  // the hips low by the ground, the body rises to standing over its second.
  static void WriteRobotGetUps(ts::AnimationStreamWriter& s) {
    const std::vector<float> times = {0.0f, 0.4f, 1.0f};
    const std::vector<mlVector3D> rise = {mlVector3D(0.0f, 0.0f, -0.85f), mlVector3D(0.0f, 0.0f, -0.6f),
                                          mlVector3D(0.0f, 0.0f, 0.0f)};
    for (const Pose p : {Pose{"GetUpFront", 90.0f}, Pose{"GetUpBack", -90.0f}}) {
      s.BeginStream("anAnimationStream", p.name, 2, 4, 4, 1, 1.0f);
      s.Rotation("Hips", "Linear", {Pitch(0.0f, p.degrees), Pitch(0.4f, 0.6f * p.degrees), Pitch(1.0f, 0.0f)});
      s.Translation("Hips", "Linear", times, rise);
      s.EndStream();
    }
  }

  // The robot's rules: the spine turns as game code asks (the torso's aim).
  static void WriteRobotRules(ts::SerialiserWriter& w, int depth) {
    Line(w, depth, "Version\t").Int(1).NewLine();
    Line(w, depth, "sourceCount\t").Int(1).NewLine();
    w.BeginBlock("StreamArray");
    ts::RuleSourceWriter rules(w, depth + 1);
    rules.Procedural("Spine", 1, 2, "");
    w.EndBlock();
  }

  // The grunt's set (data/Anim/Grunt.figure, the walker's skeleton without its torch and rules):
  //   IDLE  a 2 s breathing loop: the chest swells and rises, the arms lift a little with each breath
  //   WALK  the walker's 1 s walk, without its footsteps, material and torch
  //   DIE   a 1 s fall that holds: the body tips over backwards and sinks to the ground
  //   wave  the walker's 1 s raise of the right arm, the soldier's start of surprise
  static void WriteGruntMoves(ts::SerialiserWriter& w, int depth) {
    Line(w, depth, "Version\t").Int(1).NewLine();
    Line(w, depth, "sourceCount\t").Int(4).NewLine();
    w.BeginBlock("StreamArray");
    ts::AnimationStreamWriter streams(w, depth + 1);
    WriteGruntIdle(streams);
    WriteGruntWalk(streams);
    WriteGruntDie(streams);
    WriteWave(streams);
    w.EndBlock();
  }

  static void WriteGruntIdle(ts::AnimationStreamWriter& s) {
    s.BeginStream("anAnimationStream", "IDLE", 4, 4, 4, 2, 1.0f);
    std::vector<float> times, swell;
    std::vector<mlVector3D> rise;
    std::vector<ts::RotationKey> leftArm, rightArm;
    for (int i = 0; i <= 2 * kKeysPerSecond; ++i) {
      const float t = static_cast<float>(i) / kKeysPerSecond;
      const float breath = 0.5f - 0.5f * std::cos(3.14159265f * t);  // 0 at rest, 1 at the full breath (1 s)
      times.push_back(t);
      swell.push_back(1.0f + 0.15f * breath);
      rise.push_back(mlVector3D(0.0f, 0.0f, 0.05f * breath));
      leftArm.push_back(Roll(t, 12.0f * breath));
      rightArm.push_back(Roll(t, -12.0f * breath));
    }
    s.Scale("Spine", times, swell);
    s.Translation("Spine", "Linear", times, rise);
    s.Rotation("LeftUpperArm", "Cubic", leftArm);
    s.Rotation("RightUpperArm", "Cubic", rightArm);
    s.EndStream();
  }

  static void WriteGruntWalk(ts::AnimationStreamWriter& s) {
    s.BeginStream("anAnimationStream", "WALK", 7, 4, 4, 2, 1.0f);
    s.Rotation("LeftThigh", "Cubic", Swing(30.0f, 0.0f, false));
    s.Rotation("LeftShin", "Cubic", Swing(40.0f, 0.5f, true));
    s.Rotation("RightThigh", "Cubic", Swing(30.0f, 0.5f, false));
    s.Rotation("RightShin", "Cubic", Swing(40.0f, 0.0f, true));
    s.Rotation("LeftUpperArm", "Cubic", Swing(20.0f, 0.5f, false));
    s.Rotation("RightUpperArm", "Cubic", Swing(20.0f, 0.0f, false));
    std::vector<float> times;
    std::vector<mlVector3D> bob;
    for (int i = 0; i <= kKeysPerSecond; ++i) {
      const float t = static_cast<float>(i) / kKeysPerSecond;
      times.push_back(t);
      bob.push_back(mlVector3D(0.0f, 0.0f, 0.03f * std::cos(4.0f * 3.14159265f * t)));
    }
    s.Translation("Hips", "Linear", times, bob);
    s.EndStream();
  }

  static void WriteGruntDie(ts::AnimationStreamWriter& s) {
    // Holding the last frame (playback type 1).
    s.BeginStream("anAnimationStream", "DIE", 2, 4, 4, 1, 1.0f);
    s.Rotation("Hips", "Linear", {Pitch(0.0f, 0.0f), Pitch(0.6f, -60.0f), Pitch(1.0f, -90.0f)});
    s.Translation("Hips", "Linear", {0.0f, 0.6f, 1.0f},
                  {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, -0.4f), mlVector3D(0.0f, 0.0f, -0.8f)});
    s.EndStream();
  }

  static void WriteRules(ts::SerialiserWriter& w, int depth) {
    Line(w, depth, "Version\t").Int(1).NewLine();
    Line(w, depth, "sourceCount\t").Int(7).NewLine();
    w.BeginBlock("StreamArray");
    ts::RuleSourceWriter rules(w, depth + 1);
    rules.IK("LeftLegIK",
             {"LeftThigh", "LeftShin", "LeftFoot", "LeftFootTarget", "LeftKneePole", "LeftFootTarget", "Normal", {}});
    rules.IK("RightLegIK",
             {"RightThigh", "RightShin", "RightFoot", "RightFootTarget", "RightKneePole", "", "Ignore", {}});
    rules.AimAt("HeadAim", "Head", "LookTarget");
    rules.NodeConstraint("FootLevel", "Hips", "RightFoot");
    rules.Procedural("Spine", 1, 2, "");
    rules.Script("WalkerScript", 3.0f, {{2, "walk", 0.0f, 1.0f, 0.0f, 1.0f}, {1, "wave", 1.0f, 2.0f, 0.0f, 0.5f}});
    rules.Sound("step", "Anim/Step.wav");
    w.EndBlock();
  }

  static void WriteWalk(ts::AnimationStreamWriter& s) {
    // Looping (playback type 2) at normal speed.
    s.BeginStream("anAnimationStream", "walk", 11, 4, 4, 2, 1.0f);
    s.PackedRotation("LeftThigh", "Linear", Swing(30.0f, 0.0f, false));
    s.PackedRotation("LeftShin", "Linear", Swing(40.0f, 0.5f, true));
    s.Rotation("RightThigh", "Cubic", Swing(30.0f, 0.5f, false));
    s.Rotation("RightShin", "Cubic", Swing(40.0f, 0.0f, true));
    s.Rotation("LeftUpperArm", "Cubic", Swing(20.0f, 0.5f, false));
    s.Rotation("RightUpperArm", "Cubic", Swing(20.0f, 0.0f, false));
    std::vector<float> times;
    std::vector<mlVector3D> bob;
    for (int i = 0; i <= kKeysPerSecond; ++i) {
      const float t = static_cast<float>(i) / kKeysPerSecond;
      times.push_back(t);
      bob.push_back(mlVector3D(0.0f, 0.0f, 0.03f * std::cos(4.0f * 3.14159265f * t)));
    }
    s.Translation("Hips", "Linear", times, bob);
    // Each foot comes down as its leg passes the vertical forwards: the left at 0.5 s, the right at 0 s.
    s.Event("LeftFootstep", {0.0f, 0.5f, 0.75f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, "sound", "footstep", "LeftFoot");
    s.Event("RightFootstep", {0.0f, 0.25f, 1.0f}, {1.0f, 0.0f, 0.0f}, "sound", "footstep", "RightFoot");
    WriteHeadMaterial(s);
    WriteTorchFlicker(s);
    s.EndStream();
  }

  // Material version 4: the texture scrolls one whole width along U each second, and the head fades to
  // transparency 0.6 at half a second and back.
  static void WriteHeadMaterial(ts::AnimationStreamWriter& s) {
    s.BeginChannel("anAnimationMaterial", kMaterialJoint).TypeVersion(4).Flag("hasDiffuseColorSpline\t", false);
    s.Flag("hasTransparencySpline\t", true).Spline<float>("Linear", {0.0f, 0.5f, 1.0f}, {0.0f, 0.6f, 0.0f});
    s.Flag("hasTextureOffestUSpline\t", true).Spline<float>("Linear", {0.0f, 1.0f}, {0.0f, 1.0f});
    s.Flag("hasTextureOffestVSpline\t", false).Flag("hasTextureScaleUSpline\t", false);
    s.Flag("hasTextureScaleVSpline\t", false).EndChannel();
  }

  static void WriteBirdSourceSet(ts::SerialiserWriter& w, int depth) {
    Line(w, depth, "Version\t").Int(1).NewLine();
    Line(w, depth, "sourceCount\t").Int(1).NewLine();
    w.BeginBlock("StreamArray");
    ts::AnimationStreamWriter streams(w, depth + 1);
    WriteFlap(streams);
    w.EndBlock();
  }

  // One wing beat a second: `amplitude` degrees about the bird's length, shifted by `phase` of the beat. A
  // positive turn raises the left wing and lowers the right one.
  static std::vector<ts::RotationKey> Beat(float amplitude, float phase) {
    std::vector<ts::RotationKey> keys;
    for (int i = 0; i <= kKeysPerSecond; ++i) {
      const float t = static_cast<float>(i) / kKeysPerSecond;
      keys.push_back(Roll(t, amplitude * std::sin(2.0f * 3.14159265f * (t - phase))));
    }
    return keys;
  }

  static void WriteFlap(ts::AnimationStreamWriter& s) {
    // Looping (playback type 2) at normal speed.
    s.BeginStream("anAnimationStream", "flap", 5, 4, 4, 2, 1.0f);
    s.Rotation("LeftWing", "Cubic", Beat(50.0f, 0.0f));
    s.Rotation("RightWing", "Cubic", Beat(-50.0f, 0.0f));
    s.Rotation("LeftWingTip", "Cubic", Beat(35.0f, 0.15f));
    s.Rotation("RightWingTip", "Cubic", Beat(-35.0f, 0.15f));
    // The body rises as the wings come down.
    std::vector<float> times;
    std::vector<mlVector3D> bob;
    for (int i = 0; i <= kKeysPerSecond; ++i) {
      const float t = static_cast<float>(i) / kKeysPerSecond;
      times.push_back(t);
      bob.push_back(mlVector3D(0.0f, 0.0f, -0.1f * std::sin(2.0f * 3.14159265f * t)));
    }
    s.Translation("Body", "Linear", times, bob);
    s.EndStream();
  }

  static void WriteWave(ts::AnimationStreamWriter& s) {
    s.BeginStream("anAnimationStreamAbsolute", "wave", 1, 4, 4, 0, 1.0f);
    s.Rotation("RightUpperArm", "Linear",
               {Roll(0.0f, 0.0f), Roll(0.25f, -150.0f), Roll(0.5f, -120.0f), Roll(0.75f, -150.0f), Roll(1.0f, 0.0f)},
               "anAnimationAbsoluteOrientation");
    s.EndStream();
  }

  static void WriteDuck(ts::AnimationStreamWriter& s) {
    s.BeginStream("anAnimationStream", "duck", 2, 4, 4, 0, 1.0f);
    s.Scale("Hips", {0.0f, 0.5f, 1.0f}, {1.0f, 0.7f, 1.0f});
    s.Visibility("Head", true, {0.0f, 0.3f, 0.7f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f});
    s.EndStream();
  }

  // The torch's effect group: one ballistic emitter of small additive flames rising from the hand, growing
  // and fading to black over their second of life, left behind in world space as the walker moves. A model's
  // effect group draws in the sorted translucent list, whose shader group holds no sprite program: the flames
  // are drawn as camera-facing quads stretched along their motion (render style 1), not as sprites.
  static void WriteTorchGroup(ts::SerialiserWriter& w, int depth) {
    const auto vector = [&w](int d, const char* text, float x, float y, float z) {
      Line(w, d, text).Float(x).Float(y).Float(z).Text(" )").NewLine();
    };
    Line(w, depth, "effect count: ").Int(1).NewLine();
    w.BeginBlock("EmitterBallistic");
    const int d = depth + 1;
    // Every class level of the emitter writes the emitter's code version.
    Line(w, d, "Version\t").Int(2).NewLine();
    vector(d, "Position: (", 0.0f, 0.0f, 0.0f);
    Line(w, d, "Radius: ").Float(0.05f).NewLine();
    Line(w, d, "Color: (").Float(1.0f).Float(0.6f).Float(0.1f).Float(1.0f).Text(" )").NewLine();
    w.Label("PixelBlend").Int(4).NewLine();
    Line(w, d, "Texture\t").String("").NewLine();
    Line(w, d, "Version\t").Int(2).NewLine();
    Line(w, d, "Particle count: ").Int(32).NewLine();
    Line(w, d, "Release rate: ").Float(30.0f).NewLine();
    Line(w, d, "Particle life: ").Float(1.0f).NewLine();
    vector(d, "Release velocity: (", 0.0f, 0.0f, 0.6f);
    Line(w, d, "Radius delta: ").Float(0.06f).NewLine();
    Line(w, d, "Release enabled: ").Bool(true).NewLine();
    Line(w, d, "Update in world space: ").Bool(true).NewLine();
    w.Label("RenderStyle:").Int(1).NewLine();
    w.Label("RadiusFunction:").Int(1).NewLine();
    w.Label("ColorFunction:").Int(1).NewLine();
    w.Label("VertexFunction:").Int(0).NewLine();
    Line(w, d, "Version\t").Int(2).NewLine();
    Line(w, d, "Release velocity spread: ").Float(0.2f).NewLine();
    vector(d, "Acceleration: (", 0.0f, 0.0f, 0.4f);
    Line(w, d, "Damping: ").Float(0.5f).NewLine();
    w.EndBlock();
  }

  // The walk's channel on the torch: over each second the flames swell and shrink (radius and release
  // velocity) and shift between orange and yellow, always shown and releasing.
  static void WriteTorchFlicker(ts::AnimationStreamWriter& s) {
    constexpr float kSwell[] = {1.0f, 1.4f, 0.8f, 1.2f, 0.9f, 1.5f, 0.85f, 1.1f, 1.0f};
    std::vector<float> times;
    std::vector<float> radius;
    std::vector<mlVector3D> colour;
    std::vector<mlVector3D> velocity;
    for (int i = 0; i <= kKeysPerSecond; ++i) {
      times.push_back(static_cast<float>(i) / kKeysPerSecond);
      radius.push_back(kSwell[i]);
      colour.push_back(i % 2 == 0 ? mlVector3D(1.0f, 0.5f, 0.1f) : mlVector3D(1.0f, 0.85f, 0.3f));
      velocity.push_back(mlVector3D(0.0f, 0.0f, 0.6f * kSwell[i]));
    }
    s.BeginChannel("anAnimationEmitterBallistic", "Torch").TypeVersion(1).LabelledInt("effect Index: ", 0);
    s.Flag("has position spline: ", false).Flag("has radius spline: ", true).Spline<float>("Linear", times, radius);
    s.Flag("has color spline: ", true).Spline<mlVector3D>("Linear", times, colour);
    s.Flag("has visibilty spline: ", true).Spline<float>("Constant", {0.0f, 1.0f}, {1.0f, 1.0f});
    s.TypeVersion(1).Flag("has release velocity spline: ", true).Spline<mlVector3D>("Linear", times, velocity);
    s.TypeVersion(1).Flag("has release velocity spread spline: ", false);
    s.Flag("has particle acceleration spline: ", false).EndChannel();
  }

  // A figure's own clips, each from its "Clip" lines:
  //   Clip NAME SET 0 0 0 0 1 CHANNEL PLAYBACK VALUES... [joint JOINT]
  // NAME is the clip, SET the source set of the figure that holds it, PLAYBACK its playback type (0 once and
  // rewind, 1 once and hold, 2 loop, 3 ping-pong). CHANNEL says what the line moves:
  //   pitch, yaw, roll  the joint turns about its Y, Z or X axis: pairs of time and degrees
  //   lift              the joint moves up (negative: down): pairs of time and units
  //   walk              SECONDS AMPLITUDE: a walking cycle of that length, the legs swinging AMPLITUDE degrees
  //                     (the knees 4/3 of it), the arms 2/3 of it against the legs, the hips bobbing twice
  //   event             the times an event fires, rising, each before the clip's end; the line names the event
  //                     with "fires TYPE VALUE" and its node with "joint". The event's trigger rises at each time
  //                     and falls kEventHold later (or halfway to the next time, or at the clip's end); it
  //                     neither moves a joint nor lengthens the clip, and a clip of events only is no clip.
  // Lines of one name and set make one clip; its length is its last key's time. A joint is turned by one line
  // of a clip at most, and lifted by one at most.
  struct ClipChannel {
    std::string kind;
    std::string joint;
    std::vector<float> values;
    std::string eventType;
    std::string eventValue;
  };
  // How long an event's trigger stays up after it fires: long enough that a frame at 30 Hz sees it.
  static constexpr float kEventHold = 0.1f;
  struct FigureClip {
    std::string set;
    std::string name;
    int playback = 0;
    std::vector<ClipChannel> channels;
  };

  bool HasClips(const std::string& set) const {
    for (const FigureClip& clip : m_clips) {
      if (clip.set == set) return true;
    }
    return false;
  }

  void AddClipLine(const SceneDescriptionNode& line) {
    const std::string where = "clip \"" + line.name + "\": ";
    const std::string& kind = line.shape;
    const bool turn = kind == "pitch" || kind == "yaw" || kind == "roll";
    if (!turn && kind != "lift" && kind != "walk" && kind != "event") {
      m_error = where + "unknown channel \"" + kind + "\" (pitch, yaw, roll, lift, walk or event)";
      return;
    }
    const SceneDescriptionNode* set = Find(line.parent);
    if (set == nullptr || set->className != "anAnimationSourceSet") {
      m_error = where + "no source set \"" + line.parent + "\"";
      return;
    }
    if (line.shapeValues.empty()) {
      m_error = where + "no playback type";
      return;
    }
    const float playback = line.shapeValues[0];
    if (playback != std::floor(playback) || playback < 0.0f || playback > 3.0f) {
      m_error = where + "playback type outside 0-3";
      return;
    }
    ClipChannel channel{kind, line.joint, std::vector<float>(line.shapeValues.begin() + 1, line.shapeValues.end()),
                        line.eventType, line.eventValue};
    if (kind == "event") {
      if (Find(line.joint) == nullptr || !Below(*Find(line.joint), FigurePrototype())) {
        m_error = where + "no joint \"" + line.joint + "\" in the figure";
        return;
      }
      if (line.eventType.empty() || line.eventValue.empty()) {
        m_error = where + "an event needs \"fires TYPE VALUE\"";
        return;
      }
      if (channel.values.empty()) {
        m_error = where + "an event needs one or more times";
        return;
      }
      for (std::size_t i = 0; i < channel.values.size(); ++i) {
        if (channel.values[i] < 0.0f || (i > 0 && !(channel.values[i] > channel.values[i - 1]))) {
          m_error = where + "event times must rise from 0 or later";
          return;
        }
      }
    } else if (kind == "walk") {
      if (channel.values.size() != 2 || !(channel.values[0] > 0.0f)) {
        m_error = where + "walk needs SECONDS (above 0) and AMPLITUDE";
        return;
      }
      for (const auto& moved : Moves(channel)) {
        if (Find(moved.first) == nullptr) {
          m_error = where + "a walk needs the joint \"" + moved.first + "\"";
          return;
        }
      }
    } else {
      if (Find(line.joint) == nullptr || !Below(*Find(line.joint), FigurePrototype())) {
        m_error = where + "no joint \"" + line.joint + "\" in the figure";
        return;
      }
      if (channel.values.size() < 4 || channel.values.size() % 2 != 0) {
        m_error = where + kind + " needs two or more pairs of time and value";
        return;
      }
      for (std::size_t i = 0; i < channel.values.size(); i += 2) {
        if (channel.values[i] < 0.0f || (i > 0 && !(channel.values[i] > channel.values[i - 2]))) {
          m_error = where + "key times must rise from 0 or later";
          return;
        }
      }
    }
    FigureClip* clip = nullptr;
    for (FigureClip& c : m_clips) {
      if (c.set == line.parent && c.name == line.name) clip = &c;
    }
    if (clip == nullptr) {
      m_clips.push_back({line.parent, line.name, static_cast<int>(playback), {}});
      clip = &m_clips.back();
    } else if (clip->playback != static_cast<int>(playback)) {
      m_error = where + "its lines give different playback types";
      return;
    }
    for (const ClipChannel& other : clip->channels) {
      if (kind == "event" && other.kind == "event" && other.eventValue == channel.eventValue) {
        m_error = where + "two lines fire \"" + channel.eventValue + "\"";
        return;
      }
      for (const auto& moved : Moves(channel)) {
        for (const auto& taken : Moves(other)) {
          if (moved == taken) {
            m_error = where + "two lines " + (moved.second ? "turn" : "lift") + " \"" + moved.first + "\"";
            return;
          }
        }
      }
    }
    clip->channels.push_back(channel);
  }

  // The length of a clip: the last key of its channels that move joints (0 for none).
  static float ClipLength(const FigureClip& clip) {
    float length = 0.0f;
    for (const ClipChannel& c : clip.channels) {
      if (c.kind == "event") continue;
      const float last = c.kind == "walk" ? c.values[0] : c.values[c.values.size() - 2];
      if (last > length) length = last;
    }
    return length;
  }

  // Every event fires before the end of its clip.
  void CheckEventTimes() {
    for (const FigureClip& clip : m_clips) {
      const float length = ClipLength(clip);
      for (const ClipChannel& c : clip.channels) {
        if (c.kind == "event" && !(c.values.back() < length)) {
          m_error = "clip \"" + clip.name + "\": the event \"" + c.eventValue + "\" fires at or after the clip's end";
          return;
        }
      }
    }
  }

  // The joints a channel turns (true) or lifts (false).
  static std::vector<std::pair<std::string, bool>> Moves(const ClipChannel& c) {
    if (c.kind == "event") return {};
    if (c.kind == "walk")
      return {{"LeftThigh", true},    {"LeftShin", true},      {"RightThigh", true}, {"RightShin", true},
              {"LeftUpperArm", true}, {"RightUpperArm", true}, {"Hips", false}};
    return {{c.joint, c.kind != "lift"}};
  }

  // The prototype the figure's joints hang under ("" without one).
  std::string FigurePrototype() const {
    for (const SceneDescriptionNode& node : m_nodes) {
      if (node.className == "anAnimationPrototype") return node.name;
    }
    return "";
  }

  static ts::RotationKey Turn(const std::string& kind, float time, float degrees) {
    return kind == "pitch" ? Pitch(time, degrees) : kind == "yaw" ? Yaw(time, degrees) : Roll(time, degrees);
  }

  static int ChannelCount(const FigureClip& clip) {
    int count = 0;
    for (const ClipChannel& c : clip.channels) count += c.kind == "walk" ? 7 : 1;
    return count;
  }

  void WriteFigureClips(ts::SerialiserWriter& w, int depth, const std::string& set) const {
    int count = 0;
    for (const FigureClip& clip : m_clips) count += clip.set == set ? 1 : 0;
    Line(w, depth, "Version\t").Int(1).NewLine();
    Line(w, depth, "sourceCount\t").Int(count).NewLine();
    w.BeginBlock("StreamArray");
    ts::AnimationStreamWriter s(w, depth + 1);
    for (const FigureClip& clip : m_clips) {
      if (clip.set != set) continue;
      s.BeginStream("anAnimationStream", clip.name, ChannelCount(clip), 4, 4, clip.playback, 1.0f);
      const float length = ClipLength(clip);
      for (const ClipChannel& c : clip.channels) {
        if (c.kind == "event") {
          WriteClipEvent(s, c, length);
        } else if (c.kind == "walk") {
          WriteClipWalk(s, c.values[0], c.values[1]);
        } else if (c.kind == "lift") {
          std::vector<float> times;
          std::vector<mlVector3D> at;
          for (std::size_t i = 0; i < c.values.size(); i += 2) {
            times.push_back(c.values[i]);
            at.push_back(mlVector3D(0.0f, 0.0f, c.values[i + 1]));
          }
          s.Translation(c.joint, "Linear", times, at);
        } else {
          std::vector<ts::RotationKey> keys;
          for (std::size_t i = 0; i < c.values.size(); i += 2)
            keys.push_back(Turn(c.kind, c.values[i], c.values[i + 1]));
          s.Rotation(c.joint, "Linear", keys);
        }
      }
      s.EndStream();
    }
    w.EndBlock();
  }

  // An event line: its trigger up at each time and down again before the next, within the clip.
  static void WriteClipEvent(ts::AnimationStreamWriter& s, const ClipChannel& c, float length) {
    std::vector<float> times;
    std::vector<float> values;
    if (c.values[0] > 0.0f) {
      times.push_back(0.0f);
      values.push_back(0.0f);
    }
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const float t = c.values[i];
      float down = t + kEventHold;
      if (i + 1 < c.values.size()) down = std::min(down, 0.5f * (t + c.values[i + 1]));
      down = std::min(down, length);
      times.push_back(t);
      values.push_back(1.0f);
      times.push_back(down);
      values.push_back(0.0f);
    }
    s.Event(c.eventValue, times, values, c.eventType, c.eventValue, c.joint);
  }

  // The walk of a clip line: one cycle of `seconds`, keyed eight times a cycle.
  static void WriteClipWalk(ts::AnimationStreamWriter& s, float seconds, float amplitude) {
    const auto swing = [seconds](float degrees, float phase, bool knee) {
      std::vector<ts::RotationKey> keys = Swing(degrees, phase, knee);
      for (ts::RotationKey& key : keys) key.time *= seconds;
      return keys;
    };
    s.Rotation("LeftThigh", "Cubic", swing(amplitude, 0.0f, false));
    s.Rotation("LeftShin", "Cubic", swing(amplitude * 4.0f / 3.0f, 0.5f, true));
    s.Rotation("RightThigh", "Cubic", swing(amplitude, 0.5f, false));
    s.Rotation("RightShin", "Cubic", swing(amplitude * 4.0f / 3.0f, 0.0f, true));
    s.Rotation("LeftUpperArm", "Cubic", swing(amplitude * 2.0f / 3.0f, 0.5f, false));
    s.Rotation("RightUpperArm", "Cubic", swing(amplitude * 2.0f / 3.0f, 0.0f, false));
    std::vector<float> times;
    std::vector<mlVector3D> bob;
    for (int i = 0; i <= kKeysPerSecond; ++i) {
      const float t = static_cast<float>(i) / kKeysPerSecond;
      times.push_back(t * seconds);
      bob.push_back(mlVector3D(0.0f, 0.0f, 0.001f * amplitude * std::cos(4.0f * 3.14159265f * t)));
    }
    s.Translation("Hips", "Linear", times, bob);
  }

  std::vector<SceneDescriptionNode> m_nodes;
  std::vector<FigureClip> m_clips;
  std::string m_error;
};

}  // namespace tl
