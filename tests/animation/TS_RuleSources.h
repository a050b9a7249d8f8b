// The source blocks of the rule-driven sources written by hand, in either serialiser form: procedural,
// script, IK (versions 1 and 2), node constraint, aim-at and sound cue. What the walker generator writes the
// sample's rules with and what the fuzz seeds are made from. Header-only and free of the animation library.
#pragma once
#include "tests/animation/TS_BlockLineWriter.h"

#include <string>
#include <vector>

namespace ts {

// One event of a script: type 1 plays a range, 2 ramps a weight, 3 sets a playback type (first value).
struct ScriptEventData {
  int type;
  std::string controller;
  float start, end;
  float first, second;
};

// The names of an IK source; the three override names are written only when present.
struct IKNames {
  std::string root, child, subchild, effector, upVector, subchildConstraint;
  std::string mode = "Normal";  // "Normal", "Straight" or "Ignore"
  std::vector<std::string> overrides;
};

class RuleSourceWriter : public BlockLineWriter {
 public:
  // `depth`: the number of blocks the source's block is written inside.
  explicit RuleSourceWriter(SerialiserWriter& w, int depth = 0) : BlockLineWriter(w, depth) {}

  RuleSourceWriter& Procedural(const std::string& node, int translationMode, int rotationMode,
                               const std::string& reference) {
    Begin("anAnimationProcedural", node);
    Version(3);
    m_w.Label("TranslationMode").Int(translationMode).NewLine();
    m_w.Label("RotationMode").Int(rotationMode).NewLine();
    m_w.Label("ReferenceNode").String(reference).NewLine();
    return End();
  }

  // `announced`: the event count written, which need not be the number of events.
  RuleSourceWriter& Script(const std::string& name, float length, const std::vector<ScriptEventData>& events,
                           int announced = -1) {
    Begin("anAnimationScript", name);
    Version(1);
    Line("scriptEventCount:\t").Int(announced < 0 ? static_cast<int>(events.size()) : announced).NewLine();
    Line("scriptLength:\t").Float(length).NewLine();
    Open("script");
    for (const ScriptEventData& e : events) {
      Open("scriptEvent");
      Line("scriptEventType:\tQuillonScriptEventType ").Int(e.type).NewLine();
      Open("eventArray");
      Line("ControllerName:\t").Word(e.controller).NewLine();
      Line("EventStartTime:\t").Float(e.start).NewLine();
      Line("EventEndTime:\t").Float(e.end).NewLine();
      if (e.type == 1) {
        Line("PlayEntryPoint\t").Float(e.first).NewLine();
        Line("PlayExitPoint\t").Float(e.second).NewLine();
      } else if (e.type == 2) {
        Line("StartWeight\t").Float(e.first).NewLine();
        Line("EndWeight\t").Float(e.second).NewLine();
      } else if (e.type == 3) {
        Line("PlaybackType\t").Float(e.first).NewLine();
      }
      Close();
      Close();
      m_w.NewLine();
    }
    Close();
    return End();
  }

  RuleSourceWriter& IK(const std::string& name, const IKNames& n, int version = 2) {
    Begin("anAnimationIK", name);
    Version(version);
    if (version == 1) {
      for (const std::string* node :
           {&n.root, &n.child, &n.subchild, &n.effector, &n.upVector, &n.subchildConstraint}) {
        Line("").String(*node).NewLine();
      }
      return End();
    }
    m_w.Label("SubchildMode").String(n.mode).NewLine();
    m_w.Label("HasOverride").Bool(!n.overrides.empty()).NewLine();
    m_w.Label("Root").String(n.root).NewLine();
    m_w.Label("Child").String(n.child).NewLine();
    m_w.Label("Subchild").String(n.subchild).NewLine();
    m_w.Label("Effector").String(n.effector).NewLine();
    m_w.Label("UpVectorConstraint").String(n.upVector).NewLine();
    if (n.mode != "Ignore") m_w.Label("SubchildConstraint").String(n.subchildConstraint).NewLine();
    if (!n.overrides.empty()) {
      m_w.Label("OverrideEffector").String(n.overrides.at(0)).NewLine();
      m_w.Label("OverrideUpVectorConstraint").String(n.overrides.at(1)).NewLine();
      if (n.mode != "Ignore") m_w.Label("OverrideSubchildConstraint").String(n.overrides.at(2)).NewLine();
    }
    return End();
  }

  RuleSourceWriter& NodeConstraint(const std::string& name, const std::string& master, const std::string& constrained) {
    Begin("anNodeConstraint", name);
    Version(0);
    Line("").String(master).NewLine();
    Line("").String(constrained).NewLine();
    return End();
  }

  RuleSourceWriter& AimAt(const std::string& name, const std::string& aim, const std::string& target) {
    Begin("anAnimationAimAtNode", name);
    Line("").String(aim).NewLine();
    Line("").String(target).NewLine();
    return End();
  }

  RuleSourceWriter& Sound(const std::string& sample, const std::string& file) {
    Begin("anxAnimationSoundSource", sample);
    Version(1);
    Line("Samplename\t").String(sample).NewLine();
    Line("Filename\t").String(file).NewLine();
    return End();
  }

 private:
  // The source block's head: type, name, source version 4 and its "minimumLOD".
  void Begin(const std::string& type, const std::string& name) {
    Open(type, &name);
    Version(4);
    m_w.Label("minimumLOD").Float(0.0f).NewLine();
  }
  RuleSourceWriter& End() {
    Close();
    return *this;
  }
  void Version(int version) { Line("Version\t").Int(version).NewLine(); }
};

}  // namespace ts
