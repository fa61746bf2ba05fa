// The mesh export's options dialog: which choices apply to which format, and what OK and Cancel
// hand back to the export.

#include "ui/mesh_options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <string>

#include "io/mesh_export.h"
#include "tests/support/qt_environment.h"

using namespace zrt;

namespace {

const auto* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment<QApplication>);

// Runs choose() while act works the dialog from inside its event loop.
bool chooseWith(MeshOptionsDialog& dialog, MeshFormat format, MeshOptions& options,
                const std::function<void()>& act) {
    QTimer::singleShot(0, &dialog, act);
    return dialog.choose(format, options);
}

// Every check box is ticked, as far as the format lets it be: text STL applies to STL alone,
// texture coordinates to OBJ and glTF alone, and a choice that does not apply is not handed on.
TEST(MeshOptionsDialogTest, ChoicesApplyToTheirFormats) {
    struct Case {
        MeshFormat format;
        bool text, texture;  // enabled, and so handed on
    };
    const Case cases[] = {
        {MeshFormat::Stl, true, false},      {MeshFormat::Obj, false, true},
        {MeshFormat::Ply, false, false},     {MeshFormat::Glb, false, true},
        {MeshFormat::ThreeMf, false, false},
    };
    MeshOptionsDialog dialog;
    const QList<QCheckBox*> boxes = dialog.findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 3);  // weld, text STL, texture coordinates
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        MeshOptions options;
        int enabled = 0;
        const bool accepted = chooseWith(dialog, c.format, options, [&] {
            for (QCheckBox* box : boxes) {
                enabled += box->isEnabled();
                box->setChecked(true);
            }
            dialog.accept();
        });
        ASSERT_TRUE(accepted);
        EXPECT_EQ(enabled, 1 + c.text + c.texture);
        EXPECT_TRUE(options.weld);
        EXPECT_EQ(options.asciiStl, c.text);
        EXPECT_EQ(options.textureCoordinates, c.texture);
    }
    // Cancel hands nothing back.
    MeshOptions options;
    EXPECT_FALSE(chooseWith(dialog, MeshFormat::Obj, options, [&] { dialog.reject(); }));
    EXPECT_FALSE(options.textureCoordinates);
}

// The thickness is told in the units written: the plot's, or millimetres once a size is given.
TEST(MeshOptionsDialogTest, TheThicknessNamesItsUnit) {
    MeshOptionsDialog dialog;
    const QList<QDoubleSpinBox*> boxes = dialog.findChildren<QDoubleSpinBox*>();
    ASSERT_EQ(boxes.size(), 2);  // thickness, size
    const auto thicknessLabel = [&] {
        const auto* label = qobject_cast<QLabel*>(
            qobject_cast<QFormLayout*>(dialog.layout())->labelForField(boxes[0]));
        return label ? label->text().toStdString() : std::string();
    };
    EXPECT_EQ(thicknessLabel(), "厚さ、プロットの単位 (0: 面のまま):");
    boxes[1]->setValue(120);
    EXPECT_EQ(thicknessLabel(), "厚さ mm (0: 面のまま):");
    boxes[1]->setValue(0);
    EXPECT_EQ(thicknessLabel(), "厚さ、プロットの単位 (0: 面のまま):");
}

}  // namespace
