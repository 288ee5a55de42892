/*
 * Evaluates the formulas of one worksheet by recursive descent, computing each value while the
 * text is read, with no separate syntax tree. Of accepts only formula cells and turns the value
 * from CellValue into a result. CellValue memoizes each formula cell, marks cells under evaluation
 * to catch cycles, and runs a FormulaParser over the text. The parser calls back into the same
 * FormulaResults for referenced cells (CellValue), nesting (Enter/Leave) and work (Spend), so the
 * depth, work count and memo are shared across every formula evaluated through one object. An
 * Unknown value anywhere means the formula gets no result.
 */
#include "foundation/formula_eval.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "foundation/a1_refs.h"
#include "foundation/text.h"
#include "foundation/worksheet.h"

namespace kovex {
namespace {

using V = FormulaValue;

// Bounds on the evaluation of one sheet: nesting (parentheses, signs,
// function calls and references to formula cells, all counted together, so
// that the evaluation stays well inside the stack), and cells and rows
// visited in all (a sheet of ranges over ranges stays a bounded save).
constexpr int kMaxDepth = 256;
// Spend adds one unit per formula cell evaluated and one per cell a range walk visits; past this
// total every further Spend fails.
constexpr long kMaxWork = 4'000'000;
// Joined or repeated text longer than this gives #VALUE!, e.g. REPT("ab",20000) would be 40000
// characters.
constexpr size_t kMaxText = 32767;

// Range bounds keep their default 0; only Primary sets them.
V Make(V::Kind kind, double number = 0, std::string text = "") {
  V v;
  v.kind = kind;
  v.number = number;
  v.text = std::move(text);
  return v;
}
V Num(double x) {
  // Overflow or a NaN (1e308*10, or a negative base raised to a fractional power) becomes #NUM!,
  // so no infinity or NaN reaches a result.
  if (!std::isfinite(x)) return Make(V::Error, 0, "#NUM!");
  return Make(V::Number, x);
}
V Txt(std::string s) {
  return Make(V::Text, 0, std::move(s));
}
V Truth(bool b) {
  return Make(V::Truth, b ? 1.0 : 0.0);
}
V Err(const char* name) {
  return Make(V::Error, 0, name);
}
V Unknown() {
  return Make(V::Unknown);
}
// Both failures propagate: operators hand on the first failed operand unchanged.
bool Failed(const V& v) {
  return v.kind == V::Error || v.kind == V::Unknown;
}

// A value as a number for arithmetic: blank 0, truth 1 or 0, numeric text.
V AsNumber(const V& v) {
  // Error and Unknown pass through unchanged; a text that does not read as a number gives #VALUE!.
  switch (v.kind) {
    case V::Number:
      return v;
    case V::Blank:
      return Num(0);
    case V::Truth:
      return Num(v.number);
    case V::Text: {
      double x;
      if (TryTextToNumber(v.text, x)) return Num(x);
      return Err("#VALUE!");
    }
    case V::Range:
      return Unknown();  // implicit intersection is not evaluated
    default:
      return v;
  }
}

// Numbers are written by NumToText, truths as TRUE or FALSE; failures pass through.
V AsText(const V& v) {
  switch (v.kind) {
    case V::Text:
      return v;
    case V::Blank:
      return Txt("");
    case V::Number:
      return Txt(NumToText(v.number));
    case V::Truth:
      return Txt(v.number != 0 ? "TRUE" : "FALSE");
    case V::Range:
      return Unknown();
    default:
      return v;
  }
}

// Ordering of two values as a comparison sees them: numbers before texts
// before truth values; texts without regard to case; blank as the other
// side's empty value.
int Compare(V a, V b) {
  // A blank compared with a number reads as 0, with a truth as FALSE, with a text as "", so a
  // blank is less than 1 and equal to 0.
  if (a.kind == V::Blank && b.kind == V::Blank) return 0;
  if (a.kind == V::Blank) a = b.kind == V::Text ? Txt("") : Make(b.kind);
  if (b.kind == V::Blank) b = a.kind == V::Text ? Txt("") : Make(a.kind);
  auto rank = [](const V& v) { return v.kind == V::Number ? 0 : v.kind == V::Text ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
  if (a.kind == V::Text) {
    const std::string x = UCase(a.text), y = UCase(b.text);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  // Truths compare by their stored 1 or 0, so FALSE comes before TRUE.
  return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

// A text pattern with * (any run) and ? (any one character), ~ escaping
// either; letters without regard to case.
bool Matches(const std::string& text, const std::string& pattern) {
  // Greedy matching with backtracking to the last *: for "ab*d" against "abcd" the * first takes
  // nothing, 'd' fails against 'c', and the * then takes 'c'.
  const std::string t = UCase(text), p = UCase(pattern);
  size_t ti = 0, pi = 0, star = std::string::npos, mark = 0;
  while (ti < t.size()) {
    // A ~ matches only when the next pattern character equals the text's character, so ~* matches
    // only a literal *; a ~ followed by any other character matches nothing.
    if (pi < p.size() && p[pi] == '~' && pi + 1 < p.size() && t[ti] == p[pi + 1]) {
      ti++, pi += 2;
    } else if (pi < p.size() && p[pi] == '?') {
      ti++, pi++;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++, mark = ti;
    } else if (pi < p.size() && p[pi] != '~' && p[pi] == t[ti]) {
      ti++, pi++;
    } else if (star != std::string::npos) {
      // The last * takes one more text character and matching resumes just after the *.
      pi = star + 1, ti = ++mark;
    } else {
      return false;
    }
  }
  // With the text used up, only trailing stars may remain, each matching an empty run.
  while (pi < p.size() && p[pi] == '*')
    ++pi;
  return pi == p.size();
}

// A COUNTIF criterion: an operator (=, <>, <, >, <=, >=; = when none) and
// the value after it, a number where it reads as one.
struct Criterion {
  std::string op = "=";
  V value;
  bool Holds(const V& cell) const {
    // The empty criterion ("" or "=") matches blank cells and empty texts, "<>" matches every
    // other cell, and the ordering operators match nothing.
    if (value.kind == V::Text && value.text.empty()) {
      const bool empty = cell.kind == V::Blank || (cell.kind == V::Text && cell.text.empty());
      return op == "=" ? empty : op == "<>" ? !empty : false;
    }
    // A text with = or <> is a wildcard pattern tried on text cells only, so "<>abc" also holds
    // for every number and blank.
    if (value.kind == V::Text && (op == "=" || op == "<>")) {
      const bool hit = cell.kind == V::Text && Matches(cell.text, value.text);
      return op == "=" ? hit : !hit;
    }
    // Numbers (and ordered texts) compare only with their own kind.
    const bool sameKind = cell.kind == value.kind;
    // Cells of another kind satisfy only <>: ">5" fails on a text or blank cell, while "<>5" holds
    // for both.
    if (!sameKind) return op == "<>";
    const int c = Compare(cell, value);
    if (op == "=") return c == 0;
    if (op == "<>") return c != 0;
    if (op == "<") return c < 0;
    if (op == ">") return c > 0;
    if (op == "<=") return c <= 0;
    return c >= 0;
  }
};

// Two-character operators are tried before their one-character prefixes, so "<=10" reads as <=
// with the number 10 and "apple" as = with a text; a blank criterion becomes the empty text.
Criterion ReadCriterion(const V& v) {
  Criterion c;
  if (v.kind == V::Number || v.kind == V::Truth) {
    c.value = v;
    return c;
  }
  std::string s = v.kind == V::Text ? v.text : "";
  for (const char* op : {"<=", ">=", "<>", "<", ">", "="})
    if (s.rfind(op, 0) == 0) {
      c.op = op;
      s = s.substr(std::string(op).size());
      break;
    }
  double x;
  c.value = TryTextToNumber(s, x) ? Num(x) : Txt(s);
  return c;
}

}  // namespace

// Recursive descent over one formula text, evaluating as it reads.
class FormulaParser {
 public:
  // The text is held by reference and must outlive the parser.
  FormulaParser(FormulaResults& sheet, const std::string& text) : sheet_(sheet), s_(text) {}

  // Text left unread after the expression (a stray token) gives Unknown; a top-level reference is
  // reduced to a single cell's value.
  V Run() {
    V v = Scalar(Comparison());
    Blanks();
    if (i_ != s_.size()) return Unknown();
    return v;
  }

 private:
  // A reference used as a value: a single cell's value; a larger range has
  // no single value here (no implicit intersection).
  V Scalar(const V& v) {
    if (v.kind != V::Range) return v;
    if (v.r1 != v.r2 || v.c1 != v.c2) return Unknown();
    return sheet_.CellValue(v.r1, v.c1);
  }

  void Blanks() {
    while (i_ < s_.size() && s_[i_] == ' ')
      ++i_;
  }
  // Blanks are skipped even when the token does not match, so the position may move past spaces.
  bool Take(const char* token) {
    Blanks();
    const size_t n = std::char_traits<char>::length(token);
    if (s_.compare(i_, n, token) != 0) return false;
    i_ += n;
    return true;
  }

  // Lowest precedence, chained left to right: 1<2=TRUE compares 1<2 first, then TRUE=TRUE, giving
  // TRUE.
  V Comparison() {
    V a = Join();
    for (;;) {
      std::string op;
      for (const char* o : {"<=", ">=", "<>", "<", ">", "="})
        if (Take(o)) {
          op = o;
          break;
        }
      if (op.empty()) return a;
      a = Scalar(a);
      V b = Scalar(Join());
      // The first failed operand is kept, but the loop goes on so the rest of the chain is still
      // consumed.
      if (Failed(a) || Failed(b)) {
        a = Failed(a) ? a : b;
        continue;
      }
      const int c = Compare(a, b);
      a = Truth(op == "="    ? c == 0
                : op == "<>" ? c != 0
                : op == "<"  ? c < 0
                : op == ">"  ? c > 0
                : op == "<=" ? c <= 0
                             : c >= 0);
    }
  }

  // Joining binds looser than arithmetic: 1+2&3 adds first and gives the text "33".
  V Join() {
    V a = Sum();
    while (Take("&")) {
      V b = Sum();
      V x = AsText(Scalar(a)), y = AsText(Scalar(b));
      if (Failed(x) || Failed(y)) {
        a = Failed(x) ? x : y;
        continue;
      }
      if (x.text.size() + y.text.size() > kMaxText) {
        a = Err("#VALUE!");
        continue;
      }
      a = Txt(x.text + y.text);
    }
    return a;
  }

  // The shared left-associative loop of one precedence level: next parses the tighter level and
  // ops lists its one-character operators, so 2^3^2 is (2^3)^2 = 64.
  template <class Next, class Op>
  V Arithmetic(Next next, const char* ops, Op op) {
    V a = (this->*next)();
    for (;;) {
      Blanks();
      if (i_ >= s_.size() ||
          std::char_traits<char>::find(ops, std::char_traits<char>::length(ops), s_[i_]) == nullptr)
        return a;
      const char o = s_[i_++];
      V b = (this->*next)();
      V x = AsNumber(Scalar(a)), y = AsNumber(Scalar(b));
      a = Failed(x) ? x : Failed(y) ? y : op(o, x.number, y.number);
    }
  }

  V Sum() {
    return Arithmetic(&FormulaParser::Product, "+-",
                      [](char o, double x, double y) { return Num(o == '+' ? x + y : x - y); });
  }
  V Product() {
    return Arithmetic(&FormulaParser::Power, "*/", [](char o, double x, double y) {
      // Division by zero, and 0 raised to a negative power below, give #DIV/0! instead of an
      // infinity.
      if (o == '/' && y == 0) return Err("#DIV/0!");
      return Num(o == '*' ? x * y : x / y);
    });
  }
  V Power() {
    return Arithmetic(&FormulaParser::Signed, "^", [](char, double x, double y) {
      if (x == 0 && y < 0) return Err("#DIV/0!");
      return Num(std::pow(x, y));
    });
  }

  // Every nested level of a formula passes through here (a parenthesis, a
  // function's argument or a sign), so the sheet's nesting bound is kept
  // here; a formula nested deeper has no value.
  V Signed() {
    // The guard object calls Leave on every return path after a successful Enter.
    if (!sheet_.Enter()) return Unknown();
    struct Leave {
      FormulaResults& r;
      ~Leave() { r.Leave(); }
    } leave{sheet_};
    // Each sign recurses, so --1 enters two levels and gives 1; a sign binds tighter than ^,
    // making -2^2 equal to 4.
    if (Take("-")) {
      V x = AsNumber(Scalar(Signed()));
      return Failed(x) ? x : Num(-x.number);
    }
    if (Take("+")) return Signed();
    V v = Primary();
    // Percent is postfix and repeatable: 50%% is 0.005.
    while (Take("%")) {
      V x = AsNumber(Scalar(v));
      v = Failed(x) ? x : Num(x.number / 100);
    }
    return v;
  }

  // Any character left over once numbers, texts and references are ruled out is read as a name.
  V Primary() {
    Blanks();
    if (i_ >= s_.size()) return Unknown();
    const char c = s_[i_];
    if (c == '(') {
      ++i_;
      V v = Comparison();
      // A missing closing parenthesis gives Unknown.
      if (!Take(")")) return Unknown();
      return v;
    }
    if (c == '"') return Quoted();
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return Number();
    if (std::optional<A1Ref> a = ParseA1Ref(s_, i_)) {
      std::optional<A1Ref> b = a;
      if (Take(":")) {
        Blanks();
        b = ParseA1Ref(s_, i_);
        if (!b) return Unknown();
      }
      V r = Make(V::Range);
      // Corners are normalised, so B2:A1 is the same range as A1:B2.
      r.r1 = std::min(a->row, b->row), r.r2 = std::max(a->row, b->row);
      r.c1 = std::min(a->col, b->col), r.c2 = std::max(a->col, b->col);
      return r;
    }
    // A name: a function when "(" follows, else TRUE or FALSE.
    size_t j = i_;
    while (j < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[j])) || s_[j] == '.'))
      ++j;
    const std::string name = UCase(s_.substr(i_, j - i_));
    i_ = j;
    if (name.empty()) return Unknown();
    // A name without "(" is valid only as TRUE or FALSE.
    if (!Take("(")) {
      if (name == "TRUE" || name == "FALSE") return Truth(name == "TRUE");
      return Unknown();
    }
    std::vector<V> args;
    // An empty list is allowed, passing no arguments.
    if (!Take(")")) {
      do {
        args.push_back(Comparison());
      } while (Take(","));
      if (!Take(")")) return Unknown();
    }
    return Call(name, args);
  }

