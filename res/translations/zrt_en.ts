<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ja_JP">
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
        <translation>Drawing Settings (Graphs 1 and 2)</translation>
    </message>
    <message>
        <source>表示関係の設定 :</source>
        <translation>Display settings:</translation>
    </message>
    <message>
        <source>縮小率と表示範囲の設定:
注目する範囲を x,y,z それぞれの軸で指定してください。
指定された範囲を、一辺が 1 の立方体となるように水平移動と縮小拡大します。</source>
        <translation>Scale and range of the view:
Give the range of interest along each of the x, y and z axes.
The range given is moved and scaled to fill a cube whose sides are 1 long.</translation>
    </message>
    <message>
        <source>～</source>
        <translation>to</translation>
    </message>
    <message>
        <source>X 方向</source>
        <translation>X axis</translation>
    </message>
    <message>
        <source>Y 方向</source>
        <translation>Y axis</translation>
    </message>
    <message>
        <source>Z 方向</source>
        <translation>Z axis</translation>
    </message>
    <message>
        <source>ワイヤーフレーム表示 : 面ではなく、「骨組み」で表示されます</source>
        <translation>Wireframe: the surfaces are drawn as their &quot;skeleton&quot;, not filled</translation>
    </message>
    <message>
        <source>以下は、手動設定用なので、特に必要ない限りは設定を変えなくてよい。</source>
        <translation>The settings below are for manual adjustment; unless you need to, leave them as they are.</translation>
    </message>
    <message>
        <source>視点 : </source>
        <translation>Eye: </translation>
    </message>
    <message>
        <source>倍率 :</source>
        <translation>Zoom:</translation>
    </message>
</context>
<context>
    <name>zrt::ExampleGallery</name>
    <message>
        <source>One-sided surfaces</source>
        <translation>One-sided surfaces</translation>
    </message>
    <message>
        <source>Minimal surfaces</source>
        <translation>Minimal surfaces</translation>
    </message>
    <message>
        <source>Classic surfaces</source>
        <translation>Classic surfaces</translation>
    </message>
    <message>
        <source>Knots, tubes and shells</source>
        <translation>Knots, tubes and shells</translation>
    </message>
    <message>
        <source>Moving with t</source>
        <translation>Moving with t</translation>
    </message>
    <message>
        <source>Implicit surfaces</source>
        <translation>Implicit surfaces</translation>
    </message>
</context>
<context>
    <name>zrt::GraphDialog</name>
    <message>
        <source>グラフ設定 </source>
        <translation>Graph Settings </translation>
    </message>
    <message>
        <source>式を入力してください。その際、グラフの番号を注意してください。
X,Y,Zを媒介変数 u,v で表します。
普通の z=f(x,y) グラフを描くなら、X=u, Y=v, Z=f(u,v) としてください。</source>
        <translation>Enter the expressions, minding the number of the graph they are for.
X, Y and Z are given in terms of the parameters u and v.
For an ordinary graph z=f(x,y), enter X=u, Y=v, Z=f(u,v).</translation>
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
        <translation>to</translation>
    </message>
    <message>
        <source>分割数</source>
        <translation>Divisions</translation>
    </message>
    <message>
        <source>色の設定</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>色の自動設定 (上の色の設定は無視されます)</source>
        <translation>Automatic colours (the colours above are ignored)</translation>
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
        <translation>Drawing stopped; a change draws again</translation>
    </message>
    <message>
        <source>Drawing graph %1: %2% (Esc stops)</source>
        <translation>Drawing graph %1: %2% (Esc stops)</translation>
    </message>
    <message>
        <source>Drawing stopped: the picture is the one before; a change draws again</source>
        <translation>Drawing stopped: the picture is the one before; a change draws again</translation>
    </message>
    <message>
        <source>The ZRT guide is not installed (share/doc/zrt/guide.html).</source>
        <translation>The ZRT guide is not installed (share/doc/zrt/guide.html).</translation>
    </message>
    <message>
        <source>%1 no longer exists and is removed from Recent Files.</source>
        <translation>%1 no longer exists and is removed from Recent Files.</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>No recent files</translation>
    </message>
    <message>
        <source>New plot</source>
        <translation>New plot</translation>
    </message>
    <message>
        <source>%1 (unsaved changes)</source>
        <translation>%1 (unsaved changes)</translation>
    </message>
    <message>
        <source>No examples are installed</source>
        <translation>No examples are installed</translation>
    </message>
