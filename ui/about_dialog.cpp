/*
 * Builds a small box of fixed size in its constructor, with every widget a child of the dialog so
 * that Qt deletes them together. The caller then starts it with runModal, which returns exec's
 * result.
 */
#include "ui/about_dialog.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace zrt {

namespace {

constexpr const char* kIconPath = ":/res/images/zrt_app_32.png";

QLabel* newText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    // CustomizeWindowHint switches off the default title bar hints, so each wanted part has to be
    // named: title, system menu and close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("About ZRT"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QLabel* version = newText(tr("ZRT Version 1.3"), this);
    QLabel* summary = newText(tr("Parametric surfaces in 3-D"), this);
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* icon = new QLabel(this);
    icon->setObjectName("icon");
    icon->setPixmap(QPixmap(QString::fromUtf8(kIconPath)));

    // The icon beside the two lines of text, OK at the top right.
    auto* page = new QGridLayout(this);
    page->setSizeConstraint(QLayout::SetFixedSize);
    // No spacing has been set yet, so the getter returns the style's own value, which is doubled
    // here.
    page->setHorizontalSpacing(2 * page->horizontalSpacing());
    page->addWidget(icon, 0, 0, 2, 1, Qt::AlignCenter);
    page->addWidget(version, 0, 1);
    page->addWidget(summary, 1, 1);
    page->addWidget(m_ok, 0, 2, Qt::AlignTop);
    page->setColumnStretch(1, 1);
}

int AboutDialog::runModal() {
    // Tab as the reason makes this count as keyboard focus.
    m_ok->setFocus(Qt::TabFocusReason);
    return exec();
}

}  // namespace zrt
