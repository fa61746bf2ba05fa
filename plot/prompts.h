#pragma once
// How the program's parts speak to the user: message boxes, yes/no questions and file dialogs.
// The window answers with real dialogs, zrt-cli prints, tests record and answer.

#include <string>

namespace zrt {

struct FileDialogRequest {
    bool save = true;                   // a save dialog (else an open dialog)
    const char* defaultExtension = "";  // e.g. "*.ZRT"; "" for none
    const char* initialName = "*.*";
    const char* filter = "";  // e.g. "ZRT file (*.ZRT)| *.ZRT ||"
    bool overwritePrompt = false;
};

// The save dialog every writer of a file asks with: its extension and filter, "*.*" as the
// initial name, and the question before an existing file is replaced.
inline FileDialogRequest saveFileRequest(const char* defaultExtension, const char* filter) {
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = defaultExtension;
    request.initialName = "*.*";
    request.filter = filter;
    request.overwritePrompt = true;
    return request;
}

// The open dialog: the filter's files to choose from, "*.*" as the initial name, no extension
// added to what is typed.
inline FileDialogRequest openFileRequest(const char* filter) {
    FileDialogRequest request;
    request.save = false;
    request.defaultExtension = "";
    request.initialName = "*.*";
    request.filter = filter;
    request.overwritePrompt = false;
    return request;
}

// The answers to the question about unsaved changes.
enum class SaveChoice { Save, Discard, Cancel };

class Prompts {
  public:
    virtual ~Prompts() = default;
    // A modal message with an OK button; caption nullptr means the application's title "ZRT".
    virtual void message(const char* text, const char* caption = nullptr) = 0;
    // A modal question with Yes and No; true for Yes.
    virtual bool askYesNo(const char* text) {
        (void)text;
        return false;
    }
    // Asks whether the unsaved changes of the plot in fileName (empty for a new plot) are saved
    // before it goes; Cancel keeps it.
    virtual SaveChoice askSaveChanges(const char* fileName) {
        (void)fileName;
        return SaveChoice::Cancel;
    }
    // A file dialog; true with the chosen full path when the user confirmed it.
    virtual bool chooseFile(const FileDialogRequest& request, std::string& path) {
        (void)request;
        (void)path;
        return false;
    }
    // A save dialog whose filters name formats to choose from: as chooseFile, and filter is the
    // index of the filter left selected (0 for the first).
    virtual bool chooseFileAndFilter(const FileDialogRequest& request, std::string& path,
                                     int& filter) {
        filter = 0;
        return chooseFile(request, path);
    }
};

}  // namespace zrt
