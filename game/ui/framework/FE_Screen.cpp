/*
 * Keeps a page's items in two containers: a map for finding them by name and a deque that sets the
 * order of drawing, updating, writing and deletion. Input goes to the focused item, whose response
 * string either moves the focus within the page or is returned to the caller as a command.
 * Transitions step through the cycle one state at a time and take the items along, while Update
 * advances the fraction that ends the moving states. Initialise has to come before reading item
 * blocks, because the system creates the items.
 */
#include "game/ui/framework/FE_Screen.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_TextureArchive.h"

#include <algorithm>
#include <cstring>

feScreen::~feScreen() {
  // The render order holds every item, those whose name an earlier item kept included.
  for (feItem* item : m_renderOrder) delete item;
}

void feScreen::GetVersion(std::string& chain) const {
  addVersionNumberToString(chain, c_version);
}

bool feScreen::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version);
}

// Only the pointer to the name is kept, so the string must outlive its use by the screen.
void feScreen::Initialise(feSystem* system, const std::string* name) {
  m_system = system;
  m_name = name;
}

const std::string* feScreen::AddItem(const std::string& name, feItem* item) {
  m_renderOrder.push_back(item);
  // For a name already taken, emplace changes nothing and returns the existing entry. Map nodes do
  // not move, so the key's address stays good while other items are added, and an item can keep it
  // as its name.
  return &m_items.emplace(name, item).first->first;
}

feItem* feScreen::GetItem(const std::string& name) const {
  const auto at = m_items.find(name);
  return at != m_items.end() ? at->second : nullptr;
}

feItem* feScreen::GetItem(const char* name) const {
  // The buffer is shared by all screens to save an allocation per lookup, so calls must not
  // overlap on several threads. The name must not be null.
  static std::string scratch;
  scratch = name;
  return GetItem(scratch);
}

bool feScreen::ChangeItemRenderOrder(const std::string& name, bool last) {
  feItem* item = GetItem(name);
  if (item == nullptr) return false;
  // Searches by pointer, so of two items added under one name only the first, the one in the map,
  // can be moved.
  const auto at = std::find(m_renderOrder.begin(), m_renderOrder.end(), item);
  if (at == m_renderOrder.end()) return false;
  m_renderOrder.erase(at);
  if (last)
    m_renderOrder.push_back(item);
  else
    m_renderOrder.push_front(item);
  return true;
}

void feScreen::SetFocusedItem(feItem* item) {
  if (item == nullptr || item == m_focused) return;
  feItem* old = m_focused;
  // Stored before the two calls, so an item that asks for the focused item during SetFocused
  // already gets the new one.
  m_focused = item;
  if (old != nullptr) old->SetFocused(false);
  item->SetFocused(true);
}

void feScreen::SetFocusedItem(const std::string& name) {
  SetFocusedItem(GetItem(name));
}

void feScreen::SetFocusedItemDefault() {
  SetFocusedItem(m_defaultFocus);
}

feState feScreen::GetState() {
  feState state;
  if (m_name != nullptr) state.m_returnScreen = *m_name;
  if (m_focused != nullptr && m_focused->GetName() != nullptr) state.m_focusedItem = *m_focused->GetName();
  return state;
}

void feScreen::RestoreState(const feState& state) {
  SetFocusedItem(state.m_focusedItem);
}

gxRenderDeviceBase* feScreen::GetDevice() const {
  return m_system != nullptr ? m_system->GetDevice() : nullptr;
}

gxTextureArchive* feScreen::GetTextureArchive() const {
  return gxTextureArchive::GetInstance();
}

void feScreen::ForEachItem(ItemMember member, void* context) {
  // Walks by iterator, so the member must not add, remove or reorder items.
  for (feItem* item : m_renderOrder) {
    if (!(item->*member)(context)) return;
  }
}

bool feScreen::IsCommand_Push(const char* s) {
  // The length 6 must match the offset in Cmd_Push_GetScreen, which returns what follows the
  // prefix.
  return std::strncmp(s, "@push;", 6) == 0;
}

bool feScreen::IsCommand_Pop(const char* s) {
  return std::strcmp(s, "@pop") == 0;
}

bool feScreen::IsCommand_Exit(const char* s) {
  return std::strcmp(s, "@exit") == 0;
}

