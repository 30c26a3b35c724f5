// The view counts the space left on every repaint; saving builds and loading decodes a whole image.
#include <benchmark/benchmark.h>

#include "ImageAssembly.h"
#include "RealisticKeyTexts.h"

namespace zarvo {
namespace {

void BM_SpaceLeft(benchmark::State& state) {
  const KeyTexts texts = bench::RealisticKeyTexts();
  // A value-initialized KeyMarks is passed, so the count is taken from the texts alone.
  KeyMarks blankMarks{};
  for (auto _ : state) benchmark::DoNotOptimize(SpaceLeft(texts, blankMarks));
}
BENCHMARK(BM_SpaceLeft)->Unit(benchmark::kMicrosecond);

void BM_BuildImage(benchmark::State& state) {
  KeyTexts texts = bench::RealisticKeyTexts();
  KeyboardImage image;
  // The image is reset only once; each pass builds over what the previous pass built, so the
  // timing does not include a reset.
  ResetImage(image, 2013);
  for (auto _ : state) {
    BuildImage(texts, image, 2013);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_BuildImage)->Unit(benchmark::kMicrosecond);

void BM_DecodeImage(benchmark::State& state) {
  KeyTexts texts = bench::RealisticKeyTexts();
  KeyboardImage image;
  ResetImage(image, 2013);
  BuildImage(texts, image, 2013);
  // The same KeyTexts is reused across passes, and DecodeImage fills it again on each one.
  KeyTexts decoded;
  for (auto _ : state) {
    DecodeImage(image, decoded, 2013);
    benchmark::DoNotOptimize(decoded.data());
  }
}
BENCHMARK(BM_DecodeImage)->Unit(benchmark::kMicrosecond);

// Building and decoding on every pass, as a save followed by a load does, so the decoded texts
// always come from the image just built.
void BM_BuildAndDecodeImage(benchmark::State& state) {
  KeyTexts texts = bench::RealisticKeyTexts();
  KeyboardImage image;
  ResetImage(image, 2013);
  KeyTexts decoded;
  for (auto _ : state) {
    BuildImage(texts, image, 2013);
    DecodeImage(image, decoded, 2013);
    benchmark::DoNotOptimize(decoded.data());
  }
}
BENCHMARK(BM_BuildAndDecodeImage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zarvo
