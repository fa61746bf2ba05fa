// The CPUs a control group's quota allows, read from files as the kernel writes them: the
// unified hierarchy's cpu.max and the cpu controller's pair of files, in a folder laid out as
// /sys/fs/cgroup is.

#include "plot/cpu_quota.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"

using namespace zrt;

namespace {

TEST(CpuQuota, QuotasAreWholeCpusRoundedUp) {
    struct Case {
        long long quota, period;
        int threads;
    };
    for (const Case c : {Case{200000, 100000, 2}, {150000, 100000, 2}, {50000, 100000, 1},
                         {1, 100000, 1}, {100000, 100000, 1}, {1600000, 100000, 16},
                         {-1, 100000, 0}, {100000, 0, 0}, {100000, -5, 0}})
        EXPECT_EQ(quotaThreads(c.quota, c.period), c.threads) << c.quota << "/" << c.period;
}

TEST(CpuQuota, CpuMaxTexts) {
    struct Case {
        const char* text;
        int threads;
    };
    for (const Case c : {Case{"max 100000", 0}, {"max 100000\n", 0}, {"200000 100000", 2},
                         {"250000 100000\n", 3}, {"", 0}, {"200000", 0}, {"2e5 100000", 0},
                         {"200000 1e5", 0}, {"200000 100000 1", 0}, {"-1 100000", 0}})
        EXPECT_EQ(cpuMaxThreads(c.text), c.threads) << '"' << c.text << '"';
}

class ControlGroups : public ::testing::Test {
  protected:
    // Writes text into the file at path under the scratch root, making its folders.
    void put(const std::string& path, const std::string& text) {
        const std::filesystem::path file = m_root / path;
        std::filesystem::create_directories(file.parent_path());
        writeBytes(file, text);
    }
    int threads(const std::string& membership) const {
        return cgroupQuotaThreads(membership, m_root.path().string());
    }

    ScratchFolder m_root;
};

// The fewest of the group's own quota and its parents' counts; a group without a file, or a
// file of "max", sets none.
TEST_F(ControlGroups, UnifiedHierarchyTakesTheFewestUpToTheRoot) {
    put("cpu.max", "max 100000\n");
    put("system.slice/cpu.max", "800000 100000\n");
    put("system.slice/ci.service/cpu.max", "max 100000\n");
    put("user.slice/cpu.max", "300000 100000\n");
    put("user.slice/one/cpu.max", "150000 100000\n");
    struct Case {
        const char* membership;
        int threads;
    };
    for (const Case c : {Case{"0::/\n", 0},
                         {"0::/system.slice/ci.service\n", 8},
                         {"0::/system.slice\n", 8},
                         {"0::/user.slice/one\n", 2},
                         {"0::/user.slice/two\n", 3},
                         {"0::/elsewhere/deep/down\n", 0},
                         {"", 0},
                         {"not a membership line\n", 0}})
        EXPECT_EQ(threads(c.membership), c.threads) << c.membership;
}

// A container sees its own group as the mount's root though its membership names the host's
// path; the cpu controller may be mounted under its joint name or under "cpu".
TEST_F(ControlGroups, CpuControllerOfTheFirstHierarchies) {
    put("cpu,cpuacct/cpu.cfs_quota_us", "-1\n");
    put("cpu,cpuacct/cpu.cfs_period_us", "100000\n");
    put("cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "400000\n");
    put("cpu,cpuacct/docker/abc/cpu.cfs_period_us", "100000\n");
    put("cpu/cpu.cfs_quota_us", "250000\n");
    put("cpu/cpu.cfs_period_us", "100000\n");
    struct Case {
        const char* membership;
        int threads;
    };
    for (const Case c : {Case{"4:cpu,cpuacct:/docker/abc\n1:name=systemd:/\n", 3},
                         {"4:cpuacct,cpu:/docker/abc\n", 3},
                         {"4:cpu,cpuacct:/docker/abc\n0::/\n", 3},
                         {"7:memory:/docker/abc\n", 0},
                         {"4:cpuacct:/\n", 0}})
        EXPECT_EQ(threads(c.membership), c.threads) << c.membership;
    put("cpu/cpu.cfs_quota_us", "-1\n");
    EXPECT_EQ(threads("4:cpu,cpuacct:/docker/abc\n"), 4);
    EXPECT_EQ(threads("4:cpu,cpuacct:/docker/other\n"), 0);
}

}  // namespace
