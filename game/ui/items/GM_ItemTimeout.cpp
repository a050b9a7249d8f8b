/*
 * Counts the seconds since its screen moved in and decides from them when to answer the select
 * response. Update only adds time; ProcessInput does the comparing, so the screen goes on at the
 * first input call after the limit.
 */
#include "game/ui/items/GM_ItemTimeout.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Util.h"
#include "game/ui/framework/FE_Factory.h"

#include <algorithm>

const char* gmItemTimeout::ProcessInput(feInput input, fePlayer) {
  const char* response = GetResponse(feInput_Select);
  // With timeout 10 and unskippable 3, nothing is answered before 3, select alone counts from 3 to
  // 10, and any input does from 10 on. With timeout 2 and unskippable 5 the middle stretch
  // vanishes and the answer comes at 5.
  if (m_elapsed >= std::max(m_timeout, m_unskippableDuration)) return response;
  if (m_elapsed < m_unskippableDuration) return nullptr;
  return input == feInput_Select ? response : nullptr;
}

void gmItemTimeout::BrindleToMirelle() {
  feItemActive::BrindleToMirelle();
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  m_timeout = dbUtil::Get(object, "m_timeout", 0.0f);
  m_unskippableDuration = dbUtil::Get(object, "m_unskippableDuration", 0.0f);
}

void gmItemTimeout::serialiseData(pkSerialiser& s) {
  feItemActive::serialiseData(s);
  s.Serialise(m_timeout);
  if (!s.Input()) s.TextNewLine();
  s.Serialise(m_unskippableDuration);
  if (!s.Input()) s.TextNewLine();
}

void gmItemTimeout::GetVersion(std::string& chain) const {
  feItem::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

bool gmItemTimeout::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version) && feItem::serialiseCheck(chain);
}

void gmItemTimeout::ExecTransition_MoveIn() {
  LoadResources();
  m_elapsed = 0.0f;
}

void gmItemTimeout::ExecTransition_Inactive() {
  UnloadResources();
}

void AddFactoryMethod_gmItemTimeout(feFactory<feItem>& factory) {
  factory.Register<gmItemTimeout>();
}
