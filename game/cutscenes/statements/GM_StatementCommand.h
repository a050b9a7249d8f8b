// "command word [parameter]": changes the game's state by its sub-keyword (the hero, the creatures, the
// episode, the script's options) and lasts its time, blocking its thread meanwhile.
#pragma once
#include "game/cutscenes/GM_CutSceneStatementBase.h"

class gmStatementCommand : public gmCutSceneStatementBase {
 public:
  enum Command : int {
    DisableEarlyOut = 0,
    ConvertFromLocalSpace = 1,
    SetReferencePosition = 2,
    WalkHeliant = 3,
    WarpInHeliant = 4,
    SuspendHeliant = 5,
    SetHeliantState = 6,
    HideHeliant = 7,
    ShowHeliant = 8,
    DisableCreatures = 9,
    EnableCreatures = 10,
    IntroduceEpisode = 11,
    EpisodeComplete = 12,
    EpisodeFailed = 13,
    ResumeGame = 14,
    TriggerCleanUp = 15,
    SwitchMidEpisodeTransition = 16,
    HQRequestConfirmation = 17,
    Other = 18,
  };

  gmStatementCommand() : gmCutSceneStatementBase(Type_Command) {}

  float Update(float timeStep) override;
  void Reset() override;
  float GetTotalTime() const override { return m_time; }
  void SetTotalTime(float seconds) override { m_time = seconds; }
  void Serialise(pkSerialiser& serialiser) override;
  bool LoadSource(const std::vector<std::string>& words) override;
  void SaveSource(pkSerialiser& serialiser) override;

  // The command's number; 18 for any other word.
  static int StringToEnum(const std::string& word);
  // True for the commands that take no further word.
  static bool ConsiderEarlyOut(int command);

  int GetCommand() const { return m_command; }
  int GetState() const { return m_state; }
  const std::string& GetName() const { return m_name; }

 private:
  void SwitchToSecondHalf();

  float m_time = 0.0f;
  int m_command = Other;
  float m_elapsed = 0.0f;
  int m_state = -1;
  std::string m_name;
  std::string m_word;  // the sub-keyword as written, for writing the script back
};
