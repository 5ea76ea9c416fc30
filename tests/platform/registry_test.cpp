#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/text/unicode.h"

namespace {

using orvix::platform::SetRegistryFilePath;
using orvix::platform::StoredRegistryKey;
using orvix::platform::StoredRegistryValue;
using orvix::platform::StoredRegValue;
using orvix::platform::TemporaryRegistry;
using Bytes = std::vector<BYTE>;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

Bytes Utf16(std::u16string_view text) {
  Bytes b;
  for (char16_t c : text) b.push_back(BYTE(c)), b.push_back(BYTE(c >> 8));
  return b;
}

class Registry : public ::testing::Test {
 protected:
  HKEY Create(LPCWSTR path, HKEY root = HKEY_LOCAL_MACHINE, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                              disposition),
              ERROR_SUCCESS);
    return key;
  }
  LONG Set(HKEY key, LPCWSTR name, DWORD type, const Bytes& data) {
    return RegSetValueExW(key, name, 0, type, data.data(), DWORD(data.size()));
  }
  // Forgets what was read, as a new process on the same file would.
  void Reopen() { SetRegistryFilePath(m_registry.Path()); }

  TemporaryRegistry m_registry;
};

TEST(RegistryFile, DefaultLocation) {
  struct Case {
    const char* registry;  // nullptr: unset
    const char* stateHome;
    const char* home;
    std::string path;
  };
  const Case cases[] = {
      {"/r/my.reg", "/state", "/home/u", "/r/my.reg"},
      {"", "/state", "/home/u", "/state/orvix/registry.reg"},
      {nullptr, nullptr, "/home/u", "/home/u/.local/state/orvix/registry.reg"},
      {nullptr, "relative", "/home/u", "/home/u/.local/state/orvix/registry.reg"},
  };
  std::string saved = orvix::platform::RegistryFilePath();
  auto set = [](const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  };
  std::vector<std::pair<const char*, std::optional<std::string>>> environment;
  for (const char* name : {"ORVIX_REGISTRY", "XDG_STATE_HOME", "HOME"}) {
    const char* value = getenv(name);
    environment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  for (const Case& c : cases) {
    set("ORVIX_REGISTRY", c.registry);
    set("XDG_STATE_HOME", c.stateHome);
    set("HOME", c.home);
    SetRegistryFilePath("");
    EXPECT_EQ(orvix::platform::RegistryFilePath(), c.path);
  }
  for (const auto& [name, value] : environment) set(name, value ? value->c_str() : nullptr);
  SetRegistryFilePath(saved);
}

TEST_F(Registry, PathsIgnoreCaseAndLeadingBackslash) {
  DWORD disposition = 0;
  HKEY a = Create(u"\\SOFTWARE\\Kestrane\\Orvix Svr", HKEY_LOCAL_MACHINE, &disposition);
  EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
  ASSERT_EQ(Set(a, u"Port", REG_DWORD, {0x10, 0x17, 0, 0}), ERROR_SUCCESS);

  HKEY b = Create(u"Software\\kestrane\\ORVIX SVR", HKEY_LOCAL_MACHINE, &disposition);
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
  EXPECT_NE(a, b);  // handles of their own
  DWORD type = 0, word = 0, size = 4;
  EXPECT_EQ(RegQueryValueExW(b, u"PORT", nullptr, &type, reinterpret_cast<BYTE*>(&word), &size), ERROR_SUCCESS);
  EXPECT_EQ(word, 5904u);

  // The roots are separate trees; an empty path opens the key itself.
  HKEY other = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Kestrane", 0, 0, &other), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(other, nullptr);
  HKEY same = nullptr;
  ASSERT_EQ(RegCreateKeyExW(a, u"", 0, nullptr, 0, 0, nullptr, &same, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
  EXPECT_EQ(RegCloseKey(a), ERROR_SUCCESS);  // closing one leaves the others open
  EXPECT_EQ(RegQueryValueExW(same, u"Port", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(same), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(b), ERROR_SUCCESS);

  HKEY bad = HKEY_LOCAL_MACHINE;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"a\\\\b", 0, nullptr, 0, 0, nullptr, &bad, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(bad, nullptr);
  EXPECT_EQ(RegCreateKeyExW(nullptr, u"x", 0, nullptr, 0, 0, nullptr, &bad, nullptr), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(b), ERROR_INVALID_HANDLE);  // already closed
}

TEST_F(Registry, QueryValue) {
  HKEY key = Create(u"Q");
  ASSERT_EQ(Set(key, u"v", REG_BINARY, {1, 2, 3, 4, 5, 6}), ERROR_SUCCESS);
  HKEY closed = Create(u"Q");
  RegCloseKey(closed);

  struct Case {
    const char* what;
    HKEY key;
    LPCWSTR name;
    bool buffer;
    DWORD room;
    LONG result;
    DWORD sizeAfter;
    DWORD typeAfter;
    int bytesWritten;
  };
  const Case cases[] = {
      {"size query", key, u"v", false, 0, ERROR_SUCCESS, 6, REG_BINARY, 0},
      {"exact room", key, u"V", true, 6, ERROR_SUCCESS, 6, REG_BINARY, 6},
      {"more room", key, u"v", true, 10, ERROR_SUCCESS, 6, REG_BINARY, 6},
      {"too small", key, u"v", true, 5, ERROR_MORE_DATA, 6, REG_BINARY, 0},
      {"missing value", key, u"w", true, 10, ERROR_FILE_NOT_FOUND, 10, 99, 0},
      {"NULL key", nullptr, u"v", true, 10, ERROR_INVALID_HANDLE, 10, 99, 0},
      {"closed key", closed, u"v", true, 10, ERROR_INVALID_HANDLE, 10, 99, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BYTE buf[16];
    memset(buf, 0xEE, sizeof buf);
    DWORD size = c.room, type = 99;
    EXPECT_EQ(RegQueryValueExW(c.key, c.name, nullptr, &type, c.buffer ? buf : nullptr, &size), c.result);
    EXPECT_EQ(size, c.sizeAfter);
    EXPECT_EQ(type, c.typeAfter);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(buf[i], i < c.bytesWritten ? i + 1 : 0xEE) << i;
    if (c.result != ERROR_SUCCESS) {
      EXPECT_EQ(GetLastError(), DWORD(c.result));
    }
  }
  RegCloseKey(key);
}

TEST_F(Registry, EnumerationOrderAndDeletion) {
  HKEY key = Create(u"E");
  for (LPCWSTR name : {u"b", u"C", u"a"}) RegCloseKey(Create(name, key));
  for (LPCWSTR name : {u"z", u"", u"y"}) ASSERT_EQ(Set(key, name, REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);

  auto subkeys = [&] {
    std::vector<std::u16string> names;
    WCHAR buf[260];
    for (DWORD i = 0;; ++i) {
      DWORD room = 260;
      LONG r = RegEnumKeyExW(key, i, buf, &room, nullptr, nullptr, nullptr, nullptr);
      if (r == ERROR_NO_MORE_ITEMS) return names;
      EXPECT_EQ(r, ERROR_SUCCESS);
      EXPECT_EQ(room, wcslen(buf));
      names.push_back(buf);
    }
  };
  auto values = [&] {
    std::vector<std::u16string> names;
    WCHAR buf[260];
    for (DWORD i = 0;; ++i) {
      DWORD room = 260;
      LONG r = RegEnumValueW(key, i, buf, &room, nullptr, nullptr, nullptr, nullptr);
      if (r == ERROR_NO_MORE_ITEMS) return names;
      EXPECT_EQ(r, ERROR_SUCCESS);
      names.push_back(buf);
    }
  };
  using Names = std::vector<std::u16string>;
  EXPECT_EQ(subkeys(), (Names{u"a", u"b", u"C"}));  // by name
  EXPECT_EQ(values(), (Names{u"z", u"", u"y"}));   // as first set
  ASSERT_EQ(Set(key, u"Z", REG_SZ, {}), ERROR_SUCCESS);  // replacing keeps place and name
  EXPECT_EQ(values(), (Names{u"z", u"", u"y"}));

  // Deleting closes the gap; the order survives a reload.
  EXPECT_EQ(RegDeleteKeyW(key, u"B"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, nullptr), ERROR_SUCCESS);
  Reopen();
  EXPECT_EQ(subkeys(), (Names{u"a", u"C"}));
  EXPECT_EQ(values(), (Names{u"z", u"y"}));
  EXPECT_EQ(RegDeleteKeyW(key, u"B"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValueW(key, u"missing"), ERROR_FILE_NOT_FOUND);

  // A name that does not fit is not a missing item, and nothing is written.
  std::u16string longName(260, u'n');
  RegCloseKey(Create(longName.c_str(), key));
  WCHAR buf[260];
  buf[0] = u'#';
  DWORD room = 260;
  EXPECT_EQ(RegEnumKeyExW(key, 2, buf, &room, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(buf[0], u'#');
  EXPECT_EQ(room, 260u);
  EXPECT_EQ(RegEnumValueW(nullptr, 0, buf, &room, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);

  // A key with subkeys is not deleted; a handle to a deleted key fails.
  HKEY parent = Create(u"P\\child", key);
  EXPECT_EQ(RegDeleteKeyW(key, u"P"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(key, u"p\\CHILD"), ERROR_SUCCESS);
  EXPECT_EQ(Set(parent, u"x", REG_DWORD, {0, 0, 0, 0}), ERROR_KEY_DELETED);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_KEY_DELETED));
  RegCloseKey(parent);
  RegCloseKey(key);
}

TEST_F(Registry, ValuesKeepTheirTypesAndBytesAcrossAReload) {
  struct Case {
    std::u16string name;
    DWORD type;
    Bytes bytes;
    const char* fileForm;  // expected text in the file, or nullptr
  };
  const std::vector<Case> cases = {
      {u"Server Name", REG_SZ, Utf16(std::u16string(u"Pocket PC\0", 10)), "\"Server Name\"=\"Pocket PC\""},
      {u"", REG_SZ, Utf16(std::u16string(u"unnamed\0", 8)), "@=\"unnamed\""},
      {u"@", REG_SZ, Utf16(std::u16string(u"\0", 1)), "\"@\"=\"\""},
      {u"q\"uo\\te", REG_SZ, Utf16(std::u16string(u"a\"b\\c\0", 6)), "\"q\\\"uo\\\\te\"=\"a\\\"b\\\\c\""},
      {u"intl", REG_SZ, Utf16(std::u16string(u"\u00e4\u20ac\U0001F600\0", 5)), nullptr},
      {u"no terminator", REG_SZ, Utf16(u"abc"), "hex(1):61,00,62,00,63,00"},
      {u"nul inside", REG_SZ, Utf16(std::u16string(u"ab\0cd\0", 6)), nullptr},
      {u"line break", REG_SZ, Utf16(std::u16string(u"a\nb\0", 4)), nullptr},
      {u"lone surrogate", REG_SZ, Utf16(std::u16string(u"\xd800\0", 2)), nullptr},
      {u"odd", REG_SZ, {0x41, 0x00, 0x00}, nullptr},
      {u"empty sz", REG_SZ, {}, "\"empty sz\"=hex(1):"},
      {u"Port", REG_DWORD, {0x10, 0x17, 0, 0}, "\"Port\"=dword:00001710"},
      {u"short dword", REG_DWORD, {1, 2}, "\"short dword\"=hex(4):01,02"},
      {u"empty binary", REG_BINARY, {}, "\"empty binary\"=hex:"},
      {u"long", REG_BINARY, Bytes(300, 0xAB), nullptr},
      {u"expand", REG_EXPAND_SZ, Utf16(std::u16string(u"%x%\0", 4)), "hex(2):25,00,78,00,25,00,00,00"},
      {u"multi", REG_MULTI_SZ, Utf16(std::u16string(u"a\0b\0\0", 5)), "hex(7):"},
      {u"odd type", 0x12345678, {9}, "hex(12345678):09"},
  };
  HKEY key = Create(u"Types");
  for (const Case& c : cases) ASSERT_EQ(Set(key, c.name.c_str(), c.type, c.bytes), ERROR_SUCCESS);
  RegCloseKey(key);
  std::string file = ReadFile(m_registry.Path());
  EXPECT_EQ(file.rfind("REGEDIT4\n", 0), 0u);
  EXPECT_NE(file.find("[HKEY_LOCAL_MACHINE\\Types]\n"), std::string::npos);

  Reopen();
  for (const Case& c : cases) {
    SCOPED_TRACE(orvix::platform::ToUtf8(c.name));
    auto stored = StoredRegistryValue(HKEY_LOCAL_MACHINE, u"Types", c.name);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, (StoredRegValue{c.type, c.bytes}));
    if (c.fileForm) {
      EXPECT_NE(file.find(c.fileForm), std::string::npos) << file;
    }
  }
  // Keys without values are kept too.
  RegCloseKey(Create(u"Empty\\Deeper"));
  Reopen();
  EXPECT_TRUE(StoredRegistryKey(HKEY_LOCAL_MACHINE, u"empty\\deeper"));
}

TEST_F(Registry, ReadsAHandWrittenFile) {
  WriteFile(m_registry.Path(),
            "\xEF\xBB\xBF"
            "; settings\r\n"
            "REGEDIT4\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\ControlPanel\\Owner]\r\n"
            "\"Owner\"=hex:41,00,\\\r\n"
            "    42,00\r\n"
            "  \"N\" = dword:ff\r\n"
            "[hkey_local_machine\\Ident]\n"
            "\"Name\"=\"My \\\"PDA\\\"\"\n");
  EXPECT_EQ(StoredRegistryValue(HKEY_CURRENT_USER, u"\\ControlPanel\\Owner", u"owner"),
            (StoredRegValue{REG_BINARY, {0x41, 0, 0x42, 0}}));
  EXPECT_EQ(StoredRegistryValue(HKEY_CURRENT_USER, u"ControlPanel\\Owner", u"N"),
            (StoredRegValue{REG_DWORD, {0xFF, 0, 0, 0}}));
  EXPECT_EQ(StoredRegistryValue(HKEY_LOCAL_MACHINE, u"Ident", u"Name"),
            (StoredRegValue{REG_SZ, Utf16(std::u16string(u"My \"PDA\"\0", 9))}));

  // Another writer's change is seen at the next call.
  WriteFile(m_registry.Path(), "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Ident]\n\"Name\"=\"B\"\n");
  EXPECT_EQ(StoredRegistryValue(HKEY_LOCAL_MACHINE, u"Ident", u"Name"),
            (StoredRegValue{REG_SZ, Utf16(std::u16string(u"B\0", 2))}));
}

TEST_F(Registry, DamagedFileIsReportedAndKeptAside) {
  const std::vector<std::string> damaged = {
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=dword:123456789\n",
      "not a registry\n",
      "REGEDIT4\n\"x\"=\"value before any key\"\n",
      "REGEDIT4\n[HKEY_NOWHERE\\a]\n",
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=\"unterminated\n",
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=hex:1,zz\n",
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=\"\xC3\x28\"\n",  // not UTF-8
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(damaged[i]);
    WriteFile(m_registry.Path(), damaged[i]);
    Reopen();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(StoredRegistryKey(HKEY_LOCAL_MACHINE, u"a"));  // starts empty
    std::string report = ::testing::internal::GetCapturedStderr();
    std::string aside = m_registry.Path() + ".damaged" + (i ? "." + std::to_string(i + 1) : "");
    EXPECT_NE(report.find("is damaged (line"), std::string::npos) << report;
    EXPECT_NE(report.find(aside), std::string::npos) << report;
    EXPECT_EQ(ReadFile(aside), damaged[i]);  // kept, and earlier ones not overwritten
    EXPECT_FALSE(Exists(m_registry.Path()));
  }
  EXPECT_EQ(ReadFile(m_registry.Path() + ".damaged"), damaged[0]);
  HKEY key = Create(u"a");
  EXPECT_EQ(Set(key, u"x", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
  RegCloseKey(key);
  Reopen();
  EXPECT_TRUE(StoredRegistryValue(HKEY_LOCAL_MACHINE, u"a", u"x").has_value());
}

TEST_F(Registry, FailedWriteChangesNothing) {
  HKEY key = Create(u"W");
  ASSERT_EQ(Set(key, u"kept", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
  // A regular file where the registry's directory should be.
  std::string blocker = m_registry.Directory() + "/blocker";
  WriteFile(blocker, "x");
  SetRegistryFilePath(blocker + "/registry.reg");
  ::testing::internal::CaptureStderr();
  HKEY other = HKEY_LOCAL_MACHINE;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"W", 0, nullptr, 0, 0, nullptr, &other, nullptr), ERROR_CANTWRITE);
  EXPECT_EQ(other, nullptr);
  std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("cannot make the directory"), std::string::npos) << report;
  // A file that cannot be read is left alone, and nothing is written over it.
  std::string unreadable = m_registry.Directory() + "/unreadable";
  ASSERT_EQ(mkdir(unreadable.c_str(), 0700), 0);
  SetRegistryFilePath(unreadable);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"New", 0, nullptr, 0, 0, nullptr, &other, nullptr), ERROR_CANTWRITE);
  report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("cannot read the registry file"), std::string::npos) << report;
  Reopen();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Set(key, u"bad name\n", REG_DWORD, {2, 0, 0, 0}), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExW(key, u"x", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(StoredRegistryValue(HKEY_LOCAL_MACHINE, u"W", u"kept"), (StoredRegValue{REG_DWORD, {1, 0, 0, 0}}));
  RegCloseKey(key);
}

TEST_F(Registry, ThreadsWritingAtOnceKeepEveryValue) {
  HKEY key = Create(u"T");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) {
        std::u16string name = orvix::platform::FromUtf8("t" + std::to_string(t) + "-" + std::to_string(i));
        EXPECT_EQ(Set(key, name.c_str(), REG_DWORD, {BYTE(t), BYTE(i), 0, 0}), ERROR_SUCCESS);
      }
    });
  }
  for (auto& t : threads) t.join();
  RegCloseKey(key);
  Reopen();
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 10; ++i) {
      std::u16string name = orvix::platform::FromUtf8("t" + std::to_string(t) + "-" + std::to_string(i));
      EXPECT_EQ(StoredRegistryValue(HKEY_LOCAL_MACHINE, u"T", name), (StoredRegValue{REG_DWORD, {BYTE(t), BYTE(i), 0, 0}}));
    }
  }
}

}  // namespace
