#include "foundation/maths/ML_RandomGeneratorSobol.h"

#include "foundation/support/QOR_FatalError.h"

namespace {

// 2^-30: turns a 30-bit running value into [0, 1).
constexpr float kSobolScale = 1.0f / 1073741824.0f;

// Dimension 1: degree 1, polynomial coefficient 0, initial direction number 1.
constexpr int kSobolDegree1 = 1;
constexpr std::uint32_t kSobolInitial1[kSobolDegree1] = {1};
// Dimension 2: degree 2, polynomial coefficient 1, initial direction numbers 1, 1.
constexpr int kSobolDegree2 = 2;
constexpr std::uint32_t kSobolInitial2[kSobolDegree2] = {1, 1};

}  // namespace

mlRandomGeneratorSobol::mlRandomGeneratorSobol() : m_scale(kSobolScale), m_count(0), m_x1(0), m_x2(0) {
  m_v1[0] = 0;
  m_v2[0] = 0;
  for (int j = 1; j <= kSobolDegree1; ++j) {
    m_v1[j] = kSobolInitial1[j - 1] << (kBits - j);
  }
  for (int j = kSobolDegree1 + 1; j <= kBits; ++j) {
    m_v1[j] = m_v1[j - kSobolDegree1] ^ (m_v1[j - kSobolDegree1] >> kSobolDegree1);
  }
  for (int j = 1; j <= kSobolDegree2; ++j) {
    m_v2[j] = kSobolInitial2[j - 1] << (kBits - j);
  }
  for (int j = kSobolDegree2 + 1; j <= kBits; ++j) {
    // The coefficient's single bit brings in v[j-1] as well.
    m_v2[j] = m_v2[j - kSobolDegree2] ^ (m_v2[j - kSobolDegree2] >> kSobolDegree2) ^ m_v2[j - 1];
  }
}

mlVector2D mlRandomGeneratorSobol::GetVector() {
  int c = 0;
  while (c < kBits && ((m_count >> c) & 1u) != 0) {
    ++c;
  }
  if (c + 1 > kBits) {
    qorFatalErrorMinimal();
  }
  ++m_count;
  m_x1 ^= m_v1[c + 1];
  m_x2 ^= m_v2[c + 1];
  return mlVector2D(static_cast<float>(m_x1) * m_scale, static_cast<float>(m_x2) * m_scale);
}
