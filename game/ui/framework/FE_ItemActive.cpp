/*
 * Owns six optional response strings, filled from the database object or the serialiser and looked
 * up by input. A select also sets a flag that GetFloat reports and clears.
 */
#include "game/ui/framework/FE_ItemActive.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Util.h"

#include <cstring>

namespace {

// In feInput order from Up, since index i serves input i + 1: Cancel (6) uses the last key.
const char* const kResponseKeys[] = {"m_UpResponse",     "m_DownResponse",   "m_LeftResponse",
                                     "m_RightResponse",  "m_SelectResponse", "m_CancelResponse"};

}  // namespace

feItemActive::~feItemActive() {
  for (char*& response : m_responses) delete[] response;
}

const char* feItemActive::GetResponse(feInput input) const {
  if (input < feInput_Up || input > feInput_Cancel) return nullptr;
  return m_responses[input - 1];
}

const char* feItemActive::ProcessInput(feInput input, fePlayer) {
  // Marked even when the item has no select response, so a poll still sees the choice.
  if (input == feInput_Select) m_selected = true;
  return GetResponse(input);
}

void feItemActive::SetFloat(float f) {
  m_selected = f != 0.0f;
}

float feItemActive::GetFloat() {
  const float selected = m_selected ? 1.0f : 0.0f;
  // Reading clears the mark, so only the first poll after a select sees it.
  m_selected = false;
  return selected;
}

void feItemActive::BrindleToMirelle() {
  feItem::BrindleToMirelle();
  BrindleResponses();
}

void feItemActive::BrindleResponses() {
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  for (int i = 0; i < c_responses; ++i) {
    const qorString& text = dbUtil::Get(object, kResponseKeys[i], qorEmptyString);
    // Frees the old string first, so the data can be applied again without leaking; an empty text
    // then leaves null.
    delete[] m_responses[i];
    m_responses[i] = nullptr;
    if (text.empty()) continue;
    m_responses[i] = new char[text.size() + 1];
    // The extra byte copies the terminating zero.
    std::memcpy(m_responses[i], text.c_str(), text.size() + 1);
  }
}

void feItemActive::serialiseData(pkSerialiser& s) {
  feItem::serialiseData(s);
  serialiseResponses(s);
}

void feItemActive::serialiseResponses(pkSerialiser& s) {
  for (char*& response : m_responses) serialiseResponseString(s, &response);
  if (!s.Input()) s.TextNewLine();
}
