#pragma once
// Cloud tests: waiting for a task the way the frame loop would (draining the
// main-thread queue), and the three databases behind one interface: the
// embedded file, the REST client against a loopback server, the memory
// stand-in of the other tests.
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/cloud/CloudServices.h"
#include "engine/cloud/EmbeddedDatabase.h"
#include "engine/cloud/RestAuth.h"
#include "engine/cloud/RestDatabase.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThread.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/MemoryDatabase.h"

namespace engine::test {

// Waits until the task has ended and its continuations have run. The bound
// only keeps a broken build from hanging; no test relies on it.
template <typename T>
Task<T> Await(Task<T> task) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
    MainThread::Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  MainThread::Drain();
  return task;
}

inline void AimAt(ServiceSettings& s, const LoopbackServer& server, int timeoutMs = 5000) {
  s.backend = "rest";
  s.databaseUrl = server.DatabaseUrl();
  s.authUrl = server.AuthUrl();
  s.tokenUrl = server.TokenUrl();
  s.apiKey = "test-key";
  s.requestTimeoutMs = timeoutMs;
  s.connectTimeoutMs = timeoutMs;
}

enum class Backend { Embedded, Rest, Memory };
inline const char* Name(Backend b) {
  switch (b) {
    case Backend::Embedded: return "Embedded";
    case Backend::Rest: return "Rest";
    case Backend::Memory: return "Memory";
  }
  return "";
}

class CloudTest : public EngineTest {
 protected:
  static constexpr int kShortTimeoutMs = 300;

  // A database of that kind, signed in where it needs to be.
  std::shared_ptr<TreeDatabase> Make(Backend b, int timeoutMs = 5000) {
    switch (b) {
      case Backend::Embedded:
        return std::make_shared<cloud::EmbeddedDatabase>(saveDir + "/cloud", timeoutMs);
      case Backend::Rest: {
        if (!server) server = std::make_unique<LoopbackServer>();
        ServiceSettings s;
        AimAt(s, *server, timeoutMs);
        auth = std::make_shared<cloud::RestAuth>(s, saveDir + "/session");
        EXPECT_TRUE(Await(auth->SignInAnonymouslyAsync()).IsCompletedSuccessfully());
        return std::make_shared<cloud::RestDatabase>(s, auth);
      }
      case Backend::Memory:
        return MemoryDatabase::Make();
    }
    return nullptr;
  }

  void TearDown() override {
    server.reset();
    EngineTest::TearDown();
  }

  std::unique_ptr<LoopbackServer> server;
  std::shared_ptr<cloud::RestAuth> auth;
};

}  // namespace engine::test
