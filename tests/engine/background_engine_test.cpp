// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/background_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <vector>

namespace {

// Records the calls it receives, in order; the log is shared with the test.
class CallLog final : public EngineApi {
public:
    explicit CallLog(std::vector<std::string>& log) : log_(log) {}
    int32_t Init(void*, arcsnd_callback) override { return Record("init", 0); }
    int32_t Run(int32_t command, int32_t) override { return Record("run", command); }
    void SetOption(int32_t option, int32_t value) override {
        log_.push_back("option " + std::to_string(option) + " " + std::to_string(value));
    }
    int32_t InfoInt(int32_t query, int32_t) override { return Record("int", query); }
    std::string InfoStr(int32_t query, int32_t) override {
        Record("str", query);
        return "text";
    }
    void Shutdown() override { Record("shutdown", 0); }
    bool HasVoices() const override { return true; }

private:
    int32_t Record(const std::string& call, int32_t argument) {
        log_.push_back(call + " " + std::to_string(argument));
        return 7;
    }
    std::vector<std::string>& log_;
};

TEST(BackgroundEngine, OptionsSetDuringTheStartFollowItInOrderAndQueriesWaitForIt) {
    std::vector<std::string> log;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    BackgroundEngine engine([&log, released] {
        auto started = std::make_unique<CallLog>(log);
        started->SetOption(4, 14);
        started->Init(nullptr, nullptr);
        released.wait();  // the start is still running while options arrive
        started->InfoInt(1, 0);
        return started;
    });
    engine.SetOption(3, 1);
    engine.SetOption(21, 50);
    release.set_value();
    EXPECT_EQ(7, engine.InfoInt(2, 0));
    engine.SetOption(3, 0);
    EXPECT_EQ("text", engine.InfoStr(5, 0));
    EXPECT_TRUE(engine.HasVoices());
    engine.Shutdown();
    const std::vector<std::string> expected = {"option 4 14", "init 0",       "int 1",
                                               "option 3 1",  "option 21 50", "int 2",
                                               "option 3 0",  "str 5",        "shutdown 0"};
    EXPECT_EQ(expected, log);
}

TEST(BackgroundEngine, AStartThatGivesNoEngineLeavesOneThatAnswersNothing) {
    BackgroundEngine engine([] { return std::unique_ptr<EngineApi>(); });
    engine.SetOption(3, 1);
    EXPECT_EQ(0, engine.InfoInt(1, 0));
    EXPECT_EQ("", engine.InfoStr(0, 0));
    EXPECT_FALSE(engine.HasRender());
}

TEST(BackgroundEngine, ThreadsAskingAtOnceAllWaitForTheOneStart) {
    // Answers without recording, so that the threads share nothing else.
    class Answering final : public EngineApi {
    public:
        int32_t Init(void*, arcsnd_callback) override { return 0; }
        int32_t Run(int32_t, int32_t) override { return 7; }
        void SetOption(int32_t, int32_t) override {}
        int32_t InfoInt(int32_t, int32_t) override { return 0; }
        std::string InfoStr(int32_t, int32_t) override { return {}; }
        void Shutdown() override {}
    };
    std::atomic<int> starts = 0;
    BackgroundEngine engine([&starts] {
        ++starts;
        return std::make_unique<Answering>();
    });
    std::vector<std::future<int32_t>> answers;
    for (int i = 0; i < 4; ++i)
        answers.push_back(std::async(std::launch::async, [&engine] { return engine.Run(6, 0); }));
    for (auto& answer : answers) EXPECT_EQ(7, answer.get());
    EXPECT_EQ(1, starts.load());
}

}  // namespace