  // A doubled quotation mark inside the text stands for one: "a""b" gives a"b.
  V Quoted() {
    std::string t;
    for (++i_; i_ < s_.size(); ++i_) {
      if (s_[i_] == '"') {
        if (i_ + 1 < s_.size() && s_[i_ + 1] == '"') {
          t += '"';
          ++i_;
          continue;
        }
        ++i_;
        return Txt(std::move(t));
      }
      t += s_[i_];
    }
    return Unknown();  // no closing quotation mark
  }

  // The exponent is read only when a digit follows E and its optional sign, so "1E" stops before
  // the E; the whole span is checked by TryTextToNumber, so "1.2.3" gives Unknown.
  V Number() {
    size_t j = i_;
    while (j < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[j])) || s_[j] == '.'))
      ++j;
    if (j < s_.size() && (s_[j] == 'E' || s_[j] == 'e')) {
      size_t k = j + 1;
      if (k < s_.size() && (s_[k] == '+' || s_[k] == '-')) ++k;
      if (k < s_.size() && std::isdigit(static_cast<unsigned char>(s_[k]))) {
        j = k;
        while (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j])))
          ++j;
      }
    }
    double x;
    const bool ok = TryTextToNumber(s_.substr(i_, j - i_), x);
    i_ = j;
    return ok ? Num(x) : Unknown();
  }

  // Every cell of a range, blank ones included, row by row; false when the
  // sheet's allowance is spent.
  template <class F>
  bool EachCell(const V& r, F&& f) {
    // The whole range is paid for before any cell is visited, so a range beyond the allowance
    // reads none; A1:B3 costs 6.
    const long count = static_cast<long>(r.r2 - r.r1 + 1) * (r.c2 - r.c1 + 1);
    if (!sheet_.Spend(count)) return false;
    for (int row = r.r1; row <= r.r2; ++row)
      for (int col = r.c1; col <= r.c2; ++col)
        f(sheet_.CellValue(row, col));
    return true;
  }

  // The values of an argument: a range's cells, or the value itself.
  std::vector<V> Cells(const V& arg, bool& ok) {
    std::vector<V> out;
    if (arg.kind != V::Range) {
      out.push_back(arg);
      return out;
    }
    // ok only ever turns false here, so a caller can carry it across several calls.
    ok = EachCell(arg, [&](const V& v) { out.push_back(v); }) && ok;
    return out;
  }

  V Call(const std::string& name, const std::vector<V>& args) {
    // An Unknown argument makes the whole call Unknown; errors are left to each function.
    for (const V& a : args)
      if (a.kind == V::Unknown) return a;
    // A text test counts only as TRUE or FALSE in any case, anything else is #VALUE!; a missing
    // third argument gives FALSE, and a chosen blank cell gives 0.
    if (name == "IF") {
      if (args.size() < 2 || args.size() > 3) return Unknown();
      V test = Scalar(args[0]);
      if (test.kind == V::Text) {
        const std::string u = UCase(test.text);
        if (u != "TRUE" && u != "FALSE") return Err("#VALUE!");
        test = Truth(u == "TRUE");
      }
      test = AsNumber(test);
      if (Failed(test)) return test;
      const V pick =
          Scalar(test.number != 0 ? args[1] : (args.size() == 3 ? args[2] : Truth(false)));
      return pick.kind == V::Blank ? Num(0) : pick;
    }
    // Only numbers count inside a range (texts and truths are skipped), while direct arguments are
    // converted, so SUM("2",TRUE) is 3.
    if (name == "SUM") {
      double total = 0;
      for (const V& a : args) {
        bool ok = true;
        for (const V& v : Cells(a, ok)) {
          if (Failed(v)) return v;
          if (a.kind == V::Range) {
            if (v.kind == V::Number) total += v.number;
            continue;
          }
          V x = AsNumber(v);
          if (Failed(x)) return x;
          total += x.number;
        }
        if (!ok) return Unknown();
      }
      return Num(total);
    }
    // Every argument must be a range shaped like the first; a cell that is not a number counts as
    // 0, so {2,3} and {4,"x"} give 2*4+3*0 = 8.
    if (name == "SUMPRODUCT") {
      if (args.empty()) return Unknown();
      std::vector<double> product;
      for (const V& a : args) {
        if (a.kind != V::Range || a.r2 - a.r1 != args[0].r2 - args[0].r1 ||
            a.c2 - a.c1 != args[0].c2 - args[0].c1)
          return a.kind == V::Range ? Err("#VALUE!") : Unknown();
        bool ok = true;
        std::vector<V> cells = Cells(a, ok);
        if (!ok) return Unknown();
        if (product.empty()) product.assign(cells.size(), 1.0);
        for (size_t k = 0; k < cells.size(); ++k) {
          if (Failed(cells[k])) return cells[k];
          product[k] *= cells[k].kind == V::Number ? cells[k].number : 0;
        }
      }
      double total = 0;
      for (double x : product)
        total += x;
      return Num(total);
    }
    if (name == "COUNTIF") {
      if (args.size() != 2 || args[0].kind != V::Range) return Unknown();
      const V wanted = Scalar(args[1]);
      if (Failed(wanted)) return wanted;
      const Criterion crit = ReadCriterion(wanted);
      double count = 0;
      // Each cell adds the bool from Holds, 1 or 0.
      if (!EachCell(args[0], [&](const V& v) { count += crit.Holds(v); })) return Unknown();
      return Num(count);
    }
    // Order 0 counts the larger numbers, any other order the smaller; rank is that count plus 1.
    // For 5 in {7,5,9} descending it is 3, and equal values share a rank.
    if (name == "RANK") {
      if (args.size() < 2 || args.size() > 3 || args[1].kind != V::Range) return Unknown();
      V x = AsNumber(Scalar(args[0]));
      if (Failed(x)) return x;
      V order = args.size() == 3 ? AsNumber(Scalar(args[2])) : Num(0);
      if (Failed(order)) return order;
      bool found = false;
      double before = 0;
      V failure{};
      if (!EachCell(args[1], [&](const V& v) {
            if (Failed(v)) failure = v;
            if (v.kind != V::Number) return;
            found = found || v.number == x.number;
            before += order.number == 0 ? v.number > x.number : v.number < x.number;
          }))
        return Unknown();
      // An error anywhere in the range wins, the last one seen, even when x was found.
      if (Failed(failure)) return failure;
      return found ? Num(before + 1) : Err("#N/A");
    }
    if (name == "REPT") {
      if (args.size() != 2) return Unknown();
      V t = AsText(Scalar(args[0])), n = AsNumber(Scalar(args[1]));
      if (Failed(t)) return t;
      if (Failed(n)) return n;
      // The count is truncated toward zero, so 2.9 repeats twice; the length is checked before the
      // text is built.
      const double times = std::trunc(n.number);
      if (times < 0 || times * static_cast<double>(t.text.size()) > kMaxText) return Err("#VALUE!");
      std::string out;
      for (long k = 0; k < static_cast<long>(times); ++k)
        out += t.text;
      return Txt(std::move(out));
    }
    return Unknown();
  }

  FormulaResults& sheet_;
  const std::string& s_;
  // CellValue builds a parser only for texts starting with "=".
  size_t i_ = 1;  // past the "="
};

