<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ja_JP">
<context>
    <name>zrt::AboutDialog</name>
    <message>
        <source>About ZRT</source>
        <translation>About ZRT</translation>
    </message>
    <message>
        <source>ZRT Version 1.3</source>
        <translation>ZRT Version 1.3</translation>
    </message>
    <message>
        <source>Parametric surfaces in 3-D</source>
        <translation>Parametric surfaces in 3-D</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>zrt::CompressionDialog</name>
    <message>
        <source>Video Compression</source>
        <translation>Video Compression</translation>
    </message>
    <message>
        <source>Compressor:</source>
        <translation>Compressor:</translation>
    </message>
    <message>
        <source>Compression Quality:</source>
        <translation>Compression Quality:</translation>
    </message>
</context>
<context>
    <name>zrt::DrawingDialog</name>
    <message>
        <source>描画設定 (Graph1,2共通)</source>
        <translation>描画設定 (Graph1,2共通)</translation>
    </message>
    <message>
        <source>表示関係の設定 :</source>
        <translation>表示関係の設定 :</translation>
    </message>
    <message>
        <source>縮小率と表示範囲の設定:
注目する範囲を x,y,z それぞれの軸で指定してください。
指定された範囲を、一辺が 1 の立方体となるように水平移動と縮小拡大します。</source>
        <translation>縮小率と表示範囲の設定:
注目する範囲を x,y,z それぞれの軸で指定してください。
指定された範囲を、一辺が 1 の立方体となるように水平移動と縮小拡大します。</translation>
    </message>
    <message>
        <source>～</source>
        <translation>～</translation>
    </message>
    <message>
        <source>X 方向</source>
        <translation>X 方向</translation>
    </message>
    <message>
        <source>Y 方向</source>
        <translation>Y 方向</translation>
    </message>
    <message>
        <source>Z 方向</source>
        <translation>Z 方向</translation>
    </message>
    <message>
        <source>ワイヤーフレーム表示 : 面ではなく、「骨組み」で表示されます</source>
        <translation>ワイヤーフレーム表示 : 面ではなく、「骨組み」で表示されます</translation>
    </message>
    <message>
        <source>以下は、手動設定用なので、特に必要ない限りは設定を変えなくてよい。</source>
        <translation>以下は、手動設定用なので、特に必要ない限りは設定を変えなくてよい。</translation>
    </message>
    <message>
        <source>視点 : </source>
        <translation>視点 : </translation>
    </message>
    <message>
        <source>倍率 :</source>
        <translation>倍率 :</translation>
    </message>
</context>
<context>
    <name>zrt::ExampleGallery</name>
    <message>
        <source>One-sided surfaces</source>
        <translation>向き付け不可能な曲面</translation>
    </message>
    <message>
        <source>Minimal surfaces</source>
        <translation>極小曲面</translation>
    </message>
    <message>
        <source>Classic surfaces</source>
        <translation>古典的な曲面</translation>
    </message>
    <message>
        <source>Knots, tubes and shells</source>
        <translation>結び目・管・貝殻</translation>
    </message>
    <message>
        <source>Moving with t</source>
        <translation>t で動く曲面</translation>
    </message>
    <message>
        <source>Implicit surfaces</source>
        <translation>陰関数曲面</translation>
    </message>
</context>
<context>
    <name>zrt::GraphDialog</name>
    <message>
        <source>グラフ設定 </source>
        <translation>グラフ設定 </translation>
    </message>
    <message>
        <source>式を入力してください。その際、グラフの番号を注意してください。
X,Y,Zを媒介変数 u,v で表します。
普通の z=f(x,y) グラフを描くなら、X=u, Y=v, Z=f(u,v) としてください。</source>
        <translation>式を入力してください。その際、グラフの番号を注意してください。
X,Y,Zを媒介変数 u,v で表します。
普通の z=f(x,y) グラフを描くなら、X=u, Y=v, Z=f(u,v) としてください。</translation>
    </message>
    <message>
        <source>X =</source>
        <translation>X =</translation>
    </message>
    <message>
        <source>Y =</source>
        <translation>Y =</translation>
    </message>
    <message>
        <source>Z =</source>
        <translation>Z =</translation>
    </message>
    <message>
        <source>u =</source>
        <translation>u =</translation>
    </message>
    <message>
        <source>v =</source>
        <translation>v =</translation>
    </message>
    <message>
        <source>～</source>
        <translation>～</translation>
    </message>
    <message>
        <source>分割数</source>
        <translation>分割数</translation>
    </message>
    <message>
        <source>色の設定</source>
        <translation>色の設定</translation>
    </message>
    <message>
        <source>色の自動設定 (上の色の設定は無視されます)</source>
        <translation>色の自動設定 (上の色の設定は無視されます)</translation>
    </message>
    <message>
        <source>R: </source>
        <translation>R: </translation>
    </message>
    <message>
        <source>G: </source>
        <translation>G: </translation>
    </message>
    <message>
        <source>B: </source>
        <translation>B: </translation>
    </message>
