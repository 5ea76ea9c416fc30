#include "support/cmdline_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Options = std::vector<std::pair<std::u16string, std::u16string>>;

Options Walk(const CCmdLineParser& parser) {
  Options out;
  CString key, value;
  for (auto pos = parser.Begin(); !parser.IsEnd(pos);) {
    parser.GetNext(pos, key, value);
    out.emplace_back(static_cast<LPCWSTR>(key), static_cast<LPCWSTR>(value));
  }
  return out;
}

TEST(CmdLineParser, CommandLines) {
  struct Case {
    LPCWSTR line;
    bool caseSensitive;
    Options options;  // in walk order
  };
  const Case cases[] = {
      {u"-port:5900 /NAME:\"My Device\" -hidetray:true", false,
       {{u"hidetray", u"true"}, {u"name", u"My Device"}, {u"port", u"5900"}}},
      {u"-port 5900", false, {{u"port", u""}}},
      {u"x -a -b:", false, {{u"a", u""}, {u"b", u""}}},
      {u"-port:5900 -PORT:80", false, {{u"port", u"5900"}}},
      {u"-port:5900 -PORT:80", true, {{u"PORT", u"80"}, {u"port", u"5900"}}},
      {u"-Key:Value", false, {{u"key", u"Value"}}},
      {u"-name:\"My Device", false, {{u"name", u"My Device"}}},
      {u"-name:\"\"", false, {{u"name", u""}}},
      {u"-a:\"x\"y -b", false, {{u"a", u"x"}, {u"b", u""}}},
      {u"-msg:\"a -b\" -c", false, {{u"c", u""}, {u"msg", u"a -b"}}},
      {u"-a:x\"y z\"", false, {{u"a", u"x\"y"}}},
      {u"-a: b", false, {{u"a", u""}}},
      {u"-path:/x/y -v", false, {{u"path", u"/x/y"}, {u"v", u""}}},
      {u"my-file /a", false, {{u"a", u""}, {u"file", u""}}},
      {u"--port:5900", false, {{u"-port", u"5900"}}},
      {u"- -:x /", false, {}},
      {u"", false, {}},
      {u"-a\tb:c\td", false, {{u"a\tb", u"c\td"}}},  // a tab is an ordinary character
      {u"-\u00c4RGER:\u00c4", false, {{u"\u00e4rger", u"\u00c4"}}},
      {u"-b -a -B -10", true, {{u"10", u""}, {u"B", u""}, {u"a", u""}, {u"b", u""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    CCmdLineParser parser(c.line, c.caseSensitive);
    EXPECT_EQ(Walk(parser), c.options);
    CCmdLineParser again(nullptr, c.caseSensitive);
    EXPECT_EQ(again.Parse(c.line), !c.options.empty());
  }
}

TEST(CmdLineParser, ParseReplacesOrKeeps) {
  CCmdLineParser parser(u"-a:1 -b", false);
  EXPECT_FALSE(parser.Parse(nullptr));  // keeps the table
  EXPECT_EQ(Walk(parser), (Options{{u"a", u"1"}, {u"b", u""}}));
  EXPECT_TRUE(parser.Parse(u"-c:3"));
  EXPECT_EQ(Walk(parser), (Options{{u"c", u"3"}}));
  EXPECT_FALSE(parser.Parse(u"no switches"));
  EXPECT_TRUE(Walk(parser).empty());
}

TEST(CmdLineParser, Lookups) {
  struct Case {
    bool caseSensitive;
    LPCWSTR key;
    bool hasKey, hasValue;
    LPCWSTR value;  // nullptr: GetValue gives NULL
  };
  const Case cases[] = {
      {false, u"PORT", true, true, u"5900"}, {false, u"Port", true, true, u"5900"},
      {false, u"port", true, true, u"5900"}, {true, u"PORT", false, false, nullptr},
      {true, u"Port", true, true, u"5900"},  {false, u"hidetray", true, false, u""},
      {false, u"name", false, false, nullptr}, {false, nullptr, false, false, nullptr},
      {false, u"", false, false, nullptr},   {true, u"HideTray", true, false, u""},
      {true, u"hidetray", false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const CCmdLineParser parser(u"-Port:5900 -HideTray", c.caseSensitive);
    EXPECT_EQ(parser.HasKey(c.key), c.hasKey);
    EXPECT_EQ(parser.HasValue(c.key), c.hasValue);
    LPCWSTR value = parser.GetValue(c.key);
    CString looked(u"untouched");
    EXPECT_EQ(parser.Lookup(c.key, looked), value != nullptr);
    if (c.value) {
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(std::u16string(value), c.value);
      EXPECT_EQ(std::u16string(looked), c.value);
    } else {
      EXPECT_EQ(value, nullptr);
      EXPECT_EQ(std::u16string(looked), u"untouched");
    }
  }
}

TEST(CmdLineParser, GetNextAtTheEndEmptiesOnlyTheKey) {
  CCmdLineParser parser(u"-a:1", false);
  auto pos = parser.Begin();
  CString key, value;
  auto next = parser.GetNext(pos, key, value);
  EXPECT_TRUE(parser.IsEnd(pos));
  EXPECT_TRUE(parser.IsEnd(next));
  EXPECT_EQ(std::u16string(key), u"a");
  parser.GetNext(pos, key, value);
  EXPECT_TRUE(key.IsEmpty());
  EXPECT_EQ(std::u16string(value), u"1");
  EXPECT_TRUE(parser.IsEnd(pos));
}

}  // namespace
