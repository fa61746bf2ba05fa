#include "app/about_dialog.h"

#include <QLabel>
#include <QPixmap>

#include "res/about_dialog_resource.h"

CAboutDialog::CAboutDialog(QWidget* parent) : TemplateDialog(aboutDialogTemplate(), parent) {
    auto* icon = new QLabel(this);
    icon->setObjectName("icon");
    const QRect box =
        mapDialogRect(kAboutIcon.x, kAboutIcon.y, kAboutIcon.width, kAboutIcon.height);
    const QPixmap picture(QString::fromUtf8(kAboutIcon.path));
    // An icon control shows the icon at its own size from the control's top left corner.
    icon->setPixmap(picture);
    icon->setGeometry(QRect(box.topLeft(), picture.size()));
}