// calls mirrors each open parenthesis, so a ")" undoes a level only if its "(" followed a name.
// For =IF(A1,(SUM(B1)),0) the bare parenthesis adds nothing and the result is 2; a ")" with no
// open "(" is ignored, and an unclosed quote runs to the end.
int FunctionNesting(const std::string& formula) {
  std::vector<bool> calls;  // per open parenthesis: a function's
  int open = 0, deepest = 0;
  auto inName = [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_' || c >= 0x80;
  };
  for (size_t i = 0; i < formula.size(); ++i) {
    const char c = formula[i];
    if (c == '"' || c == '\'') {  // a text or a quoted sheet name, quotes doubled within
      for (++i; i < formula.size(); ++i) {
        if (formula[i] != c) continue;
        if (i + 1 < formula.size() && formula[i + 1] == c) {
          ++i;
          continue;
        }
        break;
      }
    } else if (c == '(') {
      const bool call = i > 0 && inName(static_cast<unsigned char>(formula[i - 1]));
      calls.push_back(call);
      if (call) deepest = std::max(deepest, ++open);
    } else if (c == ')' && !calls.empty()) {
      open -= calls.back();
      calls.pop_back();
    }
  }
  return deepest;
}

// depth_ is shared by nested expressions and referenced formulas alike, so a long chain of
// references counts against the same bound.
bool FormulaResults::Enter() {
  if (depth_ >= kMaxDepth) return false;
  ++depth_;
  return true;
}