// A null result means there is nothing for the caller to do: no focus, no response, or a response
// used up here as a focus move. A returned command may point into the focused item's own string,
// so it is good only as long as that string.
const char* feScreen::ProcessInput(feInput input, fePlayer player) {
  if (m_focused == nullptr) return nullptr;
  const char* response = m_focused->ProcessInput(input, player);
  if (response == nullptr) return nullptr;
  if (IsCommand_ChangeScreen(response)) return response;
  if (IsCommand_Special(response)) {
    // Pop, exit and other "@" commands go to the caller unchanged.
    if (!IsCommand_Push(response)) return response;
    const char* command = Cmd_Push_GetScreen(response);
    // The state is taken while this screen still has its focus, so that it can be restored later.
    // For "@push;%Map" the command is "%Map", the wait flag is set, the state is pushed and "%Map"
    // is returned.
    feState state = GetState();
    if (IsCommand_ChangeScreen_Wait(command)) state.m_flags |= feState::c_wait;
    if (m_system != nullptr) m_system->PushState(state);
    return command;
  }
  // Any other response is an item name. When no enabled item is found the focus stays where it is.
  if (const char* next = FindNextValidNavigation(input, player, response)) SetFocusedItem(next);
  return nullptr;
}

// If the start is disabled and answers the input with "B", B is tried next and returned if
// enabled. If B is disabled too and answers with the start's name, the result is null.
const char* feScreen::FindNextValidNavigation(feInput input, fePlayer player, const char* start) {
  const char* name = start;
  // A ring of disabled items that never leads back to the start ends after one step per item.
  for (std::size_t steps = 0; steps <= m_renderOrder.size(); ++steps) {
    feItem* item = GetItem(name);
    if (item == nullptr) return nullptr;
    if (!item->IsFlags_Disabled()) return name;
    name = item->ProcessInput(input, player);
    // A command met on the way is dropped, since it belongs to a disabled item.
    if (name == nullptr || IsCommand_ChangeScreen(name) || IsCommand_Special(name) || std::strcmp(name, start) == 0) {
      return nullptr;
    }
  }
  return nullptr;
}

void feScreen::Update(float dt) {
  if (m_state == feTransition_MoveIn) {
    m_fraction += m_moveInSpeed * dt;
    // The test is strict: a fraction of exactly 1 stays in MoveIn until the next update. With
    // speed 2 and steps of 0.1 each call adds 0.2. A speed of 0 does not wait here, because
    // SetTransition has already moved on.
    if (m_fraction > 1.0f) {
      m_fraction = 1.0f;
      SetTransition(feTransition_Active);
    }
  } else if (m_state == feTransition_MoveOut) {
    m_fraction -= m_moveOutSpeed * dt;
    if (m_fraction < 0.0f) {
      m_fraction = 0.0f;
      SetTransition(feTransition_Inactive);
    }
  }
  // Runs after the state change, so items that have just gone Inactive get no update. Indexing
  // with a fresh size check lets an item's Update append further items. Hidden items are updated
  // too; only Render tests visibility.
  for (std::size_t i = 0; i < m_renderOrder.size(); ++i) {
    feItem* item = m_renderOrder[i];
    if (item->GetTransition() != feTransition_Inactive) item->Update(dt);
  }
}

void feScreen::Render() {
  for (std::size_t i = 0; i < m_renderOrder.size(); ++i) {
    feItem* item = m_renderOrder[i];
    if (item->GetTransition() != feTransition_Inactive && (item->GetFlags() & feItem::c_visible) != 0) item->Render();
  }
}

void feScreen::LoadResources() {
  // A text item also loads on its own when moving in, so each call here needs its own
  // UnloadResources before the font is given back.
  for (std::size_t i = 0; i < m_renderOrder.size(); ++i) m_renderOrder[i]->LoadResources();
}

void feScreen::UnloadResources() {
  for (std::size_t i = 0; i < m_renderOrder.size(); ++i) m_renderOrder[i]->UnloadResources();
}

