// The menu shown when the hero picks up a companion robot: fuse it on the shoulder button its data names
// (a slot already taken opens "GizmiteExchangeMenu"), or send it to the headquarters. A slot that the hero
// cannot power is left blank, blinking between its button and the overload warning.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

#include <cstdint>
#include <string>

class gmScreenInGGizmitePickupMenu : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenInGGizmitePickupMenu";
  static constexpr char c_exchangeScreen[] = "GizmiteExchangeMenu";
  static constexpr char c_extraInfoItem[] = "ExtraInfo";
  static constexpr char c_nullKey[] = "KEY_NULL";
  static constexpr char c_sendToHQKey[] = "KEY_SENDTOHQ";
  static constexpr char c_overloadKey[] = "KEY_OVERLOAD_CANNOT";
  static constexpr const char* c_slotKeys[] = {"KEY_ATTACHR1", "KEY_ATTACHR2", "KEY_ATTACHL1", "KEY_ATTACHL2"};
  // The panel's badge and ring for a companion without data.
  static constexpr int c_unknownIcon = 12;
  static constexpr int c_unknownTeam = 5;
  static constexpr float c_rowDrop = 220.0f;
  static constexpr float c_blinkSpeed = 1.5f;
  // The blank row's brightness: 5 × min(|sin|, 0.2) of this colour.
  static constexpr float c_blinkGain = 5.0f;
  static constexpr float c_blinkLimit = 0.2f;
  static const gxColor c_blinkColour;
  // A companion of slot L2 that may also go on R2 unless restricted to button 1.
  static constexpr int c_dualSlot = 3;
  static constexpr int c_dualAlternative = 1;
  static constexpr int c_restrictedToOne = 1;
  // The music's pause reason while a fused companion is heard.
  static constexpr int c_musicPauseType = 3;
  // Cinemas once episode 6 is done; the mission status once the last companion is found.
  static constexpr int c_questEpisode = 6;
  static constexpr int c_homeEpisode = 7;
  static constexpr char c_questCinemaFormat[] = "HQ_GizmiteQuest%02dToGo";
  static constexpr char c_homeCinema[] = "HQ_ToFerronis";
  static constexpr int c_cinemaType = 2;
  static constexpr float c_cinemaDelay = 1.5f;
  static constexpr int c_allFoundStatus = 3;
  static constexpr int c_maxQuestCinema = 3;

  // The slot offered to the exchange menu.
  static int m_Selection;

  const char* GetType() const override { return Type; }
  void ExecTransition_MoveIn() override;
  void Update(float dt) override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  // The rows, then the blank rows' blinking messages.
  void Render() override;

  // True when the hero cannot power the companion in the slot with the other three slots as they are.
  static bool IsOverloaded(std::uint64_t id, int slot);
  // The companion's name as shown ("KEY_GIZMITE_NAME_" and its name key, translated).
  static std::string GizmiteName(std::uint64_t id);
  // Fuses the companion to the slot when it has data: placed, the music paused, the audio frame flushed.
  static void Fuse(int slot, std::uint64_t id);

  bool IsDualSlotCase() const { return m_dualSlotCase; }
  int GetOfferedSlot(int row) const { return m_rowSlot[row]; }
  const std::string& GetHintKey(int row) const { return m_hintKey[row]; }
  const std::string& GetWarningKey(int row) const { return m_warningKey[row]; }
  float GetBlinkPhase() const { return m_blinkPhase; }
  // The key a blank row shows at the current blink phase, and its colour.
  const std::string& BlinkKey(int row) const;
  gxColor BlinkColour() const;

 private:
  void offerSlot(int row, int slot, std::uint64_t id);
  void offerHQ(int row);
  // Select on a row that offers a slot; `anyOccupant` opens the exchange menu for any companion in it.
  void chooseSlot(int slot, bool anyOccupant, bool autosaveAlways);
  void sendToHQ();
  void closingCinemas() const;

  bool m_dualSlotCase = false;
  int m_rowSlot[c_maxRows] = {-1, -1, -1, -1, -1, -1, -1};
  std::string m_hintKey[c_maxRows];
  std::string m_warningKey[c_maxRows];
  float m_blinkPhase = 0.0f;
};

using gmScreenInGGizmitePickupMenuFactoryMethod = feFactoryMethod<gmScreenInGGizmitePickupMenu, feScreen>;
