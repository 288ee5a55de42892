/*
 * Builds Plackett-Burman sign matrices. Run sizes with a generating row use a cyclic construction,
 * 28 runs is assembled from three 9 x 9 blocks, and 40 runs doubles the 20-run design.
 * BuildPBDesign checks the run size and factor count before dispatching. Each construction fills
 * the first `factor` columns only and sets the last row to -1.
 */
#include "doe/pb_design.h"

#include "foundation/error.h"

namespace kovex {

namespace {

struct GeneratorRow {
  int runs;
  const char* signs;  // runs - 1 signs
};

// clang-format off
constexpr GeneratorRow kGenerators[] = {
    {12, "++-+++---+-"},
    {16, "++++-+-++--+---"},
    {20, "++--++++-+-+----++-"},
    {24, "+++++-+-++--++--+-+----"},
    {32, "----+-+-+++-++---+++++--++-+--+"},
    {36, "-+-+++---+++++-+++--+----+-+-++--+-"},
    {44, "++--+-+--+++-+++++---+-+++-----+---++-+-++-"},
    {48, "+++++-++++--+-+-+++--+--++-++---+-+-++----+----"},
};

// The 28-run design: rows 1 to 9 of the blocks X, Y and Z, arranged
// X Y Z / Z X Y / Y Z X.
constexpr const char* kBlocks28[9][3] = {
    {"+-++++---", "-+---+--+", "++-+-++-+"},
    {"++-+++---", "--++--+--", "-++++-++-"},
    {"-+++++---", "+---+--+-", "+-+-++-++"},
    {"---+-++++", "--+-+---+", "+-+++-+-+"},
    {"---++-+++", "+----++--", "++--++++-"},
    {"----+++++", "-+-+---+-", "-+++-+-++"},
    {"+++---+-+", "--+--+-+-", "+-++-+++-"},
    {"+++---++-", "+--+----+", "++-++--++"},
    {"+++----++", "-+--+-+--", "-++-+++-+"},
};
// clang-format on

int16_t Sign(char c) {
  // Any character other than '+' reads as -1.
  return c == '+' ? 1 : -1;
}

// nullptr for sizes without a generating row, including 28 and 40.
const char* GeneratorFor(int run) {
  for (const GeneratorRow& g : kGenerators)
    if (g.runs == run) return g.signs;
  return nullptr;
}

// The cyclic design: cell (i, j) is g((i - j) mod (N - 1)), row N all -1.
Array<int16_t> Cyclic(const char* g, int factor, int run) {
  Array<int16_t> s(1, run, 1, factor);
  const int m = run - 1;
  for (int j = 1; j <= factor; ++j) {
    for (int i = 1; i <= m; ++i)
      s(i, j) = Sign(g[((i - j) % m + m) % m]);
    s(run, j) = -1;
  }
  return s;
}

Array<int16_t> Design28(int factor) {
  static constexpr int kArrange[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
  Array<int16_t> s(1, 28, 1, factor);
  for (int j = 1; j <= factor; ++j) {
    const int band = (j - 1) / 9, col = (j - 1) % 9;
    for (int i = 1; i <= 27; ++i) {
      const int stack = (i - 1) / 9, row = (i - 1) % 9;
      // Row stack and column band choose the block through kArrange: run 10 of column 1 has stack
      // 1 and band 0, so it reads block Z (index 2), row 0, column 0.
      s(i, j) = Sign(kBlocks28[row][kArrange[stack][band]][col]);
    }
    s(28, j) = -1;
  }
  return s;
}

Array<int16_t> Design40(int factor) {
  Array<int16_t> w = Cyclic(GeneratorFor(20), 19, 20);
  Array<int16_t> s(1, 40, 1, factor);
  for (int j = 1; j <= factor; ++j)
    for (int i = 1; i <= 20; ++i) {
      // Columns 1 to 19 repeat the 20-run design in both halves; column 20 is +1 above and -1
      // below; columns 21 onward repeat column j - 20 above and negate it below, so column 21
      // folds column 1.
      if (j <= 19) {
        s(i, j) = w(i, j);
        s(i + 20, j) = w(i, j);
      } else if (j == 20) {
        s(i, j) = 1;
        s(i + 20, j) = -1;
      } else {
        s(i, j) = w(i, j - 20);
        s(i + 20, j) = static_cast<int16_t>(-w(i, j - 20));
      }
    }
  return s;
}

}  // namespace

bool IsPBRunSize(int run) {
  return run == 28 || run == 40 || GeneratorFor(run) != nullptr;
}

Array<int16_t> BuildPBDesign(int factor, int run) {
  // Factor must lie in 1 to run - 1; otherwise, or for an unbuilt run size, invalid argument is
  // raised.
  if (!IsPBRunSize(run) || factor < 1 || factor > run - 1) Raise(err::kInvalidArgument);
  if (run == 28) return Design28(factor);
  if (run == 40) return Design40(factor);
  return Cyclic(GeneratorFor(run), factor, run);
}

}  // namespace kovex
