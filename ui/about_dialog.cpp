#include "ui/about_dialog.h"

#include <QLabel>
#include <QPixmap>

#include "res/about_dialog_resource.h"

namespace zrt {

AboutDialog::AboutDialog(QWidget* parent) : TemplateDialog(aboutDialogTemplate(), parent) {
    auto* icon = new QLabel(this);
    icon->setObjectName("icon");
    const QRect box =
        mapDialogRect(kAboutIcon.x, kAboutIcon.y, kAboutIcon.width, kAboutIcon.height);
    const QPixmap picture(QString::fromUtf8(kAboutIcon.path));
    // An icon control shows the icon at its own size from the control's top left corner.
    icon->setPixmap(picture);
    icon->setGeometry(QRect(box.topLeft(), picture.size()));
}

}  // namespace zrt
