/*
 * Turns a triangle list or counted strips into counted triangle strips, longest first.
 * GenTriStrip_Optimise unpacks the input into sorted records, lets GTS_Generator write strips
 * greedily into a work buffer, and copies them out by length. The generator works in place:
 * triangles before the current position are written, and a strip's next triangle is swapped to the
 * position after it. Share counts, which fall as neighbours are written, steer the choice of a
 * start and of each step. The winding flag has to be set before the edge keys are built, and
 * ResetTriBuffer has to come before Run.
 */
#include "graphics/scene/GX_GenTriStrip.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocationContext.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

const char* GenTriStrip_BuildVersion = "GenTriStrip $Revision: 73 $ $Date: 27.06.03 2.27p $ REL";
// The most vertices one strip may hold; Run checks it before each extension.
int g_maxStripLen = 32767;

namespace {

// Further neighbours of a triangle are dropped, so one with many can have shares that no slot
// leads to.
constexpr int kGtsNeighbourSlots = 5;
constexpr int kGtsNoTriangle = -1;
// Length probes follow at most this many triangles.
constexpr int kGtsProbeSteps = 255;
// Must not be less than kGtsProbeSteps, as a probe records one mark per step.
constexpr int kGtsProbeMarks = 256;
constexpr unsigned short kGtsCountPlaceholder = 0xFFFF;
constexpr int kGtsBestIndexStart = 999999;
// Scores of start triangles: per unit of strip length, and for sharing the last and the second-last vertex
// written; isolated triangles score the two vertices 5 and 1.
constexpr int kScorePerLength = 10;
constexpr int kScoreLastVertex = 21;
constexpr int kScoreSecondLastVertex = 11;
constexpr int kIsolatedLastVertex = 5;
constexpr int kIsolatedSecondLastVertex = 1;
constexpr int kGtsResultPoolSet = 32;

// The vertex order changes while the generator runs: a record is turned so that the edge it is
// entered by comes first. Whoever changes the indices must also renew edgeKey.
struct GTS_Triangle {
  unsigned short idx0, idx1, idx2;
  std::uint64_t edgeKey[3];
  int neighbours[kGtsNeighbourSlots];
  int shareCount;
  int used;
  // The triangle's own number: neighbour slots hold these, and the generator keeps where each one lies, so
  // that moving triangles does not rewrite the slots.
  int id;
};

// Set once per GenTriStrip_Optimise call and read by the helpers throughout it, so two calls must
// not run at the same time.
bool ignoreWinding = false;

// Packs two 16-bit indices into one number. With winding kept the direction counts: 1 to 2 gives
// 0x00020001 and 2 to 1 gives 0x00010002. With winding ignored both give 0x00010002.
std::uint32_t GTS_EdgeKey(unsigned a, unsigned b) {
  if (ignoreWinding) return ((a < b ? a : b) << 16) | (a < b ? b : a);
  return (b << 16) | a;
}

void GTS_SetEdgeKeys(GTS_Triangle& t) {
  t.edgeKey[0] = GTS_EdgeKey(t.idx0, t.idx1);
  t.edgeKey[1] = GTS_EdgeKey(t.idx2, t.idx0);
  t.edgeKey[2] = GTS_EdgeKey(t.idx1, t.idx2);
}

bool GTS_HasKey(const GTS_Triangle& t, std::uint64_t key) {
  return t.edgeKey[0] == key || t.edgeKey[1] == key || t.edgeKey[2] == key;
}

bool GTS_Contains(const GTS_Triangle& t, int v) {
  return t.idx0 == v || t.idx1 == v || t.idx2 == v;
}

// What one shared edge is worth in a share count.
int GTS_ShareUnit() {
  return ignoreWinding ? 2 : 1;
}

class GTS_Generator {
 public:
  explicit GTS_Generator(std::vector<GTS_Triangle>& tris) : m_tris(tris), m_n(static_cast<int>(tris.size())) {}

