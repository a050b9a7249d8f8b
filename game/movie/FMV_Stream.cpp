#include "game/movie/FMV_Stream.h"

fmvStream::~fmvStream() {
  // The platform stream has stopped itself by now; this reaches only the base's own stop.
  if (m_playing) fmvStream::StopInternal();
}

void fmvStream::Play(bool loop) {
  m_looping = loop;
  m_frame = 0;
  PlayInternal();
}

void fmvStream::Stop() {
  m_frame = -1;
  StopInternal();
}
