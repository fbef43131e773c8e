// Every test starts with the game's services published with recording devices, as a session
// would publish its own; a test that needs others publishes them over these. Each test gets fresh
// ones, freed at its end.
#include <gtest/gtest.h>

#include <memory>

#include "platform/host/RecordingServices.h"

namespace {

class TestServices : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        services = std::make_unique<RecordingServices>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { services.reset(); }

    std::unique_ptr<RecordingServices> services;
};

const bool isInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestServices);
    return true;
}();

}  // namespace
