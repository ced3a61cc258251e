/*
 * Loads every layout in the folder DRF_SHIPPED_REPORTS and reports each one that fails, without
 * stopping at the first.
 */
#include "report/layout.h"

#include "base/error.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace drf::report {
namespace {

TEST(ShippedLayouts, EveryLayoutOfTheModuleReads)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DRF_SHIPPED_REPORTS)) {
        if (entry.path().extension() != layoutExtension)
            continue;
        ++count;
        try {
            loadLayout(DRF_SHIPPED_REPORTS, entry.path().stem().string());
        } catch (const Error& error) {
            ADD_FAILURE() << error.what();
        }
    }
    // Keeps an empty or wrong folder from passing as a success.
    EXPECT_GT(count, 0);
}

} // namespace
} // namespace drf::report
