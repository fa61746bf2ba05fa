#pragma once
// The About box (dialog 100): icon, "ZRT Version 1.3" and OK.

#include "settings/template_dialog.h"

class CAboutDialog : public TemplateDialog {
    Q_OBJECT

  public:
    // The box of dialog 100 with the application icon in its place.
    explicit CAboutDialog(QWidget* parent = nullptr);
};
