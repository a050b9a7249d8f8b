#include "game/ai/squads/GM_SquadMemberSendMessage.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "sound/game/GM_SoundRandom.h"

void gmSquadMemberSendMessage::Visit(gmCreatureAI* member, int) const {
  const float u = static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
  gmCreatureMessageManager::SendDelayedMessage(m_shortest + (m_longest - m_shortest) * u, member, m_type, m_sender);
}