</context>
<context>
    <name>zrt::MainWindow</name>
    <message>
        <source>Drawing stopped; a change draws again</source>
        <translation>描画を中止しました。変更すると描き直します</translation>
    </message>
    <message>
        <source>Drawing graph %1: %2% (Esc stops)</source>
        <translation>グラフ %1 を描いています: %2% (Esc で中止)</translation>
    </message>
    <message>
        <source>Drawing stopped: the picture is the one before; a change draws again</source>
        <translation>描画を中止しました: 絵は前のままです。変更すると描き直します</translation>
    </message>
    <message>
        <source>The ZRT guide is not installed (share/doc/zrt/guide.html).</source>
        <translation>ZRT ガイドがインストールされていません (share/doc/zrt/guide.html)。</translation>
    </message>
    <message>
        <source>%1 no longer exists and is removed from Recent Files.</source>
        <translation>%1 はもう存在しないため、最近使ったファイルから外しました。</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>最近使ったファイルはありません</translation>
    </message>
    <message>
        <source>New plot</source>
        <translation>新しいプロット</translation>
    </message>
    <message>
        <source>%1 (unsaved changes)</source>
        <translation>%1 (未保存の変更あり)</translation>
    </message>
    <message>
        <source>No examples are installed</source>
        <translation>サンプルがインストールされていません</translation>
    </message>
</context>
<context>
    <name>zrt::MeshOptionsDialog</name>
    <message>
        <source>メッシュの出力</source>
        <translation>メッシュの出力</translation>
    </message>
    <message>
        <source>継ぎ目と極の点を一つにする</source>
        <translation>継ぎ目と極の点を一つにする</translation>
    </message>
    <message>
        <source>厚さ、プロットの単位 (0: 面のまま):</source>
        <translation>厚さ、プロットの単位 (0: 面のまま):</translation>
    </message>
    <message>
        <source>厚さ mm (0: 面のまま):</source>
        <translation>厚さ mm (0: 面のまま):</translation>
    </message>
    <message>
        <source>最長辺 mm (0: そのまま):</source>
        <translation>最長辺 mm (0: そのまま):</translation>
    </message>
    <message>
        <source>STL をテキストで書く</source>
        <translation>STL をテキストで書く</translation>
    </message>
    <message>
        <source>OBJ と glTF にテクスチャ座標 (u, v) を書く</source>
        <translation>OBJ と glTF にテクスチャ座標 (u, v) を書く</translation>
    </message>
</context>
<context>
    <name>zrt::Messages</name>
    <message>
        <source>Lines not read: %1</source>
        <translation>読まれない行: %1</translation>
    </message>
    <message>
        <source>Vの分割数が大きすぎ、メモリが不足しました</source>
        <translation>Vの分割数が大きすぎ、メモリが不足しました</translation>
    </message>
    <message>
        <source>Uの分割数が大きすぎ、メモリが不足しました</source>
        <translation>Uの分割数が大きすぎ、メモリが不足しました</translation>
    </message>
    <message>
        <source>UとVの分割数が大きすぎ、メモリが不足しました</source>
        <translation>UとVの分割数が大きすぎ、メモリが不足しました</translation>
    </message>
    <message>
        <source>式が誤っているので、出力できませんでした。</source>
        <translation>式が誤っているので、出力できませんでした。</translation>
    </message>
    <message>
        <source>File Cannot be opened!</source>
        <translation>File Cannot be opened!</translation>
    </message>
    <message>
        <source>not ZRT file format...</source>
        <translation>not ZRT file format...</translation>
    </message>
    <message>
        <source>AVI ERR</source>
        <translation>AVI ERR</translation>
    </message>
    <message>
        <source>MAKEDIB ERROR!</source>
        <translation>MAKEDIB ERROR!</translation>
    </message>
    <message>
        <source>WritingERR</source>
        <translation>WritingERR</translation>
    </message>
    <message>
        <source>AVIファイル書き込み中にエラーが発生しました。</source>
        <translation>AVIファイル書き込み中にエラーが発生しました。</translation>
    </message>
    <message>
        <source>式の入力の誤りがあります</source>
        <translation>式の入力の誤りがあります</translation>
    </message>
    <message>
        <source>ChoosePixelFormat failed</source>
        <translation>ChoosePixelFormat failed</translation>
    </message>
    <message>
        <source>２番目のグラフを表示しますか?</source>
        <translation>２番目のグラフを表示しますか?</translation>
    </message>
    <message>
        <source>ただいまの位置から、自動移動した場合の画像を *.avi に書き込みます。
