/*
 * Fills a utNodeNameList from a vector of names or from text, then produces bytes through Write;
 * the list's one Serialise method reads or writes according to the serialiser it is handed.
 */
#include "tools/animation/TL_NodeNameList.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "game/weapons/dismember/UT_NodeNameList.h"
#include "tests/support/TS_WritingSerialiser.h"

namespace tl {

namespace {

std::string Write(utNodeNameList& list, bool binary) {
  tsWritingSerialiser writer(binary);
  list.Serialise(writer);
  return writer.Bytes();
}

}  // namespace

std::string WriteNodeNameList(const std::vector<std::string>& names, bool binary) {
  utNodeNameList list;
  for (const std::string& name : names) list.push_back(qorString(name.data(), name.size()));
  return Write(list, binary);
}

std::string ConvertNodeNameList(const std::string& text, bool binary) {
  utNodeNameList list;
  // With empty text no reader is made, and the list goes to Write without names.
  if (!text.empty()) {
    pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), false);
    pkSerialiser reader(stream);
    list.Serialise(reader);
  }
  return Write(list, binary);
}

}  // namespace tl
