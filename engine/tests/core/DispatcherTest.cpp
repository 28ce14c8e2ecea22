/*
 * Checks three ways of passing notice between parts of the engine: work posted to the main thread,
 * events with subscribers, and the application's pause and quit signals. Posted work and quitting
 * take effect when the harness steps a frame, whereas events and pause changes reach their
 * handlers within the call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Event.h"
#include "engine/testing/Harness.h"

namespace {

TEST(Dispatcher, WorkPostedFromOtherThreadsRunsOnTheMainThreadInTheNextFrame) {
  engine::testing::Harness h;
  h.NewScene();
  const auto mainId = std::this_thread::get_id();
  std::atomic<int> posted{0};
  // A plain int is enough, since the posted work runs on the main thread; the count would be
  // unreliable if it ran on the posting threads.
  int ran = 0;
  bool allOnMain = true;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        engine::MainThreadDispatcher::Post([&] {
          ++ran;
          allOnMain = allOnMain && std::this_thread::get_id() == mainId;
        });
        ++posted;
      }
    });
  // All 4 x 100 posts are queued once the threads are joined, so the single step below must run
  // 400.
  for (auto& t : threads) t.join();
  EXPECT_EQ(ran, 0);
  h.Step();
  EXPECT_EQ(ran, 400);
  EXPECT_TRUE(allOnMain);
  // Work posted while draining waits for the next frame.
  engine::MainThreadDispatcher::Post([&] { engine::MainThreadDispatcher::Post([&] { ran = -1; }); });
  // This step runs the outer task, which only queues the inner one, so the count is still 400.
  h.Step();
  EXPECT_EQ(ran, 400);
  h.Step();
  EXPECT_EQ(ran, -1);
}

TEST(Event, HandlersMayUnsubscribeWhileRaisedAndOwnersAreRemovedByMethod) {
  struct Owner {
    int hits = 0;
    void Hit(int n) { hits += n; }
  } a, b;
  engine::Event<int> e;
  e.Subscribe(&a, &Owner::Hit);
  e.Subscribe(&b, &Owner::Hit);
  engine::EventToken self = 0;
  int selfCalls = 0;
  // The handler captures the token by reference because its value is not known until Subscribe
  // returns.
  self = e.Subscribe([&](int) {
    ++selfCalls;
    e.Unsubscribe(self);
  });
  e.Invoke(2);
  e.Invoke(3);
  EXPECT_EQ(selfCalls, 1);
  e.Unsubscribe(&a, &Owner::Hit);
  // The first owner was removed after 2 + 3 = 5; the second also gets this 10 and reaches 15.
  e.Invoke(10);
  EXPECT_EQ(a.hits, 5);
  EXPECT_EQ(b.hits, 15);
  EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(Application, PauseAndQuitAreHeardOnce) {
  engine::testing::Harness h;
  h.NewScene();
  std::vector<bool> pauses;
  auto token = engine::Application::paused().Subscribe([&](bool p) { pauses.push_back(p); });
  engine::Application::SetPaused(true);
  // Repeating the current state raises nothing, so the list holds one true and one false.
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  engine::Application::paused().Unsubscribe(token);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  int quits = 0;
  auto q = engine::Application::quitting().Subscribe([&] { ++quits; });
  engine::Application::Quit();
  EXPECT_FALSE(engine::Application::isQuitting());
  // Quit is only a request until a frame runs. The second frame shows that the signal is not
  // raised again.
  h.Step(2);
  EXPECT_TRUE(engine::Application::isQuitting());
  EXPECT_EQ(quits, 1);
  engine::Application::quitting().Unsubscribe(q);
}

}  // namespace
