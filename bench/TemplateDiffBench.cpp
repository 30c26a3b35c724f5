// zarvo-cli diff's comparison without the process around it: a roll-out's usual change (one key, one setting), and
// the most work the settings' accounting can have (every settings byte apart, each differing bit tried in both
// images), with its lines and JSON.
#include <benchmark/benchmark.h>

#include "ImageAssembly.h"
#include "RealisticKeyTexts.h"
#include "TemplateDiff.h"
#include "TemplateDiffJson.h"
#include "TemplateDiffText.h"

namespace zarvo::cli {
namespace {

KeyboardImage Built(std::int32_t modelCode, KeyTexts texts) {
  KeyboardImage image;
  ResetImage(image, modelCode);
  BuildImage(texts, image, modelCode);
  return image;
}

void BM_TemplateDiffOneKeyOneSetting(benchmark::State& state) {
  const KeyboardImage before = Built(kModelTQ480, bench::RealisticKeyTexts());
  KeyTexts texts = bench::RealisticKeyTexts();
  texts[15 - 1] = "Coffee[CR]";
  KeyboardImage after = Built(kModelTQ480, texts);
  after[kFirstFeatureByte] ^= 0x40;
  for (auto _ : state) {
    const TemplateDifferences differences = TemplateDiff(before, after, *FindModel(kModelTQ480));
    benchmark::DoNotOptimize(DifferenceLines(differences));
  }
}
BENCHMARK(BM_TemplateDiffOneKeyOneSetting)->Unit(benchmark::kMicrosecond);

void BM_TemplateDiffOtherModelsTemplate(benchmark::State& state) {
  const KeyboardImage before = Built(kModelTQ480, bench::RealisticKeyTexts());
  const KeyboardImage after = Built(kModelMV110, {});
  for (auto _ : state) {
    const TemplateDifferences differences = TemplateDiff(before, after, *FindModel(kModelTQ480));
    benchmark::DoNotOptimize(DifferenceLines(differences));
    benchmark::DoNotOptimize(IndentedJson(TemplateDiffJson(differences)));
  }
}
BENCHMARK(BM_TemplateDiffOtherModelsTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zarvo::cli
