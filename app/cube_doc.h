#pragma once
// The document of the single-document window. It holds no data: all plot state lives in the
// view, and settings are saved only by the view's Save As, so closing never asks to save.

class CCubeDoc {
  public:
    // A new, empty document; always succeeds.
    bool OnNewDocument() { return true; }
};