  // The triangles that traverse the edge a to b the other way, other than `self`, times the share unit.
  int countMyShares(int self, unsigned a, unsigned b) const {
    // Two neighbours with the same winding run along their common edge in opposite directions, so
    // the reversed key is the one to look up.
    const std::uint64_t key = GTS_EdgeKey(b, a);
    auto found = m_keyOwners.find(key);
    if (found == m_keyOwners.end()) return 0;
    int owners = static_cast<int>(found->second.size());
    // With winding ignored the reversed key equals the triangle's own, so it would otherwise count
    // itself as a neighbour.
    if (GTS_HasKey(m_tris[self], key)) --owners;
    return owners * GTS_ShareUnit();
  }

  // Takes the shares of the edge a to b from the triangles at positions `from` on that still have some.
  void updateShares(unsigned a, unsigned b, int from) {
    auto found = m_keyOwners.find(GTS_EdgeKey(b, a));
    if (found == m_keyOwners.end()) return;
    for (int id : found->second) {
      // Owners are listed by number and must be looked up through m_position, as swaps have moved
      // the records since. Those before `from` are already written and keep their counts.
      GTS_Triangle& t = m_tris[m_position[id]];
      if (m_position[id] >= from && t.shareCount > 0) t.shareCount -= GTS_ShareUnit();
    }
  }

  // Numbers the triangles by their present position and builds the lookups that the rest relies
  // on. Edge owners must be complete before shares are counted, hence the separate passes.
  void ResetTriBuffer() {
    m_position.resize(static_cast<std::size_t>(m_n));
    // Only triangles that meet at a vertex are compared, which spares most of the pairs in a large
    // mesh.
    std::unordered_map<unsigned, std::vector<int>> byVertex;
    for (int i = 0; i < m_n; ++i) {
      GTS_Triangle& t = m_tris[i];
      GTS_SetEdgeKeys(t);
      for (int& slot : t.neighbours) slot = kGtsNoTriangle;
      t.used = 0;
      t.id = i;
      m_position[static_cast<std::size_t>(i)] = i;
      // Each key once per triangle: the set of a triangle's keys stays the same however it is turned.
      for (int k = 0; k < 3; ++k) {
        if (k > 0 && t.edgeKey[k] == t.edgeKey[0]) continue;
        if (k > 1 && t.edgeKey[k] == t.edgeKey[1]) continue;
        m_keyOwners[t.edgeKey[k]].push_back(i);
      }
      for (unsigned v : {t.idx0, t.idx1, t.idx2}) byVertex[v].push_back(i);
    }
    for (int i = 0; i < m_n; ++i) {
      GTS_Triangle& t = m_tris[i];
      t.shareCount =
          countMyShares(i, t.idx0, t.idx1) + countMyShares(i, t.idx1, t.idx2) + countMyShares(i, t.idx2, t.idx0);
    }
    // Pairs i < j sharing two vertices, in the order of a pass over all pairs.
    std::vector<int> later;
    for (int i = 0; i < m_n; ++i) {
      const unsigned short vi[3] = {m_tris[i].idx0, m_tris[i].idx1, m_tris[i].idx2};
      later.clear();
      for (unsigned short v : vi) {
        for (int j : byVertex[v]) {
          if (j > i) later.push_back(j);
        }
      }
      // A triangle that shares two vertices turns up twice, so duplicates go. Sorting also makes
      // each triangle's slots fill in ascending number, and findMeATriangle depends on slot order
      // when it chooses.
      std::sort(later.begin(), later.end());
      later.erase(std::unique(later.begin(), later.end()), later.end());
      for (int j : later) {
        const unsigned short vj[3] = {m_tris[j].idx0, m_tris[j].idx1, m_tris[j].idx2};
        int equal = 0;
        for (unsigned short a : vi)
          for (unsigned short b : vj) equal += a == b;
        if (equal < 2) continue;
        AddNeighbour(m_tris[i], j);
        AddNeighbour(m_tris[j], i);
      }
    }
  }

