#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/text/unicode.h"

namespace {

using orvix::platform::ToUtf8;

// Asks for a code's text the way callers do: allocated, from the system.
std::u16string Message(DWORD code, DWORD* count = nullptr) {
  LPWSTR text = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                           LANG_USER_DEFAULT, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (count) *count = n;
  if (n == 0) return text ? u"<pointer set on failure>" : u"";
  std::u16string out(text);
  LocalFree(text);
  return out;
}

TEST(FormatMessage, GivesTheTextOfACode) {
  EXPECT_EQ(0x1100u, DWORD(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM));
  DWORD n = 0;
  std::u16string text = Message(ERROR_NO_MORE_ITEMS, &n);
  EXPECT_EQ(text, u"There are no more items.\r\n");
  EXPECT_EQ(n, text.size());

  // A code without a text: nothing allocated, and the failure is the last error.
  SetLastError(0);
  DWORD none = 1;
  EXPECT_EQ(Message(0x7FFF1234, &none), u"");
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MR_MID_NOT_FOUND));

  // Into the caller's buffer: the whole text with its NUL, or nothing.
  WCHAR buf[64];
  buf[0] = u'#';
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_NO_MORE_ITEMS, 0, buf, 8, nullptr), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(buf[0], u'#');
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_NO_MORE_ITEMS, 0, buf, 64, nullptr), n);
  EXPECT_EQ(std::u16string(buf), text);

  EXPECT_EQ(LocalFree(nullptr), nullptr);
}

// Every error code that the layer declares must have a text, or
// GetLastError's failures could not be described. The codes are read from
// the headers themselves, so a code added later without a text fails here.
TEST(FormatMessage, EveryDeclaredErrorCodeHasAText) {
  const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  auto isErrorName = [](const std::string& name) {
    static const char* const kSocketNames[] = {"WSANOTINITIALISED", "WSASYSNOTREADY", "WSAVERNOTSUPPORTED",
                                               "WSAHOST_NOT_FOUND", "WSATRY_AGAIN", "WSANO_RECOVERY",
                                               "WSANO_DATA"};
    if (name.starts_with("ERROR_") || name.starts_with("WSAE")) return true;
    return std::find(std::begin(kSocketNames), std::end(kSocketNames), name) != std::end(kSocketNames);
  };
  std::map<std::string, DWORD> codes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "platform")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      // "#define NAME 123L", the number maybe in parentheses.
      std::istringstream words(line);
      std::string directive, name, value;
      if (!(words >> directive >> name >> value) || directive != "#define" || !isErrorName(name)) continue;
      std::erase_if(value, [](char c) { return c == '(' || c == ')' || c == 'L'; });
      if (value.empty() || !std::all_of(value.begin(), value.end(), ::isdigit)) continue;
      codes[name] = DWORD(std::stoul(value));
    }
  }
  ASSERT_TRUE(codes.count("ERROR_NO_MORE_ITEMS")) << "headers not found below " << root;
  for (const auto& [name, code] : codes) {
    std::u16string text = Message(code);
    EXPECT_FALSE(text.empty()) << name << " (" << code << ") has no text in platform/process/system_messages.cpp";
    // Inserts are not ignored by the callers, so a text must hold none.
    EXPECT_EQ(text.find(u'%'), std::u16string::npos) << name;
  }
}

TEST(LastError, IsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  DWORD other = 0;
  std::thread([&other] {
    SetLastError(ERROR_INVALID_HANDLE);
    other = GetLastError();
  }).join();
  EXPECT_EQ(other, DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

class LoadString : public ::testing::Test {
 protected:
  HINSTANCE module = reinterpret_cast<HINSTANCE>(uintptr_t(0x5100));
  void TearDown() override { orvix::platform::ClearStringResources(module); }
};

TEST_F(LoadString, CopiesCutsAndRefuses) {
  orvix::platform::SetStringResource(module, 7, u"Seven");
  orvix::platform::SetStringResource(module, 8, std::u16string(2000, u'x'));
  orvix::platform::SetStringResource(module, 9, u"");

  WCHAR buf[1024];
  EXPECT_EQ(LoadStringW(module, 7, buf, 1024), 5);
  EXPECT_EQ(std::u16string(buf), u"Seven");
  EXPECT_EQ(LoadStringW(module, 7 + 0x10000, buf, 1024), 5);  // ids are 16-bit

  EXPECT_EQ(LoadStringW(module, 8, buf, 1024), 1023);
  EXPECT_EQ(buf[1023], 0);
  EXPECT_EQ(LoadStringW(module, 7, buf, 3), 2);
  EXPECT_EQ(std::u16string(buf), u"Se");

  buf[0] = u'#';
  EXPECT_EQ(LoadStringW(module, 9, buf, 1024), 0);
  EXPECT_EQ(buf[0], 0);

  // Missing: another id, another module, or no room. Nothing is written.
  const struct {
    HINSTANCE module;
    UINT id;
    int room;
    DWORD error;
  } refusals[] = {
      {module, 6, 1024, ERROR_RESOURCE_NAME_NOT_FOUND},
      {reinterpret_cast<HINSTANCE>(uintptr_t(0x5200)), 7, 1024, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module, 7, 0, ERROR_INVALID_PARAMETER},
  };
  for (const auto& r : refusals) {
    buf[0] = u'#';
    SetLastError(0);
    EXPECT_EQ(LoadStringW(r.module, r.id, buf, r.room), 0) << r.id;
    EXPECT_EQ(buf[0], u'#');
    EXPECT_EQ(GetLastError(), r.error);
  }
  EXPECT_EQ(LoadStringW(module, 7, nullptr, 1024), 0);

  orvix::platform::ClearStringResources(module);
  EXPECT_EQ(LoadStringW(module, 7, buf, 1024), 0);
}

}  // namespace
