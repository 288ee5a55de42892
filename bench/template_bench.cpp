// The worksheet templates: building a sheet and saving it as .xlsx.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/worksheet.h"
#include "templates/yTemplate.h"

namespace {

using kovex::Worksheet;
using kovex::yTemplate;

// The process id in the name keeps benchmark processes running at the same time from writing to
// one file; every iteration overwrites it, and it is removed once timing ends.
std::string OutPath() {
  return (std::filesystem::temp_directory_path() /
          ("kovex_template_bench_" + std::to_string(getpid()) + ".xlsx"))
      .string();
}

// Each iteration makes a new worksheet and template, so the time covers construction, drawing and
// saving; the sheet is handed over through PassSheet before build draws, so the drawing lands on
// the sheet that is then saved.
template <class Build>
void BuildAndSave(benchmark::State& state, Build&& build) {
  const std::string path = OutPath();
  for (auto _ : state) {
    auto ws = std::make_shared<Worksheet>();
    yTemplate t;
    t.PassSheet(ws);
    build(t);
    ws->SaveXlsx(path);
  }
  std::filesystem::remove(path);
}

void BM_DrawQFD_30x40(benchmark::State& state) {
  BuildAndSave(state, [](yTemplate& t) { t.drawQFD(30, 40, true, true, true); });
}
BENCHMARK(BM_DrawQFD_30x40)->Unit(benchmark::kMillisecond);

void BM_DrawQFD_123x20(benchmark::State& state) {
  BuildAndSave(state, [](yTemplate& t) { t.drawQFD(123, 20, true, true, true); });
}
BENCHMARK(BM_DrawQFD_123x20)->Unit(benchmark::kMillisecond);

void BM_DrawPairwise_251(benchmark::State& state) {
  BuildAndSave(state, [](yTemplate& t) { t.drawPairwise(251); });
}
BENCHMARK(BM_DrawPairwise_251)->Unit(benchmark::kMillisecond);

// Saving alone: A1:IV512 formatted by SuperFormat as the command's defaults
// do (131,072 formatted cells, each holding "x").
void BM_SuperFormat_A1_IV512_Save(benchmark::State& state) {
  const std::string path = OutPath();
  // The sheet is built and formatted once, before the timed loop, so only SaveXlsx is measured.
  auto ws = std::make_shared<Worksheet>();
  yTemplate t;
  bool bold = false, wrap = true;
  std::string left = "Left", top = "Top";
  t.SuperFormat(ws, "A1:IV512", true, -1, 8.0, bold, left, top, wrap, "x");
  for (auto _ : state)
    ws->SaveXlsx(path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_SuperFormat_A1_IV512_Save)->Unit(benchmark::kMillisecond);

// Building alone, without the save.
void BM_DrawQFD_123x20_Build(benchmark::State& state) {
  for (auto _ : state) {
    auto ws = std::make_shared<Worksheet>();
    yTemplate t;
    t.PassSheet(ws);
    t.drawQFD(123, 20, true, true, true);
    // Reading the cell count after drawing keeps the compiler from dropping the build, since
    // nothing is saved.
    benchmark::DoNotOptimize(ws->Cells().size());
  }
}
BENCHMARK(BM_DrawQFD_123x20_Build)->Unit(benchmark::kMillisecond);

}  // namespace