void FormulaResults::Leave() {
  --depth_;
}

// work_ never decreases, so once past kMaxWork every later Spend through this object fails.
bool FormulaResults::Spend(long units) {
  work_ += units;
  return work_ <= kMaxWork;
}

// A constant is a number when its text reads as one, otherwise text.
FormulaValue FormulaResults::CellValue(int row, int col) {
  const Cell* cell = sheet_.Find(row, col);
  if (cell == nullptr || cell->value.empty()) return Make(V::Blank);
  const std::string& text = cell->value;
  if (text[0] != '=') {
    double x;
    return TryTextToNumber(text, x) ? Num(x) : Txt(text);
  }
  const auto key = std::make_pair(row, col);
  if (auto it = memo_.find(key); it != memo_.end()) return it->second;
  // A formula that reaches itself, or nests past the bound, has no value.
  if (open_.count(key) || !Spend(1) || !Enter()) return Unknown();
  open_[key] = true;
  V v = FormulaParser(*this, text).Run();
  Leave();
  open_.erase(key);
  if (v.kind == V::Range) v = Unknown();
  memo_[key] = v;
  return v;
}

// Only Number, Blank (as 0) and Text give a result; truths, errors and Unknown give none.
std::optional<FormulaResult> FormulaResults::Of(int row, int col) {
  const Cell* cell = sheet_.Find(row, col);
  if (cell == nullptr || cell->value.empty() || cell->value[0] != '=') return std::nullopt;
  const V v = CellValue(row, col);
  switch (v.kind) {
    case V::Number:
      return FormulaResult{false, v.number, ""};
    case V::Blank:
      return FormulaResult{false, 0, ""};
    case V::Text:
      return FormulaResult{true, 0, v.text};
    default:
      return std::nullopt;
  }
}

}  // namespace kovex
