// The playable character's state within an episode: which character, its Vitrion gauge (its health), its
// sidekick's juice gauge and the Gizmites linked to each character, with the final episode's fixed set.
#pragma once
#include <array>
#include <cstdint>

class gmMetaGameHeliantData {
 public:
  static constexpr unsigned short c_noHeliant = 0xFFFF;
  static constexpr int c_heliantCount = 3;
  static constexpr int c_slotCount = 4;
  // The episode that links its own set of Gizmites and has no sidekick.
  static constexpr int c_finalEpisode = 7;
  static constexpr std::array<std::uint64_t, c_slotCount> c_finalEpisodeGizmites = {1ull << 22, 0, 1ull << 25,
                                                                                    1ull << 43};
  // Not connected, the sidekick connects only above this share of its juice.
  static constexpr float c_sidekickConnectFraction = 0.3f;

  unsigned short GetHeliant() const { return m_heliant; }
  unsigned short GetHeliantSidekick() const { return m_heliant; }
  // Chooses character 0 to 2 (any other stops the program) with full gauges: its "Health" times the
  // linked Gizmites' health bonus, and its "SidekickJuice".
  void SetHeliant(unsigned short heliant);
  // Full gauges again for the same character; the fighting-boss flag stays.
  void ResetData();
  // No character, gauges at 100, every character with Gizmite 1 in slot 0, the final episode's set.
  void ClearData();

  void SetFightingBoss(bool fighting) { m_fightingBoss = fighting; }
  bool IsFightingBoss() const { return m_fightingBoss; }

  // Slots are 0 to 3 (another stops the program). In the final episode its set, else the character's own;
  // 0 without a character.
  std::uint64_t GetAttachedGizmite(int slot) const;
  std::uint64_t GetAttachedGizmites() const;
  // The character's own slots in every episode, as the menus edit them: 0 without a character, and writing
  // one without a character stops the program.
  std::uint64_t GetAttachedGizmiteUI(int slot) const;
  void AttachGizmite(int slot, std::uint64_t id);
  void DettachGizmite(int slot);

  bool IsSidekickAvailable() const;
  bool IsSidekickConnected() const { return m_sidekickConnected; }
  bool ConnectSidekick();
  bool DisconnectSidekick();

  void IncrementVitrionLevel(float amount);
  void DecrementVitrionLevel(float amount);
  float GetVitrionLevel() const { return m_vitrionLevel; }
  float GetVitrionFraction() const { return m_vitrionFraction; }
  float GetVitrionMaximum() const { return m_vitrionMaximum; }
  float GetJuiceLevel() const { return m_juiceLevel; }
  float GetJuiceFraction() const { return m_juiceFraction; }
  float GetJuiceMaximum() const { return m_juiceMaximum; }
  // The sidekick's gauge as the sidekick spends it, kept within 0 and the maximum.
  void SetJuiceLevel(float level);

  // Out of energy when the gauge is empty; the sidekick drains the Vitrion gauge while connected, and
  // its juice refills while it is not.
  void Update(float dt);

 private:
  static int SlotIndex(int slot, const char* call);
  void FillGauges();
  void SetVitrionLevel(float level);

  unsigned short m_heliant = c_noHeliant;
  bool m_sidekickConnected = false;
  float m_vitrionLevel = 100.0f;
  float m_vitrionFraction = 1.0f;
  float m_vitrionMaximum = 100.0f;
  float m_juiceLevel = 100.0f;
  float m_juiceFraction = 1.0f;
  float m_juiceMaximum = 100.0f;
  std::array<std::array<std::uint64_t, c_slotCount>, c_heliantCount> m_gizmites{};
  std::array<std::uint64_t, c_slotCount> m_finalEpisodeGizmites = c_finalEpisodeGizmites;
  bool m_fightingBoss = false;
};
