#pragma once
// The window's Export Mesh choices, asked after the file: whether the seams and poles are
// welded, the thickness that makes an open surface a solid, the longest side in millimetres and,
// for STL, the text form.

#include <QDialog>
#include <array>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;

namespace zrt {

struct MeshOptions;
enum class MeshFormat;

class MeshOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    // Starts welded, without thickness or size, binary.
    explicit MeshOptionsDialog(QWidget* parent = nullptr);

    // Shows the dialog modally for a file in format; false when cancelled. Sets options' weld,
    // thickness, size, text STL (for STL alone) and texture coordinates (for OBJ and glTF
    // alone); the choices are kept for the next export.
    bool choose(MeshFormat format, MeshOptions& options);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    // Names the thickness's unit: the plot's, or millimetres while a size is given.
    void showThicknessUnit();

    QCheckBox* m_weld = nullptr;
    QDoubleSpinBox* m_thickness = nullptr;
    QDoubleSpinBox* m_size = nullptr;
    QCheckBox* m_text = nullptr;
    QCheckBox* m_texture = nullptr;  // OBJ and glTF alone
    // Thickness and size.
    std::array<QLabel*, 2> m_labels{};
};

}  // namespace zrt
