/*
 * Writes the HUD's construction, destruction and set-up calls to the call record, with the player
 * index in each note to tell the HUDs apart. Updating and rendering leave no note.
 */
#include "game/flow/GM_PlayerHUD.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/GM_CallRecord.h"

#include <string>

// The view is held as a plain pointer and is not deleted here.
gmPlayerHUD::gmPlayerHUD(gmView* view, int playerIndex) : m_view(view), m_playerIndex(playerIndex) {
  gmCallRecord::Note("gmPlayerHUD " + std::to_string(playerIndex));
}

gmPlayerHUD::~gmPlayerHUD() {
  gmCallRecord::Note("~gmPlayerHUD " + std::to_string(m_playerIndex));
}

void gmPlayerHUD::Initialise() {
  gmCallRecord::Note("gmPlayerHUD::Initialise " + std::to_string(m_playerIndex));
}

void gmPlayerHUD::ShowHUD(bool show, bool immediately) {
  // Flags are noted as 1 or 0: player 0 shown at once reads "0 1 1".
  gmCallRecord::Note(qorInternal::FormatDebugString("gmPlayerHUD::ShowHUD %d %d %d", m_playerIndex, show ? 1 : 0,
                                                    immediately ? 1 : 0));
}

void gmPlayerHUD::RegisterPlayer(gmMorphonCreature* player) {
  // The creature is not kept; the note says just whether there was one.
  gmCallRecord::Note(qorInternal::FormatDebugString("gmPlayerHUD::RegisterPlayer %d %s", m_playerIndex,
                                                    player != nullptr ? "player" : "none"));
}

void gmPlayerHUD::SetRect(float left, float top, float right, float bottom) {
  gmCallRecord::Note(qorInternal::FormatDebugString("gmPlayerHUD::SetRect %d %g %g %g %g", m_playerIndex, left, top,
                                                    right, bottom));
}

void gmPlayerHUD::Update(float) {}

void gmPlayerHUD::Render() {}