  // Turns a candidate so that (idx0, idx1) = (b, a); false when it has no such edge (either direction when
  // winding is ignored).
  static bool HasEdgeFor(const GTS_Triangle& t, unsigned a, unsigned b) {
    const unsigned v[3] = {t.idx0, t.idx1, t.idx2};
    for (int k = 0; k < 3; ++k) {
      if (v[k] == b && v[(k + 1) % 3] == a) return true;
      if (ignoreWinding && v[k] == a && v[(k + 1) % 3] == b) return true;
    }
    return false;
  }

  // Puts the entering edge first and the new vertex in idx2. For a = 1 and b = 2 the triangle (5,
  // 2, 1) becomes (2, 1, 5).
  static void Turn(GTS_Triangle& t, unsigned a, unsigned b) {
    const unsigned short v[3] = {t.idx0, t.idx1, t.idx2};
    for (int k = 0; k < 3; ++k) {
      if (v[k] == b && v[(k + 1) % 3] == a) {
        // A rotation keeps the winding.
        t.idx0 = v[k];
        t.idx1 = v[(k + 1) % 3];
        t.idx2 = v[(k + 2) % 3];
        GTS_SetEdgeKeys(t);
        return;
      }
    }
    // Reached when the edge runs the same way in both triangles, which HasEdgeFor lets through
    // only with winding ignored. The result has the same layout, but the triangle is mirrored.
    for (int k = 0; k < 3; ++k) {
      if (v[k] == a && v[(k + 1) % 3] == b) {
        t.idx0 = v[(k + 1) % 3];
        t.idx1 = v[k];
        t.idx2 = v[(k + 2) % 3];
        GTS_SetEdgeKeys(t);
        return;
      }
    }
  }

  // Looks among the neighbours of `from` for an unwritten triangle across the edge a to b, and
  // returns its position or -1. The outcome is the first in slot order with a share count of 2 or
  // more, or failing that the first with 1, which would end the strip.
  int findMeATriangle(unsigned a, unsigned b, int from) {
    int bestShare = -1;
    int bestIndex = kGtsBestIndexStart;
    int best = kGtsNoTriangle;
    for (int id : m_tris[from].neighbours) {
      if (id == kGtsNoTriangle) break;
      const int slot = m_position[static_cast<std::size_t>(id)];
      GTS_Triangle& t = m_tris[slot];
      if (t.used || t.shareCount < 1 || !HasEdgeFor(t, a, b)) continue;
      const bool enters = (t.shareCount >= 2 && t.shareCount <= bestShare) || bestShare < 2;
      if (!enters) continue;
      // Candidates are turned in place even if they do not win, so a caller that needs an
      // orientation later must save it.
      Turn(t, a, b);
      if (t.shareCount > bestShare || (t.shareCount == bestShare && t.idx0 < bestIndex)) {
        bestShare = t.shareCount;
        bestIndex = t.idx0;
        best = slot;
      }
    }
    return best;
  }

  // Like findMeATriangle, but for one triangle chosen earlier, given by position. It returns -1 if
  // that triangle is not a listed neighbour or lacks the edge; finding it already written is
  // fatal.
  int giveMeThisTriangle(unsigned a, unsigned b, int from, int wanted) {
    bool listed = false;
    for (int id : m_tris[from].neighbours) {
      if (id == kGtsNoTriangle) break;
      if (id == m_tris[wanted].id) listed = true;
    }
    if (!listed) return kGtsNoTriangle;
    GTS_Triangle& t = m_tris[wanted];
    if (!HasEdgeFor(t, a, b)) return kGtsNoTriangle;
    if (t.used || t.shareCount < 1) {
      qorPlatformOutputDebugString("GenTriStrip: the wanted triangle is taken\n");
      qorFatalErrorMinimal();
    }
    Turn(t, a, b);
    return wanted;
  }

