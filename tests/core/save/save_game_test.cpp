#include "core/save/SaveGame.h"

#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "engine/store/Preferences.h"
#include "tests/core/save/StoreProbe.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

using namespace engine;

// The device store follows the fixture's fresh save directory.
class SaveGameTest : public engine::test::EngineTest {
 protected:
  void TearDown() override {
    Preferences::Close();
    EngineTest::TearDown();
  }
};

// Stored forms derived outside this code, with python3 only for the mixing
// step and the openssl command line for the rest:
//
//   K=$(printf '%s' "$KEY" | openssl md5 -r | cut -c1-32)
//   python3 -c "import sys,struct
//   d=$DATA; k='$KEY'; b=d.encode('utf-16-le'); n=len(b)//2
//   u=struct.unpack('<%dH'%n,b); ku=struct.unpack('<%dH'%len(k),k.encode('utf-16-le'))
//   m=struct.pack('<%dH'%n,*[x^ku[i%len(ku)] for i,x in enumerate(u)])
//   sys.stdout.buffer.write(m.decode('utf-16-le','surrogatepass').encode('utf-8'))" |
//   openssl enc -aes-128-cbc -K $K -iv $K -a -A
struct Vector {
  const char* what;
  std::string key;
  std::string data;
  std::string stored;
};

const Vector kVectors[] = {
    {"placeholder under its own key (mixes to zero units only)", "Key_Slot", "Key_Slot", "EGbaFjekEi3keqUMG2Q1Mg=="},
    {"empty text", "Key_UserADS", "", "FtvVIwQ5IZL9LD+btbXA4Q=="},
    {"ASCII, slot 0", "Key_Resources0", R"({"gold":100,"hp":2.5})", "BtkRl1boNCdsVFRBAj7R+/x1MSwGT+B+K8sqGT7trHk="},
    {"ASCII, slot 1", "Key_Resources1", R"({"gold":100,"hp":2.5})", "YeNBsYLHo3eK96xTxYidruh9GcbV13hFILo0iltLUgE="},
    {"outside the BMP and accented", "Key_UserInfor", "{\"Name\":\"\xf0\x9f\x98\x80 Zo\xc3\xab\"}",
     "p9IPCgdQrybQ1oFO/Ha2ekGUDiojAkSbMkohjhSNIp8="},
    {"mixed with U+0000", "Key_Slot", std::string("a\0\xc3\xa9\xf0\x9f\x98\x80Key_Slot\xe2\x82\xac", 19),
     "Ahh5lqTIUDpMtHEVFkAgsKEKJ2i/501KFRZJlfOf3VY="},
};

TEST_F(SaveGameTest, StoredFormIsPinned) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.what);
    SaveGame::SaveData(v.data, v.key, true);
    EXPECT_EQ(Preferences::GetString(v.key), v.stored);
    Preferences::SetString(v.key, v.stored);
    EXPECT_EQ(SaveGame::LoadData(v.key), v.data);
  }
}

TEST_F(SaveGameTest, TempWriteWaitsForTheNextFlushedWrite) {
  SaveGame::SaveData("0", "Key_TimePlayGame0", true);
  EXPECT_EQ(SaveGame::LoadData("Key_TimePlayGame0"), "0");
  EXPECT_FALSE(test::CommittedValue("Key_TimePlayGame0"));
  SaveGame::SaveData("1", "Key_Slot", false);
  EXPECT_TRUE(test::CommittedValue("Key_TimePlayGame0"));
  EXPECT_TRUE(test::CommittedValue("Key_Slot"));
}

TEST_F(SaveGameTest, UnreadableValuesReadAsNothingWithAnError) {
  // Key_Setting's cipher key is MD5("Key_Setting"); the second value is one
  // block encrypted with -nopad whose last byte is 00, the third is the
  // properly padded byte FF, which is no UTF-8.
  const std::pair<const char*, std::string> kBad[] = {
      {"not Base64", "@@not base64@@"},
      {"wrong length", "AAAAAAAAAAAAAAAAAAAA"},
      {"wrong padding", "AXjzO9grMyCz4UXjeAYCIg=="},
      {"not UTF-8 inside", "6zZGqlQBufbRcG6V7PNH/w=="},
      {"empty", ""},
  };
  for (const auto& [what, stored] : kBad) {
    SCOPED_TRACE(what);
    Preferences::SetString("Key_Setting", stored);
    LogCapture log;
    EXPECT_EQ(SaveGame::LoadData("Key_Setting"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  LogCapture log;
  EXPECT_EQ(SaveGame::LoadData("never_written"), std::nullopt);
  EXPECT_TRUE(log.Contains("never_written"));
}

TEST_F(SaveGameTest, FailedWriteKeepsTheOldValue) {
  SaveGame::SaveData("old", "Key_UserID", false);
  LogCapture log;
  SaveGame::SaveData("broken \xff text", "Key_UserID", false);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(SaveGame::LoadData("Key_UserID"), "old");
}

}  // namespace
}  // namespace game