動作中は、マウス、キーボードなどの操作はせず、ウィンドウが他に隠されないようにしてください。
また、動作中に中断はできません。動画のサイズは、現在のウィンドウの大きさになりますので、最小限の
大きさにして置くことをお勧めします。警告:*.avi ファイルのサイズはかなり大きいです。
また、画面の色数を 16bits/pixel以上にしてください。</source>
        <translation>ただいまの位置から、自動移動した場合の画像を *.avi に書き込みます。
動作中は、マウス、キーボードなどの操作はせず、ウィンドウが他に隠されないようにしてください。
また、動作中に中断はできません。動画のサイズは、現在のウィンドウの大きさになりますので、最小限の
大きさにして置くことをお勧めします。警告:*.avi ファイルのサイズはかなり大きいです。
また、画面の色数を 16bits/pixel以上にしてください。</translation>
    </message>
    <message>
        <source>All(*.*)or(*.ZRT)</source>
        <translation>All(*.*)or(*.ZRT)</translation>
    </message>
    <message>
        <source>ZRT file (*.ZRT)</source>
        <translation>ZRT file (*.ZRT)</translation>
    </message>
    <message>
        <source>DXF-format file (*.DXF)</source>
        <translation>DXF-format file (*.DXF)</translation>
    </message>
    <message>
        <source>AVI-format file (*.AVI)</source>
        <translation>AVI-format file (*.AVI)</translation>
    </message>
    <message>
        <source>%1, at %2: %3</source>
        <translation>%1 の %2 文字目: %3</translation>
    </message>
    <message>
        <source>graph %1 %2</source>
        <translation>グラフ %1 の %2</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>red</source>
        <translation>赤</translation>
    </message>
    <message>
        <source>green</source>
        <translation>緑</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>青</translation>
    </message>
    <message>
        <source>implicit</source>
        <translation>陰関数</translation>
    </message>
    <message>
        <source>compiles</source>
        <translation>誤りはありません</translation>
    </message>
    <message>
        <source>empty text</source>
        <translation>式が空です</translation>
    </message>
    <message>
        <source>unknown character</source>
        <translation>不明な文字</translation>
    </message>
    <message>
        <source>unknown name</source>
        <translation>不明な名前</translation>
    </message>
    <message>
        <source>name without &quot;(&quot;</source>
        <translation>名前の後に「(」がありません</translation>
    </message>
    <message>
        <source>&quot;)&quot; without &quot;(&quot;</source>
        <translation>「(」のない「)」があります</translation>
    </message>
    <message>
        <source>number too long</source>
        <translation>数が長すぎます</translation>
    </message>
    <message>
        <source>nested too deeply</source>
        <translation>入れ子が深すぎます</translation>
    </message>
    <message>
        <source>too long for a program</source>
        <translation>式が長すぎます</translation>
    </message>
    <message>
        <source>operator without operands</source>
        <translation>演算子の被演算子がありません</translation>
    </message>
    <message>
        <source>nothing in the parentheses</source>
        <translation>括弧の中が空です</translation>
    </message>
    <message>
        <source>no value</source>
        <translation>値がありません</translation>
    </message>
    <message>
        <source>more than one value</source>
        <translation>値が二つ以上あります</translation>
    </message>
    <message>
        <source>unknown fault</source>
        <translation>不明な誤り</translation>
    </message>
    <message>
        <source>functions are upper case: %1</source>
        <translation>関数名は大文字で書きます: %1</translation>
    </message>
    <message>
        <source>define t under Parameter t</source>
        <translation>t は「パラメータ t」で定義します</translation>
    </message>
    <message>
        <source>write %1*%2</source>
        <translation>%1*%2 と書きます</translation>
    </message>
    <message>
        <source>%1 takes one value</source>
        <translation>%1 は値を一つ取ります</translation>
    </message>
    <message>
        <source>%1 takes two values</source>
        <translation>%1 は値を二つ取ります</translation>
    </message>
    <message>
        <source>Graph 1 has an expression error; the view box is left as it is.</source>
        <translation>グラフ 1 の式に誤りがあるので、表示範囲はそのままです。</translation>
    </message>
    <message>
        <source>The surfaces have no finite point; the view box is left as it is.</source>
        <translation>曲面に有限の点がないので、表示範囲はそのままです。</translation>
    </message>
    <message>
        <source>The surfaces reach too far for a view box; the view box is left as it is.</source>
        <translation>曲面が大きすぎて表示範囲に収まらないので、表示範囲はそのままです。</translation>
    </message>
    <message>
        <source>STL file (*.stl)</source>
        <translation>STL ファイル (*.stl)</translation>
    </message>
    <message>
        <source>OBJ file (*.obj)</source>
        <translation>OBJ ファイル (*.obj)</translation>
    </message>
    <message>
        <source>PLY file (*.ply)</source>
        <translation>PLY ファイル (*.ply)</translation>
    </message>
    <message>
        <source>PNG 画像</source>
        <translation>PNG 画像</translation>
    </message>
    <message>
        <source>JPEG 画像</source>
        <translation>JPEG 画像</translation>
    </message>
    <message>
        <source>SVG 画像</source>
        <translation>SVG 画像</translation>
    </message>
    <message>
        <source>PDF 文書</source>
        <translation>PDF 文書</translation>
    </message>
    <message>
        <source>MP4 動画</source>
        <translation>MP4 動画</translation>
    </message>
    <message>
        <source>Matroska 動画</source>
        <translation>Matroska 動画</translation>
    </message>
    <message>
        <source>WebM 動画</source>
        <translation>WebM 動画</translation>
    </message>
    <message>
        <source>GIF アニメーション</source>
        <translation>GIF アニメーション</translation>
    </message>
    <message>
        <source>APNG アニメーション</source>
        <translation>APNG アニメーション</translation>
    </message>
    <message>
        <source>AVI 動画</source>
        <translation>AVI 動画</translation>
    </message>
    <message>
        <source>画像を書き込めませんでした。</source>
        <translation>画像を書き込めませんでした。</translation>
    </message>
    <message>
        <source>Nothing is drawn: the view box's %1 range %2~%3 is empty or not finite.</source>
        <translation>何も描かれません: 表示範囲の %1 方向 %2～%3 が空か、有限ではありません。</translation>
    </message>
    <message>
        <source>Graph %1 is not drawn: its %2 divisions are %3.</source>
        <translation>グラフ %1 は描かれません: %2 の分割数が %3 です。</translation>
    </message>
    <message>
        <source>Nothing is drawn: the camera is at the middle of the view box or not finite.</source>
        <translation>何も描かれません: 視点が表示範囲の中心にあるか、有限ではありません。</translation>
    </message>
    <message>
        <source>Nothing is drawn: the scale is %1.</source>
        <translation>何も描かれません: 倍率が %1 です。</translation>
    </message>
    <message>
        <source>The graphs that name t are not drawn: t is %1.</source>
        <translation>t を使うグラフは描かれません: t が %1 です。</translation>
    </message>
    <message>
        <source>t cannot be stepped: its range %1~%2 is not finite.</source>
        <translation>t を動かせません: 範囲 %1~%2 が有限ではありません。</translation>
    </message>
    <message>
        <source>t cannot be stepped: its steps are %1.</source>
        <translation>t を動かせません: 刻み数が %1 です。</translation>
    </message>
    <message>
        <source>Graph %1 is not drawn: its cells are %2, not a whole number from 2 to 1024.</source>
        <translation>グラフ %1 は描かれません: セル数 %2 が 2 から 1024 の整数ではありません。</translation>
    </message>
    <message>
        <source>Graph %1 is not drawn: its box has a side of no length or not finite.</source>
        <translation>グラフ %1 は描かれません: 範囲に長さのない辺か有限でない辺があります。</translation>
    </message>
    <message>
        <source>no line of the program begins so</source>
        <translation>このような行はありません</translation>
    </message>
    <message>
        <source>its value does not read</source>
        <translation>値が読めません</translation>
    </message>
    <message>
        <source>its range has an end that is not finite</source>
        <translation>範囲の端が有限ではありません</translation>
    </message>
    <message>
        <source>a colour map of t, but the plot has no t= line</source>
        <translation>t の色マップですが、t= の行がありません</translation>
    </message>
    <message>
        <source>its graph has no x line, as x3= for graph 3</source>
        <translation>そのグラフには x の行 (グラフ 3 なら x3=) がありません</translation>
    </message>
    <message>
        <source>it holds a NUL byte</source>
        <translation>NUL バイトを含みます</translation>
    </message>
    <message>
        <source>it lies past the 1024 lines after the end mark that are read</source>
        <translation>終わりの印の後で読まれる 1024 行より後にあります</translation>
    </message>
    <message>
        <source>it is longer than a settings file&apos;s lines may be</source>
        <translation>設定ファイルの行としては長すぎます</translation>
    </message>
    <message>
        <source>Line %1 is not read: %2</source>
        <translation>%1 行目は読まれません: %2</translation>
    </message>
    <message>
        <source>Line %1 is not read: %2 (and %3 more lines not read)</source>
        <translation>%1 行目は読まれません: %2 (ほかに %3 行が読まれません)</translation>
    </message>
</context>
<context>
    <name>zrt::PlotView</name>
    <message>
        <source>Play t</source>
        <translation>t の再生</translation>
    </message>
    <message>
        <source>frame %1 of %2</source>
        <translation>frame %1 of %2</translation>
    </message>
    <message>
        <source>To start from an example: File, Examples</source>
        <translation>サンプルから始めるには: File、サンプル</translation>
    </message>
</context>
<context>
    <name>zrt::SettingsCommands</name>
    <message>
        <source>(Graph 1)</source>
        <translation>(Graph 1)</translation>
    </message>
    <message>
        <source>(Graph 2)</source>
        <translation>(Graph 2)</translation>
    </message>
</context>
<context>
    <name>zrt::SettingsDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>zrt::VideoDialog</name>
    <message>
        <source>動画の記録</source>
        <translation>動画の記録</translation>
    </message>
    <message>
        <source>形式:</source>
        <translation>形式:</translation>
    </message>
    <message>
        <source>幅 (ピクセル):</source>
        <translation>幅 (ピクセル):</translation>
    </message>
    <message>
        <source>高さ (ピクセル):</source>
        <translation>高さ (ピクセル):</translation>
    </message>
    <message>
        <source>コマ数:</source>
        <translation>コマ数:</translation>
    </message>
    <message>
        <source>毎秒のコマ数:</source>
        <translation>毎秒のコマ数:</translation>
    </message>
    <message>
        <source>画質:</source>
        <translation>画質:</translation>
    </message>
    <message>
        <source>動き:</source>
        <translation>動き:</translation>
    </message>
    <message>
        <source>カメラの周回</source>
        <translation>カメラの周回</translation>
    </message>
    <message>
        <source>t の掃引</source>
        <translation>t の掃引</translation>
    </message>
    <message>
        <source>カメラの周回と t の掃引</source>
        <translation>カメラの周回と t の掃引</translation>
    </message>
</context>
<context>
    <name>zrt::VideoExport</name>
    <message>
        <source>動画の記録</source>
        <translation>動画の記録</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>%2 コマ中 %1 コマ目</source>
        <translation>%2 コマ中 %1 コマ目</translation>
    </message>
    <message>
        <source>ファイル名の拡張子が %1 のどれでもありません。</source>
        <translation>ファイル名の拡張子が %1 のどれでもありません。</translation>
    </message>
    <message>
        <source>この FFmpeg には %2 用のエンコーダ「%1」も、ほかのエンコーダもありません。</source>
        <translation>この FFmpeg には %2 用のエンコーダ「%1」も、ほかのエンコーダもありません。</translation>
    </message>
    <message>
        <source>この FFmpeg には %2 用のエンコーダ「%1」がありません。あるもの: %3</source>
        <translation>この FFmpeg には %2 用のエンコーダ「%1」がありません。あるもの: %3</translation>
    </message>
    <message>
        <source>%2 の %1 には偶数の幅と高さが必要です。</source>
        <translation>%2 の %1 には偶数の幅と高さが必要です。</translation>
    </message>
    <message>
        <source>動画のコマを描けませんでした。</source>
        <translation>動画のコマを描けませんでした。</translation>
    </message>
    <message>
        <source>動画を書き込めませんでした: %1</source>
        <translation>動画を書き込めませんでした: %1</translation>
    </message>
</context>
<context>
    <name>zrt::WindowActions</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>Open...	Ctrl+O</source>
        <translation>Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近使ったファイル</translation>
    </message>
    <message>
        <source>&amp;Play	Ctrl+P</source>
        <translation>&amp;Play	Ctrl+P</translation>
    </message>
    <message>
        <source>自動移動</source>
        <translation>自動移動</translation>
    </message>
    <message>
        <source>カメラの自動移動</source>
        <translation>カメラの自動移動</translation>
    </message>
    <message>
        <source>Copy to Clipboard...</source>
        <translation>Copy to Clipboard...</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copy</translation>
    </message>
    <message>
        <source>DXF output..</source>
        <translation>DXF output..</translation>
    </message>
    <message>
        <source>dxf-form output</source>
        <translation>dxf-form output</translation>
    </message>
    <message>
        <source>AVI output...</source>
        <translation>AVI output...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents</source>
        <translation>Quit the application; prompts to save documents</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Camera</source>
        <translation>&amp;Camera</translation>
    </message>
    <message>
        <source>up (U)</source>
        <translation>up (U)</translation>
    </message>
    <message>
        <source>up</source>
        <translation>up</translation>
    </message>
    <message>
        <source>down (D)</source>
        <translation>down (D)</translation>
    </message>
    <message>
        <source>down</source>
        <translation>down</translation>
    </message>
    <message>
        <source>left (L)</source>
        <translation>left (L)</translation>
    </message>
    <message>
        <source>left</source>
        <translation>left</translation>
    </message>
    <message>
        <source>right (R)</source>
        <translation>right (R)</translation>
    </message>
    <message>
        <source>right</source>
        <translation>right</translation>
    </message>
    <message>
        <source>far (F)</source>
        <translation>far (F)</translation>
    </message>
    <message>
        <source>far</source>
        <translation>far</translation>
    </message>
    <message>
        <source>near (N)</source>
        <translation>near (N)</translation>
    </message>
    <message>
        <source>near</source>
        <translation>near</translation>
    </message>
    <message>
        <source>big (B)</source>
        <translation>big (B)</translation>
    </message>
    <message>
        <source>big</source>
        <translation>big</translation>
    </message>
    <message>
        <source>small (S)</source>
        <translation>small (S)</translation>
    </message>
    <message>
        <source>small</source>
        <translation>small</translation>
    </message>
    <message>
        <source>Reset(space)</source>
        <translation>Reset(space)</translation>
    </message>
    <message>
        <source>std</source>
        <translation>std</translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <translation>&amp;Set</translation>
    </message>
    <message>
        <source>&amp;Setting [All]	Ctrl+S</source>
        <translation>&amp;Setting [All]	Ctrl+S</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Setting[Graph&amp;1] </source>
        <translation>Setting[Graph&amp;1] </translation>
    </message>
    <message>
        <source>Setting-Graph1</source>
        <translation>Setting-Graph1</translation>
    </message>
    <message>
        <source>Setting[Graph&amp;2]</source>
        <translation>Setting[Graph&amp;2]</translation>
    </message>
    <message>
        <source>Setting-Graph2</source>
        <translation>Setting-Graph2</translation>
    </message>
    <message>
        <source>Setting[&amp;Project(描画)]</source>
        <translation>Setting[&amp;Project(描画)]</translation>
    </message>
    <message>
        <source>Setting-Project</source>
        <translation>Setting-Project</translation>
    </message>
    <message>
        <source>Setting[Graph2の表示/非表示]</source>
        <translation>Setting[Graph2の表示/非表示]</translation>
    </message>
    <message>
        <source>Show Graph2</source>
        <translation>Show Graph2</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>Show or hide the toolbar</translation>
    </message>
    <message>
        <source>Toggle ToolBar</source>
        <translation>Toggle ToolBar</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語 (Language)</translation>
    </message>
    <message>
        <source>表示する言語を選びます</source>
        <translation>表示する言語を選びます</translation>
    </message>
    <message>
        <source>Lighting</source>
        <translation>照明 (Lighting)</translation>
    </message>
    <message>
        <source>Shade the surfaces by a light at the camera</source>
        <translation>カメラの位置の光で曲面に陰影をつけます</translation>
    </message>
    <message>
        <source>Smooth Edges</source>
        <translation>滑らかな線 (Smooth Edges)</translation>
    </message>
    <message>
        <source>Draw lines and the edges of faces without steps</source>
        <translation>線と面の縁を階段状にせず滑らかに描きます</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>座標軸 (Axes)</translation>
    </message>
    <message>
        <source>Show the values of the view box on three of its edges</source>
        <translation>表示範囲の値を箱の三つの辺に目盛りで示します</translation>
    </message>
    <message>
        <source>Grid Lines</source>
        <translation>格子線 (Grid Lines)</translation>
    </message>
    <message>
        <source>Draw the grid lines over the shaded surfaces</source>
        <translation>陰影をつけた曲面の上に格子線を描きます</translation>
    </message>
    <message>
        <source>White Background</source>
        <translation>白い背景 (White Background)</translation>
    </message>
    <message>
        <source>Draw on white, with dark lines and numbers, instead of black</source>
        <translation>黒の代わりに白の上に、線と数字を暗くして描きます</translation>
    </message>
    <message>
        <source>Play t	Ctrl+T</source>
        <translation>t の再生 (Play t)	Ctrl+T</translation>
    </message>
    <message>
        <source>Run the parameter t to the end of its range and back</source>
        <translation>パラメータ t を範囲の終わりまで動かし、また戻します</translation>
    </message>
    <message>
        <source>Play t</source>
        <translation>t の再生</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ZRT &amp;Guide	F1</source>
        <translation>ZRT ガイド(&amp;G)	F1</translation>
    </message>
    <message>
        <source>Open the guide to ZRT</source>
        <translation>ZRT の使い方の案内を開きます</translation>
    </message>
    <message>
        <source>&amp;About ZRT...</source>
        <translation>&amp;About ZRT...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright</source>
        <translation>Display program information, version number and copyright</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Fit View Box to Surfaces</source>
        <translation>表示範囲を曲面に合わせる</translation>
    </message>
    <message>
        <source>Set the view box to the extent of the drawn surfaces</source>
        <translation>表示範囲を、描画する曲面の広がりに合わせます</translation>
    </message>
    <message>
        <source>Fit View Box, Equal Scale</source>
        <translation>表示範囲を曲面に合わせる(等縮尺)</translation>
    </message>
    <message>
        <source>Set the view box to the extent of the drawn surfaces, equally long on every axis</source>
        <translation>表示範囲を、描画する曲面の広がりに合わせ、各軸の長さを揃えます</translation>
    </message>
    <message>
        <source>Export Mesh...</source>
        <translation>メッシュの書き出し...</translation>
    </message>
    <message>
        <source>Write the surfaces as an STL, OBJ, PLY, glTF or 3MF mesh</source>
        <translation>曲面を STL、OBJ、PLY、glTF、3MF 形式のメッシュに書き出します</translation>
    </message>
    <message>
        <source>Export Web Page...</source>
        <translation>Web ページの書き出し...</translation>
    </message>
    <message>
        <source>Write the plot as one web page that turns in any browser</source>
        <translation>プロットを、どのブラウザでも回せる一つの Web ページに書き出します</translation>
    </message>
    <message>
        <source>画像の保存...</source>
        <translation>画像の保存...</translation>
    </message>
    <message>
        <source>画像を PNG または JPEG で保存します</source>
        <translation>画像を PNG または JPEG で保存します</translation>
    </message>
    <message>
        <source>動画の記録...</source>
        <translation>動画の記録...</translation>
    </message>
    <message>
        <source>カメラの周回を MP4、WebM、GIF などで記録します</source>
        <translation>カメラの周回を MP4、WebM、GIF などで記録します</translation>
    </message>
    <message>
        <source>Save	Ctrl+Shift+S</source>
        <translation>上書き保存 (Save)	Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Write the plot to its file; a new plot asks for a name</source>
        <translation>プロットをそのファイルに書き込みます。新しいプロットでは名前を尋ねます</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集 (&amp;Edit)</translation>
    </message>
    <message>
        <source>Undo	Ctrl+Z</source>
        <translation>元に戻す (Undo)	Ctrl+Z</translation>
    </message>
    <message>
        <source>Take back the last change of the plot</source>
        <translation>プロットの最後の変更を取り消します</translation>
    </message>
    <message>
        <source>Redo	Ctrl+Shift+Z</source>
        <translation>やり直し (Redo)	Ctrl+Shift+Z</translation>
    </message>
    <message>
        <source>Make the change taken back again</source>
        <translation>取り消した変更をやり直します</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>元に戻す: %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>やり直し: %1</translation>
    </message>
    <message>
        <source>Editor	Ctrl+E</source>
        <translation>エディタ (Editor)	Ctrl+E</translation>
    </message>
    <message>
        <source>Show or hide the fields of the plot beside the picture</source>
        <translation>図の横にプロットの入力欄を表示または非表示にします</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>サンプル</translation>
    </message>
    <message>
        <source>Open a surface of the gallery as a new plot</source>
        <translation>ギャラリーの曲面を新しいプロットとして開きます</translation>
    </message>
</context>
<context>
    <name>zrt::QtPrompts</name>
    <message>
        <source>The new plot has changes that are not saved.</source>
        <translation>新しいプロットには保存されていない変更があります。</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved.</source>
        <translation>%1 には保存されていない変更があります。</translation>
    </message>
    <message>
        <source>Save them before the plot is closed?</source>
        <translation>閉じる前に保存しますか?</translation>
    </message>
</context>
<context>
    <name>zrt::PlotDocument</name>
    <message>
        <source>Setting[Graph1]</source>
        <translation>Setting[Graph1]</translation>
    </message>
    <message>
        <source>Setting[Graph2]</source>
        <translation>Setting[Graph2]</translation>
    </message>
    <message>
        <source>Setting[Project]</source>
        <translation>Setting[Project]</translation>
    </message>
    <message>
        <source>Show Graph2</source>
        <translation>Show Graph2</translation>
    </message>
    <message>
        <source>Setting [All]</source>
        <translation>Setting [All]</translation>
    </message>
    <message>
        <source>Fit View Box to Surfaces</source>
        <translation>表示範囲を曲面に合わせる</translation>
    </message>
    <message>
        <source>Fit View Box, Equal Scale</source>
        <translation>表示範囲を曲面に合わせる(等縮尺)</translation>
    </message>
</context>
<context>
    <name>zrt::PlotEditor</name>
    <message>
        <source>shown</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Graphs</source>
        <translation>グラフ一覧</translation>
    </message>
    <message>
        <source>Graph %1</source>
        <translation>グラフ %1</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>implicit</source>
        <translation>陰関数</translation>
    </message>
    <message>
        <source>box x from</source>
        <translation>箱の x の始め</translation>
    </message>
    <message>
        <source>box x to</source>
        <translation>箱の x の終わり</translation>
    </message>
    <message>
        <source>box y from</source>
        <translation>箱の y の始め</translation>
    </message>
    <message>
        <source>box y to</source>
        <translation>箱の y の終わり</translation>
    </message>
    <message>
        <source>box z from</source>
        <translation>箱の z の始め</translation>
    </message>
    <message>
        <source>box z to</source>
        <translation>箱の z の終わり</translation>
    </message>
    <message>
        <source>cells</source>
        <translation>セル数</translation>
    </message>
    <message>
        <source>Add Implicit Graph</source>
        <translation>陰関数のグラフを追加</translation>
    </message>
    <message>
        <source>Add Implicit Graph %1</source>
        <translation>陰関数のグラフ %1 を追加</translation>
    </message>
    <message>
        <source>Add Graph</source>
        <translation>グラフを追加</translation>
    </message>
    <message>
        <source>Copy Graph</source>
        <translation>グラフを複製</translation>
    </message>
    <message>
        <source>Remove Graph</source>
        <translation>グラフを削除</translation>
    </message>
    <message>
        <source>Add Graph %1</source>
        <translation>グラフ %1 を追加</translation>
    </message>
    <message>
        <source>Copy Graph %1</source>
        <translation>グラフ %1 を複製</translation>
    </message>
    <message>
        <source>Remove Graph %1</source>
        <translation>グラフ %1 を削除</translation>
    </message>
    <message>
        <source>Graph 1 is always shown.</source>
        <translation>グラフ 1 は常に表示されます。</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>from</source>
        <translation>始め</translation>
    </message>
    <message>
        <source>to</source>
        <translation>終わり</translation>
    </message>
    <message>
        <source>steps</source>
        <translation>段数</translation>
    </message>
    <message>
        <source>Parameter %1</source>
        <translation>パラメータ %1</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>パラメータ</translation>
    </message>
    <message>
        <source>Add Parameter</source>
        <translation>パラメータを追加</translation>
    </message>
    <message>
        <source>Add Parameter %1</source>
        <translation>パラメータ %1 を追加</translation>
    </message>
    <message>
        <source>Remove Parameter %1</source>
        <translation>パラメータ %1 を削除</translation>
    </message>
    <message>
        <source>t defined</source>
        <translation>t を使う</translation>
    </message>
    <message>
        <source>t from</source>
        <translation>t の始め</translation>
    </message>
    <message>
        <source>t to</source>
        <translation>t の終わり</translation>
    </message>
    <message>
        <source>t steps</source>
        <translation>t の段数</translation>
    </message>
    <message>
        <source>Parameter t</source>
        <translation>パラメータ t</translation>
    </message>
    <message>
        <source>The colour map colours this graph, so this field is not used.</source>
        <translation>カラーマップで色を付けているので、この欄は使われません。</translation>
    </message>
    <message>
        <source>Automatic colour colours this graph, so this field is not used.</source>
        <translation>色を自動設定しているので、この欄は使われません。</translation>
    </message>
    <message>
        <source>No colour map is chosen, so this field is not used.</source>
        <translation>カラーマップを選んでいないので、この欄は使われません。</translation>
    </message>
    <message>
        <source>t</source>
        <translation>t の値</translation>
    </message>
    <message>
        <source>value</source>
        <translation>値</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>エディタ</translation>
    </message>
    <message>
        <source>Graph 1</source>
        <translation>グラフ 1</translation>
    </message>
    <message>
        <source>Graph 2</source>
        <translation>グラフ 2</translation>
    </message>
    <message>
        <source>Drawing</source>
        <translation>描画</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>red</source>
        <translation>赤</translation>
    </message>
    <message>
        <source>green</source>
        <translation>緑</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>青</translation>
    </message>
    <message>
        <source>u from</source>
        <translation>u の始め</translation>
    </message>
    <message>
        <source>u to</source>
        <translation>u の終わり</translation>
    </message>
    <message>
        <source>u divisions</source>
        <translation>u の分割数</translation>
    </message>
    <message>
        <source>v from</source>
        <translation>v の始め</translation>
    </message>
    <message>
        <source>v to</source>
        <translation>v の終わり</translation>
    </message>
    <message>
        <source>v divisions</source>
        <translation>v の分割数</translation>
    </message>
    <message>
        <source>automatic colour</source>
        <translation>色の自動設定</translation>
    </message>
    <message>
        <source>colour map</source>
        <translation>カラーマップ</translation>
    </message>
    <message>
        <source>coloured by</source>
        <translation>色の基準</translation>
    </message>
    <message>
        <source>map from</source>
        <translation>マップの始め</translation>
    </message>
    <message>
        <source>map to</source>
        <translation>マップの終わり</translation>
    </message>
    <message>
        <source>x from</source>
        <translation>x の始め</translation>
    </message>
    <message>
        <source>x to</source>
        <translation>x の終わり</translation>
    </message>
    <message>
        <source>y from</source>
        <translation>y の始め</translation>
    </message>
    <message>
        <source>y to</source>
        <translation>y の終わり</translation>
    </message>
    <message>
        <source>z from</source>
        <translation>z の始め</translation>
    </message>
    <message>
        <source>z to</source>
        <translation>z の終わり</translation>
    </message>
    <message>
        <source>wire frame</source>
        <translation>ワイヤーフレーム</translation>
    </message>
</context>
</TS>
