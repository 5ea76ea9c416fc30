/*
 * Checks that BuildCommandLine turns an argument array into one command line that CCmdLineParser
 * splits into the expected options. The first test compares the text itself. The second sends
 * arguments through both steps with the helper Parsed and compares maps of keys and values, for
 * each argument alone and for all joined. The last covers the text that SetCommandLine stores for
 * GetCommandLineW.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "support/cmdline_parser.h"

namespace {

TEST(CommandLine, RebuiltFromArgumentsSoValuesStayWhole) {
  // The program name in front does not reach the text. A value with a blank gets quotes, so
  // /NAME:My Device becomes /NAME:"My Device". The unpaired quote in -name:"x is dropped, or it
  // would draw -port:80 into the value.
  struct Case {
    std::vector<const char*> argv;
    std::u16string text;
  } cases[] = {
      {{"prog"}, u""},
      {{"prog", "-port:5900"}, u"-port:5900"},
      {{"prog", "-port:5900", "/NAME:My Device", "-hidetray:true"},
       u"-port:5900 /NAME:\"My Device\" -hidetray:true"},
      {{"prog", "-name:"}, u"-name:"},
      {{"prog", "two words"}, u"\"two words\""},
      // A blank ends an option without a value; the rest would be options of its own.
      {{"prog", "-a b:c"}, u"-a"},
      {{"prog", "-name:\"My Device\""}, u"-name:\"My Device\""},
      {{"prog", "-name:\"x", "-port:80"}, u"-name:x -port:80"},
      {{"prog", "-name:Gr\xc3\xbc\xc3\x9f dich"}, u"-name:\"Gr\u00fc\u00df dich\""},
  };
  for (const Case& c : cases) {
    // These vectors lack the null pointer that ends main's argv, so the count alone must bound the
    // reading.
    EXPECT_EQ(orvix::platform::BuildCommandLine(static_cast<int>(c.argv.size()), c.argv.data()),
              c.text);
  }
}

using Options = std::map<std::u16string, std::u16string>;

Options Parsed(const std::vector<const char*>& argv) {
  std::u16string text = orvix::platform::BuildCommandLine(int(argv.size()), argv.data());
  CCmdLineParser parser(text.c_str(), false);
  Options options;
  CString key, value;
  // GetNext moves pos on, so the loop header has no step of its own.
  for (auto pos = parser.Begin(); !parser.IsEnd(pos);) {
    parser.GetNext(pos, key, value);
    options[std::u16string(static_cast<LPCWSTR>(key))] = static_cast<LPCWSTR>(value);
  }
  return options;
}

// The parser reads each argument on its own, and all of them together as the
// sum of those: none changes or swallows another.
TEST(CommandLine, EachArgumentIsOneOptionOfItsOwn) {
  struct Case {
    const char* arg;
    Options options;
  } cases[] = {
      {"-name:\"My Device\"", {{u"name", u"My Device"}}},
      {"-big:My \"big\" Device", {{u"big", u"My big Device"}}},
      {"-lone:\"x", {{u"lone", u"x"}}},
      {"-inner:x\"y", {{u"inner", u"xy"}}},
      {"-split:a\"b c\"d", {{u"split", u"ab cd"}}},
      {"-empty:\"\"", {{u"empty", u""}}},
      {"-bare:", {{u"bare", u""}}},
      {"-msg:a -b /c:d", {{u"msg", u"a -b /c:d"}}},
      {"-colon:x: y", {{u"colon", u"x: y"}}},
      {"-flag", {{u"flag", u""}}},
      {"-k -j:1", {{u"k", u""}}},
      {"\"-whole:quoted\"", {{u"whole", u"quoted"}}},
      {"word -w:\"z", {{u"w", u"z"}}},
      {"my-file", {{u"file", u""}}},
      {"--port:1", {{u"-port", u"1"}}},
      {"two words", {}},
      {"- -:x", {}},
      {"\"", {}},
      {"-port:80", {{u"port", u"80"}}},
  };
  std::vector<const char*> all{"prog"};
  Options sum;
  for (const Case& c : cases) {
    EXPECT_EQ(Parsed({"prog", c.arg}), c.options) << c.arg;
    all.push_back(c.arg);
    // insert keeps the first value of a key while Parsed keeps the last, so keys must stay
    // distinct across the table.
    sum.insert(c.options.begin(), c.options.end());
  }
  EXPECT_EQ(Parsed(all), sum);
  // Reversed, so that each argument also follows every other one.
  std::reverse(all.begin() + 1, all.end());
  EXPECT_EQ(Parsed(all), sum);
}

TEST(CommandLine, GetCommandLineGivesTheTextSet) {
  EXPECT_NE(GetCommandLineW(), nullptr);
  const char* argv[] = {"prog", "-name:My Device"};
  orvix::platform::SetCommandLine(2, argv);
  EXPECT_EQ(std::u16string(GetCommandLineW()), u"-name:\"My Device\"");
}

}  // namespace
