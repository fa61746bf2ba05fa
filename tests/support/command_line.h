#pragma once
// The argv of a program started with some words after its name, and the examples' paths.

#include <string>
#include <utility>
#include <vector>

namespace zrt {

struct CommandLine {
    explicit CommandLine(std::vector<std::string> words) : storage(std::move(words)) {
        storage.insert(storage.begin(), "zrt");
        for (std::string& word : storage) pointers.push_back(word.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(storage.size()); }
    char** argv() { return pointers.data(); }

    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

inline std::string examplePath(const char* name) {
    return std::string(ZRT_SOURCE_DIR) + "/examples/" + name;
}

}  // namespace zrt
