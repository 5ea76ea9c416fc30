// Start-up: options, saved settings and their defaults, the option trace,
// and the conversion of the port text.
#include <gtest/gtest.h>

#include <climits>

#include "shell/globals.h"
#include "shell/resources/resource.h"
#include "shell/win_main.h"
#include "shell_fixture.h"
#include "common/raw_viewer.h"

using namespace shell_test;
using test::PortHolder;
using test::RawViewer;

namespace {

std::u16string FieldText(HWND dialog, int id) {
  for (const auto& field : orvix::platform::DialogFields(dialog)) {
    if (field.id == id) return field.text;
  }
  return u"<no field>";
}

void SaveDword(std::u16string_view key, LPCWSTR name, DWORD value) {
  HKEY handle = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, std::u16string(key).c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &handle,
                            &disposition),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_SUCCESS);
  RegCloseKey(handle);
}

}  // namespace

TEST(StartUp, EmptyRegistryGetsTheDefaultsSavedAndShown) {
  FreshStart fresh;
  RunningProgram program({});
  ASSERT_NE(program.Dialog(), nullptr);

  EXPECT_EQ(SavedString(HKEY_LOCAL_MACHINE, kIdentKey, u"Name"), u"Pocket PC");
  EXPECT_EQ(SavedString(HKEY_LOCAL_MACHINE, kSettingsKey, u"Server Name"), u"Pocket PC");
  EXPECT_EQ(SavedDword(HKEY_LOCAL_MACHINE, kSettingsKey, u"Port"), 5900u);
  EXPECT_EQ(FieldText(program.Dialog(), IDC_DEVICE_NAME), u"Pocket PC");
  EXPECT_EQ(FieldText(program.Dialog(), IDC_SERVER_NAME), u"Pocket PC");
  EXPECT_EQ(FieldText(program.Dialog(), IDC_PORT), u"5900");
  EXPECT_EQ(program.Exit(), 0);
}

TEST(StartUp, PortComesFromTheOptionElseFromTheSavedValue) {
  struct Case {
    std::vector<std::string> arguments;
    int port;
    std::u16string text;
  };
  const Case cases[] = {
      {{}, 81, u"81"},                 // the saved port
      {{"-port:80"}, 80, u"80"},       // the option wins and is saved
      {{"-port:abc"}, 0, u"0"},        // no number: 0, saved
      {{"/PORT:70000"}, 70000, u"70000"},  // no range check
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "no options" : c.arguments[0]);
    FreshStart fresh;
    SaveDword(kSettingsKey, u"Port", 81);
    RunningProgram program(c.arguments);
    ASSERT_NE(program.Dialog(), nullptr);
    EXPECT_EQ(g_nPort, c.port);
    EXPECT_EQ(SavedDword(HKEY_LOCAL_MACHINE, kSettingsKey, u"Port"), DWORD(c.port));
    EXPECT_EQ(FieldText(program.Dialog(), IDC_PORT), c.text);
    EXPECT_EQ(program.Exit(), 0);
  }
}

TEST(StartUp, NameOptionIsSavedAndTheSavedNameIsNotRead) {
  FreshStart fresh;
  RunningProgram program({"-name:My Device"});
  ASSERT_NE(program.Dialog(), nullptr);
  EXPECT_EQ(SavedString(HKEY_LOCAL_MACHINE, kSettingsKey, u"Server Name"), u"My Device");
  EXPECT_EQ(FieldText(program.Dialog(), IDC_SERVER_NAME), u"My Device");
  // The device name is still the default; it is what viewers are told.
  EXPECT_EQ(FieldText(program.Dialog(), IDC_DEVICE_NAME), u"Pocket PC");
  EXPECT_EQ(program.Exit(), 0);
}

