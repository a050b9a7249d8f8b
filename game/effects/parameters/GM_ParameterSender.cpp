/*
 * Sizes one array of vector stores with a first pass over the actual list and fills the slots in a
 * second; the vector slots dangle once the sender is destroyed.
 */
#include "game/effects/parameters/GM_ParameterSender.h"

gmParameterSender::gmParameterSender(const gmParameterDescription* actual, gmParameterSlot* slots) {
  const int count = gmCountParameters(actual);
  int stores = 0;
  for (int i = 0; i < count; ++i) stores += gmParameterTypeHasStore(actual[i].type) ? 1 : 0;
  if (stores > 0) m_stores = new Store[stores];
  if (slots == nullptr) return;
  int next = 0;
  for (int i = 0; i < count; ++i) {
    switch (actual[i].type) {
      case ParameterType_Int: slots[i] = gmIntSlot(1); break;
      case ParameterType_Float:
      case ParameterType_Time: slots[i] = gmFloatSlot(1.0f); break;
      case ParameterType_Vector2D:
      case ParameterType_Vector3D:
      case ParameterType_Quaternion:
      // These are the same four types gmParameterTypeHasStore counts, so next stays below stores;
      // only a Vector4D gets 1 in its last component.
      case ParameterType_Vector4D: {
        Store& store = m_stores[next++];
        store = Store{{1.0f, 0.0f, 0.0f, actual[i].type == ParameterType_Vector4D ? 1.0f : 0.0f}};
        slots[i] = gmPointerSlot(store.v);
        break;
      }
      default: slots[i] = gmPointerSlot(nullptr); break;
    }
  }
}

gmParameterSender::~gmParameterSender() { delete[] m_stores; }