  // Counts the triangles a strip would have if it left `start` across the edge a to b, the start
  // included, so 1 means no continuation. It reports the first triangle after the start through
  // `first`, leaving that untouched when there is none.
  int GetStripLen(unsigned a, unsigned b, int start, bool parity, int* first) {
    int t = findMeATriangle(a, b, start);
    if (t == kGtsNoTriangle) return 1;
    if (first) *first = t;
    int length = 1;
    int marks[kGtsProbeMarks];
    int marked = 0;
    for (int step = 0; step < kGtsProbeSteps && t != kGtsNoTriangle; ++step) {
      // Marked as used so that the probe cannot run through a triangle twice. The marks are taken
      // back at the end, but the turns made on the way remain.
      m_tris[t].used = 1;
      marks[marked++] = t;
      ++length;
      // The probe does not lower share counts, so with winding kept a count of 1 is just the edge
      // it came in by.
      if (m_tris[t].shareCount < 2) break;
      const GTS_Triangle& here = m_tris[t];
      // The exit edge alternates along a strip. From (0, 1, 2) across 1 to 2 comes (2, 1, 3), left
      // by 3 to 2; then (2, 3, 4), left by 3 to 4. The strip is 0 1 2 3 4.
      t = parity ? findMeATriangle(here.idx2, here.idx0, t) : findMeATriangle(here.idx1, here.idx2, t);
      parity = !parity;
    }
    for (int k = 0; k < marked; ++k) m_tris[marks[k]].used = 0;
    return length;
  }

