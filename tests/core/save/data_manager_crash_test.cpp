/*
 * Checks that killing a process in the middle of saving leaves readable, unmixed records. A forked
 * child writes one numbered generation after another until the parent kills it at a random moment,
 * and the parent then reads the stored records back. Matching numbers inside a record show that it
 * came from a single write, and a number above the last round's shows that finished saves
 * survived. Each round continues from the generation the one before it found.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "core/save/SaveJson.h"
#include "engine/runtime/Log.h"
#include "tests/core/save/DataManagerFixture.h"

namespace game::test {
namespace {

using namespace engine;

// One generation of saves: every value in each record carries g, so a record
// that mixed two writes shows.
void SaveGeneration(DataManager& store, int g) {
  const float f = static_cast<float>(g);
  store.SaveDataUIResources(g, f, f, f);
  store.SaveDataPositionPlayer(TypeResourcesScenes::Valley, {f, -f}, g % 2 ? 1.0f : -1.0f);
  std::vector<KeyInfor> keys;
  for (const KeyInfor& k : store.keyData.keyInfors) keys.emplace_back(k.typeResourcesInputKey, g);
  store.SaveInputKey(keys);
  store.SaveDataTelePost(TypeResourcesScenes::Valley, {f, f});
  store.SaveDataTelePostMove(g % 2 == 0);  // not flushed: may be lost, never torn
}

// The generation every saved record holds; -1 when a record is unreadable
// or mixed.
int CheckedGeneration(const std::string& slot) {
  try {
    auto read = [&](const char* key) {
      auto text = SaveGame::LoadData(key + slot);
      if (!text) throw std::runtime_error(std::string(key) + " unreadable");
      return *text;
    };
    auto r = SaveJson::Read<UIResourcesData>(read("Key_Resources"));
    auto p = SaveJson::Read<PositionPlayer>(read("Key_PositionPlayer"));
    auto k = SaveJson::Read<KeyData>(read("Key_Controller"));
    auto t = SaveJson::Read<TelePost>(read("Key_TelePost"));
    // Records are checked within themselves and not against gold: the kill can land between two
    // saves of one generation and leave the later records a number behind.
    const int g = r.gold;
    bool whole = r.hp == g && r.mana == g && r.damage == g && p.position.x == -p.position.y;
    for (const KeyInfor& key : k.keyInfors) whole = whole && key.keyCode == k.keyInfors[0].keyCode;
    const Vector2 post = t.telePostElements.back().position;
    whole = whole && post.x == post.y && k.keyInfors.size() == 11;
    return whole ? g : -1;
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    return -1;
  }
}

TEST_F(DataManagerTest, KilledWhileSavingEveryRecordStaysWhole) {
  Plant("Key_Slot", "0");
  DataManager* store = StartScene();
  SaveGeneration(*store, 1);
  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 15000);
  int last = 1;
  for (int round = 0; round < 20; ++round) {
    Preferences::Close();  // the child opens its own connection
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      for (int g = last + 1;; ++g) {
        SaveGeneration(*store, g);
        // The byte goes out only after the first full generation, so last + 1 is already saved
        // when the parent kills the child, and g > last can be demanded below. _exit ends the
        // child without running the test program's own exit handlers.
        if (g == last + 1 && write(ready[1], "r", 1) != 1) _exit(3);
      }
    }
    // With the parent's write end closed, a child that ends early makes the read return 0 instead
    // of blocking forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Had the child exited by itself, the round would not have tested an interrupted save.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended on its own";

    LogCapture log;
    const int g = CheckedGeneration("0");
    ASSERT_EQ(log.Count(LogLevel::Error), 0) << "after kill " << round;
    ASSERT_GT(g, last) << "after kill " << round;
    last = g;
  }
}

}  // namespace
}  // namespace game::test
