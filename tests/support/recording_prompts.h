#pragma once
// Prompts for tests: records every message, question and file dialog, and answers from queues.

#include <deque>
#include <string>
#include <vector>

#include "plot/prompts.h"

namespace zrt {

class RecordingPrompts : public Prompts {
  public:
    void message(const char* text, const char* caption) override {
        messages.emplace_back(text);
        captions.emplace_back(caption ? caption : "ZRT");
    }
    bool askYesNo(const char* text) override {
        questions.emplace_back(text);
        if (answers.empty()) return false;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool chooseFile(const FileDialogRequest& request, std::string& path) override {
        fileRequests.push_back(request);
        if (paths.empty()) return false;
        path = paths.front();
        paths.pop_front();
        return !path.empty();  // an empty entry stands for Cancel
    }

    std::vector<std::string> messages;
    std::vector<std::string> captions;
    std::vector<std::string> questions;
    std::vector<FileDialogRequest> fileRequests;
    std::deque<bool> answers;
    std::deque<std::string> paths;
};

}  // namespace zrt