</context>
<context>
    <name>zrt::MeshOptionsDialog</name>
    <message>
        <source>メッシュの出力</source>
        <translation>Export Mesh</translation>
    </message>
    <message>
        <source>継ぎ目と極の点を一つにする</source>
        <translation>Weld the points of seams and poles</translation>
    </message>
    <message>
        <source>厚さ、プロットの単位 (0: 面のまま):</source>
        <translation>Thickness in the plot's units (0: the surface alone):</translation>
    </message>
    <message>
        <source>厚さ mm (0: 面のまま):</source>
        <translation>Thickness in mm (0: the surface alone):</translation>
    </message>
    <message>
        <source>最長辺 mm (0: そのまま):</source>
        <translation>Longest side in mm (0: as plotted):</translation>
    </message>
    <message>
        <source>STL をテキストで書く</source>
        <translation>STL as text</translation>
    </message>
    <message>
        <source>OBJ と glTF にテクスチャ座標 (u, v) を書く</source>
        <translation>Texture coordinates (u, v) in OBJ and glTF</translation>
    </message>
</context>
<context>
    <name>zrt::Messages</name>
    <message>
        <source>Lines not read: %1</source>
        <translation>Lines not read: %1</translation>
    </message>
    <message>
        <source>Vの分割数が大きすぎ、メモリが不足しました</source>
        <translation>Too many divisions of v: there is not enough memory.</translation>
    </message>
    <message>
        <source>Uの分割数が大きすぎ、メモリが不足しました</source>
        <translation>Too many divisions of u: there is not enough memory.</translation>
    </message>
    <message>
        <source>UとVの分割数が大きすぎ、メモリが不足しました</source>
        <translation>Too many divisions of u and v: there is not enough memory.</translation>
    </message>
    <message>
        <source>式が誤っているので、出力できませんでした。</source>
        <translation>The expressions contain an error, so nothing could be written.</translation>
    </message>
    <message>
        <source>File Cannot be opened!</source>
        <translation>The file cannot be opened.</translation>
    </message>
    <message>
        <source>not ZRT file format...</source>
        <translation>This is not a ZRT file.</translation>
    </message>
    <message>
        <source>AVI ERR</source>
        <translation>AVI Error</translation>
    </message>
    <message>
        <source>MAKEDIB ERROR!</source>
        <translation>The picture of a frame could not be made.</translation>
    </message>
    <message>
        <source>WritingERR</source>
        <translation>The video could not be written.</translation>
    </message>
    <message>
        <source>AVIファイル書き込み中にエラーが発生しました。</source>
        <translation>An error occurred while writing the AVI file.</translation>
    </message>
    <message>
        <source>式の入力の誤りがあります</source>
        <translation>The expressions contain an error</translation>
    </message>
    <message>
        <source>ChoosePixelFormat failed</source>
        <translation>No suitable OpenGL pixel format is available.</translation>
    </message>
    <message>
        <source>２番目のグラフを表示しますか?</source>
        <translation>Show the second graph?</translation>
    </message>
    <message>
        <source>ただいまの位置から、自動移動した場合の画像を *.avi に書き込みます。
動作中は、マウス、キーボードなどの操作はせず、ウィンドウが他に隠されないようにしてください。
また、動作中に中断はできません。動画のサイズは、現在のウィンドウの大きさになりますので、最小限の
大きさにして置くことをお勧めします。警告:*.avi ファイルのサイズはかなり大きいです。
また、画面の色数を 16bits/pixel以上にしてください。</source>
        <translation>The camera moves automatically from where it is now, and the pictures are written to an *.avi file.
