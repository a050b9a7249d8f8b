// The small dictionary and database pair the data-object tests load, written in either form with the same
// content: "Base.tmd" (type Thing), "Creature.tmd" (Creature on Thing, Boss on Creature, including
// Base.tmd) and "Creature.tdb"/".bdb" (instances 1 and 3 of Creature, 2 of Boss). Header-only.
#pragma once
#include "tests/support/TS_DataWriter.h"

#include <cstdint>
#include <string>

namespace ts {

inline std::string BaseDictionary(bool binary) {
  DataWriter w(binary);
  w.Version(3523).Includes({});
  w.Begin("Dictionary").Begin("Thing");
  w.Field("String", "Name").String("thing");
  w.Hint("");
  w.End().End();
  return w.Bytes();
}

inline std::string CreatureDictionary(bool binary, std::uint32_t version = 3523) {
  DataWriter w(binary);
  w.Version(version).Includes({"Base.tmd"});
  w.Begin("Dictionary");
  w.Begin("Creature");
  w.Line().Word(":Thing").NewLine();
  w.Field("Integer", "Health").Int(100);
  w.Hint("Slider(0.000000,200.000000)");
  w.Field("Float", "Speed", true).Float(2.5f);
  w.Hint("Range(0.000000,10.000000)");
  w.Field("Enum", "Size");
  w.NamedDefault("Medium", 1);
  w.Hint("[Small,Medium,Large]");
  w.Field("Flag", "Abilities");
  w.NamedDefault("Jump,Shield", 5);
  w.Hint("[Jump,Boost,Shield]");
  w.Field("String", "NameKey").String("KEY_NONE");
  w.Hint("");
  w.Field("Point", "Offset").Float(0).Float(0).Float(1);
  w.Hint("");
  w.Field("Quaternion", "Facing").Float(1).Float(0).Float(0).Float(0);
  w.Hint("");
  w.Field("Color", "Tint").Float(1).Float(1).Float(1).Float(1);
  w.Hint("Uneditable");
  w.Field("Bool", "Playable").Bool(false);
  w.Hint("");
  w.Field("Link", "Target");
  w.Hint("");
  w.Field("LinkArray", "Squad").Int(0);
  w.Hint("");
  w.Field("FloatArray", "Weights").Int(0);
  w.Hint("");
  w.Field("BoolArray", "Switches").Int(0);
  w.Hint("");
  w.Field("VectorArray", "Path").Int(0);
  w.Hint("");
  w.Field("StringArray", "Tags").Int(0);
  w.Hint("");
  w.Field("IntegerArray", "Ammo").Int(0);
  w.Hint("");
  w.Field("Spline", "Patrol").String("linear");
  w.Hint("");
  w.End();
  w.Begin("Boss");
  w.Line().Word(":Creature").NewLine();
  w.Field("Integer", "Phases").Int(3);
  w.Hint("Range(1.000000,9.000000)");
  w.End();
  w.End();
  return w.Bytes();
}

// The Creature fields in the order the database file stores them.
inline const char* const* CreatureFieldOrder() {
  static const char* const order[] = {"Speed",    "Health", "Size",     "Abilities", "NameKey", "Offset",
                                      "Facing",   "Tint",   "Playable", "Target",    "Squad",   "Weights",
                                      "Switches", "Path",   "Tags",     "Ammo",      "Patrol",  nullptr};
  return order;
}

inline std::string CreatureDatabase(bool binary, std::uint32_t version = 3507) {
  DataWriter w(binary);
  w.Version(version).Includes({"Creature.tmd"});
  w.Begin("FileDictionary");
  w.Begin("Thing");
  w.Line().String("Name").NewLine();
  w.End();
  w.Begin("Creature");
  w.Line().String(":Thing").NewLine();
  for (const char* const* label = CreatureFieldOrder(); *label != nullptr; ++label) {
    w.Line().String(*label).NewLine();
  }
  w.End();
  w.Begin("Boss");
  w.Line().String(":Creature").NewLine();
  w.Line().String("Phases").NewLine();
  w.End();
  w.End();

  w.Begin("Instances");
  // A creature that sets every field.
  w.Instance("Creature", 1);
  w.Value().String("grunt").NewLine();                                     // Name
  w.Default();                                                             // Speed
  w.Value().Int(150).NewLine();                                            // Health
  w.Value().Int(2).NewLine();                                              // Size
  w.Value().UInt(6).NewLine();                                             // Abilities
  w.Value().String("KEY_GRUNT").NewLine();                                 // NameKey
  w.Value().Float(1).Float(2).Float(3).NewLine();                          // Offset
  w.Value().Float(0).Float(0).Float(0).Float(1).NewLine();                 // Facing
  w.Value().Float(1).Float(0).Float(0).Float(0.5f).NewLine();              // Tint
  w.Value().Bool(true).NewLine();                                          // Playable
  w.Value().Short(2).NewLine();                                            // Target
  w.Value().Int(3).Short(2).Short(0).Short(3).NewLine();                   // Squad
  w.Value().Int(2).Float(0.5f).Float(0.25f).NewLine();                     // Weights
  w.Value().Int(2).Bool(true).Bool(false).NewLine();                       // Switches
  w.Value().Int(1).Float(4).Float(5).Float(6).NewLine();                   // Path
  w.Value().Int(2).String("a").String("b c").NewLine();                    // Tags
  w.Value().Int(3).Int(10).Int(20).Int(30).NewLine();                      // Ammo
  w.Value().Int(3).Float(2).Short(3).Float(1).Short(2).Float(2).Short(1);  // Patrol keys
  w.Out().String("cubic").Int(2).Float(0.5f).Float(1.5f).NewLine();
  w.End();
  // A boss: the base values go to its private copy of the Creature type.
  w.Instance("Boss", 2);
  w.Value().String("boss").NewLine();  // Name
  for (const char* const* label = CreatureFieldOrder(); *label != nullptr; ++label) {
    if (std::string(*label) == "Target") {
      w.Value().Short(1).NewLine();
    } else {
      w.Default();
    }
  }
  w.Value().Int(4).NewLine();  // Phases
  w.End();
  // A creature that keeps every default.
  w.Instance("Creature", 3);
  w.Default();
  for (const char* const* label = CreatureFieldOrder(); *label != nullptr; ++label) w.Default();
  w.End();
  w.End();
  return w.Bytes();
}

}  // namespace ts
