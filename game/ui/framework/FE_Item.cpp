/*
 * Holds the state shared by the UI items: flags, focus, transition and load count. Data arrives
 * from a database object or a serialiser, while the screen drives focus and transitions. Flags and
 * focus constrain each other, and a transition hook may itself start the next transition, so the
 * order of the assignments matters.
 */
#include "game/ui/framework/FE_Item.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Util.h"
#include "foundation/maths/ML_Vector2D.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"

void feItem::GetVersion(std::string& chain) const {
  addVersionNumberToString(chain, c_version);
}

bool feItem::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version);
}

void feItem::Initialise(feScreen* screen, const std::string* name) {
  m_screen = screen;
  m_name = name;
}

// For example, 7 (visible, active, disabled) is stored as 5, and 2 (active alone) as 0.
void feItem::SetFlags(int flags) {
  if ((flags & c_visible) == 0) flags &= ~c_active;
  if ((flags & c_disabled) != 0) flags &= ~c_active;
  if ((flags & c_active) == 0) {
    if (m_focused) {
      if (m_screen != nullptr) m_screen->SetFocusedItem(m_screen->GetDefaultFocusedItemName());
      m_focused = false;
    }
  } else {
    flags |= c_visible;
  }
  // Stored last, so a flag change made to this item during the focus move above is overwritten.
  m_flags = flags;
}

void feItem::SetFocused(bool focused) {
  m_focused = focused;
  // Sets the bits directly instead of through SetFlags. Losing the focus leaves the flags as they
  // are.
  if (focused) m_flags = (m_flags | c_visible | c_active) & ~c_disabled;
}

bool feItem::LoadResources() {
  return m_resourceCount++ == 0;
}

bool feItem::UnloadResources() {
  // Keeps the count from going below 0, so the next load still counts as the first.
  if (m_resourceCount <= 0) return false;
  return --m_resourceCount == 0;
}

void feItem::SetTransition(feTransition t) {
  if (t == m_transition) return;
  if (m_screen != nullptr) m_screen->SetTransitionDirty();
  // The state before t in the cycle: for Inactive (0) it is (0 + 3) % 4 = 3, MoveOut.
  const feTransition predecessor = static_cast<feTransition>((t + 3) % 4);
  if (m_transition != predecessor) {
    // Recursion reaches the missing states first. From Inactive to MoveOut it goes back to MoveIn,
    // then runs MoveIn, Active and MoveOut in that order.
    SetTransition(predecessor);
    // A hook on the way may have moved the item on by itself.
    if (m_transition == t) return;
    if (m_transition != predecessor) {
      // A hook left the item in some other state, so the walk starts again from there.
      SetTransition(t);
      return;
    }
  }
  // Set before the hook runs, so a hook that calls SetTransition for the next state finds its
  // predecessor in place.
  m_transition = t;
  switch (t) {
    case feTransition_MoveIn: ExecTransition_MoveIn(); break;
    case feTransition_Active: ExecTransition_Active(); break;
    case feTransition_MoveOut: ExecTransition_MoveOut(); break;
    case feTransition_Inactive: ExecTransition_Inactive(); break;
  }
}

void feItem::BrindleToMirelle() {
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  m_flags = 0;
  const int flag = dbUtil::GetEnum(object, "m_Flag", 0);
  SetFlags(flag == 0 ? c_visible | c_active : flag == 1 ? c_disabled : c_visible);
  m_renderSurface = dbUtil::Get(object, "m_RenderSurface", false);
  m_renderOverlay = dbUtil::Get(object, "m_RenderOverlay", false);
}

void feItem::serialiseData(pkSerialiser& s) {
  if (s.Binary()) {
    s.Serialise(m_flags);
    return;
  }
  qorString words;
  if (!s.Input()) {
    if (m_flags & c_active) words += "active ";
    if (m_flags & c_visible) words += "visible ";
    if (m_flags & c_disabled) words += "disabled ";
  }
  s.StringData(words);
  if (s.Input()) {
    // Reading replaces the flags as a whole and bypasses SetFlags, so the focus does not move.
    m_flags = 0;
    if (words.find("active") != qorString::npos) m_flags |= c_active;
    if (words.find("visible") != qorString::npos) m_flags |= c_visible;
    if (words.find("disabled") != qorString::npos) m_flags |= c_disabled;
  } else {
    s.TextNewLine();
  }
}

void feItem::serialisePoint(pkSerialiser& s, float& x, float& y) {
  mlVector2D offset(0.0f, 0.0f);
  if (m_screen != nullptr && m_screen->GetParentSystem() != nullptr) m_screen->GetParentSystem()->GetVideoModeOffset(offset);
  // With an offset of 10, a stored 100 is written as 110, and 110 read back becomes 100 again.
  x += offset.x;
  y += offset.y;
  s.Serialise(x);
  s.Serialise(y);
  x -= offset.x;
  y -= offset.y;
}
