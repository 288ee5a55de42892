#include "msa/yAAA.h"

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/design_check.h"
#include "foundation/error.h"
#include "foundation/level_index.h"
#include "foundation/sorting.h"
#include "msa/sorted_levels.h"
#include "msa/yAAA_rows.h"

namespace kovex {

namespace {

// Fraction and exact binomial 95% bounds of an agreement row (cells 1 and 2
// hold inspected and matched): one-sided at the extremes.
void FinishRow(Host& host, double& inspected, double& matched, double& fraction, double& lower,
               double& upper) {
  const double x = matched, N = inspected;
  fraction = Div(x, N);
  if (x == N) {
    lower = host.BetaInv(0.05, x, N - x + 1);
    upper = 1;
  } else if (x == 0) {
    lower = 0;
    upper = host.BetaInv(0.95, x + 1, N - x);
  } else {
    lower = host.BetaInv(0.05 / 2, x, N - x + 1);
    upper = host.BetaInv(1 - 0.05 / 2, x + 1, N - x);
  }
}

void FinishRow(Host& host, Array<double>& table, long i) {
  FinishRow(host, table(i, 1), table(i, 2), table(i, 3), table(i, 4), table(i, 5));
}
void FinishRow(Host& host, Array<double>& row) {
  FinishRow(host, row(1), row(2), row(3), row(4), row(5));
}

// The sorted place of every row of an indexed column.
std::vector<int32_t> Places(const SortedLevels& s) {
  std::vector<int32_t> out(static_cast<size_t>(s.index.Rows()));
  for (long j = 0; j < s.index.Rows(); ++j)
    out[static_cast<size_t>(j)] = s.Of(j);
  return out;
}

// The categories against the standard: the ratings and every standard text
// met, sorted like the ratings. Ranks and count tables against the standard
// use these places, so a standard that no appraiser gives keeps its place
// in the order instead of falling below every rating.
void StandardCategories(const Array<std::string>& dstd, const SortedLevels& ratings,
                        AgreementRows& rows) {
  std::unordered_map<std::string_view, int32_t> place;
  for (long c = 1; c <= rows.k; ++c)
    place.emplace(ratings.sorted(c), static_cast<int32_t>(c - 1));
  std::vector<std::string_view> extra;
  const std::string* s = &dstd(1);  // dstd holds rows 1..n (checked by the caller)
  for (long j = 0; j < rows.n; ++j)
    if (place.emplace(s[j], -1).second) extra.push_back(s[j]);
  rows.rating_u.resize(static_cast<size_t>(rows.k));
  if (extra.empty()) {
    rows.kU = rows.k;
    for (long c = 0; c < rows.k; ++c)
      rows.rating_u[static_cast<size_t>(c)] = static_cast<int32_t>(c);
  } else {
    Array<std::string> all(1, rows.k + static_cast<long>(extra.size()));
    for (long c = 1; c <= rows.k; ++c)
      all(c) = ratings.sorted(c);
    for (size_t e = 0; e < extra.size(); ++e)
      all(rows.k + 1 + static_cast<long>(e)) = std::string(extra[e]);
    ExchangeSortS(all, true);
    rows.kU = all.UBound();
    std::unordered_map<std::string_view, int32_t> uplace;
    for (long c = 1; c <= rows.kU; ++c)
      uplace.emplace(all(c), static_cast<int32_t>(c - 1));
    for (long c = 1; c <= rows.k; ++c)
      rows.rating_u[static_cast<size_t>(c - 1)] = uplace.at(ratings.sorted(c));
    for (auto& [text, p] : place)
      p = uplace.at(text);
  }
  rows.standard.resize(static_cast<size_t>(rows.n));
  for (long j = 0; j < rows.n; ++j)
    rows.standard[static_cast<size_t>(j)] = place.at(s[j]);
}

// With standards the categories are the ratings and the standard texts
// together: two of them that differ only in surrounding blanks, where the
// ratings alone have none.
BlankApartPair StandardApartByBlanks(const Array<std::string>& dstd, const SortedLevels& ratings) {
  if (LabelsApartByBlanks(ratings.index) || dstd.Rank() != 1 || dstd.LBound() > 1 ||
      dstd.UBound() < 1)
    return std::nullopt;
  const long k = ratings.Count();
  Array<std::string> all(1, k + dstd.UBound());
  for (long c = 1; c <= k; ++c)
    all(c) = ratings.index.levels(c);
  for (long j = 1; j <= dstd.UBound(); ++j)
    all(k + j) = dstd(j);
  return LabelsApartByBlanks(all);
}

}  // namespace

void yAAA::GageAAAOutput(Array<std::string>& dy, Array<std::string>& dpart, Array<std::string>& dop,
                         Array<std::string>& dstd, bool WithStd, bool& WithTrial,
                         Array<double>& WithinApp, Array<double>& WithinStd, Array<double>& BetApp,
                         Array<double>& BetAll, Array<std::string>& AppLabel,
                         Array<std::string>& ResponseLabel, bool ShowKappaKendall,
                         Array<double>& AppKappa, Array<double>& StdKappa,
                         Array<double>& BetAppKappa, Array<double>& BetAllKappa, bool IsOrdered,
                         Array<double>& AppKendall, Array<double>& StdKendall,
                         Array<double>& BetAppKendall, Array<double>& BetAllKendall,
                         bool& SuccessKendall, bool& SuccessKappa, std::string& ErrorCode) {
  // 1. Level lists, each sorted; the labels go back before any check.
  SortedLevels ratings = SortLevels(IndexLevels(dy));
  SortedLevels parts = SortLevels(IndexLevels(dpart));
  SortedLevels apps = SortLevels(IndexLevels(dop));
  WarnLabelsApartByBlanks(
      {{"dy", LabelsApartByBlanks(ratings.index)},
       {"dpart", LabelsApartByBlanks(parts.index)},
       {"dop", LabelsApartByBlanks(apps.index)},
       {"dstd beside dy", WithStd ? StandardApartByBlanks(dstd, ratings) : std::nullopt}});
  AppLabel = apps.sorted;
  ResponseLabel = ratings.sorted;
  // 2.
  ErrorCode = "";
  // 3. Balance: every part, appraiser and cell with its share of the rows
  // (which also makes dpart and dop exactly as long as dy).
  const long n = ratings.index.Rows();
  if (!CheckCrossedDesign(static_cast<double>(n), parts.index, apps.index, true, false)) {
    ErrorCode = "Unbalanced design";
    return;
  }
  // 4. One standard per part: an empty one may still be filled in, a
  // non-empty one may not change.
  if (WithStd) {
    std::vector<std::string_view> standard(static_cast<size_t>(parts.Count()));
    for (long j = 1; j <= n; ++j) {
      std::string_view& s =
          standard[static_cast<size_t>(parts.index.row_level[static_cast<size_t>(j - 1)])];
      const std::string& row = dstd(j);
      if (s.empty())
        s = row;
      else if (s != row) {
        ErrorCode = "Standard for the same part must be the same";
        return;
      }
    }
  }

  // 5. The rows grouped by (rating, part, appraiser): places in the sorted
  // lists and the rows of each part-appraiser cell in data order. A rating
  // group with t rows is a cell whose t rows share one rating.
  AgreementRows rows;
  rows.n = n;
  rows.k = ratings.Count();
  rows.P = parts.Count();
  rows.A = apps.Count();
  rows.rating = Places(ratings);
  rows.part = Places(parts);
  rows.app = Places(apps);
  rows.dstd = &dstd;
  // 6. Trials.
  const double t = static_cast<double>(n) / (static_cast<double>(rows.A) * rows.P);
  if (t > 1) WithTrial = true;
  rows.t = static_cast<long>(t);
  {
    std::vector<long> filled(static_cast<size_t>(rows.A * rows.P), 0);
    rows.cell_rows.resize(static_cast<size_t>(n));
    for (long j = 0; j < n; ++j) {
      const long cell =
          rows.app[static_cast<size_t>(j)] * rows.P + rows.part[static_cast<size_t>(j)];
      rows.cell_rows[static_cast<size_t>(cell * rows.t + filled[static_cast<size_t>(cell)]++)] = j;
    }
  }
  if (WithStd) StandardCategories(dstd, ratings, rows);

  // 7. Tables.
  const std::vector<long> appRows = apps.index.Sizes();
  WithinApp = Array<double>(1, rows.A, 1, 5);
  WithinStd = Array<double>(1, rows.A, 1, 5);
  BetApp = Array<double>(1, 5);
  BetAll = Array<double>(1, 5);
  for (long c = 0; c < rows.A; ++c) {
    const long i = apps.place[static_cast<size_t>(c)] + 1;
    WithinApp(i, 1) = static_cast<double>(appRows[static_cast<size_t>(c)]);
    WithinStd(i, 1) = static_cast<double>(appRows[static_cast<size_t>(c)]);
  }
  BetApp(1) = static_cast<double>(rows.P);
  BetAll(1) = static_cast<double>(rows.P);

  // 8, 9. Agreement of each appraiser across trials and with the standard.
  auto matches = [&](long j) { return rows.RatingU(j) == rows.standard[static_cast<size_t>(j)]; };
  for (long a = 0; a < rows.A; ++a) {
    for (long p = 0; p < rows.P; ++p) {
      const long first = rows.Row(a, p, 0);
      bool same = true, withStd = WithStd;
      for (long s = 0; s < rows.t; ++s) {
        const long j = rows.Row(a, p, s);
        same =
            same && rows.rating[static_cast<size_t>(j)] == rows.rating[static_cast<size_t>(first)];
        withStd = withStd && matches(j);
      }
      if (WithTrial && same) WithinApp(a + 1, 2) += t;
      if (WithStd && same && withStd) WithinStd(a + 1, 2) += t;
    }
  }
  if (WithTrial) {
    for (long i = 1; i <= rows.A; ++i) {
      WithinApp(i, 1) = Div(WithinApp(i, 1), t);
      WithinApp(i, 2) = Div(WithinApp(i, 2), t);
      FinishRow(*ExcelApp, WithinApp, i);
    }
  }
  if (WithStd) {
    for (long i = 1; i <= rows.A; ++i) {
      WithinStd(i, 1) = Div(WithinStd(i, 1), t);
      WithinStd(i, 2) = Div(WithinStd(i, 2), t);
      FinishRow(*ExcelApp, WithinStd, i);
    }
  }

  // 10, 11. Between appraisers, and all appraisers with the standard.
  for (long p = 0; p < rows.P; ++p) {
    const int32_t first = rows.rating[static_cast<size_t>(rows.Row(0, p, 0))];
    bool same = true, withStd = WithStd;
    for (long a = 0; a < rows.A; ++a)
      for (long s = 0; s < rows.t; ++s) {
        const long j = rows.Row(a, p, s);
        same = same && rows.rating[static_cast<size_t>(j)] == first;
        withStd = withStd && matches(j);
      }
    if (same) BetApp(2) += 1;
    if (WithStd && same && withStd) BetAll(2) += 1;
  }
  // 12.
  FinishRow(*ExcelApp, BetApp);
  FinishRow(*ExcelApp, BetAll);
  // 13.
  if (rows.A == 1) {
    BetApp = Array<double>(1, 0);
    BetAll = Array<double>(1, 0);
  }

  // 14, 15. Kappa always runs before Kendall.
  if (ShowKappaKendall)
    CalKappa(rows, WithTrial, WithStd, AppKappa, StdKappa, BetAppKappa, BetAllKappa, SuccessKappa);
  if (rows.P >= 2 && ShowKappaKendall && IsOrdered)
    CalKendall(rows, WithTrial, WithStd, AppKendall, StdKendall, BetAppKendall, BetAllKendall,
               SuccessKendall);
}

}  // namespace kovex
