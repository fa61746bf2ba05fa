#pragma once
// The CPUs that a control group's CPU quota lets the process use, as a container's CPU limit or
// a service's CPUQuota sets it: so many microseconds of CPU time each period, on any CPUs.

#include <string>
#include <string_view>

namespace zrt {

// The whole CPUs that quota microseconds each period of period microseconds take up, rounded
// up; 0 for no quota (a quota below 0, a period of 0 or less).
int quotaThreads(long long quota, long long period);

// The CPUs of a cpu.max file's text ("max 100000", "150000 100000"); 0 for none and for a text
// that is neither.
int cpuMaxThreads(std::string_view text);

// The fewest CPUs that the quotas of the control groups named by membership (the text of
// /proc/self/cgroup) give, their own and their parents', read from the files under root (where
// the control groups are mounted, /sys/fs/cgroup): cpu.max of the unified hierarchy, and
// cpu.cfs_quota_us over cpu.cfs_period_us of the cpu controller's. 0 when none sets one.
int cgroupQuotaThreads(std::string_view membership, const std::string& root);

// cgroupQuotaThreads of this process.
int processQuotaThreads();

}  // namespace zrt
