/*
 * Makes statements from a keyword or a type number and gives the statement kinds shared helpers
 * for their text form. A keyword is looked up in one table and turned into a type, so both
 * factories meet in the same switch; KeywordOf reads that table the other way. A new kind
 * therefore needs an enum value, a keyword at the same index, a place in the factory order and a
 * case in the switch.
 */
#include "game/cutscenes/GM_CutSceneStatementBase.h"

#include "files/PK_Serialiser.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/cutscenes/statements/GM_StatementCameraPunctuation.h"
#include "game/cutscenes/statements/GM_StatementCommand.h"
#include "game/cutscenes/statements/GM_StatementDoAction.h"
#include "game/cutscenes/statements/GM_StatementKeyframe.h"
#include "game/cutscenes/statements/GM_StatementPlaySound.h"
#include "game/cutscenes/statements/GM_StatementSpecialEffect.h"
#include "game/cutscenes/statements/GM_StatementTriggerEvent.h"
#include "game/cutscenes/statements/GM_StatementWaitTime.h"

namespace gmCutSceneStatementBaseImpl {

// The keywords by type; the factory tests them in the order of kFactoryOrder.
constexpr const char* kKeywords[gmCutSceneStatementBase::Type_Count] = {
    gmCutSceneToken::c_tokenWaitTime,     gmCutSceneToken::c_tokenDoAction, gmCutSceneToken::c_tokenTriggerEvent,
    gmCutSceneToken::c_tokenPlaySound,    gmCutSceneToken::c_tokenKeyframe, gmCutSceneToken::c_tokenEffect,
    gmCutSceneToken::c_tokenCommand,      gmCutSceneToken::c_tokenCameraPunctuation,
};
// Holds each type once, so every keyword is reachable. Matching is exact, so the order would
// decide the result only if two types shared a keyword.
constexpr int kFactoryOrder[gmCutSceneStatementBase::Type_Count] = {0, 1, 4, 2, 3, 5, 6, 7};

}  // namespace gmCutSceneStatementBaseImpl

using namespace gmCutSceneStatementBaseImpl;

const char* gmCutSceneStatementBase::KeywordOf(int type) {
  return type >= 0 && type < Type_Count ? kKeywords[type] : "";
}

gmCutSceneStatementBase* gmCutSceneStatementBase::StatementFactory(const std::string& keyword) {
  for (int type : kFactoryOrder) {
    if (keyword == kKeywords[type]) return StatementFactory(type);
  }
  return nullptr;
}

// The caller owns the returned object. The parent script is still null at this point and has to be
// set separately.
gmCutSceneStatementBase* gmCutSceneStatementBase::StatementFactory(int type) {
  switch (type) {
    case Type_WaitTime: {
      auto* wait = new gmStatementWaitTime();
      wait->Reset();
      return wait;
    }
    case Type_DoAction:
      return new gmStatementDoAction();
    case Type_TriggerEvent:
      return new gmStatementTriggerEvent();
    case Type_PlaySound:
      return new gmStatementPlaySound();
    case Type_Keyframe:
      return new gmStatementKeyframe();
    case Type_SpecialEffect:
      return new gmStatementSpecialEffect();
    case Type_Command:
      return new gmStatementCommand();
    case Type_CameraPunctuation:
      return new gmStatementCameraPunctuation();
    default:
      return nullptr;
  }
}

// Joins the words back into one line for the message and raises the compile error flag. The
// constant false lets a LoadSource report and fail in a single return.
bool gmCutSceneStatementBase::TooFewWords(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  gmCutSceneSystem::AddMessage("Too few words for the statement \"" + line + "\"");
  gmCutSceneSystem::SetCompileErrorFound();
  return false;
}

void gmCutSceneStatementBase::SaveWord(pkSerialiser& serialiser, const std::string& word) {
  // A word holding a space is quoted, as the text form splits words at spaces and double quotes.
  qorString text(word.find(' ') != std::string::npos ? ("\"" + word + "\"").c_str() : word.c_str());
  serialiser.Word(text);
  serialiser.TextFormatting(" ");
}
