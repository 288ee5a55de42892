/*
 * Builds the library reference from the declarations in TypeLibrary: the plain-text help that
 * `kovex help` prints and one Markdown page per class plus an index. WriteClass, WriteMethod and
 * WriteParam walk a class, its methods and their parameters and hand each piece to a Writer.
 * TextWriter and MarkdownWriter lay the same pieces out in their own format, each adding to its
 * `out` string, which the caller reads at the end. UnknownTexts works apart from the writers: it
 * checks a call's string arguments against each parameter's declared texts and returns a hint for
 * each parameter whose text is not recognised.
 */
#include "server/reference.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "foundation/option_text.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// Joins the texts with ", ", each passed through Quoted; an empty list gives "".
std::string QuotedList(const std::vector<std::string>& texts) {
  std::string s;
  for (const std::string& t : texts)
    s += (s.empty() ? "" : ", ") + Quoted(t);
  return s;
}

// What else than a listed text the parameter takes, as ", nor ..." clauses.
std::string OtherForms(const ParamDoc& d, const char* joiner) {
  // Each form present adds the joiner and then its words, always in the order joined, number,
  // empty; with joiner "; or " and only or_number set the result is "; or a number".
  std::string s;
  const auto clause = [&](const std::string& what) {
    s.append(joiner);
    s.append(what);
  };
  if (!d.joined.empty()) clause("several of them joined by " + Quoted(d.joined));
  if (d.or_number) clause("a number");
  if (d.or_empty) clause("empty (not given)");
  return s;
}

}  // namespace

// Combines the declared condition with the calls that do not read the parameter: required_when
// "where A" and unread "B" give "where A, and not B"; an empty required_when gives "except B". A
// parameter that is not required always gives "".
std::string RequiredWhen(const ParamInfo& p) {
  if (!p.Required()) return "";
  std::string when = p.needs.required_when;
  if (!p.help.unread.empty()) when += (when.empty() ? "except " : ", and not ") + p.help.unread;
  return when;
}