While this runs, do not use the mouse or keyboard, and keep the window uncovered by others.
It cannot be interrupted once started. The video has the size of the window as it is now,
so making the window as small as will do is recommended. Warning: *.avi files are rather large.
The screen should also show 16 bits per pixel or more.</translation>
    </message>
    <message>
        <source>All(*.*)or(*.ZRT)</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>ZRT file (*.ZRT)</source>
        <translation>ZRT files (*.ZRT)</translation>
    </message>
    <message>
        <source>DXF-format file (*.DXF)</source>
        <translation>DXF files (*.DXF)</translation>
    </message>
    <message>
        <source>AVI-format file (*.AVI)</source>
        <translation>AVI files (*.AVI)</translation>
    </message>
    <message>
        <source>%1, at %2: %3</source>
        <translation>%1, at %2: %3</translation>
    </message>
    <message>
        <source>graph %1 %2</source>
        <translation>graph %1 %2</translation>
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
        <translation>red</translation>
    </message>
    <message>
        <source>green</source>
        <translation>green</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>implicit</source>
        <translation>implicit</translation>
    </message>
    <message>
        <source>compiles</source>
        <translation>compiles</translation>
    </message>
    <message>
        <source>empty text</source>
        <translation>empty text</translation>
    </message>
    <message>
        <source>unknown character</source>
        <translation>unknown character</translation>
    </message>
    <message>
        <source>unknown name</source>
        <translation>unknown name</translation>
    </message>
    <message>
        <source>name without &quot;(&quot;</source>
        <translation>name without &quot;(&quot;</translation>
    </message>
    <message>
        <source>&quot;)&quot; without &quot;(&quot;</source>
        <translation>&quot;)&quot; without &quot;(&quot;</translation>
    </message>
    <message>
        <source>number too long</source>
        <translation>number too long</translation>
    </message>
    <message>
        <source>nested too deeply</source>
        <translation>nested too deeply</translation>
    </message>
    <message>
        <source>too long for a program</source>
        <translation>too long for a program</translation>
    </message>
    <message>
        <source>operator without operands</source>
        <translation>operator without operands</translation>
    </message>
    <message>
        <source>nothing in the parentheses</source>
        <translation>nothing in the parentheses</translation>
    </message>
    <message>
        <source>no value</source>
        <translation>no value</translation>
    </message>
    <message>
        <source>more than one value</source>
        <translation>more than one value</translation>
    </message>
    <message>
        <source>unknown fault</source>
        <translation>unknown fault</translation>
    </message>
    <message>
        <source>functions are upper case: %1</source>
        <translation>functions are upper case: %1</translation>
    </message>
    <message>
        <source>define t under Parameter t</source>
        <translation>define t under Parameter t</translation>
    </message>
    <message>
        <source>write %1*%2</source>
        <translation>write %1*%2</translation>
    </message>
    <message>
        <source>%1 takes one value</source>
        <translation>%1 takes one value</translation>
    </message>
    <message>
        <source>%1 takes two values</source>
        <translation>%1 takes two values</translation>
    </message>
    <message>
        <source>Graph 1 has an expression error; the view box is left as it is.</source>
        <translation>Graph 1 has an expression error; the view box is left as it is.</translation>
    </message>
    <message>
        <source>The surfaces have no finite point; the view box is left as it is.</source>
        <translation>The surfaces have no finite point; the view box is left as it is.</translation>
    </message>
    <message>
        <source>The surfaces reach too far for a view box; the view box is left as it is.</source>
        <translation>The surfaces reach too far for a view box; the view box is left as it is.</translation>
    </message>
    <message>
        <source>STL file (*.stl)</source>
        <translation>STL files (*.stl)</translation>
    </message>
    <message>
        <source>OBJ file (*.obj)</source>
        <translation>OBJ files (*.obj)</translation>
    </message>
    <message>
        <source>PLY file (*.ply)</source>
        <translation>PLY files (*.ply)</translation>
    </message>
    <message>
        <source>PNG 画像</source>
        <translation>PNG picture</translation>
    </message>
    <message>
        <source>JPEG 画像</source>
        <translation>JPEG picture</translation>
    </message>
    <message>
        <source>SVG 画像</source>
        <translation>SVG picture</translation>
    </message>
    <message>
        <source>PDF 文書</source>
        <translation>PDF document</translation>
    </message>
    <message>
        <source>MP4 動画</source>
        <translation>MP4 video</translation>
    </message>
    <message>
        <source>Matroska 動画</source>
        <translation>Matroska video</translation>
    </message>
    <message>
        <source>WebM 動画</source>
        <translation>WebM video</translation>
    </message>
    <message>
        <source>GIF アニメーション</source>
        <translation>GIF animation</translation>
    </message>
    <message>
        <source>APNG アニメーション</source>
        <translation>APNG animation</translation>
    </message>
    <message>
        <source>AVI 動画</source>
        <translation>AVI video</translation>
    </message>
    <message>
        <source>画像を書き込めませんでした。</source>
        <translation>The picture could not be written.</translation>
    </message>
    <message>
        <source>Nothing is drawn: the view box's %1 range %2~%3 is empty or not finite.</source>
        <translation>Nothing is drawn: the view box's %1 range %2~%3 is empty or not finite.</translation>
    </message>
    <message>
        <source>Graph %1 is not drawn: its %2 divisions are %3.</source>
        <translation>Graph %1 is not drawn: its %2 divisions are %3.</translation>
    </message>
    <message>
        <source>Nothing is drawn: the camera is at the middle of the view box or not finite.</source>
        <translation>Nothing is drawn: the camera is at the middle of the view box or not finite.</translation>
    </message>
    <message>
        <source>Nothing is drawn: the scale is %1.</source>
        <translation>Nothing is drawn: the scale is %1.</translation>
    </message>
    <message>
        <source>The graphs that name t are not drawn: t is %1.</source>
        <translation>The graphs that name t are not drawn: t is %1.</translation>
    </message>
    <message>
        <source>t cannot be stepped: its range %1~%2 is not finite.</source>
        <translation>t cannot be stepped: its range %1~%2 is not finite.</translation>
    </message>
    <message>
        <source>t cannot be stepped: its steps are %1.</source>
        <translation>t cannot be stepped: its steps are %1.</translation>
    </message>
    <message>
        <source>Graph %1 is not drawn: its cells are %2, not a whole number from 2 to 1024.</source>
        <translation>Graph %1 is not drawn: its cells are %2, not a whole number from 2 to 1024.</translation>
    </message>
    <message>
        <source>Graph %1 is not drawn: its box has a side of no length or not finite.</source>
        <translation>Graph %1 is not drawn: its box has a side of no length or not finite.</translation>
    </message>
    <message>
        <source>no line of the program begins so</source>
        <translation>no line of the program begins so</translation>
    </message>
    <message>
        <source>its value does not read</source>
        <translation>its value does not read</translation>
    </message>
    <message>
        <source>its range has an end that is not finite</source>
        <translation>its range has an end that is not finite</translation>
    </message>
    <message>
        <source>a colour map of t, but the plot has no t= line</source>
        <translation>a colour map of t, but the plot has no t= line</translation>
    </message>
    <message>
        <source>its graph has no x line, as x3= for graph 3</source>
        <translation>its graph has no x line, as x3= for graph 3</translation>
    </message>
    <message>
        <source>it holds a NUL byte</source>
        <translation>it holds a NUL byte</translation>
    </message>
    <message>
        <source>it lies past the 1024 lines after the end mark that are read</source>
        <translation>it lies past the 1024 lines after the end mark that are read</translation>
    </message>
    <message>
        <source>it is longer than a settings file&apos;s lines may be</source>
        <translation>it is longer than a settings file&apos;s lines may be</translation>
    </message>
    <message>
        <source>Line %1 is not read: %2</source>
        <translation>Line %1 is not read: %2</translation>
    </message>
    <message>
        <source>Line %1 is not read: %2 (and %3 more lines not read)</source>
        <translation>Line %1 is not read: %2 (and %3 more lines not read)</translation>
    </message>
</context>
<context>
    <name>zrt::PlotView</name>
    <message>
        <source>Play t</source>
        <translation>Play t</translation>
    </message>
    <message>
        <source>frame %1 of %2</source>
        <translation>Frame %1 of %2</translation>
    </message>
    <message>
        <source>To start from an example: File, Examples</source>
        <translation>To start from an example: File, Examples</translation>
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
        <translation>Record Video</translation>
    </message>
    <message>
        <source>形式:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>幅 (ピクセル):</source>
        <translation>Width in pixels:</translation>
    </message>
    <message>
        <source>高さ (ピクセル):</source>
        <translation>Height in pixels:</translation>
    </message>
    <message>
        <source>コマ数:</source>
        <translation>Frames:</translation>
    </message>
    <message>
        <source>毎秒のコマ数:</source>
        <translation>Frames per second:</translation>
    </message>
    <message>
        <source>画質:</source>
        <translation>Quality:</translation>
    </message>
    <message>
        <source>動き:</source>
        <translation>Motion:</translation>
    </message>
    <message>
        <source>カメラの周回</source>
        <translation>Orbit of the camera</translation>
    </message>
    <message>
        <source>t の掃引</source>
        <translation>Sweep of t</translation>
    </message>
    <message>
        <source>カメラの周回と t の掃引</source>
        <translation>Orbit and sweep of t</translation>
    </message>
</context>
<context>
    <name>zrt::VideoExport</name>
    <message>
        <source>動画の記録</source>
        <translation>Record Video</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%2 コマ中 %1 コマ目</source>
        <translation>frame %1 of %2</translation>
    </message>
    <message>
        <source>ファイル名の拡張子が %1 のどれでもありません。</source>
        <translation>The file name ends in none of %1.</translation>
    </message>
    <message>
        <source>この FFmpeg には %2 用のエンコーダ「%1」も、ほかのエンコーダもありません。</source>
        <translation>This FFmpeg has no encoder &quot;%1&quot; for %2, and none other.</translation>
    </message>
    <message>
        <source>この FFmpeg には %2 用のエンコーダ「%1」がありません。あるもの: %3</source>
        <translation>This FFmpeg has no encoder &quot;%1&quot; for %2. It has: %3</translation>
    </message>
    <message>
        <source>%2 の %1 には偶数の幅と高さが必要です。</source>
        <translation>%1 in %2 needs an even width and height.</translation>
    </message>
    <message>
        <source>動画のコマを描けませんでした。</source>
        <translation>A frame of the video could not be drawn.</translation>
    </message>
    <message>
        <source>動画を書き込めませんでした: %1</source>
        <translation>The video could not be written: %1</translation>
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
        <translation>Save the settings to a file</translation>
    </message>
    <message>
        <source>Open...	Ctrl+O</source>
        <translation>Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Open a settings file</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>&amp;Play	Ctrl+P</source>
        <translation>&amp;Play	Ctrl+P</translation>
    </message>
    <message>
        <source>自動移動</source>
        <translation>Move the camera automatically</translation>
    </message>
    <message>
        <source>カメラの自動移動</source>
        <translation>Camera auto-move</translation>
    </message>
    <message>
        <source>Copy to Clipboard...</source>
        <translation>Copy to Clipboard...</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>Copy the picture to the clipboard</translation>
    </message>
    <message>
        <source>DXF output..</source>
        <translation>DXF Output...</translation>
    </message>
    <message>
        <source>dxf-form output</source>
        <translation>Write the surfaces to a DXF file</translation>
    </message>
    <message>
        <source>AVI output...</source>
        <translation>AVI Output...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents</source>
        <translation>Quit the application</translation>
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
        <translation>Up (U)</translation>
    </message>
    <message>
        <source>up</source>
        <translation>Turn the camera up</translation>
    </message>
    <message>
        <source>down (D)</source>
        <translation>Down (D)</translation>
    </message>
    <message>
        <source>down</source>
        <translation>Turn the camera down</translation>
    </message>
    <message>
        <source>left (L)</source>
        <translation>Left (L)</translation>
    </message>
    <message>
        <source>left</source>
        <translation>Turn the camera left</translation>
    </message>
    <message>
        <source>right (R)</source>
        <translation>Right (R)</translation>
    </message>
    <message>
        <source>right</source>
        <translation>Turn the camera right</translation>
    </message>
    <message>
        <source>far (F)</source>
        <translation>Farther (F)</translation>
    </message>
    <message>
        <source>far</source>
        <translation>Move the camera away</translation>
    </message>
    <message>
        <source>near (N)</source>
        <translation>Nearer (N)</translation>
    </message>
    <message>
        <source>near</source>
        <translation>Move the camera closer</translation>
    </message>
    <message>
        <source>big (B)</source>
        <translation>Bigger (B)</translation>
    </message>
    <message>
        <source>big</source>
        <translation>Magnify the picture</translation>
    </message>
    <message>
        <source>small (S)</source>
        <translation>Smaller (S)</translation>
    </message>
    <message>
        <source>small</source>
        <translation>Reduce the picture</translation>
    </message>
    <message>
        <source>Reset(space)</source>
        <translation>Reset (Space)</translation>
    </message>
    <message>
        <source>std</source>
        <translation>Back to the standard view</translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <translation>&amp;Set</translation>
    </message>
    <message>
        <source>&amp;Setting [All]	Ctrl+S</source>
        <translation>&amp;Settings [All]	Ctrl+S</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Edit all settings</translation>
    </message>
    <message>
        <source>Setting[Graph&amp;1] </source>
        <translation>Settings [Graph &amp;1]</translation>
    </message>
    <message>
        <source>Setting-Graph1</source>
        <translation>Edit graph 1</translation>
    </message>
    <message>
        <source>Setting[Graph&amp;2]</source>
        <translation>Settings [Graph &amp;2]</translation>
    </message>
    <message>
        <source>Setting-Graph2</source>
        <translation>Edit graph 2</translation>
    </message>
    <message>
        <source>Setting[&amp;Project(描画)]</source>
        <translation>Settings [&amp;Projection (Drawing)]</translation>
    </message>
    <message>
        <source>Setting-Project</source>
        <translation>Edit the drawing settings</translation>
    </message>
    <message>
        <source>Setting[Graph2の表示/非表示]</source>
        <translation>Settings [Show/Hide Graph 2]</translation>
    </message>
    <message>
        <source>Show Graph2</source>
        <translation>Show or hide graph 2</translation>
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
        <translation>Language</translation>
    </message>
    <message>
        <source>表示する言語を選びます</source>
        <translation>Choose the language of the window</translation>
    </message>
    <message>
        <source>Lighting</source>
        <translation>Lighting</translation>
    </message>
    <message>
        <source>Shade the surfaces by a light at the camera</source>
        <translation>Shade the surfaces by a light at the camera</translation>
    </message>
    <message>
        <source>Smooth Edges</source>
        <translation>Smooth Edges</translation>
    </message>
    <message>
        <source>Draw lines and the edges of faces without steps</source>
        <translation>Draw lines and the edges of faces without steps</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>Axes</translation>
    </message>
    <message>
        <source>Show the values of the view box on three of its edges</source>
        <translation>Show the values of the view box on three of its edges</translation>
    </message>
    <message>
        <source>Grid Lines</source>
        <translation>Grid Lines</translation>
    </message>
    <message>
        <source>Draw the grid lines over the shaded surfaces</source>
        <translation>Draw the grid lines over the shaded surfaces</translation>
    </message>
    <message>
        <source>White Background</source>
        <translation>White Background</translation>
    </message>
    <message>
        <source>Draw on white, with dark lines and numbers, instead of black</source>
        <translation>Draw on white, with dark lines and numbers, instead of black</translation>
    </message>
    <message>
        <source>Play t	Ctrl+T</source>
        <translation>Play t	Ctrl+T</translation>
    </message>
    <message>
        <source>Run the parameter t to the end of its range and back</source>
        <translation>Run the parameter t to the end of its range and back</translation>
    </message>
    <message>
        <source>Play t</source>
        <translation>Play t</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ZRT &amp;Guide	F1</source>
        <translation>ZRT &amp;Guide	F1</translation>
    </message>
    <message>
        <source>Open the guide to ZRT</source>
        <translation>Open the guide to ZRT</translation>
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
        <translation>Fit View Box to Surfaces</translation>
    </message>
    <message>
        <source>Set the view box to the extent of the drawn surfaces</source>
        <translation>Set the view box to the extent of the drawn surfaces</translation>
    </message>
    <message>
        <source>Fit View Box, Equal Scale</source>
        <translation>Fit View Box, Equal Scale</translation>
    </message>
    <message>
        <source>Set the view box to the extent of the drawn surfaces, equally long on every axis</source>
        <translation>Set the view box to the extent of the drawn surfaces, equally long on every axis</translation>
    </message>
    <message>
        <source>Export Mesh...</source>
        <translation>Export Mesh...</translation>
    </message>
    <message>
        <source>Write the surfaces as an STL, OBJ, PLY, glTF or 3MF mesh</source>
        <translation>Write the surfaces as an STL, OBJ, PLY, glTF or 3MF mesh</translation>
    </message>
    <message>
        <source>Export Web Page...</source>
        <translation>Export Web Page...</translation>
    </message>
    <message>
        <source>Write the plot as one web page that turns in any browser</source>
        <translation>Write the plot as one web page that turns in any browser</translation>
    </message>
    <message>
        <source>画像の保存...</source>
        <translation>Save Picture...</translation>
    </message>
    <message>
        <source>画像を PNG または JPEG で保存します</source>
        <translation>Save the picture as PNG or JPEG</translation>
    </message>
    <message>
        <source>動画の記録...</source>
        <translation>Record Video...</translation>
    </message>
    <message>
        <source>カメラの周回を MP4、WebM、GIF などで記録します</source>
        <translation>Record the camera&apos;s orbit as MP4, WebM, GIF and others</translation>
    </message>
    <message>
        <source>Save	Ctrl+Shift+S</source>
        <translation>Save	Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Write the plot to its file; a new plot asks for a name</source>
        <translation>Write the plot to its file; a new plot asks for a name</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Undo	Ctrl+Z</source>
        <translation>Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>Take back the last change of the plot</source>
        <translation>Take back the last change of the plot</translation>
    </message>
    <message>
        <source>Redo	Ctrl+Shift+Z</source>
        <translation>Redo	Ctrl+Shift+Z</translation>
    </message>
    <message>
        <source>Make the change taken back again</source>
        <translation>Make the change taken back again</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>Editor	Ctrl+E</source>
        <translation>Editor	Ctrl+E</translation>
    </message>
    <message>
        <source>Show or hide the fields of the plot beside the picture</source>
        <translation>Show or hide the fields of the plot beside the picture</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>Examples</translation>
    </message>
    <message>
        <source>Open a surface of the gallery as a new plot</source>
        <translation>Open a surface of the gallery as a new plot</translation>
    </message>
</context>
<context>
    <name>zrt::QtPrompts</name>
    <message>
        <source>The new plot has changes that are not saved.</source>
        <translation>The new plot has changes that are not saved.</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved.</source>
        <translation>%1 has changes that are not saved.</translation>
    </message>
    <message>
        <source>Save them before the plot is closed?</source>
        <translation>Save them before the plot is closed?</translation>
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
        <translation>Fit View Box to Surfaces</translation>
    </message>
    <message>
        <source>Fit View Box, Equal Scale</source>
        <translation>Fit View Box, Equal Scale</translation>
    </message>
</context>
<context>
    <name>zrt::PlotEditor</name>
    <message>
        <source>shown</source>
        <translation>shown</translation>
    </message>
    <message>
        <source>opacity</source>
        <translation>opacity</translation>
    </message>
    <message>
        <source>Graphs</source>
        <translation>Graphs</translation>
    </message>
    <message>
        <source>Graph %1</source>
        <translation>Graph %1</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>implicit</source>
        <translation>implicit</translation>
    </message>
    <message>
        <source>box x from</source>
        <translation>box x from</translation>
    </message>
    <message>
        <source>box x to</source>
        <translation>box x to</translation>
    </message>
    <message>
        <source>box y from</source>
        <translation>box y from</translation>
    </message>
    <message>
        <source>box y to</source>
        <translation>box y to</translation>
    </message>
    <message>
        <source>box z from</source>
        <translation>box z from</translation>
    </message>
    <message>
        <source>box z to</source>
        <translation>box z to</translation>
    </message>
    <message>
        <source>cells</source>
        <translation>cells</translation>
    </message>
    <message>
        <source>Add Implicit Graph</source>
        <translation>Add Implicit Graph</translation>
    </message>
    <message>
        <source>Add Implicit Graph %1</source>
        <translation>Add Implicit Graph %1</translation>
    </message>
    <message>
        <source>Add Graph</source>
        <translation>Add Graph</translation>
    </message>
    <message>
        <source>Copy Graph</source>
        <translation>Copy Graph</translation>
    </message>
    <message>
        <source>Remove Graph</source>
        <translation>Remove Graph</translation>
    </message>
    <message>
        <source>Add Graph %1</source>
        <translation>Add Graph %1</translation>
    </message>
    <message>
        <source>Copy Graph %1</source>
        <translation>Copy Graph %1</translation>
    </message>
    <message>
        <source>Remove Graph %1</source>
        <translation>Remove Graph %1</translation>
    </message>
    <message>
        <source>Graph 1 is always shown.</source>
        <translation>Graph 1 is always shown.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>name</translation>
    </message>
    <message>
        <source>from</source>
        <translation>from</translation>
    </message>
    <message>
        <source>to</source>
        <translation>to</translation>
    </message>
    <message>
        <source>steps</source>
        <translation>steps</translation>
    </message>
    <message>
        <source>Parameter %1</source>
        <translation>Parameter %1</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Add Parameter</source>
        <translation>Add Parameter</translation>
    </message>
    <message>
        <source>Add Parameter %1</source>
        <translation>Add Parameter %1</translation>
    </message>
    <message>
        <source>Remove Parameter %1</source>
        <translation>Remove Parameter %1</translation>
    </message>
    <message>
        <source>t defined</source>
        <translation>t defined</translation>
    </message>
    <message>
        <source>t from</source>
        <translation>t from</translation>
    </message>
    <message>
        <source>t to</source>
        <translation>t to</translation>
    </message>
    <message>
        <source>t steps</source>
        <translation>t steps</translation>
    </message>
    <message>
        <source>Parameter t</source>
        <translation>Parameter t</translation>
    </message>
    <message>
        <source>The colour map colours this graph, so this field is not used.</source>
        <translation>The colour map colours this graph, so this field is not used.</translation>
    </message>
    <message>
        <source>Automatic colour colours this graph, so this field is not used.</source>
        <translation>Automatic colour colours this graph, so this field is not used.</translation>
    </message>
    <message>
        <source>No colour map is chosen, so this field is not used.</source>
        <translation>No colour map is chosen, so this field is not used.</translation>
    </message>
    <message>
        <source>t</source>
        <translation>t</translation>
    </message>
    <message>
        <source>value</source>
        <translation>value</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Graph 1</source>
        <translation>Graph 1</translation>
    </message>
    <message>
        <source>Graph 2</source>
        <translation>Graph 2</translation>
    </message>
    <message>
        <source>Drawing</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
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
        <translation>red</translation>
    </message>
    <message>
        <source>green</source>
        <translation>green</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>u from</source>
        <translation>u from</translation>
    </message>
    <message>
        <source>u to</source>
        <translation>u to</translation>
    </message>
    <message>
        <source>u divisions</source>
        <translation>u divisions</translation>
    </message>
    <message>
        <source>v from</source>
        <translation>v from</translation>
    </message>
    <message>
        <source>v to</source>
        <translation>v to</translation>
    </message>
    <message>
        <source>v divisions</source>
        <translation>v divisions</translation>
    </message>
    <message>
        <source>automatic colour</source>
        <translation>automatic colour</translation>
    </message>
    <message>
        <source>colour map</source>
        <translation>colour map</translation>
    </message>
    <message>
        <source>coloured by</source>
        <translation>coloured by</translation>
    </message>
    <message>
        <source>map from</source>
        <translation>map from</translation>
    </message>
    <message>
        <source>map to</source>
        <translation>map to</translation>
    </message>
    <message>
        <source>x from</source>
        <translation>x from</translation>
    </message>
    <message>
        <source>x to</source>
        <translation>x to</translation>
    </message>
    <message>
        <source>y from</source>
        <translation>y from</translation>
    </message>
    <message>
        <source>y to</source>
        <translation>y to</translation>
    </message>
    <message>
        <source>z from</source>
        <translation>z from</translation>
    </message>
    <message>
        <source>z to</source>
        <translation>z to</translation>
    </message>
    <message>
        <source>wire frame</source>
        <translation>wire frame</translation>
    </message>
</context>
</TS>
