#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace {

TEST(CommandLine, RebuiltFromArgumentsSoValuesStayWhole) {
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
      {{"prog", "-a b:c"}, u"\"-a b:c\""},
      {{"prog", "-name:Gr\xc3\xbc\xc3\x9f dich"}, u"-name:\"Gr\u00fc\u00df dich\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orvix::platform::BuildCommandLine(static_cast<int>(c.argv.size()), c.argv.data()),
              c.text);
  }
}

TEST(CommandLine, GetCommandLineGivesTheTextSet) {
  EXPECT_NE(GetCommandLineW(), nullptr);
  const char* argv[] = {"prog", "-name:My Device"};
  orvix::platform::SetCommandLine(2, argv);
  EXPECT_EQ(std::u16string(GetCommandLineW()), u"-name:\"My Device\"");
}

}  // namespace