namespace {

// kRank is indexed by p.rank, so rank 0 reads "1-D or 2-D". For an array the name loses its last
// two characters, so "Double()" with rank 2 becomes "Double array, 2-D", and a by-value read
// parameter reads "Double array, 2-D; read, by value".
std::string TypeWords(const ParamInfo& p) {
  static const char* const kRank[] = {"1-D or 2-D", "1-D", "2-D", "3-D"};
  std::string t = PTypeName(p.type);
  if (p.IsArray()) t = t.substr(0, t.size() - 2) + " array, " + kRank[p.rank];
  std::string s = t + "; " + Direction(p) + (p.byref ? ", by reference" : ", by value");
  if (p.Required()) s += ", required";
  const std::string when = RequiredWhen(p);
  if (!when.empty()) s += " " + when;
  return s;
}

// Names only, no types: a method F with parameters A and B gives "F(A, B)".
std::string Signature(const MethodInfo& m) {
  std::string s = m.name + "(";
  for (size_t i = 0; i < m.params.size(); ++i)
    s += (i ? ", " : "") + m.params[i].name;
  return s + ")";
}

// A string default is quoted and a Boolean one is written as "True" or "False"; an empty Variant
// reads "nothing". Every other type uses the Variant's own ToString.
std::string DefaultText(const Variant& v) {
  if (v.type() == VType::String) return Quoted(v.ToString());
  if (v.type() == VType::Bool) return v.ToBool() ? "True" : "False";
  if (v.type() == VType::Empty) return "nothing";
  return v.ToString();
}

// The structure of the reference, written as plain text or as Markdown.
class Writer {
 public:
  virtual ~Writer() = default;
  virtual void Title(const std::string& text) = 0;
  virtual void Heading(const std::string& text) = 0;
  virtual void Para(const std::string& text) = 0;
  // A paragraph whose spans between backticks are code.
  virtual void CodePara(const std::string& text) { Para(text); }
  virtual void Param(const std::string& name, const std::string& what, const std::string& doc) = 0;
  // The methods of a class page, each with its summary.
  virtual void Contents(const ClassInfo&) {}
  virtual void Detail(const std::string& label, const std::string& text) = 0;
  virtual void Items(const std::string& label, const std::vector<std::string>& items) = 0;
  // The page built so far; each call adds to it, and the caller reads it once everything is
  // written.
  std::string out;
};

class TextWriter : public Writer {
 public:
  void Title(const std::string& text) override { out += text + "\n\n"; }
  // The dashes below the heading match its length, so "Run" is underlined by "---".
  void Heading(const std::string& text) override {
    out += text + "\n" + std::string(text.size(), '-') + "\n";
  }
  void Para(const std::string& text) override { out += text + "\n\n"; }
  // The parameter's documentation goes on an unlabelled Detail line, indented below the name line.
  void Param(const std::string& name, const std::string& what, const std::string& doc) override {
    out += "  " + name + " (" + what + ")\n";
    if (!doc.empty()) Detail("", doc);
  }
  void Detail(const std::string& label, const std::string& text) override {
    out += "      " + (label.empty() ? "" : label + ": ") + text + "\n";
  }
  void Items(const std::string& label, const std::vector<std::string>& items) override {
    out += "      " + label + ":\n";
    for (size_t i = 0; i < items.size(); ++i) {
      char n[32];
      // The number is right-aligned in eight columns and followed by ". ", so the items stay
      // indented deeper than the label line.
      std::snprintf(n, sizeof n, "%8zu. ", i + 1);
      out += n + items[i] + "\n";
    }
  }
};

class MarkdownWriter : public Writer {
 public:
  // Blocks are separated by one blank line, and every block ends any list that Open started.
  void Title(const std::string& text) override { Block("# " + Esc(text)); }
  void Heading(const std::string& text) override { Block("## " + Esc(text)); }
  void Para(const std::string& text) override { Block(Esc(text)); }
  void CodePara(const std::string& text) override {
    std::string s;
    bool code = false;
    size_t from = 0;
    // Each backtick flips between prose and code. The text before an odd backtick is escaped, and
    // the text before an even one is kept as written, so "a_b `x_y`" gives "a\_b `x_y`". The tail
    // after the last backtick is always escaped.
    for (size_t at; (at = text.find('`', from)) != std::string::npos; from = at + 1) {
      const std::string part = text.substr(from, at - from);
      s += (code ? part : Esc(part)) + "`";
      code = !code;
    }
    Block(s + Esc(text.substr(from)));
  }
  void Param(const std::string& name, const std::string& what, const std::string& doc) override {
    Block("### `" + name + "`\n\n" + (doc.empty() ? "" : Esc(doc) + "\n\n") + "*" + Esc(what) +
          "*");
  }
  void Contents(const ClassInfo& cls) override {
    Open();
    for (const MethodInfo& m : cls.methods) {
      std::string anchor;
      // Only case is changed here: spaces and punctuation in a method name stay in the anchor as
      // they are.
      for (char c : m.name)  // the anchor of a heading: its name in lower case
        anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out += "- [" + m.name + "](#" + anchor + ")" +
             (m.summary.empty() ? "" : ": " + Esc(m.summary)) + "\n";
    }
  }
  void Detail(const std::string& label, const std::string& text) override {
    Open();
    out += "- " + (label.empty() ? "" : label + ": ") + Esc(text) + "\n";
  }
  void Items(const std::string& label, const std::vector<std::string>& items) override {
    Open();
    out += "- " + label + ":\n";
    for (size_t i = 0; i < items.size(); ++i)
      out += "  " + std::to_string(i + 1) + ". " + Esc(items[i]) + "\n";
  }

