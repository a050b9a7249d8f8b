/*
 * Reads, writes and copies a node's three dictionaries. One template handles the block layout for
 * both directions, and overloads chosen by value type handle the single value. The public
 * functions wrap that template for the three map types, and the node's own serialising calls them
 * in a fixed order before the base node data.
 */
#include "graphics/scene/GX_InformationNode.h"

#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

void SerialiseValue(pkSerialiser& s, int& value) {
  s.Serialise(value);
}
void SerialiseValue(pkSerialiser& s, qorString& value) {
  s.StringData(value);
}
void SerialiseValue(pkSerialiser& s, bool& value) {
  s.Serialise(value);
}

// A new value type needs only its own SerialiseValue overload, visible before this template.
template <typename Value>
void SerialiseDictionary(pkSerialiser& s, const qorString& name, std::map<qorString, Value>& dictionary) {
  s.BeginBlock(name, nullptr);
  if (s.Input()) {
    // Entries carry no count, so the block's end stops the loop; the Good test also stops it when
    // the stream fails.
    while (s.Good() && !s.BlockEnded()) {
      qorString key;
      Value value{};
      s.StringData(key);
      SerialiseValue(s, value);
      dictionary[key] = value;
      s.TextNewLine();
    }
  } else {
    for (auto& [key, value] : dictionary) {
      // Map keys are const, while StringData also serves reading and needs a string it can change,
      // so a copy is passed.
      qorString written = key;
      s.StringData(written);
      SerialiseValue(s, value);
      s.TextNewLine();
    }
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
}

}  // namespace

void gxSerialiseDictionary(pkSerialiser& s, const qorString& name, gxInformationNode::IntegerDictionary& dictionary) {
  SerialiseDictionary(s, name, dictionary);
}
void gxSerialiseDictionary(pkSerialiser& s, const qorString& name, gxInformationNode::StringDictionary& dictionary) {
  SerialiseDictionary(s, name, dictionary);
}
void gxSerialiseDictionary(pkSerialiser& s, const qorString& name, gxInformationNode::BooleanDictionary& dictionary) {
  SerialiseDictionary(s, name, dictionary);
}

gxInformationNode::gxInformationNode() = default;
gxInformationNode::~gxInformationNode() = default;

void gxInformationNode::SerialiseData(pkSerialiser& s) {
  const int version = gxSerialiseVersion(s, kVersion, kVersionAtMost);
  if (version == 1 || version == 2) {
    gxSerialiseDictionary(s, "IntegerDictionary", m_integers);
    gxSerialiseDictionary(s, "StringDictionary", m_strings);
  }
  // Data of version 1 has no such block, so the booleans stay as they were.
  if (version == 2) gxSerialiseDictionary(s, "BooleanDictionary", m_booleans);
  // A block's end takes its closing line when written; read, the line break before the node data is left.
  if ((version == 1 || version == 2) && s.Input()) s.TextNewLine();
  gxSceneNode::SerialiseData(s);
}

void gxInformationNode::CloneData(gxSceneNode& target) const {
  gxSceneNode::CloneData(target);
  // A target of another class keeps just the node data copied above.
  auto* information = dynamic_cast<gxInformationNode*>(&target);
  if (information == nullptr) return;
  information->m_integers = m_integers;
  information->m_strings = m_strings;
  information->m_booleans = m_booleans;
}