TEST(StartUp, HidetrayTakesTrueInAnyCase) {
  struct Case {
    std::string option;
    bool iconShown;
  };
  const Case cases[] = {
      {"-HIDETRAY:TRUE", false},
      {"-hidetray:True", false},
      {"-hidetray:1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    FreshStart fresh;
    RunningProgram program({c.option});
    ASSERT_NE(program.Dialog(), nullptr);
    program.Sync();
    EXPECT_EQ(TrayIconShown(program.Dialog(), 5000), c.iconShown);
    EXPECT_EQ(program.Exit(), 0);
  }
}

TEST(StartUp, OptionsArePrintedInKeyOrder) {
  FreshStart fresh;
  const int port = test::FreePort();
  testing::internal::CaptureStdout();
  RunningProgram program(
      {"-zeta:1", "-port:" + std::to_string(port), "/Name:My Device", "-hidetray:yes"});
  std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_NE(program.Dialog(), nullptr);
  EXPECT_EQ(printed,
            "Key: [hidetray], Val: [yes]\n"
            "Key: [name], Val: [My Device]\n"
            "Key: [port], Val: [" +
                std::to_string(port) +
                "]\n"
                "Key: [zeta], Val: [1]\n");
  EXPECT_EQ(program.Exit(), 0);
}

TEST(StartUp, ServerListensOnThePortAndTellsTheDeviceName) {
  FreshStart fresh;
  const int port = test::FreePort();
  RunningProgram program({"-port:" + std::to_string(port)});
  ASSERT_NE(program.Dialog(), nullptr);
  RawViewer viewer;
  ASSERT_TRUE(viewer.ConnectWithin(port, 10s));
  std::string desktopName;
  ASSERT_TRUE(viewer.Handshake(&desktopName));
  EXPECT_EQ(desktopName, "Pocket PC");
  EXPECT_EQ(program.Exit(), 0);
}

TEST(StartUp, PortHeldByAnotherProgramIsTriedUntilItIsFree) {
  FreshStart fresh;
  const int port = test::FreePort();
  PortHolder other(port);
  ASSERT_TRUE(other.Holding());
  RunningProgram program({"-port:" + std::to_string(port)});
  ASSERT_NE(program.Dialog(), nullptr);
  ASSERT_TRUE(program.WaitForServerStart());
  other.Release();
  RawViewer viewer;
  ASSERT_TRUE(viewer.ConnectWithin(port, 10s));
  EXPECT_TRUE(viewer.Handshake());
  EXPECT_EQ(program.Exit(), 0);
}

TEST(ApplyPortText, ConvertsAsAtoiAndSavesWithoutRangeCheck) {
  struct Case {
    std::u16string text;
    int port;
  };
  const Case cases[] = {
      {u"  42ab", 42},    {u"", 0},         {u"abc", 0},
      {u"-5", -5},        {u"+7", 7},       {u"70000", 70000},
      {u"\t\n9", 9},      {u"4 2", 4},
      {u"\u0135", 5},              // each character cut to its low 8 bits
      {u"1\u01002", 1},            // a character whose low byte is 0 ends the text
      {u"99999999999", INT_MAX},   // beyond int: the nearest int
      {u"-99999999999", INT_MIN},
  };
  FreshStart fresh;
  for (const Case& c : cases) {
    SCOPED_TRACE(orvix::platform::ToUtf8(c.text));
    g_nPort = 1234;
    g_strPort = c.text.c_str();
    ApplyPortText();
    EXPECT_EQ(g_nPort, c.port);
    EXPECT_EQ(SavedDword(HKEY_LOCAL_MACHINE, kSettingsKey, u"Port"), DWORD(c.port));
  }
}

TEST(ReadOwnerName, TakesTheWideTextAtTheStartOfTheValue) {
  struct Case {
    std::u16string stored;  // stored as raw bytes, without a terminator
    size_t extraBytes;      // zero bytes added after it
    std::u16string expected;
  };
  const Case cases[] = {
      {u"Ann", 2, u"Ann"},
      {std::u16string(u"Ann\0Bob", 7), 0, u"Ann"},
      {std::u16string(384, u'x'), 0, std::u16string(384, u'x')},  // 768 bytes, no NUL
      {std::u16string(384, u'x'), 1, u""},                        // 769 bytes: read fails
  };
  FreshStart fresh;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.size());
    std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(c.stored.data()),
                            reinterpret_cast<const BYTE*>(c.stored.data() + c.stored.size()));
    bytes.resize(bytes.size() + c.extraBytes, 0);
    ASSERT_TRUE(g_regOwner.WriteBinary(u"Owner", bytes.data(), DWORD(bytes.size())));
    EXPECT_EQ(std::u16string((LPCWSTR)ReadOwnerName()), c.expected);
  }
}
