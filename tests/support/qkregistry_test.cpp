#include "support/qkregistry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using orvix::platform::DebugCapture;
using orvix::platform::SetRegistryFilePath;
using orvix::platform::StoredRegistryKey;
using orvix::platform::StoredRegistryValue;
using orvix::platform::StoredRegValue;
using orvix::platform::TemporaryRegistry;
using Bytes = std::vector<BYTE>;

Bytes Utf16(std::u16string_view text) {
  Bytes b;
  for (char16_t c : text) b.push_back(BYTE(c)), b.push_back(BYTE(c >> 8));
  return b;
}
Bytes Sz(std::u16string_view text) { return Utf16(std::u16string(text) + u'\0'); }
Bytes Dword(DWORD v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }

constexpr LPCWSTR kPath = u"\\SOFTWARE\\Kestrane\\Orvix Svr";

class QKRegistry : public ::testing::Test {
 protected:
  void Store(LPCWSTR name, DWORD type, const Bytes& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPath, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, data.data(), DWORD(data.size())), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  std::optional<StoredRegValue> Stored(LPCWSTR name) { return StoredRegistryValue(HKEY_LOCAL_MACHINE, kPath, name); }

  TemporaryRegistry m_registry;
  DebugCapture m_trace;
};

TEST_F(QKRegistry, OpeningCreatingAndClosing) {
  {
    CQKRegistry created(HKEY_LOCAL_MACHINE, kPath, TRUE);
    ASSERT_NE(created.GetKey(), nullptr);
    EXPECT_TRUE(StoredRegistryKey(HKEY_LOCAL_MACHINE, u"software\\kestrane\\orvix svr"));
    EXPECT_TRUE(created.WriteDword(u"Port", 81));
  }
  CQKRegistry opened(HKEY_LOCAL_MACHINE, u"Software\\Kestrane\\Orvix Svr", TRUE);
  EXPECT_EQ(opened.ReadDword(u"Port", 5900), 81u);  // values untouched
  CQKRegistry existing(HKEY_LOCAL_MACHINE, kPath, FALSE);
  EXPECT_NE(existing.GetKey(), nullptr);

  // A copy has a handle of its own to the same key.
  CQKRegistry copy(opened);
  ASSERT_NE(copy.GetKey(), nullptr);
  EXPECT_NE(copy.GetKey(), opened.GetKey());
  EXPECT_TRUE(opened.Close());
  EXPECT_FALSE(opened.Close());
  EXPECT_EQ(opened.GetKey(), nullptr);
  EXPECT_EQ(copy.ReadDword(u"Port", 5900), 81u);
  CQKRegistry copyOfClosed(opened);
  EXPECT_EQ(copyOfClosed.GetKey(), nullptr);
  EXPECT_TRUE(m_trace.Texts().empty());
}

TEST_F(QKRegistry, MissingKeyWithoutCreate) {
  {
    CQKRegistry missing(HKEY_LOCAL_MACHINE, u"\\Missing", FALSE);
    EXPECT_EQ(missing.GetKey(), nullptr);
    EXPECT_EQ(m_trace.Texts(), (std::vector<std::u16string>{
                                   u"CQKRegistry() Constructor: Unable to open subkey: \\Missing\n"}));
    CQKString text = missing.ReadString(u"Name", u"Pocket PC");
    EXPECT_EQ(std::u16string(text), u"Pocket PC");
    EXPECT_TRUE(m_trace.Contains(u"CQKRegistry()::ReadString() Unable to write value Pocket PC to variable Name\n"));
    EXPECT_EQ(missing.ReadDword(u"Port", 7), 7u);
    EXPECT_FALSE(missing.WriteDword(u"Port", 1));
    EXPECT_FALSE(missing.WriteString(u"Name", u"x"));
    const BYTE b = 1;
    EXPECT_FALSE(missing.WriteBinary(u"Owner", &b, 1));
    SetLastError(0);
  }
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));  // the destructor closed NULL
  EXPECT_FALSE(StoredRegistryKey(HKEY_LOCAL_MACHINE, u"Missing"));

  CQKRegistry bad(nullptr, u"x", TRUE);
  EXPECT_EQ(bad.GetKey(), nullptr);
  EXPECT_TRUE(m_trace.Contains(u"CQKRegistry() Constructor: Unable to create subkey: x\n"));
}

