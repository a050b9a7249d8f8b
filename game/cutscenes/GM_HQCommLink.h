// The exchange of one HQ message: the ringing prompt with its time limit, playback, skip, the request for
// confirmation with the speakers' stings, and the hand-over to the pause menu's replay. One belongs to each
// script with a thread that an "HQ_" event triggers; the script updates it first every frame.
#pragma once
#include "game/player/GM_MorphonContextMessage.h"

#include <string>

class gmCutSceneScript;
class gmMorphonCreature;

class gmHQCommLink {
 public:
  enum State {
    State_Idle = 0,
    State_Direct = 1,
    State_Prompting = 2,
    State_AboutToPlay = 3,
    State_Playing = 4,
    State_Confirming = 5,
    State_AwaitingReply = 6,
    State_Confirmed = 7,
  };
  // How long a call rings before it is missed, and the time between its rings.
  static constexpr float c_promptTime = 9.0f;
  static constexpr float c_alertInterval = 3.0f;
  // A glide-pack value above this holds every message back.
  static constexpr float c_glideHold = 0.25f;
  // The commands: accept; confirm and hear it again; the skips while playing.
  static constexpr int c_commandAccept = 82;
  static constexpr int c_commandConfirm = 85;
  static constexpr int c_commandAgain = 86;
  static constexpr int c_commandSkip1 = 2;
  static constexpr int c_commandSkip2 = 7;
  // The climb-out message, whose confirmation is its own.
  static constexpr const char* c_climbOutScript = "ClimbOut.cs";
  static constexpr const char* c_climbOutPartTwo = "HQ_ClimbOutPartII";
  static constexpr const char* c_acceptKey = "HQ_COMMLINK_ACTIVATION";
  static constexpr const char* c_replyKey = "HQ_COMMLINK_REPLY";
  static constexpr const char* c_climbOutReply = "%c Confirm";

  explicit gmHQCommLink(gmCutSceneScript* script);
  ~gmHQCommLink();
  gmHQCommLink(const gmHQCommLink&) = delete;
  gmHQCommLink& operator=(const gmHQCommLink&) = delete;

  void UpdateCommLink(float dt);
  // Timer back to the prompt time, alert timer 0, idle.
  void Reset();
  // The pause menu's replay: playback after one time step, the screen black meanwhile.
  void Playback();
  void PromptPlayerWithConfirmation();
  void AcceptHQCommCallback(gmMorphonCreature* creature);
  void ReplytoHQCallback(gmMorphonCreature* creature);
  // The script's destructor ends both prompts.
  void Uninitialise();

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  float GetTimer() const { return m_timer; }
  float GetAlertTimer() const { return m_alertTimer; }
  gmCutSceneScript* GetScript() const { return m_script; }
  const gmMorphonContextMessage<gmHQCommLink>& GetAcceptMessage() const { return m_acceptMessage; }
  const gmMorphonContextMessage<gmHQCommLink>& GetReplyMessage() const { return m_replyMessage; }
  bool IsClimbOut() const;

 private:
  void Start(bool clearEarlyOut);
  void RunThreadsButCleanUp();
  void Skip();

  float m_timer = c_promptTime;
  float m_alertTimer = 0.0f;
  int m_state = State_Idle;
  gmCutSceneScript* m_script;
  gmMorphonContextMessage<gmHQCommLink> m_acceptMessage;
  gmMorphonContextMessage<gmHQCommLink> m_replyMessage;
};