  // Probes a strip across each edge of the triangle and turns it so that the longest leaves by
  // idx1 to idx2. An isolated triangle returns 1 unturned. On a tie the earlier edge stays, so a
  // triangle already turned well keeps its orientation.
  int BestGetStripLen(int i, int* first) {
    GTS_Triangle& t = m_tris[i];
    if (t.shareCount == 0) return 1;
    t.used = 1;
    const unsigned v0 = t.idx0, v1 = t.idx1, v2 = t.idx2;
    // The first three edges keep the winding; the last three are the same edges reversed, tried
    // only when it may be ignored. The permutations below follow this order: if (4, 7, 9) wins
    // with edge 1, it becomes (9, 4, 7), leaving by 4 to 7.
    const unsigned edges[6][2] = {{v1, v2}, {v0, v1}, {v2, v0}, {v2, v1}, {v1, v0}, {v0, v2}};
    const int edgeCount = ignoreWinding ? 6 : 3;
    int bestLength = 0;
    int bestEdge = 0;
    for (int e = 0; e < edgeCount; ++e) {
      int probeFirst = kGtsNoTriangle;
      const int length = GetStripLen(edges[e][0], edges[e][1], i, true, &probeFirst);
      if (length > bestLength) {
        bestLength = length;
        bestEdge = e;
        if (first) *first = probeFirst;
      }
    }
    t.used = 0;
    // The winning edge becomes (idx1, idx2).
    static constexpr int kPermutation[6][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
    const unsigned short v[3] = {static_cast<unsigned short>(v0), static_cast<unsigned short>(v1),
                                 static_cast<unsigned short>(v2)};
    t.idx0 = v[kPermutation[bestEdge][0]];
    t.idx1 = v[kPermutation[bestEdge][1]];
    t.idx2 = v[kPermutation[bestEdge][2]];
    GTS_SetEdgeKeys(t);
    return bestLength;
  }

  // The two records change places; the neighbour slots, which name triangles by number, follow them.
  void swapTriangles(int i, int j) {
    if (i == j) return;
    std::swap(m_tris[i], m_tris[j]);
    m_position[static_cast<std::size_t>(m_tris[i].id)] = i;
    m_position[static_cast<std::size_t>(m_tris[j].id)] = j;
  }

  // Writes a strip of three vertices, rotated to begin with a vertex the output ends on, the last
  // one preferred. After an output ending in 7 9, the triangle (2, 9, 5) is written as 3 9 5 2,
  // its winding unchanged.
  void AddSingleTriangleToBuffer(GTS_Triangle& t) {
    m_out[m_p] = 3;
    if (m_p > 0) {
      const unsigned short v[3] = {t.idx0, t.idx1, t.idx2};
      int lead = -1;
      for (int back = 1; back <= 2 && lead < 0 && m_p - back >= 0; ++back) {
        for (int k = 0; k < 3 && lead < 0; ++k) {
          if (v[k] == m_out[m_p - back]) lead = k;
        }
      }
      if (lead > 0) {
        t.idx0 = v[lead];
        t.idx1 = v[(lead + 1) % 3];
        t.idx2 = v[(lead + 2) % 3];
      }
    }
    m_out[m_p + 1] = t.idx0;
    m_out[m_p + 2] = t.idx1;
    m_out[m_p + 3] = t.idx2;
    m_p += 4;
    ++m_stripCount;
  }

  // The start of a new strip at position i: the isolated triangle that best continues the output, or the
  // candidate with the best look-ahead. Returns the next triangle, or -1 when the start stands alone.
  int ChooseStart(int i) {
    // Takes the smallest share count above zero: triangles with few neighbours left are started
    // first, before their neighbours are used up and they stand alone.
    int m = 0;
    for (int k = i; k < m_n; ++k) {
      const int share = m_tris[k].shareCount;
      if (share > 0 && (m == 0 || share < m)) m = share;
    }
    if (m == 0) {
      if (m_p >= 1) ChooseIsolated(i);
      return kGtsNoTriangle;
    }
    int bestScore = -1;
    int winner = kGtsNoTriangle;
    int hint = kGtsNoTriangle;
    GTS_Triangle saved{};
    for (int k = i; k < m_n; ++k) {
      if (m_tris[k].shareCount != m) continue;
      int first = kGtsNoTriangle;
      const int length = BestGetStripLen(k, &first);
      // Sharing the last vertex is worth about two triangles of length: a strip of 4 that contains
      // it scores 40 + 21 = 61 and beats one of 6 without it at 60.
      int score = kScorePerLength * length;
      if (m_p > 0) {
        if (GTS_Contains(m_tris[k], m_out[m_p - 1])) score += kScoreLastVertex;
        if (m_p >= 2 && GTS_Contains(m_tris[k], m_out[m_p - 2])) score += kScoreSecondLastVertex;
      }
      if (score > bestScore) {
        bestScore = score;
        winner = k;
        hint = first;
        // Copied because probes from later candidates can turn this record again. The winning
        // orientation is put back after the swap.
        saved = m_tris[k];
      }
    }
    swapTriangles(i, winner);
    GTS_Triangle& start = m_tris[i];
    start.idx0 = saved.idx0;
    start.idx1 = saved.idx1;
    start.idx2 = saved.idx2;
    std::memcpy(start.edgeKey, saved.edgeKey, sizeof start.edgeKey);
    // The hint is a position, and the swap has just moved the triangle that lay at i to the
    // winner's old place.
    if (hint == i) hint = winner;

    // The start is probed again in its new place. Its orientation is kept unless the last search
    // finds a longer strip, in which case the hint has to follow the new edge.
    BestGetStripLen(i, nullptr);
    const GTS_Triangle kept = m_tris[i];
    const int lengthAlong = GetStripLen(m_tris[i].idx1, m_tris[i].idx2, i, true, nullptr);
    int secondFirst = kGtsNoTriangle;
    const int lengthBest = BestGetStripLen(i, &secondFirst);
    if (lengthAlong >= lengthBest) {
      m_tris[i] = kept;
      BestGetStripLen(i, nullptr);
    } else {
      hint = secondFirst;
    }
    const GTS_Triangle& t = m_tris[i];
    if (hint != kGtsNoTriangle) return giveMeThisTriangle(t.idx1, t.idx2, i, hint);
    return findMeATriangle(t.idx1, t.idx2, i);
  }

  // Isolated triangles only: the one that shares most with the end of the output comes to position i.
  void ChooseIsolated(int i) {
    std::vector<int> score(static_cast<std::size_t>(m_n - i), 0);
    for (int k = i; k < m_n; ++k) {
      int& s = score[static_cast<std::size_t>(k - i)];
      if (GTS_Contains(m_tris[k], m_out[m_p - 1])) s += kIsolatedLastVertex;
      if (m_p >= 2 && GTS_Contains(m_tris[k], m_out[m_p - 2])) s += kIsolatedSecondLastVertex;
    }
    for (int k = i; k < m_n; ++k) {
      int& s = score[static_cast<std::size_t>(k - i)];
      if (s == 0) continue;
      const unsigned short v[3] = {m_tris[k].idx0, m_tris[k].idx1, m_tris[k].idx2};
      for (int j = i; j < m_n; ++j) {
        if (j == k) continue;
        for (unsigned short vertex : v) s += GTS_Contains(m_tris[j], vertex);
      }
    }
    int best = 0;
    for (int k = i; k < m_n; ++k) {
      if (score[static_cast<std::size_t>(k - i)] <= best) continue;
      best = score[static_cast<std::size_t>(k - i)];
      swapTriangles(i, k);
      // The scores move with their triangles, so the rest of the scan still reads the right ones.
      std::swap(score[0], score[static_cast<std::size_t>(k - i)]);
    }
  }

  // Writes each triangle once, in one pass over the positions. While in a strip, s is where its
  // count goes and c is the number of its vertices written, less one.
  void Run(unsigned short* out) {
    m_out = out;
    bool inStrip = false;
    int s = 0;
    int c = 0;
    for (int i = 0; i < m_n; ++i) {
      if (inStrip) {
        const GTS_Triangle& t = m_tris[i];
        int next = kGtsNoTriangle;
        // An extension leads to a strip of at least c + 3 vertices, so this test keeps it within
        // the limit.
        if (t.shareCount > 0 && c + 2 < g_maxStripLen) {
          // The last vertex written and this triangle's new one form the exit edge. The parity of
          // c gives its direction, matching the alternation in GetStripLen.
          next = (c & 1) ? findMeATriangle(m_out[m_p - 1], t.idx2, i) : findMeATriangle(t.idx2, m_out[m_p - 1], i);
        }
        if (next == kGtsNoTriangle) {
          m_out[m_p++] = m_tris[i].idx2;
          // A start writes three vertices and sets c to 2. If the second triangle ends the strip,
          // its vertex makes four, which is c + 2.
          m_out[s] = static_cast<unsigned short>(c + 2);
          ++m_stripCount;
          inStrip = false;
        } else {
          ++c;
          // Bringing the next triangle to i + 1 lets the loop itself follow the strip, and keeps
          // the finished triangles in front.
          swapTriangles(i + 1, next);
          m_out[m_p++] = m_tris[i].idx2;
        }
      } else if (i == m_n - 1) {
        AddSingleTriangleToBuffer(m_tris[i]);
      } else {
        const int next = ChooseStart(i);
        if (next == kGtsNoTriangle) {
          AddSingleTriangleToBuffer(m_tris[i]);
        } else {
          swapTriangles(i + 1, next);
          const GTS_Triangle& t = m_tris[i];
          s = m_p;
          m_out[m_p++] = kGtsCountPlaceholder;
          m_out[m_p++] = t.idx0;
          m_out[m_p++] = t.idx1;
          m_out[m_p++] = t.idx2;
          c = 2;
          inStrip = true;
        }
      }
      GTS_Triangle& done = m_tris[i];
      done.used = 1;
      // Neighbours lose their shares only after the next triangle has been chosen, since that
      // search passes over those with none.
      if (done.shareCount >= 1) {
        updateShares(done.idx0, done.idx1, i + 1);
        updateShares(done.idx1, done.idx2, i + 1);
        updateShares(done.idx2, done.idx0, i + 1);
      }
    }
  }

  int OutputCount() const { return m_p; }
  int StripCount() const { return m_stripCount; }

 private:
  static void AddNeighbour(GTS_Triangle& t, int other) {
    for (int& slot : t.neighbours) {
      if (slot == kGtsNoTriangle) {
        slot = other;
        return;
      }
    }
  }

  std::vector<GTS_Triangle>& m_tris;
  int m_n;
  // Where each triangle lies, by number; the triangles that have each edge key, by number.
  std::vector<int> m_position;
  std::unordered_map<std::uint64_t, std::vector<int>> m_keyOwners;
  unsigned short* m_out = nullptr;
  int m_p = 0;
  int m_stripCount = 0;
};

// With a map, corners that are different vertices at one position also make a triangle degenerate,
// such as duplicates along a seam. The map must cover each index used.
bool GTS_Degenerate(unsigned a, unsigned b, unsigned c, const int* map) {
  if (a == b || b == c || a == c) return true;
  if (map == nullptr) return false;
  return map[a] == map[b] || map[b] == map[c] || map[a] == map[c];
}

void GTS_AddTriangle(std::vector<GTS_Triangle>& tris, unsigned a, unsigned b, unsigned c, const int* map) {
  if (GTS_Degenerate(a, b, c, map)) return;
  GTS_Triangle t{};
  // The smallest index first, the cyclic order (and so the winding) kept.
  if (b < a && b < c) {
    t.idx0 = static_cast<unsigned short>(b), t.idx1 = static_cast<unsigned short>(c),
    t.idx2 = static_cast<unsigned short>(a);
  } else if (c < a && c < b) {
    t.idx0 = static_cast<unsigned short>(c), t.idx1 = static_cast<unsigned short>(a),
    t.idx2 = static_cast<unsigned short>(b);
  } else {
    t.idx0 = static_cast<unsigned short>(a), t.idx1 = static_cast<unsigned short>(b),
    t.idx2 = static_cast<unsigned short>(c);
  }
  tris.push_back(t);
}

// Compares the smallest index, then the other two regardless of order. The mirrored triangles (1,
// 2, 3) and (1, 3, 2) therefore count as equal, which sends the sort below down its slower path.
bool GTS_KeyLess(const GTS_Triangle& x, const GTS_Triangle& y) {
  const unsigned xl = x.idx1 < x.idx2 ? x.idx1 : x.idx2, xh = x.idx1 < x.idx2 ? x.idx2 : x.idx1;
  const unsigned yl = y.idx1 < y.idx2 ? y.idx1 : y.idx2, yh = y.idx1 < y.idx2 ? y.idx2 : y.idx1;
  if (x.idx0 != y.idx0) return x.idx0 < y.idx0;
  if (xl != yl) return xl < yl;
  return xh < yh;
}

std::vector<GTS_Triangle> UnpackTriangles(bool isStrips, int count, const unsigned short* indices, const int* map) {
  std::vector<GTS_Triangle> tris;
  if (isStrips) {
    int at = 0;
    while (at < count) {
      const int length = indices[at];
      // A strip that claims more indices than are left ends the unpacking; what came before it is
      // kept.
      if (length > count - at - 1) break;
      const unsigned short* s = indices + at + 1;
      if (length >= 3) GTS_AddTriangle(tris, s[0], s[1], s[2], map);
      for (int k = 3; k < length; ++k) {
        // Each second triangle of a strip runs the other way, so its first two vertices are
        // exchanged to restore the winding: 0 1 2 3 gives (0, 1, 2) and (2, 1, 3).
        if (k & 1) {
          GTS_AddTriangle(tris, s[k - 1], s[k - 2], s[k], map);
        } else {
          GTS_AddTriangle(tris, s[k - 2], s[k - 1], s[k], map);
        }
      }
      at += length + 1;
    }
  } else {
    // One or two indices left over at the end form no triangle and are ignored.
    for (int i = 0; i + 2 < count; i += 3) GTS_AddTriangle(tris, indices[i], indices[i + 1], indices[i + 2], map);
  }
  // An exchange sort: the order it leaves equal keys in is part of the result. Without equal keys any sort
  // gives the same order.
  std::vector<GTS_Triangle> sorted = tris;
  std::sort(sorted.begin(), sorted.end(), GTS_KeyLess);
  bool distinct = true;
  for (std::size_t i = 1; i < sorted.size() && distinct; ++i) distinct = GTS_KeyLess(sorted[i - 1], sorted[i]);
  if (distinct) return sorted;
  // This runs on the unsorted records and takes quadratic time, so it is left to inputs with
  // repeated or mirrored triangles.
  const std::size_t n = tris.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (GTS_KeyLess(tris[j], tris[i])) std::swap(tris[i], tris[j]);
    }
  }
  return tris;
}

}  // namespace