TEST_F(QKRegistry, ReadDword) {
  struct Case {
    const char* what;
    std::optional<StoredRegValue> before;
    DWORD dflt;
    DWORD result;
    std::optional<StoredRegValue> after;
  };
  const Case cases[] = {
      {"missing: default stored", std::nullopt, 5900, 5900, StoredRegValue{REG_DWORD, Dword(5900)}},
      {"missing, 0xDEF0: not stored", std::nullopt, 0xDEF0, 0xDEF0, std::nullopt},
      {"a DWORD", StoredRegValue{REG_DWORD, Dword(81)}, 5900, 81, StoredRegValue{REG_DWORD, Dword(81)}},
      {"4-byte binary", StoredRegValue{REG_BINARY, {1, 2, 3, 4}}, 0, 0x04030201, StoredRegValue{REG_BINARY, {1, 2, 3, 4}}},
      {"2 bytes: high bytes zero", StoredRegValue{REG_BINARY, {0x34, 0x12}}, 0, 0x1234,
       StoredRegValue{REG_BINARY, {0x34, 0x12}}},
      {"longer text: replaced", StoredRegValue{REG_SZ, Sz(u"5900")}, 80, 80, StoredRegValue{REG_DWORD, Dword(80)}},
      {"longer text, 0xDEF0: kept", StoredRegValue{REG_SZ, Sz(u"5900")}, 0xDEF0, 0xDEF0,
       StoredRegValue{REG_SZ, Sz(u"5900")}},
  };
  CQKRegistry reg(HKEY_LOCAL_MACHINE, kPath, TRUE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteValueW(reg.GetKey(), u"v");
    if (c.before) Store(u"v", c.before->type, c.before->bytes);
    EXPECT_EQ(reg.ReadDword(u"v", c.dflt), c.result);
    EXPECT_EQ(Stored(u"v"), c.after);
  }
  EXPECT_TRUE(m_trace.Texts().empty());
}

TEST_F(QKRegistry, ReadString) {
  struct Case {
    const char* what;
    std::optional<StoredRegValue> before;
    LPCWSTR dflt;
    std::u16string result;
    std::optional<StoredRegValue> after;
  };
  const StoredRegValue dword{REG_DWORD, Dword(1)}, expand{REG_EXPAND_SZ, Sz(u"%x%")};
  const Case cases[] = {
      {"a text", StoredRegValue{REG_SZ, Sz(u"My Device")}, u"d", u"My Device", StoredRegValue{REG_SZ, Sz(u"My Device")}},
      {"no terminator", StoredRegValue{REG_SZ, Utf16(u"abc")}, u"d", u"abc", StoredRegValue{REG_SZ, Utf16(u"abc")}},
      {"odd size", StoredRegValue{REG_SZ, {0x41, 0, 0x42}}, u"d", u"A\u0042", StoredRegValue{REG_SZ, {0x41, 0, 0x42}}},
      {"NUL inside", StoredRegValue{REG_SZ, Utf16(std::u16string(u"ab\0cd", 5))}, u"d", u"ab",
       StoredRegValue{REG_SZ, Utf16(std::u16string(u"ab\0cd", 5))}},
      {"empty value", StoredRegValue{REG_SZ, {}}, u"d", u"", StoredRegValue{REG_SZ, {}}},
      {"missing: default stored", std::nullopt, u"Pocket PC", u"Pocket PC", StoredRegValue{REG_SZ, Sz(u"Pocket PC")}},
      {"missing, NULL default", std::nullopt, nullptr, u"", std::nullopt},
      {"a DWORD", dword, u"d", u"d", dword},
      {"expandable", expand, u"d", u"d", expand},
      {"expandable, NULL default", expand, nullptr, u"", expand},
  };
  CQKRegistry reg(HKEY_LOCAL_MACHINE, kPath, TRUE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteValueW(reg.GetKey(), u"v");
    if (c.before) Store(u"v", c.before->type, c.before->bytes);
    CQKString text = reg.ReadString(u"v", c.dflt);
    ASSERT_NE(static_cast<LPCWSTR>(text), nullptr);
    EXPECT_EQ(std::u16string(text), c.result);
    EXPECT_EQ(Stored(u"v"), c.after);
  }
  EXPECT_TRUE(m_trace.Texts().empty());

  // Too long for a string: the default, the value left alone.
  const StoredRegValue huge{REG_SZ, Bytes(65536, 0x41)};
  Store(u"huge", huge.type, huge.bytes);
  EXPECT_EQ(std::u16string(reg.ReadString(u"huge", u"d")), u"d");
  EXPECT_EQ(Stored(u"huge"), huge);
  EXPECT_TRUE(m_trace.Contains(u"CQKRegistry()::ReadString() Unable to read variable huge\n"));
  const StoredRegValue largest{REG_SZ, Bytes(65534, 0x41)};
  Store(u"largest", largest.type, largest.bytes);
  EXPECT_EQ(reg.ReadString(u"largest", u"d").GetLength(), 32767);
}