 private:
  // Characters that would turn the declarations' words into markup.
  static std::string Esc(const std::string& text) {
    std::string s;
    for (char c : text) {
      // The backslash goes in before the character itself, so "a*b" becomes "a\*b". A "<" is
      // written as an entity instead, so it cannot open an HTML tag.
      if (c == '*' || c == '_' || c == '|' || c == '\\' || c == '`') s += '\\';
      if (c == '<')
        s += "&lt;";
      else
        s += c;
    }
    return s;
  }
  void Block(const std::string& text) {
    // No blank line comes before the first block, so a page starts with its title.
    if (!out.empty()) out += "\n";
    out += text + "\n";
    list_ = false;
  }
  void Open() {
    // Only the first item after a block gets a blank line, so consecutive Detail, Items and
    // Contents lines form one list.
    if (!list_) out += "\n";
    list_ = true;
  }
  bool list_ = false;
};

// What a text read as a number holds.
std::string NumberTextWords(const ParamInfo& p) {
  // There are three wordings. If blanks are given, they are kept and fail with 13. Otherwise a
  // single number is trimmed, and anything else may be a comma-separated list. For a Variant
  // parameter, a plain number is also accepted.
  const std::string one = p.type == PType::Variant ? "a number, or a text holding one (blanks "
                                                     "trimmed)"
                                                   : "a text holding a number, blanks trimmed";
  if (p.needs.blanks_given)
    return "a text holding a number; blanks alone are given, not trimmed away, and fail with 13 "
           "(the hint names " +
           p.name + "); \"\" leaves it out";
  if (p.needs.number_text == ParamNeeds::NumberText::One) return one;
  return "a text holding a number or several separated by \",\" (\"3\" or \"1,2,3\"), each "
         "with blanks trimmed";
}

// The details always come in the same order after the parameter's own entry, and each is written
// only when its declaration has it. A required array parameter with cells thus gets its type line
// first, then "Texts", "Range" and so on, and "Cells" as a numbered list.
void WriteParam(Writer& w, const ParamInfo& p) {
  const ParamDoc& d = p.help;
  std::string what = TypeWords(p);
  if (p.optional) what += ", optional (default " + DefaultText(p.def) + ")";
  w.Param(p.name, what, d.doc);
  // The ending depends on the fallback settings. Without fallback, another text fails the call.
  // With fallback, the falls_back wording is used if present, and otherwise a general statement
  // that the method falls back.
  if (!d.texts.empty())
    w.Detail("Texts",
             QuotedList(d.texts) + OtherForms(d, "; or ") + " (" + MatchWords(d.match) +
                 (!d.fallback            ? "; another text fails the call)"
                  : d.falls_back.empty() ? "; another text is no error: the method falls back)"
                                         : "; another text is no error: " + d.falls_back + ")"));
  if (!d.unread.empty()) w.Detail("Not read", d.unread);
  if (!d.unit.empty()) w.Detail("Unit", d.unit);
  if (p.needs.ranged)
    w.Detail("Range", p.needs.range + (p.needs.outside.empty()
                                           ? ""
                                           : "; another number is no error: " + p.needs.outside));
  if (p.needs.number_text != ParamNeeds::NumberText::No) w.Detail("Number", NumberTextWords(p));
  if (!p.needs.below.empty()) w.Detail("Order", "lies below " + p.needs.below);
  if (!p.needs.holds.empty()) w.Detail("Required", p.name + " " + p.needs.holds);
  if (!d.empty.empty()) w.Detail("Left empty", d.empty);
  if (!d.cells.empty()) w.Items("Cells", d.cells);
  if (!d.rows.empty()) w.Detail("Rows", d.rows);
  if (!d.cols.empty()) w.Detail("Columns", d.cols);
  if (!d.layout.empty()) w.Detail("Layout", d.layout);
  if (!d.missing.empty()) w.Detail("Not computed", d.missing);
}

void WriteMethod(Writer& w, const ClassInfo& cls, const MethodInfo& m) {
  char id[16];
  // The dispatch id is written as eight upper-case hex digits, so 255 becomes "0x000000FF".
  std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(m.dispid));
  w.Heading(m.name);
  if (!m.summary.empty()) w.Para(m.summary);
  // Only a property put is marked; other kinds show just the signature, slot and dispatch id.
  w.Para(std::string(m.kind == MemberKind::PropertyPut ? "Property " : "") + Signature(m) +
         ": slot " + std::to_string(MethodSlot(cls, m)) + ", dispatch id " + id + ".");
  if (m.ret != PType::Void)
    w.Para("Returns a " + std::string(PTypeName(m.ret)) +
           (m.returns.empty() ? "" : ": " + m.returns));
  // Each group names its columns twice. For {A, B, C}, names is "A, B and C", and others drops the
  // first entry to give "B and C", with the plural "need". A group of two gives "B" and "needs".
  for (const std::vector<std::string>& group : m.same_rows) {
    std::string names, others;
    for (size_t i = 0; i < group.size(); ++i)
      names += (i == 0 ? "" : i + 1 == group.size() ? " and " : ", ") + group[i];
    for (size_t i = 1; i < group.size(); ++i)
      others += (i == 1 ? "" : i + 1 == group.size() ? " and " : ", ") + group[i];
    w.Para("Same rows: " + names + " hold one entry per row each; " + group[0] +
           " sets the number of rows (the first of them given, where it is not), and " + others +
           (group.size() > 2 ? " need" : " needs") + " at least as many.");
  }
  // The words change with the count: one measurement reads "it" and "the first row holding it",
  // and several read "them" and the first one holding the mark.
  if (!m.measures.empty()) {
    std::string names;
    for (size_t i = 0; i < m.measures.size(); ++i)
      names += (i == 0 ? "" : i + 1 == m.measures.size() ? " and " : ", ") + m.measures[i];
    w.Para("Measurements: " + names + ". A 1E+99 in " + (m.measures.size() > 1 ? "them" : "it") +
           ", the mark results use for a missing value, is read as that number; one warning per "
           "call names " +
           (m.measures.size() > 1 ? "the first of them that holds one, and its first row"
                                  : "the first row holding it") +
           ".");
  }
  // The parameters follow in declaration order, which is also the order of the signature.
  for (const ParamInfo& p : m.params)
    WriteParam(w, p);
}

