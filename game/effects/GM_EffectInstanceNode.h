// One pooled instance of a data-driven effect whose parameter block is of type P, with the stores the block's
// vector slots point at: the owner takes the node from its pool, writes the stores and the block's values
// each frame, starts and ends the instance, and gives the node back. A node is a link of a circular doubly
// linked list (alone, it links to itself); a list's sentinel is a node made without an instance. P names its
// parameter description (P::c_description) and binds its vector slots to the node's stores (P::Bind).
// Header-only.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

#include <array>

template <typename P>
class gmEffectInstanceNode {
 public:
  static constexpr int c_pointCount = P::c_pointCount;
  struct Sentinel {};

  // An inert instance when `effect` is null or empty (it keeps its parameters but draws nothing).
  explicit gmEffectInstanceNode(const gmDataDrivenEffectArchive::Effect* effect) {
    P::Bind(m_parameters, m_points.data());
    m_instance = new gmDataDrivenEffectInstance(effect, m_parameters, P::c_description);
  }
  // A list's head: no instance, links to itself.
  explicit gmEffectInstanceNode(Sentinel) { P::Bind(m_parameters, m_points.data()); }
  // Deletes the instance and leaves whatever list the node was on.
  ~gmEffectInstanceNode() {
    delete m_instance;
    m_instance = nullptr;
    Unlink();
  }
  gmEffectInstanceNode(const gmEffectInstanceNode&) = delete;
  gmEffectInstanceNode& operator=(const gmEffectInstanceNode&) = delete;

  void Start() {
    if (m_instance != nullptr) m_instance->StartEffect();
  }
  void End() {
    if (m_instance != nullptr) m_instance->EndEffect();
  }
  P* GetEffectParameters() { return &m_parameters; }
  const P* GetEffectParameters() const { return &m_parameters; }
  gmDataDrivenEffectInstance* GetInstance() const { return m_instance; }

  gmEffectInstanceNode* GetNext() const { return m_next; }
  gmEffectInstanceNode* GetPrevious() const { return m_previous; }
  bool IsAlone() const { return m_next == this; }
  // Takes the node out of its list; it then links to itself.
  void Unlink() {
    m_previous->m_next = m_next;
    m_next->m_previous = m_previous;
    m_next = this;
    m_previous = this;
  }
  // Puts the (unlinked) node just before `at`: at the end of the list whose sentinel `at` is.
  void LinkBefore(gmEffectInstanceNode* at) {
    m_next = at;
    m_previous = at->m_previous;
    m_previous->m_next = this;
    at->m_previous = this;
  }

 private:
  gmEffectInstanceNode* m_next = this;
  gmEffectInstanceNode* m_previous = this;
  P m_parameters;
  std::array<mlVector3D, c_pointCount> m_points{};
  gmDataDrivenEffectInstance* m_instance = nullptr;
};
