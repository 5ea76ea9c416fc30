#include <gtest/gtest.h>

#include <string>

#include "platform/text/unicode.h"
#include "qkstring_text.h"

namespace {

using orvix::platform::ToUtf8;
using Text = std::optional<std::u16string>;

TEST(QKStringEscape, Replace) {
  const struct {
    LPCWSTR text, searched, replacement;
    int count;
    Text want;
  } cases[] = {
      {u"a-b-c", u"-", u"+", 2, u"a+b+c"},
      {u"abc", u"x", u"y", 0, u"abc"},
      {u"a-b", u"-", u"--", 0, u"a-b"},  // the replacement holds the searched text
      {u"abc", u"", u"x", 0, u"abc"},
      {u"abc", nullptr, u"x", 0, u"abc"},  // NULL is refused like the empty text
      {u"aaa", u"aa", u"b", 1, u"ba"},
      {u"aaa", u"a", u"", 3, u""},
      {u"aaa", u"a", nullptr, 3, u""},  // a NULL replacement is the empty text
      {u"xax", u"a", u"bcd", 1, u"xbcdx"},
      {u"abab", u"ab", u"ba", 2, u"baba"},  // an inserted replacement is not searched again
      {nullptr, u"a", u"b", 0, kNull},
  };
  for (const auto& c : cases) {
    CQKString s(c.text);
    EXPECT_EQ(s.Replace(c.searched, c.replacement), c.count) << (c.text ? ToUtf8(c.text) : "null");
    EXPECT_EQ(TextOf(s), c.want) << (c.text ? ToUtf8(c.text) : "null");
  }
}

// A result longer than a string may hold is refused whole, never left half
// rebuilt.
TEST(QKStringEscape, ReplaceBeyondTheStringLimit) {
  std::u16string text(65000, u'x');
  text[10] = text[64000] = u'a';
  const std::u16string wide(300, u'b'), fits(200, u'b');

  CQKString refused(text.c_str());
  EXPECT_EQ(refused.Replace(u"a", wide.c_str()), 0);
  EXPECT_EQ(TextOf(refused), text);

  CQKString replaced(text.c_str());
  EXPECT_EQ(replaced.Replace(u"a", fits.c_str()), 2);
  EXPECT_EQ(replaced.GetLength(), 65000 - 2 + 400);
  EXPECT_EQ(TextOf(replaced)->substr(10, 200), fits);
  EXPECT_EQ(TextOf(replaced)->back(), u'x');
}

TEST(QKStringEscape, QuoteAndUnquote) {
  const struct {
    LPCWSTR text;
    WCHAR quote;
    Text want;
  } quotes[] = {
      {u"", u'"', u"\"\""},
      {nullptr, u'"', u"\"\""},
      {u"say \"hi\"", u'"', u"\"say %22hi%22\""},
      {u"it's", u'\'', u"'it's'"},
      {u"100%", u'"', u"\"100%\""},
  };
  for (const auto& c : quotes) EXPECT_EQ(TextOf(CQKString::Quote(c.text, c.quote)), c.want);

  const struct {
    LPCWSTR text;
    Text want;
  } unquotes[] = {
      {u"x", u"x"},
      {u"\"", u"\""},
      {u"\"\"", u""},
      {u"\"say %22hi%22\"", u"say \"hi\""},
      {u"'kept'", u"'kept'"},
      {u"a%22b", u"a\"b"},
      {u"\"open", u"\"open"},
      {nullptr, kNull},
  };
  for (const auto& c : unquotes) EXPECT_EQ(TextOf(CQKString::Unquote(c.text)), c.want);

  // Text that held "%22" before quoting comes back with a double quote there.
  EXPECT_EQ(TextOf(CQKString::Unquote(CQKString::Quote(u"50%22", u'"'))), u"50\"");
  EXPECT_EQ(TextOf(CQKString::Unquote(CQKString::Quote(u"a \"b\" c", u'"'))), u"a \"b\" c");
}

TEST(QKStringEscape, Hex) {
  const struct {
    LPCWSTR text;
    Text want;
  } toHex[] = {
      {u"Az", u"417A"}, {u"\u0141", u"41"}, {u"\u00ff\u0001", u"FF01"}, {u"", u""}, {nullptr, u""},
  };
  for (const auto& c : toHex) EXPECT_EQ(TextOf(CQKString::ToHex(c.text)), c.want);

  const struct {
    LPCWSTR text;
    Text want;
  } fromHex[] = {
      {u"417a", u"Az"}, {u"417A", u"Az"}, {u"417", u""}, {u"4G", u"@"}, {u"0041", u""},
      {u"4100", u"A"},  {u"ff", u"\u00ff"}, {u"", u""}, {nullptr, u""},
  };
  for (const auto& c : fromHex) EXPECT_EQ(TextOf(CQKString::FromHex(c.text)), c.want) << (c.text ? ToUtf8(c.text) : "NULL");
}

TEST(QKStringEscape, UrlEncode) {
  const struct {
    LPCWSTR text;
    Text want;
  } cases[] = {
      {u"", u""},
      {u"abcXYZ019", u"abcXYZ019"},
      {u"a b", u"a%20b"},
      {u"-._~", u"%2d%2e%5f%7e"},
      {u"caf\u00e9", u"caf%e9"},
      {u"5\u20ac", u"5%20ac"},
      {u"x=1&y=2", u"x%3d1%26y%3d2"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(Str(c.text).UrlEncode()), c.want) << ToUtf8(c.text);
  EXPECT_EQ(TextOf(Str(nullptr).UrlEncode()), u"");

  // Long texts: runs and escapes both grow the result past its reservation.
  std::u16string mixed;
  for (int i = 0; i < 500; ++i) mixed += u"ab \u20ac";
  std::u16string want;
  for (int i = 0; i < 500; ++i) want += u"ab%20%20ac";
  EXPECT_EQ(TextOf(Str(mixed.c_str()).UrlEncode()), want);

  // Longer than a string may hold: cut behind the last whole escape.
  const std::u16string euros(20000, u'\u20ac');
  const Text cut = TextOf(Str(euros.c_str()).UrlEncode());
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->size(), 65535u);
  EXPECT_EQ(cut->substr(cut->size() - 5), u"%20ac");
}

TEST(QKStringEscape, HtmlDecode) {
  const struct {
    LPCWSTR text;
    Text want;
  } cases[] = {
      {u"plain text", u"plain text"},
      {u"&lt;b&gt; &quot;x&quot;", u"<b> \"x\""},
      {u"&LT;&Quot;", u"&LT;&Quot;"},
      {u"&amp;lt; &#60;", u"&amp;lt; &#60;"},
      {nullptr, kNull},
  };
  for (const auto& c : cases) {
    CQKString s(u"old");
    EXPECT_TRUE(s.HtmlDecode(CQKString(c.text)));
    EXPECT_EQ(TextOf(s), c.want);
  }
}

}  // namespace
