#pragma once
// The About box (dialog 100): icon, "ZRT Version 1.3" and OK.

#include "ui/template_dialog.h"

namespace zrt {

class AboutDialog : public TemplateDialog {
    Q_OBJECT

  public:
    // The box of dialog 100 with the application icon in its place.
    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace zrt
