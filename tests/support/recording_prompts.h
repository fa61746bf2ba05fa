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
    SaveChoice askSaveChanges(const char* fileName) override {
        saveQuestions.emplace_back(fileName);
        if (saveChoices.empty()) return SaveChoice::Cancel;
        const SaveChoice choice = saveChoices.front();
        saveChoices.pop_front();
        return choice;
    }
    bool chooseFile(const FileDialogRequest& request, std::string& path) override {
        fileRequests.push_back(request);
        initialNames.emplace_back(request.initialName ? request.initialName : "");
        if (paths.empty()) return false;
        path = paths.front();
        paths.pop_front();
        return !path.empty();  // an empty entry stands for Cancel
    }
    bool chooseFileAndFilter(const FileDialogRequest& request, std::string& path,
                             int& filter) override {
        filter = 0;
        if (!filters.empty()) {
            filter = filters.front();
            filters.pop_front();
        }
        return chooseFile(request, path);
    }

    std::vector<std::string> messages;
    std::vector<std::string> captions;
    std::vector<std::string> questions;
    std::vector<FileDialogRequest> fileRequests;
    // Each request's initial name as it was asked, which the request's own pointer may outlive.
    std::vector<std::string> initialNames;
    std::deque<bool> answers;
    std::deque<std::string> paths;
    std::deque<int> filters;  // the filter left selected with each path; 0 when none is queued
    std::vector<std::string> saveQuestions;  // the file named by each unsaved-changes question
    std::deque<SaveChoice> saveChoices;      // Cancel when none is queued
};

}  // namespace zrt
