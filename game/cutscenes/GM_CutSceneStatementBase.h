// One statement of a cut-scene thread: made by the factory from its keyword or type number, loaded from the
// words of its line or its ".cst" record, and updated by its thread until it is finished. Update gets the
// time the thread passes it and gives back the part it did not use; every kind blocks until finished.
#pragma once
#include <string>
#include <vector>

class gmCutSceneScript;
class pkSerialiser;

class gmCutSceneStatementBase {
 public:
  enum StatementType : int {
    Type_WaitTime = 0,
    Type_DoAction = 1,
    Type_TriggerEvent = 2,
    Type_PlaySound = 3,
    Type_Keyframe = 4,
    Type_SpecialEffect = 5,
    Type_Command = 6,
    Type_CameraPunctuation = 7,
    Type_Count = 8,
  };

  virtual ~gmCutSceneStatementBase() = default;
  virtual float Update(float timeStep) = 0;
  virtual bool IsBlocked() const { return !m_finished; }
  virtual void Reset() { m_finished = false; }
  virtual void CorrectTime() {}
  virtual void* GetController() { return nullptr; }
  virtual float GetTotalTime() const { return 0.0f; }
  virtual void SetTotalTime(float) {}
  // The ".cst" record, in the serialiser's direction.
  virtual void Serialise(pkSerialiser& serialiser) = 0;
  // The text form from the line's words (word 0 the keyword). False when the line cannot make the
  // statement (too few words, a name the script does not know); the message says why.
  virtual bool LoadSource(const std::vector<std::string>& words) = 0;
  // Writes the text-form line: keyword, parameters, line end.
  virtual void SaveSource(pkSerialiser& serialiser) = 0;

  // A new statement of the kind whose keyword matches exactly; null for none.
  static gmCutSceneStatementBase* StatementFactory(const std::string& keyword);
  // A new statement of the type; null outside 0 to 7.
  static gmCutSceneStatementBase* StatementFactory(int type);
  static const char* KeywordOf(int type);

  void SetParentScript(gmCutSceneScript* script) { m_parentScript = script; }
  gmCutSceneScript* GetParentScript() const { return m_parentScript; }
  int GetType() const { return m_type; }
  bool IsFinished() const { return m_finished; }
  void SetFinished(bool finished) { m_finished = finished; }

 protected:
  explicit gmCutSceneStatementBase(int type) : m_type(type) {}
  // A compile message for a line of too few words; false, for LoadSource to return.
  static bool TooFewWords(const std::vector<std::string>& words);
  // Writes one word of a text-form line.
  static void SaveWord(pkSerialiser& serialiser, const std::string& word);

  bool m_finished = false;
  int m_type;
  gmCutSceneScript* m_parentScript = nullptr;
};
