// What one level of detail of an animated model costs to draw (mesh surfaces and strip vertices) and the
// mesh detail level it is drawn at; also a running total of such costs.
#pragma once
#include <cstdint>

class gmPrototypeLODDescription {
 public:
  // Both counts 0; the detail level is left unset.
  gmPrototypeLODDescription() = default;
  gmPrototypeLODDescription(std::uint16_t meshSurfaceCount, std::uint32_t stripVertexCount, float meshDetailLevel)
      : m_meshSurfaceCount(meshSurfaceCount), m_stripVertexCount(stripVertexCount), m_meshDetailLevel(meshDetailLevel) {}
  gmPrototypeLODDescription(const gmPrototypeLODDescription&) = default;
  gmPrototypeLODDescription& operator=(const gmPrototypeLODDescription&) = default;

  // Both counts 0, the detail level kept.
  void Zero() {
    m_meshSurfaceCount = 0;
    m_stripVertexCount = 0;
  }
  // Adds or takes away both counts; the detail level is kept.
  gmPrototypeLODDescription& operator+=(const gmPrototypeLODDescription& other) {
    m_meshSurfaceCount = static_cast<std::uint16_t>(m_meshSurfaceCount + other.m_meshSurfaceCount);
    m_stripVertexCount += other.m_stripVertexCount;
    return *this;
  }
  gmPrototypeLODDescription& operator-=(const gmPrototypeLODDescription& other) {
    m_meshSurfaceCount = static_cast<std::uint16_t>(m_meshSurfaceCount - other.m_meshSurfaceCount);
    m_stripVertexCount -= other.m_stripVertexCount;
    return *this;
  }

  std::uint16_t GetMeshSurfaceCount() const { return m_meshSurfaceCount; }
  std::uint32_t GetStripVertexCount() const { return m_stripVertexCount; }
  float GetMeshDetailLevel() const { return m_meshDetailLevel; }

 private:
  std::uint16_t m_meshSurfaceCount = 0;
  std::uint32_t m_stripVertexCount = 0;
  float m_meshDetailLevel = 0.0f;
};
