// The companion-robot console of the front-end room: its 85 named pieces (glow, fluff, loadout buttons,
// badges, power pips, gauges, links), the two 25-slot rings of companion symbols, the outline, and the
// plinth on which the highlighted companion's model turns. Finds them in the room when the front end starts,
// keeps a moving-object state per piece and offers what the companion screens call: the symbol rings and the
// plinth states here, the models and their lighting.
#pragma once
#include "game/ui/GM_MovingObjectState.h"

#include <cstdint>

class anAnimationController;
class anAnimationPrototype;
class gxSceneNode;
class gxTexture;

// The companion-robot slots of a character, the controller's shoulder buttons: 0 R1, 1 R2, 2 L1, 3 L2.
using gmMetaGameGizmiteSlot = int;
// An icon group 0..11; 12 and above show the empty icon.
using gmMetaGameGizmiteIcon = int;
// Teams 0..4; any other (-1 for none, 5 for a link of no team) is dark.
using gmMetaGameGizmiteTeam = int;

class gmUIGizmiteEffects {
 public:
  static constexpr int c_pieceCount = 85;
  static constexpr int c_slotCount = 25;
  static constexpr int c_textureCount = 20;
  static constexpr int c_modelCount = 12;

  // Indices of the named pieces (the order of c_theNodeNames).
  enum GizmiteFX : int {
    c_glow = 0,
    c_fluff1 = 1,
    c_fluff2 = 2,
    c_plinthCover = 11,
    c_firstPowerBar = 29,
    c_firstSharedPowerBar = 45,
    c_powerLabel = 84,
    c_linkL1L2 = 76,
    c_linkL1R1 = 77,
    c_linkL1R2 = 78,
    c_linkL2R2 = 79,
    c_linkR1R2 = 80,
    c_linkL2R1 = 81,
    c_overloadLight1 = 82,
    c_overloadLight2 = 83,
  };
  // 0 brings the loadout buttons, gauge and links in, 1 takes them away.
  using GizmiteButtonsState = int;
  static constexpr int c_buttonSlotCount = 4;
  // The energy gauge of the characters: ten bars to 100 for character 0, eight to 80 for 1 and 2.
  static constexpr int c_longGaugeBars = 10;
  static constexpr int c_shortGaugeBars = 8;
  static constexpr char c_barTexture[] = "Tabby";
  static constexpr char c_overloadedBarTexture[] = "Tabby2";
  // 0 show a ring, 1 hide both.
  using GizmiteMenuSelectionState = int;
  // 0 all dark, 1 glow in the team colour, 2 glow and fluff in it with the plinth cover down.
  using GizmitesSymbolState = int;

  struct Ring {
    gmMovingObjectState m_Roots[c_slotCount];
    gmMovingObjectState m_Badges[c_slotCount];
    gmMovingObjectState m_Icons[c_slotCount];
    gmMovingObjectState m_Glows[c_slotCount];
    gmMovingObjectState m_NewMarks[c_slotCount];
    std::uint64_t m_Ids[c_slotCount] = {};
    bool m_Active = false;
    int m_Count = 0;
    int m_Highlighted = 0;
  };

  gmUIGizmiteEffects();
  ~gmUIGizmiteEffects();
  gmUIGizmiteEffects(const gmUIGizmiteEffects&) = delete;
  gmUIGizmiteEffects& operator=(const gmUIGizmiteEffects&) = delete;
  static gmUIGizmiteEffects* GetInstance() { return m_instance; }

  // Every piece must be in the room and every companion model among the UI models: a missing one stops the
  // program naming it.
  void StartUp();
  void Update(float dt);
  // The named pieces let go of their nodes; the companion models go back to the parents they had, so that
  // the room's tree does not take them with it when it goes; the rings stay as they are.
  void Shutdown();
  // Shows the model of one icon group (0..11) on the plinth with that palette and sub-mesh; any other icon
  // hides them all.
  void SetModelState(int icon, int paletteIndex, int nodeToKeepIndex);
  // The icon texture of groups 0..11, "GZ_EMP" for any other.
  gxTexture* IconGroupToTexture(int icon) const;