int GenTriStripVersion() {
  static const int s_version = [] {
    const char* at = std::strstr(GenTriStrip_BuildVersion, "Revision:");
    // Reading starts after the marker and stops at the first character that is not a digit, giving
    // 73 here; without the marker the version is 0.
    return at ? std::atoi(at + std::strlen("Revision:")) : 0;
  }();
  return s_version;
}

// Type and count are input and output alike: on return they describe strips and the length of the
// new array. The input indices are left alone, and the caller owns the result.
unsigned short* GenTriStrip_Optimise(gxFaceSet::PrimitiveType* type, int* count, const unsigned short* indices,
                                     bool respectWinding, bool, const int* vertexPositionMap) {
  ignoreWinding = !respectWinding;
  if (*type != gxFaceSet::kTriangleList && *type != gxFaceSet::kTriangleStrips) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("GenTriStrip_Optimise: primitive type %d\n", static_cast<int>(*type)));
    qorFatalErrorMinimal();
    return nullptr;
  }
  std::vector<GTS_Triangle> tris =
      UnpackTriangles(*type == gxFaceSet::kTriangleStrips, *count, indices, vertexPositionMap);
  const int n = static_cast<int>(tris.size());
  // A strip of k triangles takes k + 3 entries, and the worst case is single triangles at 4 each:
  // 10 of them need 40 of the 61 entries here. The extra one keeps the buffer from being empty.
  std::vector<unsigned short> work(static_cast<std::size_t>(6 * n + 1));
  GTS_Generator generator(tris);
  generator.ResetTriBuffer();
  generator.Run(work.data());

  const int written = generator.OutputCount();
  unsigned short* result;
  {
    qorMemoryAllocationContext context(kGtsResultPoolSet);
    // If no triangle survives, the result is still a real one-element array, with a count of 0.
    // The scope closes straight after, so only this allocation is made under the context.
    result = new unsigned short[static_cast<std::size_t>(written > 0 ? written : 1)];
  }
  // Longest strip first: an exchange sort of the strip order by vertex count.
  std::vector<int> starts;
  // Each strip begins with its vertex count, so adding count + 1 leads to the next.
  for (int at = 0; at < written; at += work[static_cast<std::size_t>(at)] + 1) starts.push_back(at);
  const std::size_t k = starts.size();
  std::vector<std::size_t> order(k);
  for (std::size_t i = 0; i < k; ++i) order[i] = i;
  // Not a stable sort, and the order among equal lengths shows in the result: strips A, B and C of
  // 3, 3 and 5 vertices come out as C, B, A.
  if (k >= 2) {
    for (std::size_t i = 0; i < k; ++i) {
      for (std::size_t j = i + 1; j < k; ++j) {
        if (work[static_cast<std::size_t>(starts[order[i]])] < work[static_cast<std::size_t>(starts[order[j]])])
          std::swap(order[i], order[j]);
      }
    }
  }
  int p = 0;
  for (std::size_t i = 0; i < k; ++i) {
    const int at = starts[order[i]];
    const int length = work[static_cast<std::size_t>(at)] + 1;
    std::memcpy(result + p, work.data() + at, sizeof(unsigned short) * static_cast<std::size_t>(length));
    p += length;
  }
  *type = gxFaceSet::kTriangleStrips;
  *count = written;
  return result;
}
