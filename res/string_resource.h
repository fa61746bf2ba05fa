#pragma once
// The string table: command prompts ("status line text\ntool tip") and the frame's texts.

namespace zrt {

// The document string: window title, document name, new-document type, filter name, filter
// extension, file type id and file type name, separated by "\n".
constexpr int IDR_MAINFRAME = 128;
constexpr int IDS_APP_TITLE = 57344;
constexpr int IDS_IDLE_PROMPT = 57345;

// The text of string id, nullptr when the table has none.
const char* loadString(int id);

}  // namespace zrt
