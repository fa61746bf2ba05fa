#pragma once
// The About box: the application icon, "ZRT Version 1.3" and OK.

#include <QDialog>

class QPushButton;

namespace zrt {

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // Runs the box modally with the focus on OK.
    int runModal();

  private:
    QPushButton* m_ok;
};

}  // namespace zrt
