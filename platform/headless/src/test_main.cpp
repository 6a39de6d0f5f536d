// main() for the test programs of the framework and the layers above it:
// every test runs with a platform state of its own, created before its
// fixture and destroyed after it, so no test sees another's windows,
// application object, host or resources.
#include <gtest/gtest.h>

#include <memory>

#include "platform/afx_state.h"

namespace {

class FreshStatePerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& /*test*/) override {
    state_ = std::make_unique<platform::AfxState>();
  }
  void OnTestEnd(const ::testing::TestInfo& /*test*/) override { state_.reset(); }

 private:
  std::unique_ptr<platform::AfxState> state_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest);
  return RUN_ALL_TESTS();
}
