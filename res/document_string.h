#pragma once
// The document string: window title, document name, new-document type, filter name, filter
// extension, file type id and file type name, separated by "\n". The desktop entry and the MIME
// type installed with the program repeat its fields.

namespace zrt {

constexpr const char* kDocumentString =
    "ZRT\n\nZRT\nZRT ﾌｧｲﾙ (*.zrt)\n.zrt\nZRT.Document\nZRT Document";

}  // namespace zrt
