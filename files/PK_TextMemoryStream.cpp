/*
 * Converts line ends while copying out of or into a memory block, moving m_current towards m_end.
 * Sizes count the caller's bytes, not the block's: reading 3 bytes from "a", CR, LF, "b" delivers
 * "a", LF, "b" and moves m_current by 4.
 */
#include "files/PK_TextMemoryStream.h"

#include <cstring>

bool pkTextMemoryStream::GetData(void* buffer, int size) {
  if (!m_translateLineEnds) return pkMemoryStream::GetData(buffer, size);
  if (size < 0) return false;
  auto* out = static_cast<unsigned char*>(buffer);
  int delivered = 0;
  while (delivered < size && m_current < m_end) {
    // The run up to the next CR goes as it is.
    const int want = size - delivered;
    const int left = static_cast<int>(m_end - m_current);
    const int span = want < left ? want : left;
    // The search stops at the bytes still wanted, so a CR beyond them stays for the next read.
    const auto* cr = static_cast<const unsigned char*>(std::memchr(m_current, '\r', static_cast<std::size_t>(span)));
    const int run = cr ? static_cast<int>(cr - m_current) : span;
    std::memcpy(out + delivered, m_current, static_cast<std::size_t>(run));
    delivered += run;
    m_current += run;
    if (cr == nullptr) continue;
    unsigned char c = *m_current;
    if (c == '\r') {
      if (m_current + 1 >= m_end) break;  // a CR that ends the block is not delivered
      if (m_current[1] == '\n') {
        out[delivered++] = '\n';
        m_current += 2;
        continue;
      }
    }
    out[delivered++] = c;
    ++m_current;
  }
  return delivered == size;
}

bool pkTextMemoryStream::SetData(const void* data, int size) {
  if (!m_translateLineEnds) return pkMemoryStream::SetData(data, size);
  if (size < 0) return false;
  const auto* in = static_cast<const unsigned char*>(data);
  for (int i = 0; i < size; ++i) {
    if (in[i] == '\n') {
      // Both bytes must fit before either is written, so no CR is left without its LF; what was
      // written before the failure stays.
      if (m_end - m_current < 2) return false;
      *m_current++ = '\r';
      *m_current++ = '\n';
    } else {
      if (m_current >= m_end) return false;
      *m_current++ = in[i];
    }
  }
  return true;
}
