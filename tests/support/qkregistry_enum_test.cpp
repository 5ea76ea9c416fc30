#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text/unicode.h"
#include "qkstring_text.h"
#include "support/qkregistry.h"

namespace {

using orvix::platform::DebugCapture;
using orvix::platform::StoredRegistryKey;
using orvix::platform::StoredRegistryValue;
using Text = std::optional<std::u16string>;

class QKRegistryEnum : public ::testing::Test {
 protected:
  orvix::platform::TemporaryRegistry registry;

  // Creates root\path (and what lies on the way) and closes it again.
  static void MakeKey(LPCWSTR path) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void SetValue(LPCWSTR path, LPCWSTR name, DWORD type, const std::vector<BYTE>& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, bytes.data(), DWORD(bytes.size())), ERROR_SUCCESS);
    RegCloseKey(key);
  }
};

TEST_F(QKRegistryEnum, SubkeyWalkAndItsEnd) {
  MakeKey(u"T\\A");
  MakeKey(u"T\\B");
  CQKRegistry reg(HKEY_LOCAL_MACHINE, u"T", FALSE);
  CQKString name(u"previous");

  const struct {
    BOOL (CQKRegistry::*step)(CQKString&);
    BOOL ok;
    Text name;
  } walk[] = {
      {&CQKRegistry::GetFirstSubkey, TRUE, u"A"},
      {&CQKRegistry::GetNextSubkey, TRUE, u"B"},
      {&CQKRegistry::GetNextSubkey, FALSE, u""},
      {&CQKRegistry::GetNextSubkey, FALSE, u""},
      {&CQKRegistry::GetFirstSubkey, TRUE, u"A"},  // restarts
  };
  for (const auto& w : walk) {
    EXPECT_EQ((reg.*w.step)(name), w.ok);
    EXPECT_EQ(TextOf(name), w.name);
  }
}

TEST_F(QKRegistryEnum, OneCursorForSubkeysAndValues) {
  MakeKey(u"T\\A");
  MakeKey(u"T\\B");
  MakeKey(u"T\\C");
  SetValue(u"T", u"v0", REG_DWORD, {1, 0, 0, 0});
  SetValue(u"T", u"v1", REG_DWORD, {2, 0, 0, 0});
  CQKRegistry reg(HKEY_LOCAL_MACHINE, u"T", FALSE);
  CQKString name(u"");

  EXPECT_TRUE(reg.GetFirstSubkey(name));  // index 0: A
  EXPECT_TRUE(reg.GetNextSubkey(name));   // index 1: B
  EXPECT_TRUE(reg.GetFirstValue(name));   // back to index 0
  EXPECT_EQ(TextOf(name), u"v0");
  EXPECT_TRUE(reg.GetNextSubkey(name));  // index 1 again
  EXPECT_EQ(TextOf(name), u"B");
  EXPECT_FALSE(reg.GetNextValue(name));  // index 2: past the two values, the name kept
  EXPECT_EQ(TextOf(name), u"B");
  EXPECT_TRUE(reg.GetFirstValue(name));
  EXPECT_TRUE(reg.GetNextValue(name));
  EXPECT_EQ(TextOf(name), u"v1");

  // GetSubkey jumps; a deletion during a walk does not move the cursor,
  // while the items behind the deleted one move up.
  EXPECT_TRUE(reg.GetSubkey(name, 0));
  EXPECT_EQ(TextOf(name), u"A");
  EXPECT_TRUE(reg.DeleteSubkey(u"A"));
  EXPECT_TRUE(reg.GetNextSubkey(name));
  EXPECT_EQ(TextOf(name), u"C");
}

