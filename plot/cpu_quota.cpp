#include "plot/cpu_quota.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

namespace zrt {

namespace {

// The first line of the file at path, "" when it cannot be read.
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// text as a whole number, surrounding blanks aside; false when it is not one.
bool readWhole(std::string_view text, long long& value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The CPUs of the cpu controller's two files in folder, 0 for none.
int cfsThreads(const std::string& folder) {
    long long quota = 0, period = 0;
    if (!readWhole(firstLine(folder + "/cpu.cfs_quota_us"), quota) ||
        !readWhole(firstLine(folder + "/cpu.cfs_period_us"), period))
        return 0;
    return quotaThreads(quota, period);
}

int cpuMaxFileThreads(const std::string& folder) {
    return cpuMaxThreads(firstLine(folder + "/cpu.max"));
}

// The fewest CPUs that threadsOf gives for the folder of path under base or for any folder
// between it and base; 0 when none gives any.
template <typename ThreadsOf>
int fewestUpTo(const std::string& base, std::string_view path, ThreadsOf threadsOf) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    int fewest = 0;
    for (;;) {
        const int threads = threadsOf(base + std::string(path));
        if (threads > 0) fewest = fewest > 0 ? std::min(fewest, threads) : threads;
        if (path.empty()) return fewest;
        const std::size_t slash = path.rfind('/');
        path = path.substr(0, slash == std::string_view::npos ? 0 : slash);
    }
}

bool namesCpuController(std::string_view controllers) {
    while (!controllers.empty()) {
        const std::size_t comma = controllers.find(',');
        if (controllers.substr(0, comma) == "cpu") return true;
        if (comma == std::string_view::npos) return false;
        controllers.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

int quotaThreads(long long quota, long long period) {
    if (quota < 0 || period <= 0) return 0;
    const long long threads = (quota + period - 1) / period;
    return static_cast<int>(std::clamp<long long>(threads, 1, 1 << 20));
}

int cpuMaxThreads(std::string_view text) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return 0;
    long long quota = 0, period = 0;
    if (!readWhole(text.substr(0, space), quota) || !readWhole(text.substr(space + 1), period))
        return 0;
    return quotaThreads(quota, period);
}

int cgroupQuotaThreads(std::string_view membership, const std::string& root) {
    int fewest = 0;
    const auto take = [&fewest](int threads) {
        if (threads > 0) fewest = fewest > 0 ? std::min(fewest, threads) : threads;
    };
    while (!membership.empty()) {
        const std::size_t end = membership.find('\n');
        const std::string_view line = membership.substr(0, end);
        membership.remove_prefix(end == std::string_view::npos ? membership.size() : end + 1);
        // "ID:CONTROLLERS:PATH", CONTROLLERS empty in the unified hierarchy.
        const std::size_t first = line.find(':');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = line.substr(second + 1);
        if (controllers.empty()) {
            take(fewestUpTo(root, path, cpuMaxFileThreads));
        } else if (namesCpuController(controllers)) {
            // Mounted under the controllers' names, or under "cpu" that links to them.
            take(fewestUpTo(root + "/" + std::string(controllers), path, cfsThreads));
            take(fewestUpTo(root + "/cpu", path, cfsThreads));
        }
    }
    return fewest;
}

int processQuotaThreads() {
    std::ifstream in("/proc/self/cgroup");
    const std::string membership{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    return cgroupQuotaThreads(membership, "/sys/fs/cgroup");
}

}  // namespace zrt