std::string ClassLine(const ClassInfo& cls) {
  return "Interface " + cls.iface() + "; " +
         (cls.attaches ? "attaches to the host when created" : "needs no host when created") + ".";
}

// With full, the page gets a contents list and every method in detail. Otherwise each method gets
// a single Param line with its slot and summary, and an empty paragraph closes the list.
void WriteClass(Writer& w, const ClassInfo& cls, bool full) {
  w.Title(cls.progid());
  if (!cls.summary.empty()) w.Para(cls.summary);
  w.Para(ClassLine(cls));
  if (!cls.header.empty())
    w.CodePara("C++: `#include \"" + cls.header +
               "\"` (under include/kovex once installed), class `kovex::" + cls.name +
               "`. A parameter marked optional may be left off the end of a C++ call where the "
               "header gives it its default (one passed by reference never has one); "
               "`kovex::CallHint` gives a failed call the command's hint; docs/cpp.md shows how "
               "to call it.");
  if (full) {
    w.Contents(cls);
    for (const MethodInfo& m : cls.methods)
      WriteMethod(w, cls, m);
    return;
  }
  for (const MethodInfo& m : cls.methods) {
    w.Param(Signature(m), "slot " + std::to_string(MethodSlot(cls, m)), m.summary);
  }
  w.Para("");
}

// Whether a text is one the parameter recognises.
OptionTexts OptionsOf(const ParamDoc& d) {
  // Copies the matching rule and the other accepted forms, so Recognised and NotOneOf judge a text
  // exactly as the reference page describes it.
  return {d.texts, d.match, d.or_empty, d.or_number, d.joined};
}