TEST_F(QKRegistryEnum, GetSubkeyFailures) {
  MakeKey(u"T\\A");
  {
    CQKRegistry reg(HKEY_LOCAL_MACHINE, u"T", FALSE);
    CQKString name(u"previous");
    DebugCapture capture;
    EXPECT_FALSE(reg.GetSubkey(name, 5));
    EXPECT_EQ(TextOf(name), u"");
    EXPECT_TRUE(capture.Texts().empty()) << capture.Joined();
    name = u"previous";
    EXPECT_FALSE(reg.GetNextSubkey(name));  // asks for index 6
    EXPECT_EQ(TextOf(name), u"");
  }

  DebugCapture capture;
  CQKRegistry none(HKEY_LOCAL_MACHINE, u"Missing", FALSE);
  ASSERT_EQ(none.GetKey(), nullptr);
  CQKString name(u"previous");
  EXPECT_FALSE(none.GetSubkey(name, 0));
  EXPECT_EQ(TextOf(name), u"");
  const std::string trace = "CQKRegistry::GetSubkey() : RegEnumKeyEx() Error#" + std::to_string(GetLastError()) + "\n";
  EXPECT_NE(capture.Joined().find(trace), std::string::npos) << capture.Joined();
  EXPECT_NE(GetLastError(), DWORD(ERROR_SUCCESS));
}

TEST_F(QKRegistryEnum, NamesThatDoNotFitAreNotFetched) {
  const std::u16string fits(259, u'k'), tooLong(260, u'l');
  MakeKey((u"Fits\\" + fits).c_str());
  MakeKey((u"Long\\" + tooLong).c_str());
  SetValue(u"Long", tooLong.c_str(), REG_DWORD, {0, 0, 0, 0});

  CQKString name(u"");
  CQKRegistry ok(HKEY_LOCAL_MACHINE, u"Fits", FALSE);
  EXPECT_TRUE(ok.GetFirstSubkey(name));
  EXPECT_EQ(TextOf(name), fits);

  CQKRegistry tooLongKey(HKEY_LOCAL_MACHINE, u"Long", FALSE);
  name = u"previous";
  EXPECT_FALSE(tooLongKey.GetFirstSubkey(name));
  EXPECT_EQ(TextOf(name), u"");
  name = u"previous";
  EXPECT_FALSE(tooLongKey.GetFirstValue(name));
  EXPECT_EQ(TextOf(name), u"previous");
}

TEST_F(QKRegistryEnum, ValuesWalkAndEmptyKey) {
  MakeKey(u"Empty");
  SetValue(u"T", u"first", REG_SZ, {'a', 0, 0, 0});
  SetValue(u"T", u"second", REG_BINARY, {});
  CQKString name(u"previous");

  CQKRegistry empty(HKEY_LOCAL_MACHINE, u"Empty", FALSE);
  EXPECT_FALSE(empty.GetFirstValue(name));
  EXPECT_EQ(TextOf(name), u"previous");

  CQKRegistry reg(HKEY_LOCAL_MACHINE, u"T", FALSE);
  std::vector<std::u16string> names;
  for (BOOL ok = reg.GetFirstValue(name); ok; ok = reg.GetNextValue(name)) names.push_back(*TextOf(name));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"first", u"second"}));
}

TEST_F(QKRegistryEnum, ExistenceAndValueDeletion) {
  MakeKey(u"T\\A\\A1");
  SetValue(u"T", u"text", REG_SZ, {'a', 0, 'b', 0, 0, 0});
  SetValue(u"T", u"empty", REG_BINARY, {});
  CQKRegistry reg(HKEY_LOCAL_MACHINE, u"T", FALSE);

  EXPECT_TRUE(reg.SubkeyExists(u"A"));
  EXPECT_TRUE(reg.SubkeyExists(u"a\\A1"));
  EXPECT_FALSE(reg.SubkeyExists(u"B"));

  EXPECT_TRUE(reg.ValueExists(u"text"));
  EXPECT_TRUE(reg.ValueExists(u"empty"));
  EXPECT_FALSE(reg.ValueExists(u"missing"));
  {
    DebugCapture capture;
    EXPECT_FALSE(reg.ValueExists(nullptr));
    EXPECT_TRUE(capture.Contains(u"CQKRegistry::ValueExists() Invalid Key specified\n"));
  }

  EXPECT_TRUE(reg.DeleteValue(u"text"));
  EXPECT_FALSE(StoredRegistryValue(HKEY_LOCAL_MACHINE, u"T", u"text"));
  EXPECT_FALSE(reg.DeleteValue(u"text"));
  EXPECT_TRUE(StoredRegistryValue(HKEY_LOCAL_MACHINE, u"T", u"empty"));
}

