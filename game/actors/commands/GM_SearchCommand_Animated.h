// The soldiers' search: looks about by animation. A creature that has lost its enemy looks left, then right;
// one still mindful of its enemy looks to one side only when the enemy was last seen facing well across the
// actor's own line (more than 25 degrees off it, either way along it), to the side the enemy faced. Any other
// creature plays the general search. The command ends when its last animation ends (or at once when it has
// none). Serves bodies with a mixer and bodies without one (through the actor's own animation calls).
// Debug lines, with the creature's object id: "gmSearchCommand_Animated: <id> looks left|looks right|looks left
// then right|looks about (animation <n>)" when it starts, "... <id> looks right after <t> s (animation <n>)" when
// the second look of a left-then-right search begins, "... <id> ends its search after <t> s" when it ends.
#pragma once
#include "game/actors/commands/GM_SearchCommand.h"

class gmSearchCommand_Animated : public gmSearchCommand {
 public:
  enum Mode : int { Mode_LookLeft = 0, Mode_LookRight = 1, Mode_LookLeftThenRight = 2, Mode_Search = 3, Mode_None = 4 };
  // cos 25 degrees: the enemy's last facing must lie further than this off the actor's line for a one-sided look.
  static constexpr float c_oneSideCosine = 0.90630779f;
  // The shield-arm soldier, whose looping look animations end by their play position.
  static constexpr unsigned long long c_shieldArmType = 0x20000ull;
  static constexpr int c_soundPriority = 5;

  explicit gmSearchCommand_Animated(gmActorSimple* actor) : gmSearchCommand(actor) {}

  void Update(float dt) override;
  void SnapStop() override { Stop(); }
  bool IsActive() override;
  bool IsMoving() override { return false; }
  void Initialise() override { m_currentAnim = -1; }
  bool Start() override;
  void Stop() override;

  void SetAnims(int search, int left, int right) {
    m_searchAnim = search;
    m_lookLeftAnim = left;
    m_lookRightAnim = right;
  }
  // A voice played where the actor stands when a search starts (0: none).
  void SetStartSound(int sound) { m_startSound = sound; }
  int GetSearchAnim() const { return m_searchAnim; }
  int GetLeftAnim() const { return m_lookLeftAnim; }
  int GetRightAnim() const { return m_lookRightAnim; }
  int GetStartSound() const { return m_startSound; }
  int GetCurrentAnim() const { return m_currentAnim; }
  Mode GetMode() const { return m_mode; }

 private:
  void StartCurrentAnim();
  // The current animation has ended: the second look of a left-then-right search, or the end.
  void AnimEnded();
  int Id() const;

  int m_searchAnim = -1;
  int m_lookLeftAnim = -1;
  int m_lookRightAnim = -1;
  int m_startSound = 0;
  int m_currentAnim = -1;
  bool m_active = false;
  Mode m_mode = Mode_None;
  // Seconds of updates since the start, for the debug lines.
  float m_elapsed = 0.0f;
};