  // State 0 lays out ring 1 (ring 0) or ring 2 (ring 1) with the candidates and returns the highlighted
  // companion when it can be chosen, else 0; state 1 takes both rings away.
  std::uint64_t SetGizmiteSelectSymbolsState(GizmiteMenuSelectionState state, std::uint64_t candidates,
                                             std::uint64_t found, std::uint64_t attached, int ring);
  // Moves the highlight on the focused ring, or the focus to the other ring; the highlighted companion when
  // it can be chosen, else 0.
  std::uint64_t SetGizmiteSelectSymbolsSelection(bool next, bool switchRing);
  // Colours glow, fluff and plinth cover for the team (0..4; any other is black).
  void SetState(GizmitesSymbolState state, int team);

  // The loadout screen's buttons (slots 0..3; other slots do nothing).
  void SetButtonsState(GizmiteButtonsState state);
  // Lights the character's gauge for the energy; true when it is above what the gauge holds.
  bool SetButtonSelectHeliantPower(std::uint16_t hero, int power);
  // The slot's three pips for a cost of 0, 10, 20 or 40; any other cost changes nothing.
  void SetButtonSelectSlotPower(gmMetaGameGizmiteSlot slot, int power);
  void SetButtonSelectIcon(gmMetaGameGizmiteSlot slot, gmMetaGameGizmiteIcon icon);
  void SetButtonSelectTeamColor(gmMetaGameGizmiteSlot slot, gmMetaGameGizmiteTeam team);
  // The slot's button pulses, the other three dim.
  void SetButtonSelectSelection(gmMetaGameGizmiteSlot slot);
  // One named piece shifts to the team's colour (black for any team outside 0..4).
  void SetTeamPowerLines(GizmiteFX piece, gmMetaGameGizmiteTeam team);
  // The gauge of a character: its first piece and bar count (0 bars for none) and the energy it holds.
  static int GaugeBarCount(int hero);
  static int GaugeFirstBar(int hero);
  static int GaugeLimit(int hero);
  // The pieces of a slot's button (-1 outside 0..3).
  static int SlotBody(int slot);
  static int SlotBadge(int slot);
  static int SlotIcon(int slot);
  static int SlotPip(int slot, int pip);

  static const char* GetPieceName(int index);
  static float GetPieceLift(int index);
  // The companion model's name of an icon group ("Armor" .. "Vision"); null outside 0..11.
  static const char* GetModelName(int icon);
  // The team textures of teams 0..4 and the slots of the textures.
  enum TextureSlot : int {
    c_firstTeamTexture = 0,
    c_firstIconTexture = 5,
    c_emptyTexture = 17,
    c_notFoundTexture = 18,
    c_spareTexture = 19
  };
  static const char* GetTextureName(int slot);

  gmMovingObjectState m_Pieces[c_pieceCount];
  Ring m_Ring1;
  Ring m_Ring2;
  std::uint64_t m_Selectable1 = 0;
  std::uint64_t m_Selectable2 = 0;
  gmMovingObjectState m_Outline;
  GizmitesSymbolState m_PreviousSymbolState = 0;
  gxTexture* m_Textures[c_textureCount] = {};
  gxSceneNode* m_ModelNodes[c_modelCount] = {};
  // Where each model hung before it went onto the plinth.
  gxSceneNode* m_ModelParents[c_modelCount] = {};
  anAnimationController* m_IdleControllers[c_modelCount] = {};
  anAnimationPrototype* m_Prototypes[c_modelCount] = {};
  gmMovingObjectState m_Plinth;
  mlVector3D m_PlinthBase{0.0f, 0.0f, 0.0f};

 private:
  void StartUpRing(Ring& ring, int firstSlot, bool setUpRoots, float dropHeight);
  void LayOutRing(Ring& ring, std::uint64_t& selectable, std::uint64_t candidates, std::uint64_t found,
                  std::uint64_t attached, bool firstRing);
  void HideRing(Ring& ring);
  // The focus moves to `to` (grown to 1.0, fluff glows) from `from` (0.6, black glows); the model of `to`'s
  // highlighted companion shows. Returns that companion when it can be chosen, else 0.
  std::uint64_t FocusRing(Ring& to, std::uint64_t toSelectable, Ring& from);
  std::uint64_t StepRing(Ring& ring, std::uint64_t selectable, bool next, bool firstRing);
  void ShowHighlightedModel(const Ring& ring, std::uint64_t selectable);
  // The current scale of ring 1's first root: above 0.8 ring 1 has the focus.
  float FocusScale() const { return m_Ring1.m_Roots[0].m_Scale; }

  static gmUIGizmiteEffects* m_instance;
};
