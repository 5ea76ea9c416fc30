#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/unicode.h"
#include "qkstring_text.h"

namespace {

using orvix::platform::ToUtf8;
using Text = std::optional<std::u16string>;

// Takes every token off source; each step's token and what remains.
struct Step {
  Text token, rest;
};

std::vector<Step> Tokens(LPCWSTR source, LPCWSTR delimiters) {
  CQKString rest(source), set(delimiters), token(u"untouched");
  std::vector<Step> steps;
  while (token.ExtractToken(rest, set)) steps.push_back({TextOf(token), TextOf(rest)});
  EXPECT_EQ(TextOf(token), steps.empty() ? Text(u"untouched") : steps.back().token) << "FALSE leaves the token";
  return steps;
}

bool operator==(const Step& a, const Step& b) { return a.token == b.token && a.rest == b.rest; }

void PrintTo(const Step& s, std::ostream* os) {
  *os << "{" << (s.token ? ToUtf8(*s.token) : "null") << " | " << (s.rest ? ToUtf8(*s.rest) : "null") << "}";
}

TEST(QKStringTokens, ExtractToken) {
  const struct {
    LPCWSTR source, delimiters;
    std::vector<Step> want;
  } cases[] = {
      {u" a, b", u",", {{u"a", u" b"}, {u"b", u""}}},
      {u",x", u",", {{u"", u"x"}, {u"x", u""}}},
      {u"\"  a,b  \",c", u",", {{u"a,b", u"c"}, {u"c", u""}}},
      {u"\"q\"xy", u",", {{u"q", u"y"}, {u"y", u""}}},  // the character after the quote is lost
      {u"'it' ok", u" ", {{u"it", u"ok"}, {u"ok", u""}}},
      {u"\"open, end", u",", {{u"\"open, end", u""}}},
      {u"a\"b,c", u",", {{u"a\"b", u"c"}, {u"c", u""}}},
      {u"a;b,c", u";,", {{u"a", u"b,c"}, {u"b", u"c"}, {u"c", u""}}},
      {u"a,b", nullptr, {{u"a,b", u""}}},  // no delimiter set: the whole source
      {u"   ", u",", {}},
      {u"", u",", {}},
      {nullptr, u",", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.source, c.delimiters), c.want) << (c.source ? ToUtf8(c.source) : "null");
}

TEST(QKStringTokens, StartsWithAndEndsWith) {
  const struct {
    LPCWSTR text, piece;
    BOOL matchCase, starts, ends;
  } cases[] = {
      {u"Hello", u"he", TRUE, FALSE, FALSE},
      {u"Hello", u"he", FALSE, TRUE, FALSE},
      {u"Hello", u"LO", FALSE, FALSE, TRUE},
      {u"Hello", u"lo", TRUE, FALSE, TRUE},
      {u"Hello", u"Hello!", FALSE, FALSE, FALSE},
      {u"Hello", u"", TRUE, TRUE, TRUE},
      {u"Hello", u"", FALSE, TRUE, TRUE},
      {u"", u"", FALSE, TRUE, TRUE},
      {u"Hello", nullptr, TRUE, FALSE, FALSE},
      {nullptr, u"", TRUE, TRUE, TRUE},
      {nullptr, u"", FALSE, FALSE, TRUE},
      {nullptr, u"a", FALSE, FALSE, FALSE},
      {nullptr, nullptr, TRUE, FALSE, FALSE},
  };
  for (const auto& c : cases) {
    const CQKString s(c.text);
    const std::string label = (c.text ? ToUtf8(c.text) : "null") + " / " + (c.piece ? ToUtf8(c.piece) : "NULL") +
                              (c.matchCase ? " (case)" : "");
    EXPECT_EQ(s.StartsWith(c.piece, c.matchCase), c.starts) << label;
    EXPECT_EQ(s.EndsWith(c.piece, c.matchCase), c.ends) << label;
  }
}

TEST(QKStringTokens, Contains) {
  const struct {
    LPCWSTR text, searched;
    BOOL matchCase, want;
  } cases[] = {
      {u"HELLO", u"ell", FALSE, TRUE},  {u"HELLO", u"ell", TRUE, FALSE}, {u"hello", u"ell", TRUE, TRUE},
      {u"hello", u"", TRUE, TRUE},      {u"", u"", TRUE, TRUE},           {u"", u"", FALSE, TRUE},
      {u"hello", nullptr, TRUE, FALSE}, {u"hello", nullptr, FALSE, FALSE},
      {nullptr, u"", TRUE, FALSE},      {nullptr, u"", FALSE, FALSE},     {u"", u"", FALSE, TRUE},
      {u"hello", u"xyz", FALSE, FALSE}, {u"Hello", u"LLO", FALSE, TRUE},  {u"hELLO", u"llo", FALSE, TRUE},
      // Only ASCII letters are folded: other letters must match in case.
      {u"\u00c4rger", u"\u00e4r", FALSE, FALSE}, {u"\u00c4rger", u"\u00c4R", FALSE, TRUE},
      {u"\u00e4rger", u"\u00e4r", FALSE, TRUE},  {u"\u00c4rger", u"\u00c4r", FALSE, TRUE},
  };
  // In this order the cache meets each kind of neighbour: the same text in
  // another case, a null text followed by an empty one, and texts whose
  // letters differ only outside ASCII.
  for (const auto& c : cases) {
    EXPECT_EQ(Str(c.text).Contains(c.searched, c.matchCase), c.want)
        << (c.text ? ToUtf8(c.text) : "null") << " / " << (c.searched ? ToUtf8(c.searched) : "NULL")
        << (c.matchCase ? " (case)" : "");
  }
}

}  // namespace
