// Making a legend sheet: the TQ480 (the most keys with names) in both arrangements, laid out and fitted, then
// written as SVG pages or as a PDF with DejaVu Sans embedded (what `zarvo-cli legends` does after loading the
// template).
#include <benchmark/benchmark.h>

#include <string>

#include "KeyboardModels.h"
#include "LegendPdf.h"
#include "LegendSheet.h"

namespace {

using namespace zarvo;
using namespace zarvo::legends;

LegendRequest Tq480(Arrangement arrangement) {
  const KeyboardModel& model = *FindModel(kModelTQ480);
  LegendRequest request;
  request.modelName = "TQ480";
  request.templateName = "TQ480.txt";
  request.date = "2026-12-17";
  request.options.arrangement = arrangement;
  for (const KeyLayout& key : model.keys) {
    request.keys.push_back({std::string(key.name), std::string(key.name), key.x, key.y, key.w, key.h});
  }
  return request;
}

void BM_Tq480SheetAsSvg(benchmark::State& state) {
  const LegendRequest request = Tq480(state.range(0) == 0 ? Arrangement::Packed : Arrangement::Keyboard);
  for (auto _ : state) {
    const std::vector<std::string> pages = LegendSvgPages(MakeLegendSheet(request));
    benchmark::DoNotOptimize(pages.data());
  }
}
BENCHMARK(BM_Tq480SheetAsSvg)->Arg(0)->Arg(1)->ArgName("keyboard")->Unit(benchmark::kMillisecond);

void BM_Tq480SheetAsPdf(benchmark::State& state) {
  const LegendRequest request = Tq480(state.range(0) == 0 ? Arrangement::Packed : Arrangement::Keyboard);
  std::size_t size = 0;
  for (auto _ : state) {
    std::string bytes, error;
    if (!MakeLegendPdf(MakeLegendSheet(request), bytes, error)) state.SkipWithError(error.c_str());
    size = bytes.size();
  }
  state.counters["pdf_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Tq480SheetAsPdf)->Arg(0)->Arg(1)->ArgName("keyboard")->Unit(benchmark::kMillisecond);

}  // namespace
