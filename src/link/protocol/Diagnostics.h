#pragma once
// The USB link composes diagnostic lines for each call. Nobody sees them normally; with ZARVO_DEBUG set in the
// environment they go to standard error, which is how a technician follows a keyboard search in the field.
#include <functional>
#include <string>
#include <string_view>

#if defined(__GNUC__) || defined(__clang__)
#define ZARVO_PRINTF_FORMAT(formatIndex, firstArgument) \
  __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define ZARVO_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

namespace zarvo {

class DiagnosticLines {
 public:
  DiagnosticLines() = default;
  DiagnosticLines(const DiagnosticLines&) = delete;
  DiagnosticLines& operator=(const DiagnosticLines&) = delete;
  ~DiagnosticLines();

  void Add(const char* format, ...) ZARVO_PRINTF_FORMAT(2, 3);
  void AddText(std::string_view text) { text_.append(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Replaces where finished diagnostic texts go (tests capture them); an empty function restores the default.
void SetDiagnosticSink(std::function<void(std::string_view)> sink);

}  // namespace zarvo
