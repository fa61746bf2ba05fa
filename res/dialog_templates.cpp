/*
 * Lays out the two settings dialogs as constant tables, one array of controls for each, which a
 * template joins to its frame size, caption and font. The two functions at the end hand out
 * references to these templates, so callers share one read-only copy. Control numbers hold only
 * within their own dialog: 1012 is the green field in one and the lower x bound in the other.
 */
#include "res/dialog_templates.h"

namespace zrt {

namespace {

// Spelt with full-width letters, as Windows names this font in Japanese; ASCII letters would make
// it a different string.
constexpr const char* kDialogFont = "ＭＳ Ｐゴシック";
constexpr int kDialogFontPoints = 9;

using K = ControlKind;
// Shared by the labels, so a label cannot be looked up by its number.
constexpr int kNone = kNoControlId;

// The order of rows is the tab order, so the edits run X, Y, Z, then u, v and the colours,
// whatever their numbers: kGraphVMin is 1022 but kGraphVMax is 1009. Moving a row changes how the
// keyboard walks the dialog.
constexpr ControlTemplate kGraphControls[] = {
    {kIdOk, K::DefaultPushButton, 7, 7, 50, 14, "OK"},
    {kIdCancel, K::PushButton, 158, 7, 50, 14, "Cancel"},
    {kNone, K::Static, 7, 26, 201, 25,
     "式を入力してください。その際、グラフの番号を注意してください。\n"
     "X,Y,Zを媒介変数 u,v で表します。\n"
     "普通の z=f(x,y) グラフを描くなら、X=u, Y=v, Z=f(u,v) としてください。"},
    {kNone, K::Static, 7, 61, 11, 8, "X ="},
    {kNone, K::Static, 7, 85, 11, 8, "Y ="},
    {kNone, K::Static, 7, 113, 11, 8, "Z ="},
    {kGraphX, K::Edit, 25, 58, 183, 23, ""},
    {kGraphY, K::Edit, 25, 83, 183, 23, ""},
    {kGraphZ, K::Edit, 25, 109, 183, 23, ""},
    {kGraphUMin, K::Edit, 28, 135, 40, 14, ""},
    {kGraphUMax, K::Edit, 87, 135, 40, 14, ""},
    {kGraphUDivisions, K::Edit, 168, 135, 40, 14, ""},
    {kGraphVMin, K::Edit, 28, 149, 40, 14, ""},
    {kGraphVMax, K::Edit, 87, 149, 40, 14, ""},
    {kGraphVDivisions, K::Edit, 168, 149, 40, 14, ""},
    {kNone, K::Static, 7, 138, 10, 8, "u ="},
    {kNone, K::Static, 7, 152, 10, 8, "v ="},
    {kNone, K::Static, 73, 138, 8, 8, "～"},
    {kNone, K::Static, 73, 152, 8, 8, "～"},
    {kNone, K::Static, 142, 138, 22, 8, "分割数"},
    {kNone, K::Static, 142, 152, 22, 8, "分割数"},
    {kNone, K::Static, 7, 171, 9, 35, "色の設定"},
    {kGraphRed, K::Edit, 32, 170, 176, 14, ""},
    {kGraphGreen, K::Edit, 32, 184, 176, 14, ""},
    {kGraphBlue, K::Edit, 32, 198, 176, 14, ""},
    {kGraphAutoColor, K::CheckBox, 7, 218, 151, 10, "色の自動設定 (上の色の設定は無視されます)"},
    {kNone, K::Static, 20, 173, 9, 8, "R: "},
    {kNone, K::Static, 20, 187, 9, 8, "G: "},
    {kNone, K::Static, 20, 201, 9, 8, "B: "},
};

// Each axis lists its lower bound before its upper one, so tabbing fills a range from left to
// right.
constexpr ControlTemplate kProjectControls[] = {
    {kIdOk, K::DefaultPushButton, 70, 7, 50, 14, "OK"},
    {kIdCancel, K::PushButton, 125, 7, 50, 14, "Cancel"},
    {kNone, K::Static, 7, 7, 55, 11, "表示関係の設定 :"},
    {kNone, K::Static, 7, 24, 194, 34,
     "縮小率と表示範囲の設定:\n"
     "注目する範囲を x,y,z それぞれの軸で指定してください。\n"
     "指定された範囲を、一辺が 1 の立方体となるように水平移動と縮小拡大します。"},
    {kProjectXMin, K::Edit, 35, 58, 40, 14, ""},
    {kProjectXMax, K::Edit, 96, 58, 40, 14, ""},
    {kNone, K::Static, 81, 61, 8, 8, "～"},
    {kNone, K::Static, 7, 61, 21, 8, "X 方向"},
    {kProjectYMin, K::Edit, 35, 73, 40, 14, ""},
    {kProjectYMax, K::Edit, 96, 73, 40, 14, ""},
    {kNone, K::Static, 81, 77, 8, 8, "～"},
    {kNone, K::Static, 7, 77, 21, 8, "Y 方向"},
    {kProjectZMin, K::Edit, 35, 89, 40, 14, ""},
    {kProjectZMax, K::Edit, 96, 89, 40, 14, ""},
    {kNone, K::Static, 81, 93, 8, 8, "～"},
    {kNone, K::Static, 7, 93, 21, 8, "Z 方向"},
    {kProjectWireframe, K::CheckBox, 7, 109, 194, 10,
     "ワイヤーフレーム表示 : 面ではなく、「骨組み」で表示されます"},
    {kNone, K::Static, 7, 125, 208, 8,
     "以下は、手動設定用なので、特に必要ない限りは設定を変えなくてよい。"},
    {kNone, K::Static, 7, 139, 19, 8, "視点 : "},
    {kProjectEyeX, K::Edit, 41, 137, 40, 14, ""},
    {kProjectEyeY, K::Edit, 82, 137, 40, 14, ""},
    {kProjectEyeZ, K::Edit, 123, 137, 40, 14, ""},
    {kProjectScale, K::Edit, 40, 154, 40, 14, ""},
    {kNone, K::Static, 7, 155, 18, 8, "倍率 :"},
};

// The span takes its length from the array, so a new control needs no count here, but the frame
// does not grow by itself: the lowest control ends at 218 + 10 = 228 of 235 units.
constexpr DialogTemplate kGraphDialog = {
    kGraphDialogResource, 215, 235, "グラフ設定 ", kDialogFont, kDialogFontPoints, kGraphControls,
};

constexpr DialogTemplate kProjectDialog = {
    kProjectDialogResource, 222, 179, "描画設定 (Graph1,2共通)", kDialogFont, kDialogFontPoints,
    kProjectControls,
};

}  // namespace

const DialogTemplate& graphDialogTemplate() {
    return kGraphDialog;
}

const DialogTemplate& projectDialogTemplate() {
    return kProjectDialog;
}

}  // namespace zrt
