// Blanks at the ends of labels: the end bytes that decide without decoding,
// and runs of labels checked at their starts only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/level_index.h"

namespace kovex {
namespace {

TEST(EndBlanks, DecidedFromTheEndBytes) {
  std::string long_run(1000, ' ');
  long_run.push_back('+');
  const struct {
    std::string label;
    bool blank;
    std::string bare;
  } cases[] = {
      {"A", false, "A"},
      {"!x~", false, "!x~"},                         // the first and last printable ASCII
      {"A \t\u00a0B", false, "A \t\u00a0B"},         // inner blanks stay
      {"\x1f" "A\x7f", false, "\x1f" "A\x7f"},       // control characters are no blanks
      {" A", true, "A"},
      {"A\r", true, "A"},
      {"\vA\f", true, "A"},
      {"A\u00a0", true, "A"},                        // the last byte 0xA0 is no blank itself
      {"\u3000A\u2009", true, "A"},
      {"\ufeff\u200bA", true, "A"},
      {"A\u00e9", false, "A\u00e9"},                 // a letter of two bytes
      {"\u4e2dA\u4e2d", false, "\u4e2dA\u4e2d"},     // of three
      {"A\xa0", false, "A\xa0"},                     // no whole character
      {long_run, true, "+"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasEndBlank(c.label), c.blank) << c.label;
    EXPECT_EQ(WithoutEndBlanks(c.label), c.bare) << c.label;
  }
}

// Cut into runs, the labels give the pair that a scan of every two
// neighbours gives.
TEST(EndBlanks, RunsGiveTheNeighboursPair) {
  const std::vector<std::vector<std::string>> columns = {
      {"1", "1", "2", "2", "3"},
      {"1", "1", "1 ", "1 ", "2"},
      {"a", "b", "a ", "a", "\ta"},
      {"x", "y\u00a0", "y", "y"},
      {" ", ""},
      {"A", "A"},
  };
  for (const std::vector<std::string>& c : columns) {
    const Array<std::string> labels = Array<std::string>::From(c);
    const long n = static_cast<long>(c.size());
    std::vector<long> first{1};
    for (long i = 1; i < n; ++i)
      if (c[static_cast<size_t>(i)] != c[static_cast<size_t>(i - 1)]) first.push_back(i + 1);
    first.push_back(n + 1);
    EXPECT_EQ(RunsApartByBlanks(&labels(1), first, n), NeighboursApartByBlanks(labels, n))
        << c.front() << ", " << c.back();
  }
  const Array<std::string> labels = Array<std::string>::From(columns[2]);
  EXPECT_EQ(RunsApartByBlanks(&labels(1), {1, 2, 3, 4, 5, 6}, 5),
            std::make_optional(std::make_pair(std::string("a "), std::string("a"))));
}

}  // namespace
}  // namespace kovex