TEST_F(QKRegistry, WritesAndBinaryReads) {
  CQKRegistry reg(HKEY_LOCAL_MACHINE, kPath, TRUE);
  EXPECT_TRUE(reg.WriteString(u"Server Name", u""));
  EXPECT_EQ(Stored(u"Server Name"), (StoredRegValue{REG_SZ, {0, 0}}));
  EXPECT_TRUE(reg.WriteString(u"Server Name", u"Orvix"));
  EXPECT_FALSE(reg.WriteString(u"Other", nullptr));
  EXPECT_FALSE(reg.WriteBinary(u"Other", nullptr, 0));
  EXPECT_FALSE(reg.WriteBinary(u"Other", nullptr, 4));
  EXPECT_EQ(Stored(u"Other"), std::nullopt);
  EXPECT_EQ(m_trace.Texts(), (std::vector<std::u16string>{u"CQKRegistry::WriteString() Invalid Value specified\n",
                                                          u"CQKRegistry::WriteBinary() Invalid buffer specified\n",
                                                          u"CQKRegistry::WriteBinary() Invalid buffer specified\n"}));
  const BYTE owner[] = {1, 2, 3, 4, 5};
  EXPECT_TRUE(reg.WriteBinary(u"Owner", owner, 5));
  EXPECT_TRUE(reg.WriteBinary(u"Empty", owner, 0));
  EXPECT_EQ(Stored(u"Empty"), (StoredRegValue{REG_BINARY, {}}));
  EXPECT_TRUE(reg.WriteDword(u"Port", 0x12345678));

  BYTE buf[16] = {};
  DWORD size = 4;
  EXPECT_FALSE(reg.ReadBinary(u"Owner", buf, &size));
  EXPECT_EQ(size, 5u);  // the size needed
  size = 0;
  EXPECT_TRUE(reg.ReadBinary(u"Owner", nullptr, &size));
  EXPECT_EQ(size, 5u);
  size = sizeof buf;
  EXPECT_TRUE(reg.ReadBinary(u"Owner", buf, &size));
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(Bytes(buf, buf + 5), Bytes(owner, owner + 5));
  EXPECT_FALSE(reg.ReadBinary(u"Owner", buf, DWORD(4)));
  EXPECT_TRUE(reg.ReadBinary(u"Server Name", buf, DWORD(sizeof buf)));  // any type
  EXPECT_FALSE(reg.ReadBinary(u"Missing", buf, DWORD(sizeof buf)));

  // Everything is in the file: a fresh registry on it reads it back.
  SetRegistryFilePath(m_registry.Path());
  CQKRegistry again(HKEY_LOCAL_MACHINE, u"software\\kestrane\\orvix svr", FALSE);
  EXPECT_EQ(again.ReadDword(u"port", 0), 0x12345678u);
  EXPECT_EQ(std::u16string(again.ReadString(u"SERVER NAME", u"d")), u"Orvix");
}

}  // namespace
