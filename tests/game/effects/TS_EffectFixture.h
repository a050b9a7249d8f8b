// Effect fixtures: a component type that logs what its host asks of it, a float behaviour whose value is its
// local time plus an offset, an effect system started with both registered, writers of parameter records and
// behaviour blocks, and a writer of effect files of any version in either form.
#pragma once
#include "files/PK_Serialiser.h"
#include "game/effects/datadriven/GM_DDEFileFX.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/parameters/GM_ParameterBehaviorSystem.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <functional>
#include <string>
#include <vector>

namespace tsEffects {

// The list is one function-local static shared by every file that includes this header. Lines pile
// up in call order until a System is constructed, which empties it.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Matches whole lines, component name included: "c: Kill" does not count a "c: Kill" with anything
// added. The comparison yields 0 or 1, which is added to n.
inline int Count(const std::string& call) {
  int n = 0;
  for (const std::string& line : Log()) n += line == call;
  return n;
}

// Formal list: "Size" (Float), "Position" (Vector3D), "Const Only" (Float, constant-only), "End Color" (Int).
class FixtureComponent : public gmDataDrivenEffectComponent {
 public:
  static const gmParameterDescriptionFormal s_description[];
  // What new components answer.
  static inline bool s_doUpdate = true;
  // Returned by KillComponent on each call, so a change reaches components that already exist, as
  // with s_doUpdate and s_cullRadius.
  static inline float s_killFade = 0.0f;
  static inline float s_cullRadius = -1.0f;
  // Read only in the constructor, so it must be set before the component is created; later changes
  // leave existing components as they were.
  static inline bool s_fadesOnKill = false;

  explicit FixtureComponent(gmDataDrivenEffectComponentType* type)
      : gmDataDrivenEffectComponent(type, m_values, s_description) {
    SetFadesOnKill(s_fadesOnKill);
  }
  bool DoUpdate() override { return s_doUpdate; }
  void BeginComponent(gmDataDrivenEffectComponentInstance*) override { Note("Begin"); }
  void EndComponent(gmDataDrivenEffectComponentInstance*) override { Note("End"); }
  void UpdateComponent(float, float localTime, gmDataDrivenEffectComponentInstance*) override {
    Note("Update " + Time(localTime));
  }
  float KillComponent(float, gmDataDrivenEffectComponentInstance*) override {
    Note("Kill");
    return s_killFade;
  }
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) override {
    Note("Render " + Time(localTime));
  }
  void ClipComponent(gmDataDrivenEffectComponentInstance*) override { Note("Clip"); }
  float GetCullRadius(float, gmDataDrivenEffectComponentInstance*) override { return s_cullRadius; }
  // The base handler runs first, so the log line is added only once it has returned.
  void ConstantOnlyParameterChanged() override {
    gmDataDrivenEffectComponent::ConstantOnlyParameterChanged();
    Note("ConstantOnlyParameterChanged");
  }
  // Slots follow the order of s_description: 0 "Size", 1 "Position", 2 "Const Only", 3 "End
  // Color". The index is not checked and must lie in 0 to 3.
  gmParameterSlot Value(int i) const { return m_values[i]; }

  // Two fixed decimals keep logged times comparable as text: 0.5 becomes "0.50", so the line to
  // look for is "c: Update 0.50". Times that differ only beyond the second decimal can give the
  // same line.
  static std::string Time(float t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", t);
    return text;
  }

 private:
  // The prefix is the component's name at the moment of the call, which lets a test tell several
  // components apart in the one shared log.
  void Note(const std::string& what) { Log().push_back(std::string(m_name.c_str()) + ": " + what); }
  gmParameterSlot m_values[4];
};