// Checks the texts of an array up to the first one not recognised, named by
// its index.
template <class T, class F>
void CheckElements(const Array<T>& a, const std::string& name, F check) {
  // A variant element that is not a string is skipped. A 1-D array names its element by the
  // array's own lower bound plus k, so with lower bound 1 the third element is "Name(3)"; a 2-D
  // one says "(an element)". The loop stops at the first text the check rejects, so an array
  // yields at most one hint.
  for (long k = 0; k < a.size(); ++k) {
    const T& e = a.data()[k];
    std::string text;
    if constexpr (std::is_same_v<T, std::string>) {
      text = e;
    } else {
      if (e.type() != VType::String) continue;
      text = e.ToString();
    }
    std::string where =
        name + (a.Rank() == 1 ? "(" + std::to_string(a.LBound(1) + k) + ")" : " (an element)");
    if (!check(where, text)) return;
  }
}

}  // namespace

// For example, with attaches set and a dispid of kDispIdBase + 2, the slot is 2 - 2 + 1 = 1.
int MethodSlot(const ClassInfo& cls, const MethodInfo& m) {
  // The slot follows from the dispatch id, so a slot kept for a method not
  // built yet (ClassBuilder::Skip) still counts.
  return static_cast<int>(m.dispid - kDispIdBase) - (cls.attaches ? 2 : 0) + 1;
}

const char* Direction(const ParamInfo& p) {
  // A result parameter reads "result" whatever its writes flag says; writes alone gives "both".
  if (p.out) return "result";
  if (p.writes) return "both";
  return "read";
}

// What the general page says of the mark of a missing value in a data column.
const char kMissingMark[] =
    "The mark of a missing value, 1E+99, is an ordinary number in a data column: no\n"
    "method skips it there (a response of 1E+99 enters an ANOVA, an ANOM or a test as\n"
    "that number), so remove such cells before calling. A method that reads\n"
    "measurements says where one stands, in one warning per call naming the first\n"
    "column and row that hold it. Only where a parameter's entry gives 1E+99 a meaning\n"
    "of its own is it read so, without a warning (a life-data end of 1E+99 is a unit\n"
    "still running, a plotted point of 1E+99 one not plotted, a held value of 1E+99 a\n"
    "parameter left free).\n\n";

std::string HelpText() {
  // A general page: usage, the rule for leaving parameters out and the missing-value mark,
  // followed by one line per class in the order TypeLibrary sorts them.
  std::string s =
      "kovex: the classes of the library. `kovex help PROGID` shows a class and its\n"
      "methods, `kovex help PROGID METHOD` every parameter of a method (meaning,\n"
      "direction, rank, recognised texts, result cells); `kovex classes` prints the\n"
      "same as JSON.\n\n"
      "A request may leave out any parameter not marked \"required\": an optional one\n"
      "takes its default, any other is passed empty (\"\", 0, false, an array not\n"
      "dimensioned) and its \"Left empty\" entry says what the method then does. A request that "
      "leaves out required parameters fails with\n"
      "449, naming all of them; results may always be left out.\n\n";
  s += kMissingMark;
  for (const ClassInfo* c : TypeLibrary::Get().Classes()) {
    std::string name = c->progid();
    // Pads the progid to at least 22 columns and always two spaces past its end, so the summaries
    // line up unless a name is 21 characters or longer.
    name.resize(std::max<size_t>(name.size() + 2, 22), ' ');
    s += "  " + name + (c->summary.empty() ? "" : c->summary) + "\n";
  }
  return s;
}

std::string HelpText(const ClassInfo& cls) {
  TextWriter w;
  WriteClass(w, cls, false);
  // The class is written without full detail, so each method gets one line, and a hint for the
  // per-method help follows.
  return w.out + "`kovex help " + cls.progid() + " METHOD` shows the parameters of a method.\n";
}

