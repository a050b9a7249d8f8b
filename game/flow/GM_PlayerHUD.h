// A player's HUD: its own scene, viewport and camera over the player's view.
// Stand-in: it records the calls the view makes (gmCallRecord) and draws nothing yet.
#pragma once

class gmMorphonCreature;
class gmView;

class gmPlayerHUD {
 public:
  gmPlayerHUD(gmView* view, int playerIndex);
  ~gmPlayerHUD();
  gmPlayerHUD(const gmPlayerHUD&) = delete;
  gmPlayerHUD& operator=(const gmPlayerHUD&) = delete;

  void Initialise();
  void ShowHUD(bool show, bool immediately);
  void RegisterPlayer(gmMorphonCreature* player);
  void SetRect(float left, float top, float right, float bottom);
  void Update(float dt);
  void Render();

  int GetPlayerIndex() const { return m_playerIndex; }
  gmView* GetView() const { return m_view; }

 private:
  gmView* m_view;
  int m_playerIndex;
};
