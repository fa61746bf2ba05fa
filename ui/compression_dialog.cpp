#include "ui/compression_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>

namespace zrt {

CompressionDialog::CompressionDialog(QWidget* parent)
    : QDialog(parent), codecs_(availableVideoCodecs()) {
    setWindowTitle(QStringLiteral("Video Compression"));
    codecList_ = new QListWidget(this);
    for (const VideoCodecChoice& codec : codecs_)
        codecList_->addItem(QString::fromStdString(codec.displayName));
    qualitySlider_ = new QSlider(Qt::Horizontal, this);
    qualitySlider_->setRange(0, 100);
    qualityBox_ = new QSpinBox(this);
    qualityBox_->setRange(0, 100);
    qualitySlider_->setValue(kDefaultVideoQuality);
    qualityBox_->setValue(kDefaultVideoQuality);
    connect(qualitySlider_, &QSlider::valueChanged, qualityBox_, &QSpinBox::setValue);
    connect(qualityBox_, &QSpinBox::valueChanged, qualitySlider_, &QSlider::setValue);
    connect(codecList_, &QListWidget::currentRowChanged, this, &CompressionDialog::codecChanged);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(codecList_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Compressor:"), this), 0, 0, 1, 2);
    layout->addWidget(codecList_, 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Compression Quality:"), this), 2, 0, 1, 2);
    layout->addWidget(qualitySlider_, 3, 0);
    layout->addWidget(qualityBox_, 3, 1);
    layout->addWidget(buttons, 4, 0, 1, 2);
    codecList_->setCurrentRow(0);
}

bool CompressionDialog::choose(CompressionOptions& options) {
    // The recording runs under the wait cursor; the dialog itself wants the ordinary one.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = exec() == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
    const int row = codecList_->currentRow();
    if (!accepted || row < 0 || row >= static_cast<int>(codecs_.size())) return false;
    const VideoCodecChoice& codec = codecs_[static_cast<std::size_t>(row)];
    options.encoder = codec.encoder;
    options.quality = codec.hasQuality ? qualityBox_->value() : -1;
    return true;
}

void CompressionDialog::codecChanged(int row) {
    const bool hasQuality = row >= 0 && row < static_cast<int>(codecs_.size()) &&
                            codecs_[static_cast<std::size_t>(row)].hasQuality;
    qualitySlider_->setEnabled(hasQuality);
    qualityBox_->setEnabled(hasQuality);
}

}  // namespace zrt