void feScreen::SetTransition(feTransition t) {
  if (t == m_state) return;
  m_dirty = true;
  // This is t - 1, wrapped within 0 to 3, so the enum's numbers must follow the order of the
  // cycle.
  const feTransition predecessor = static_cast<feTransition>((t + 3) % 4);
  if (m_state != predecessor) {
    // Earlier states are entered first, by recursion, so that none of their hooks is missed: going
    // from Inactive to MoveOut runs MoveIn, then Active, then MoveOut.
    SetTransition(predecessor);
    // The earlier step may have gone on by itself: with a move-in speed of 0, MoveIn enters Active
    // before it returns, and entering it again would run its hook twice.
    if (m_state == t) return;
    // A hook or an item may have moved the screen to yet another state; the walk then starts again
    // from there.
    if (m_state != predecessor) {
      SetTransition(t);
      return;
    }
  }
  auto setItems = [this](feTransition to) {
    for (std::size_t i = 0; i < m_renderOrder.size(); ++i) {
      feItem* item = m_renderOrder[i];
      // Skips items already in the state, such as a text item that went Active during MoveIn.
      if (item->GetTransition() != to) item->SetTransition(to);
    }
  };
  // Set before the hooks and items run, so that a SetTransition made by one of them starts from
  // the new state.
  m_state = t;
  switch (t) {
    case feTransition_Inactive:
      ExecTransition_Inactive();
      setItems(feTransition_Inactive);
      m_fraction = 0.0f;
      break;
    case feTransition_MoveOut:
      ExecTransition_MoveOut();
      setItems(feTransition_MoveOut);
      // A speed of 0 would leave the fraction unchanged for good, so the state is passed through
      // at once.
      if (m_moveOutSpeed == 0.0f) {
        m_fraction = 0.0f;
        SetTransition(feTransition_Inactive);
      } else {
        m_fraction = 1.0f;
      }
      break;
    case feTransition_Active:
      // Runs of the game tell which screen the player is on from this line.
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "feScreen: \"%s\" active\n", m_name != nullptr ? m_name->c_str() : ""));
      ExecTransition_Active();
      setItems(feTransition_Active);
      m_fraction = 1.0f;
      break;
    case feTransition_MoveIn:
      // A focus already held, from an earlier visit or a restored state, is kept.
      if (m_focused == nullptr) SetFocusedItemDefault();
      ExecTransition_MoveIn();
      setItems(feTransition_MoveIn);
      if (m_moveInSpeed == 0.0f) {
        m_fraction = 1.0f;
        SetTransition(feTransition_Active);
      } else {
        m_fraction = 0.0f;
      }
      break;
  }
}

// While the screen moves, the answer comes from its items: the first one still moving decides,
// else Active if one is Active, else Inactive. A screen in MoveIn whose items have all gone Active
// thus reports Active before its fraction reaches 1.
feTransition feScreen::GetTransitionMode() {
  if ((m_state != feTransition_MoveIn && m_state != feTransition_MoveOut) || !m_dirty) return m_state;
  feTransition result = feTransition_Inactive;
  bool found = false;
  for (feItem* item : m_renderOrder) {
    const feTransition t = item->GetTransition();
    if (t == feTransition_MoveIn || t == feTransition_MoveOut) {
      result = t;
      found = true;
      break;
    }
  }
  if (!found) {
    for (feItem* item : m_renderOrder) {
      if (item->GetTransition() == feTransition_Active) {
        result = feTransition_Active;
        break;
      }
    }
  }
  // Once items and screen agree, later calls return the state without a scan, until SetTransition
  // or SetTransitionDirty sets the flag again.
  if (result == m_state) m_dirty = false;
  return result;
}

void feScreen::BrindleToMirelle() {
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  m_defaultFocus = dbUtil::Get(object, "m_DefaultFocus", qorEmptyString).c_str();
  m_moveInSpeed = dbUtil::Get(object, "m_TransInSpeed", 0.0f);
  m_moveOutSpeed = dbUtil::Get(object, "m_TransOutSpeed", 0.0f);
}

void feScreen::serialiseData(pkSerialiser& s) {
  qorString focus(m_defaultFocus.c_str());
  s.StringData(focus);
  s.Serialise(m_moveInSpeed);
  s.Serialise(m_moveOutSpeed);
  if (!s.Input()) {
    s.TextNewLine();
    for (feItem* item : m_renderOrder) item->Serialise(s);
    return;
  }
  // Only the name is stored, as the items follow in the stream; it is looked up when the default
  // focus is set.
  m_defaultFocus = focus.c_str();
  feReadNewBlocks(
      s, [this](const std::string& name) { return GetItem(name) != nullptr; },
      [this, &s](const std::string& type, const std::string& name) {
        feItem* item = m_system != nullptr ? m_system->CreateItemType(type.c_str()) : nullptr;
        if (item == nullptr) {
          feFatalBadData(s, "item block \"" + name + "\" of type \"" + type + "\", a type with no item factory");
        }
        // The name and parent must be set before Serialise: the name goes into BeginBlock, and a
        // text item reaches the display height through its screen to flip y.
        item->Initialise(this, AddItem(name, item));
        item->Serialise(s);
      });
}
