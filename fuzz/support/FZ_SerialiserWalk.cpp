/*
 * Drives a serialiser through its input by alternating between block headers and loose items. The
 * top loop peeks a header and hands it to the block step, which skips, half-reads or enters that
 * block; entering runs the content loop, which hands nested headers back to the block step. One
 * budget, passed by reference, is shared by all levels, so the total work stays bounded however
 * the blocks nest.
 */
#include "fuzz/support/FZ_SerialiserWalk.h"

#include "files/PK_Serialiser.h"

namespace {

constexpr int kFzMaximumDepth = 16;
constexpr int kFzOperationBudget = 20000;

void fzSerialiserWalk_Content(pkSerialiser& s, int depth, int& budget);

// The type of the block header that comes next, or "" when something else comes; the stream's state is
// left as it was.
qorString fzSerialiserWalk_PeekHeader(pkSerialiser& s) {
  // A failed peek shows as a stream gone bad, so the state is read before and after it; a stream
  // already bad yields "" and stays bad.
  const bool wasGood = s.Good();
  qorString type = s.PeekBlockType();
  const bool header = wasGood && s.Good();
  if (wasGood) s.SetGood(true);
  return header ? type : qorString();
}

void fzSerialiserWalk_Block(pkSerialiser& s, const qorString& type, int depth, int& budget, int choice) {
  qorString instance;
  // At depth 16 the block is skipped whatever the choice, which bounds the recursion.
  if (depth >= kFzMaximumDepth || choice % 3 == 1) {
    s.SkipBlock();
    return;
  }
  s.BeginBlock(type, &instance);
  if (choice % 3 == 2) {
    int value = 0;
    s.TextLabel("Value").Serialise(value).TextNewLine();
    s.ExitBlock();
    return;
  }
  fzSerialiserWalk_Content(s, depth + 1, budget);
  s.EndBlock(type);
}

void fzSerialiserWalk_Content(pkSerialiser& s, int depth, int& budget) {
  // The test lowers the budget even when it fails, so once it is spent the enclosing loops stop at
  // their next test too.
  for (int item = 0; budget-- > 0 && !s.BlockEnded(); ++item) {
    qorString type = fzSerialiserWalk_PeekHeader(s);
    if (!type.empty()) {
      fzSerialiserWalk_Block(s, type, depth, budget, item);
      continue;
    }
    s.TextLabel("Label");
    switch (item % 9) {
      case 0: {
        int v = 0;
        s.Serialise(v);
        break;
      }
      case 1: {
        float v = 0;
        s.Serialise(v);
        break;
      }
      case 2: {
        bool v = false;
        s.Serialise(v);
        break;
      }
      case 3: {
        qorString v;
        s.StringData(v);
        break;
      }
      case 4: {
        qorString v;
        s.Word(v);
        break;
      }
      case 5: {
        unsigned char v[40];
        // The remainder is at most 40, the size of the buffer: item 5 asks for 5 bytes, item 122
        // for 40.
        s.BinaryData(v, item % 41);
        break;
      }
      case 6: {
        unsigned long v = 0;
        short w = 0;
        s.Serialise(v).Serialise(w);
        break;
      }
      case 7: {
        char word[pkStream::kWordBufferSize];
        s.Serialise(word, 0);
        break;
      }
      default: {
        qorString t, i;
        // Lowered for this peek alone; the header peek needs the flag raised to tell a failure.
        g_pkSetStreamBadOnPeekError = false;
        s.PeekBlockInfo(t, i).SkipComments().Comment("x");
        g_pkSetStreamBadOnPeekError = true;
        break;
      }
    }
    s.TextNewLine();
  }
}

}  // namespace

void fzWalkSerialiser(pkSerialiser& serialiser) {
  g_pkSetStreamBadOnPeekError = true;
  int budget = kFzOperationBudget;
  for (int block = 0; budget-- > 0 && !serialiser.Eof(); ++block) {
    qorString type = fzSerialiserWalk_PeekHeader(serialiser);
    if (type.empty()) break;
    // Choice 1 would skip the block, so top-level blocks 0 and 1 are entered and block 2 is left
    // from its middle.
    fzSerialiserWalk_Block(serialiser, type, 0, budget, block % 3 == 1 ? 0 : block);
    // Without this, one bad block would make the next header peek return "" and end the walk.
    serialiser.SetGood(true);
  }
}
