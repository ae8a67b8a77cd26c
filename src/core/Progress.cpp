/*
 * Forwards progress reports to the one installed sink, held as a plain pointer, so a sink must be
 * removed with SetSink(nullptr) before it is destroyed.
 */
#include "core/Progress.h"

#include <algorithm>

namespace core::Progress {

namespace {
Sink* gSink = nullptr;
}  // namespace

void SetSink(Sink* sink) { gSink = sink; }
Sink* CurrentSink() { return gSink; }

void On(const QString& caption, const QString& text) {
  if (gSink) gSink->SetProgressOn(caption, text);
}

void Value(int value) {
  // Only the upper end is capped; a negative value reaches the sink unchanged.
  if (gSink) gSink->SetProgressValue(std::min(value, 100));
}

void Off() {
  if (gSink) gSink->SetProgressOff();
}

}  // namespace core::Progress
