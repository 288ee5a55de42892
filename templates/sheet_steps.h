// What the template builders share: 16-bit address arithmetic that fails on
// overflow, A1 texts built from it, and steps that are skipped when they fail.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/arith.h"
#include "foundation/resume.h"
#include "foundation/worksheet.h"
#include "templates/yTemplate.h"

namespace kovex::tpl {

// A 16-bit signed count, row or column index: every sum, difference and
// product is checked (overflow 6).
struct N16 {
  int16_t v;
  N16(int x) : v(CheckedInt<int16_t>(x)) {}  // NOLINT: plain numbers convert
};
inline N16 operator+(N16 a, N16 b) {
  return N16(int(a.v) + b.v);
}
inline N16 operator-(N16 a, N16 b) {
  return N16(int(a.v) - b.v);
}
inline N16 operator*(N16 a, N16 b) {
  return N16(int(a.v) * b.v);
}

// A number as the runtime writes it ("12", "-3").
inline std::string T(N16 n) {
  return std::to_string(n.v);
}
// The name of column k + 1 (table entry k).
inline std::string G(N16 k) {
  return yTemplate::ColLetters(k.v);
}
// The name of column c, the address of cell (c, r) and of the rectangle
// (c1, r1)-(c2, r2).
inline std::string Col(N16 c) {
  return G(c - 1);
}
inline std::string At(N16 c, N16 r) {
  return Col(c) + T(r);
}
inline std::string Rect(N16 c1, N16 r1, N16 c2, N16 r2) {
  return At(c1, r1) + ":" + At(c2, r2);
}

// One step: a failure skips it.
template <class F>
void Step(F&& f) {
  Resume(std::forward<F>(f));
}

// For i = first() To bound(): the loop is skipped whole when a bound
// overflows, and ends early once the sheet has no room left (every further
// pass could only be refused). A body that returns false ends the loop: it
// does so where every later pass would name a column past IV and fail.
template <class First, class Bound, class Body>
void For(First&& first, Bound&& bound, const Worksheet* sheet, Body&& body) {
  int from = 0, last = 0;
  if (!Resume([&] {
        from = N16(first()).v;
        last = N16(bound()).v;
      }))
    return;
  for (int i = from; i <= last; ++i) {
    if (sheet && sheet->Full()) return;
    if constexpr (std::is_same_v<decltype(body(N16(i))), bool>) {
      if (!body(N16(i))) return;
    } else {
      body(N16(i));
    }
  }
}
template <class Bound, class Body>
void For(int first, Bound&& bound, const Worksheet* sheet, Body&& body) {
  For([first] { return first; }, std::forward<Bound>(bound), sheet, std::forward<Body>(body));
}

// Column c (1-based) exists.
inline bool OnSheet(long c) {
  return c >= 1 && c <= 256;
}

}  // namespace kovex::tpl