// The order here fixes the slot indices in m_values. The closing entry with a null name ends the
// list and takes no slot, hence five entries for four values; a new parameter needs both an entry
// before it and a larger array.
inline const gmParameterDescriptionFormal FixtureComponent::s_description[] = {
    {ParameterTime_Component, ParameterType_Float, "Size"},
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_ConstantOnly, ParameterType_Float, "Const Only"},
    {ParameterTime_Component, ParameterType_Int, "End Color"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

// Value = local time + "Offset".
class OffsetBehavior : public gmFloatBehavior {
 public:
  static const gmParameterDescriptionFormal s_description[];
  explicit OffsetBehavior(gmParameterBehaviorType* type) : gmFloatBehavior(m_values, s_description, type) {}
  // With "Offset" at 2, a local time of 0.25 gives 2.25, so a test can read from the value which
  // local time the behaviour was given.
  float GetCurrentValue(float localTime) override { return localTime + m_values[0].f; }

 private:
  gmParameterSlot m_values[1];
};

inline const gmParameterDescriptionFormal OffsetBehavior::s_description[] = {
    {ParameterTime_Component, ParameterType_Float, "Offset"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

// The data-driven effect system with the fixture types: component "Fixture", float behaviour "Offset".
class System {
 public:
  // The log and the fixture's static answers outlive a single test, so they are put back to their
  // defaults here. A test that wants other answers must set them after constructing its System, or
  // they are overwritten.
  System() {
    Log().clear();
    FixtureComponent::s_doUpdate = true;
    FixtureComponent::s_killFade = 0.0f;
    FixtureComponent::s_cullRadius = -1.0f;
    FixtureComponent::s_fadesOnKill = false;
    system.StartupPhase1();
    system.RegisterComponentType(new gmComponentType<FixtureComponent>("Fixture"));
    gmParameterBehaviorSystem::GetInstance()->RegisterFloatBehaviorType(
        new gmFloatBehaviorTypeT<OffsetBehavior>("Offset"));
  }
  // Shutdown runs when the System leaves scope, also when a test returns early after a failed
  // assertion.
  ~System() { system.Shutdown(); }
  gmDataDrivenEffectSystem system;
};

// Parameter records as effect files hold them.
struct Record {
  std::string name;
  int kind;
  int type;
  // Writes whatever follows the type inside the record's block. It may be left empty, and the
  // record then ends after its type.
  std::function<void(pkSerialiser&)> value;
};

// Text form names each record inside its block. Binary form from version 4 on lists all names
// ahead of the blocks, and before version 4 it holds no count, names or types, so only the order
// tells the records apart. A version 3 binary list is thus the version, four zeros, then a meta
// type and value for each record.
inline void WriteRecords(pkSerialiser& s, int version, const std::vector<Record>& records) {
  const bool binary = s.Binary();
  s.TextLabel("Version").Serialise(version).TextNewLine();
  int count = static_cast<int>(records.size());
  if (!binary || version >= 4) s.TextLabel("ParameterCount").Serialise(count).TextNewLine();
  if (binary && version >= 4)
    for (const Record& r : records) {
      // The names go out in the same order as the blocks below; that order alone ties a name to
      // its record.
      qorString name = r.name.c_str();
      s.StringData(name);
    }
  if (binary) {
    int ends[4] = {0, 0, 0, 0};
    s.TextLabel("ResolveEnd");
    for (int& e : ends) s.Serialise(e);
    s.TextNewLine();
  }
  for (const Record& r : records) {
    s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    qorString name = r.name.c_str();
    int kind = r.kind, type = r.type;
    if (!binary) s.TextLabel("ParameterName").StringData(name).TextNewLine();
    s.TextLabel("MetaType").Serialise(kind).TextNewLine();
    if (!binary || version >= 4) s.TextLabel("Type").Serialise(type).TextNewLine();
    // Calling an empty std::function would throw, so a record without a value is skipped here.
    if (r.value) r.value(s);
    s.EndBlock(static_cast<const char*>(nullptr));
  }
}

// A record list of the version as a file holds it.
inline std::string Records(bool binary, int version, const std::vector<Record>& records) {
  tsWritingSerialiser s(binary);
  WriteRecords(s, version, records);
  return s.Bytes();
}

inline std::function<void(pkSerialiser&)> FloatConstant(float v) {
  // The lambda owns a copy of the number and is mutable so that Serialise can be handed a
  // modifiable value.
  return [v](pkSerialiser& s) mutable { s.TextLabel("FloatConstant").Serialise(v).TextNewLine(); };
}
inline std::function<void(pkSerialiser&)> IntConstant(int v) {
  return [v](pkSerialiser& s) mutable { s.TextLabel("IntConstant").Serialise(v).TextNewLine(); };
}
inline std::function<void(pkSerialiser&)> ActualName(const char* name) {
  // Only the pointer is captured, so the text must live until the record is written; a string
  // literal does.
  return [name](pkSerialiser& s) {
    qorString n = name;
    s.TextLabel("ActualParameterName").StringData(n).TextNewLine();
  };
}

// The constant of a vector or quaternion record: its first `count` values.
inline std::function<void(pkSerialiser&)> VectorConstant(int type, std::vector<float> values) {
  // The type doubles as the index into the label table, so it must be one of the four vector or
  // quaternion types.
  return [type, values](pkSerialiser& s) mutable {
    static const char* const keys[] = {
        "", "", "", "", "Vector2DConstant", "Vector3DConstant", "QuaternionConstant", "", "", "Vector4DConstant"};
    // Padding to four floats means a short list never reads past its end: {1, 2} written as a
    // Vector3D gives 1, 2, 0. Surplus values are dropped by the count, so {1, 2, 3} as a Vector2D
    // gives 1, 2.
    values.resize(4, 0.0f);
    const int count = type == ParameterType_Vector2D ? 2 : type == ParameterType_Vector3D ? 3 : 4;
    s.TextLabel(keys[type]);
    gmSerialiseFloats(s, values.data(), count);
  };
}

// One behaviour of a behaviour record: its type name, times and the records of its own parameters.
struct BehaviorSpec {
  std::string type;
  float start = 0.0f;
  float length = 1.0f;
  std::vector<Record> records;
};

// The value of a behaviour record: the block of behaviours a parameter runs in sequence.
inline std::function<void(pkSerialiser&)> BehaviorBlock(std::vector<BehaviorSpec> behaviors) {
  return [behaviors](pkSerialiser& s) {
    s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    int count = static_cast<int>(behaviors.size());
    s.TextLabel("BehaviorCount").Serialise(count).TextNewLine();
    // Each spec is copied because the captured list is const in this lambda, while its times are
    // passed to Serialise as modifiable values.
    for (BehaviorSpec spec : behaviors) {
      s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
      qorString name = spec.type.c_str();
      s.TextLabel("TypeName").StringData(name).TextNewLine();
      s.TextLabel("StartTime").Serialise(spec.start).TextNewLine();
      s.TextLabel("LengthTime").Serialise(spec.length).TextNewLine();
      // A behaviour's own records are written as version 5 whatever version the surrounding list
      // has. They may hold behaviour blocks in turn, which nests the format.
      WriteRecords(s, 5, spec.records);
      s.EndBlock(static_cast<const char*>(nullptr));
    }
    s.EndBlock(static_cast<const char*>(nullptr));
  };
}

// One component block of an effect file.
struct ComponentSpec {
  // Must equal a registered type name for the component to be found; the default is the name
  // System registers.
  std::string type = "Fixture";
  std::string name = "c";
  float start = 0.0f;
  float end = 1.0f;
  bool enabled = true;
  bool looping = false;
  float nearClip = 0.0f;
  float farClip = 1000.0f;
  // Writes the records; null writes an empty record list of version 5 with the serialiser's form.
  std::function<void(pkSerialiser&)> records;
};

// Writes the records of a fixture component with its defaults (version 5).
inline void DefaultRecords(pkSerialiser& s) {
  // A throwaway component writes its own records through the class's Serialise, so the defaults
  // need no second description here. The type is declared first because the component points to it
  // and is destroyed before it.
  gmComponentType<FixtureComponent> type("Fixture");
  FixtureComponent component(&type);
  component.Serialise(s, nullptr, nullptr);
}

// An effect file of the version with one configuration (radius 55 from version 5 on) in either form.
inline std::string EffectFile(int version, bool binary, const std::vector<ComponentSpec>& components,
                              int configCount = 1) {
  // Fields appear by version: "Enabled" from 2, "Looping" from 3, the two clip distances from 4,
  // the parameter list and bounding radius from 5. A version 3 file therefore drops the spec's
  // nearClip and farClip.
  tsWritingSerialiser s(binary);
  s.SetLabelWidth(18);
  s.TextLabel("Version").Serialise(version).TextNewLine();
  if (version >= 5) {
    int parameters = 1;
    s.TextLabel("ParameterCount").Serialise(parameters).TextNewLine();
    s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    qorString name = "Unused";
    int type = ParameterType_Vector3D;
    float v[3] = {1.0f, 2.0f, 3.0f};
    s.TextLabel("Name").StringData(name).TextNewLine();
    s.TextLabel("Type").Serialise(type).TextNewLine();
    s.TextLabel("Default");
    if (binary) {
      // Twelve bytes are the three floats in one raw run; the text form writes them one by one
      // between brackets.
      s.BinaryData(v, 12);
    } else {
      s.TextFormatting("( ");
      for (float& f : v) s.Serialise(f);
      s.TextFormatting(")");
      s.TextNewLine();
    }
    s.EndBlock(static_cast<const char*>(nullptr));
  }
  s.TextLabel("ConfigCount").Serialise(configCount).TextNewLine();
  // Every configuration is written alike, with the same name "Default" and the same components, so
  // a count above 1 gives repeats. With 0 the file ends after the count.
  for (int c = 0; c < configCount; ++c) {
    s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    float radius = 55.0f;
    if (version >= 5) s.TextLabel("DefaultBoundingRadius").Serialise(radius).TextNewLine();
    qorString name = "Default";
    s.TextLabel("Name").StringData(name).TextNewLine();
    // The same six bytes serve as both the created and the modified stamp.
    unsigned char stamp[6] = {26, 12, 18, 1, 2, 3};
    s.TextLabel("CreatedDateTime");
    for (unsigned char& b : stamp) s.Serialise(b);
    s.TextNewLine();
    s.TextLabel("ModifiedDateTime");
    for (unsigned char& b : stamp) s.Serialise(b);
    s.TextNewLine();
    float life = 2.5f;
    s.TextLabel("LifeTime").Serialise(life).TextNewLine();
    int count = static_cast<int>(components.size());
    s.TextLabel("ComponentCount").Serialise(count).TextNewLine();
    for (ComponentSpec spec : components) {
      s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
      qorString type = spec.type.c_str(), componentName = spec.name.c_str();
      s.TextLabel("TypeName").StringData(type).TextNewLine();
      s.TextLabel("Name").StringData(componentName).TextNewLine();
      s.TextLabel("StartTime").Serialise(spec.start).TextNewLine();
      s.TextLabel("EndTime").Serialise(spec.end).TextNewLine();
      if (version >= 2) s.TextLabel("Enabled").Serialise(spec.enabled).TextNewLine();
      if (version >= 3) s.TextLabel("Looping").Serialise(spec.looping).TextNewLine();
      if (version >= 4) {
        s.TextLabel("LODNearClip").Serialise(spec.nearClip).TextNewLine();
        s.TextLabel("LODFarClip").Serialise(spec.farClip).TextNewLine();
      }
      if (spec.records) {
        // A custom writer supplies the whole record list including its version, which is separate
        // from the file's. Without one, even a version 1 file carries a version 5 list.
        spec.records(s);
      } else {
        DefaultRecords(s);
      }
      s.EndBlock(static_cast<const char*>(nullptr));
    }
    s.EndBlock(static_cast<const char*>(nullptr));
  }
  return s.Bytes();
}

}  // namespace tsEffects