TEST_F(QKRegistryEnum, DeleteSubkeyTree) {
  for (LPCWSTR path : {u"T\\Tree\\A\\A1", u"T\\Tree\\A\\A2", u"T\\Tree\\B", u"T\\Keep"}) MakeKey(path);
  SetValue(u"T\\Tree\\A\\A1", u"v", REG_DWORD, {1, 0, 0, 0});
  CQKRegistry reg(HKEY_LOCAL_MACHINE, u"T", FALSE);

  // Refused without a change: a missing key, NULL, and names that address
  // no subkey (which would take the whole tree below T with them).
  for (LPCWSTR name : {u"Missing", static_cast<LPCWSTR>(nullptr), u"", u"\\"}) {
    EXPECT_FALSE(reg.DeleteSubkey(name)) << (name ? orvix::platform::ToUtf8(name) : "NULL");
    EXPECT_TRUE(StoredRegistryKey(HKEY_LOCAL_MACHINE, u"T\\Tree\\A\\A1"));
    EXPECT_TRUE(StoredRegistryKey(HKEY_LOCAL_MACHINE, u"T\\Keep"));
  }

  EXPECT_TRUE(reg.DeleteSubkey(u"tree"));
  for (LPCWSTR path : {u"T\\Tree", u"T\\Tree\\A", u"T\\Tree\\A\\A1", u"T\\Tree\\A\\A2", u"T\\Tree\\B"}) {
    EXPECT_FALSE(StoredRegistryKey(HKEY_LOCAL_MACHINE, path)) << orvix::platform::ToUtf8(path);
  }
  EXPECT_TRUE(StoredRegistryKey(HKEY_LOCAL_MACHINE, u"T\\Keep"));
  EXPECT_FALSE(reg.DeleteSubkey(u"Tree"));

  // The static form works on any parent key.
  MakeKey(u"Other\\X\\Y");
  EXPECT_TRUE(CQKRegistry::DeleteKeyTree(HKEY_LOCAL_MACHINE, u"Other"));
  EXPECT_FALSE(StoredRegistryKey(HKEY_LOCAL_MACHINE, u"Other"));
}

TEST_F(QKRegistryEnum, ValueTypeAndSize) {
  const struct {
    DWORD type;
    std::vector<BYTE> bytes;
    int kind;
  } cases[] = {
      {REG_NONE, {}, CQKRegistry::RegTypeNone},
      {REG_SZ, {'a', 0, 0, 0}, CQKRegistry::RegTypeString},
      {REG_EXPAND_SZ, {'a', 0, 0, 0}, CQKRegistry::RegTypeString},
      {REG_BINARY, {1, 2, 3}, CQKRegistry::RegTypeBinary},
      {REG_DWORD, {1, 0, 0, 0}, CQKRegistry::RegTypeDword},
      {REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, CQKRegistry::RegTypeDword},
      {REG_LINK, {'a', 0}, CQKRegistry::RegTypeNone},
      {REG_MULTI_SZ, {'a', 0, 0, 0, 0, 0}, CQKRegistry::RegTypeMultiString},
      {8, {1}, CQKRegistry::RegTypeNone},
      {11, {1, 2, 3, 4, 5, 6, 7, 8}, CQKRegistry::RegTypeNone},
  };
  for (const auto& c : cases) SetValue(u"T", (u"v" + std::u16string(1, u'a' + c.type)).c_str(), c.type, c.bytes);
  CQKRegistry reg(HKEY_LOCAL_MACHINE, u"T", FALSE);
  for (const auto& c : cases) {
    const std::u16string name = u"v" + std::u16string(1, u'a' + c.type);
    EXPECT_EQ(reg.GetValueType(name.c_str()), c.kind) << "type " << c.type;
    EXPECT_EQ(reg.GetValueSize(name.c_str()), c.bytes.size()) << "type " << c.type;
  }
  EXPECT_EQ(reg.GetValueType(u"missing"), CQKRegistry::RegTypeNone);
  EXPECT_EQ(reg.GetValueSize(u"missing"), 0u);

  // A text of two characters with its terminator: 6 bytes.
  EXPECT_TRUE(reg.WriteString(u"two", u"ab"));
  EXPECT_EQ(reg.GetValueSize(u"two"), 6u);
  EXPECT_EQ(reg.GetValueType(u"two"), CQKRegistry::RegTypeString);
}

}  // namespace