std::string HelpText(const ClassInfo& cls, const MethodInfo& m) {
  // The title is written here because WriteMethod starts at the method's heading.
  TextWriter w;
  w.Title(cls.progid());
  WriteMethod(w, cls, m);
  return w.out;
}

// Each class gets its own MarkdownWriter, so the list state and `out` of one page never carry into
// the next. The index table gets one row per class, in the same order.
std::map<std::string, std::string> ReferencePages() {
  std::map<std::string, std::string> pages;
  std::string index =
      "# The kovex reference\n\n"
      "Generated from the declarations of the classes by `kovex docs DIR`; the same\n"
      "text is printed by `kovex help PROGID METHOD`. Each parameter shows its type,\n"
      "whether the method reads it, writes it as a result, or both, the rank of an\n"
      "array, the texts it recognises and what each cell of a result holds.\n\n"
      "A request may leave out any parameter not marked *required*: an optional one\n"
      "takes its default, any other is passed empty (\"\", 0, false, an array not\n"
      "dimensioned) and its \"Left empty\" entry says what the method then does. A request that "
      "leaves out required\n"
      "parameters fails with 449, naming all of them; results may always be left out.\n\n" +
      std::string(kMissingMark) +
      "Calling a class from C++ through the installed package (arrays, indexing,\n"
      "truth values, variants, errors): [cpp.md](cpp.md).\n\n"
      "| Class | What it is for |\n|---|---|\n";
  for (const ClassInfo* c : TypeLibrary::Get().Classes()) {
    MarkdownWriter w;
    WriteClass(w, *c, true);
    pages[c->name + ".md"] = w.out;
    std::string about = c->summary;
    // A '|' would split the table cell and a newline would end the row, so both become spaces in
    // the index only; the class page keeps its summary as it is.
    for (char& ch : about)
      if (ch == '|' || ch == '\n') ch = ' ';
    index += "| [" + c->progid() + "](" + c->name + ".md) | " + about + " |\n";
  }
  pages["index.md"] = index;
  return pages;
}

// Returns at most one entry per parameter. Parameters with no declared texts, result parameters
// and ones the call does not read are skipped. Only positions present in both m.params and args
// are checked, so a call with fewer arguments checks fewer parameters.
std::vector<UnknownText> UnknownTexts(const MethodInfo& m, const std::vector<Variant>& args) {
  std::vector<UnknownText> found;
  const CallArgs call{m.params, args};
  for (size_t i = 0; i < m.params.size() && i < args.size(); ++i) {
    const ParamInfo& p = m.params[i];
    if (p.help.texts.empty() || p.out) continue;
    // A parameter this call does not read: whatever it holds changes nothing.
    if (p.help.unread_if && p.help.unread_if(call)) continue;
    const Variant& v = args[i];
    auto check = [&](const std::string& where, const std::string& text) {
      const OptionTexts options = OptionsOf(p.help);
      if (Recognised(options, text)) return true;
      // not_one_of keeps the bare refusal; hint may get the fallback wording added. The fallback
      // wording is added only when the parameter both falls back and describes how.
      std::string not_one_of = NotOneOf(options, where, text), hint = not_one_of;
      // A warning says what the method did instead.
      if (p.help.fallback && !p.help.falls_back.empty())
        hint +=
            "; " + (Trim(text).empty() && !p.help.falls_back_blank.empty() ? p.help.falls_back_blank
                                                                           : p.help.falls_back);
      found.push_back({std::move(hint), p.help.fallback, p.name, std::move(not_one_of)});
      return false;
    };
    // Only a string, a string array or a variant array is checked; any other argument type is
    // passed over without a hint.
    if (v.type() == VType::String) {
      check(p.name, v.ToString());
    } else if (v.type() == VType::ArrayString) {
      CheckElements(v.ToStringArray(), p.name, check);
    } else if (v.type() == VType::ArrayVariant) {
      CheckElements(v.ToVariantArray(), p.name, check);
    }
  }
  return found;
}

}  // namespace kovex
