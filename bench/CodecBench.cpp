// Encoding and decoding the key texts of a full template, as saving and loading do.
#include <benchmark/benchmark.h>

#include "ImageAssembly.h"
#include "KeyCodec.h"
#include "RealisticKeyTexts.h"

namespace zarvo {
namespace {

// Each timed pass encodes every key text of the template once, so the reported time is for a whole
// template rather than a single key.
void BM_EncodeKeyText176(benchmark::State& state) {
  const KeyTexts texts = bench::RealisticKeyTexts();
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(EncodeKeyText(text));
  }
}
BENCHMARK(BM_EncodeKeyText176)->Unit(benchmark::kMicrosecond);

// Times only the length prediction for the same texts; the codec promises it equals the size
// EncodeKeyText builds, so this shows the cost of measuring without building.
void BM_EncodedKeyLength176(benchmark::State& state) {
  const KeyTexts texts = bench::RealisticKeyTexts();
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(EncodedKeyLength(text));
  }
}
BENCHMARK(BM_EncodedKeyLength176)->Unit(benchmark::kMicrosecond);

void BM_DecodeKeyContent176(benchmark::State& state) {
  KeyTexts texts = bench::RealisticKeyTexts();
  KeyboardImage image;
  ResetImage(image, 2014);
  // The image is built once, outside the timed loop, so only decoding is measured.
  BuildImage(texts, image, 2014);
  const std::span<const std::uint8_t> bytes(image);
  for (auto _ : state) {
    // Each key's content starts where the previous one ended, so the offset is carried from one
    // decode to the next and starts again at 0 on every pass.
    std::size_t offset = 0;
    for (int key = 0; key < kKeyNumberCount; ++key) {
      DecodedKey decoded = DecodeKeyContent(bytes, offset, kKeyContentEnd);
      offset = decoded.nextOffset;
      benchmark::DoNotOptimize(decoded.text);
    }
  }
}
BENCHMARK(BM_DecodeKeyContent176)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zarvo
