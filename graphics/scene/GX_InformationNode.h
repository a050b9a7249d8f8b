// A scene node that draws nothing and carries facts about the data it came with: three dictionaries of named
// integers, strings and booleans, each keeping its keys in ascending byte order. The exporter writes one,
// named "ExporterInfo", into every scene. Class name "InformationNode".
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/scene/GX_SceneNode.h"

#include <map>

class gxInformationNode : public gxSceneNode {
 public:
  using IntegerDictionary = std::map<qorString, int>;
  using StringDictionary = std::map<qorString, qorString>;
  using BooleanDictionary = std::map<qorString, bool>;

  static constexpr int kVersion = 2;

  gxInformationNode();
  ~gxInformationNode() override;

  // A version, the "IntegerDictionary" and "StringDictionary" blocks, from version 2 the "BooleanDictionary"
  // block, then the node data.
  void SerialiseData(pkSerialiser& s) override;
  // The node data, then copies of the three dictionaries.
  void CloneData(gxSceneNode& target) const override;

  IntegerDictionary& GetIntegerDictionary() { return m_integers; }
  const IntegerDictionary& GetIntegerDictionary() const { return m_integers; }
  StringDictionary& GetStringDictionary() { return m_strings; }
  const StringDictionary& GetStringDictionary() const { return m_strings; }
  BooleanDictionary& GetBooleanDictionary() { return m_booleans; }
  const BooleanDictionary& GetBooleanDictionary() const { return m_booleans; }

  void LinkMe() {}

 private:
  IntegerDictionary m_integers;
  StringDictionary m_strings;
  BooleanDictionary m_booleans;
};

// A dictionary as a block of the given name: one key and its value a line, in key order. Reading adds each
// entry, a later value of a key replacing an earlier one.
void gxSerialiseDictionary(pkSerialiser& s, const qorString& name, gxInformationNode::IntegerDictionary& dictionary);
void gxSerialiseDictionary(pkSerialiser& s, const qorString& name, gxInformationNode::StringDictionary& dictionary);
void gxSerialiseDictionary(pkSerialiser& s, const qorString& name, gxInformationNode::BooleanDictionary& dictionary);
