// A creation rule that holds in the levels of one episode of the meta game.
#pragma once
#include "game/effects/GM_EffectsObjectCreationRule.h"

class gmEffectsObjectCreationRule_Episode : public gmEffectsObjectCreationRule {
 public:
  explicit gmEffectsObjectCreationRule_Episode(int episode) : m_episode(episode) {}
  bool operator()() const override;
  gmEffectsObjectCreationRule* Clone() const override;
  int GetEpisode() const { return m_episode; }

 private:
  int m_episode;
};
