/*
 * Collects formatted diagnostic text in each DiagnosticLines and hands it over when the object is
 * destroyed. It goes to the sink set by SetDiagnosticSink; with no sink it goes to standard error
 * if ZARVO_DEBUG was set, and is otherwise dropped.
 */
#include "protocol/Diagnostics.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zarvo {
namespace {

std::function<void(std::string_view)>& Sink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}

bool DebugOutputWanted() {
  // Read once, at the first call, so a later change of the environment is not seen.
  static const bool wanted = std::getenv("ZARVO_DEBUG") != nullptr;
  return wanted;
}

}  // namespace

DiagnosticLines::~DiagnosticLines() {
  if (text_.empty()) return;
  if (Sink()) {
    Sink()(text_);
  } else if (DebugOutputWanted()) {
    std::fwrite(text_.data(), 1, text_.size(), stderr);
  }
}

void DiagnosticLines::Add(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the untruncated length, so a 600-character line keeps only the 511
  // characters that fit before the terminator.
  if (length > 0) text_.append(buffer, static_cast<std::size_t>(std::min<int>(length, sizeof buffer - 1)));
}

void SetDiagnosticSink(std::function<void(std::string_view)> sink) { Sink() = std::move(sink); }

}  // namespace zarvo
