// Every test program ends the walker's pool threads before it exits: Wine has
// been seen killing a test program (SIGSEGV of the wine process, after every
// test passed) when the process ended while the pool's threads were still
// winding down from the last walk.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

namespace {

class FinDuPool : public ::testing::Environment {
public:
    void SetUp() override { poignee_ = tbb::task_scheduler_handle{tbb::attach{}}; }
    // Waits for the pool's threads; gives up at once when a walk still runs,
    // as with a worker left running on purpose.
    void TearDown() override { (void)tbb::finalize(poignee_, std::nothrow); }

private:
    tbb::task_scheduler_handle poignee_;
};

[[maybe_unused]] ::testing::Environment* const fin_du_pool = ::testing::AddGlobalTestEnvironment(new FinDuPool);

}  // namespace
