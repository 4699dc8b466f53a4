<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Board</name>
    <message>
        <source>Gradient - Fixed</source>
        <translation>渐变 - 固定</translation>
    </message>
    <message>
        <source>Gradient - Ref</source>
        <translation>渐变 - 参考</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Copy RGB</source>
        <translation>复制 RGB</translation>
    </message>
    <message>
        <source>Copy HSV</source>
        <translation>复制 HSV</translation>
    </message>
    <message>
        <source>Copy Hex Code</source>
        <translation>复制十六进制码</translation>
    </message>
    <message>
        <source>Insert Ref Point (Ctrl+MV)</source>
        <translation>插入参考点（Ctrl+移动）</translation>
    </message>
    <message>
        <source>Delete Ref Point</source>
        <translation>删除参考点</translation>
    </message>
    <message>
        <source>Fix Ref Point (DK)</source>
        <translation>固定参考点（双击）</translation>
    </message>
    <message>
        <source>Un-Fix Ref Point (DK)</source>
        <translation>取消固定参考点（双击）</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Copy as Image</source>
        <translation>复制为图像</translation>
    </message>
    <message>
        <source>Replace Color (DK)</source>
        <translation>替换颜色（双击）</translation>
    </message>
    <message>
        <source>Rev-Replace Color (Alt+DK)</source>
        <translation>反向替换颜色（Alt+双击）</translation>
    </message>
    <message>
        <source>Delete Color Box</source>
        <translation>删除色块</translation>
    </message>
    <message>
        <source>Insert Color Box (Shift+DK)</source>
        <translation>插入色块（Shift+双击）</translation>
    </message>
    <message>
        <source>Append Color Box</source>
        <translation>追加色块</translation>
    </message>
    <message>
        <source>Switch Color Boxes</source>
        <translation>交换色块</translation>
    </message>
    <message>
        <source>Hide Points</source>
        <translation>隐藏控制点</translation>
    </message>
    <message>
        <source>Show Points</source>
        <translation>显示控制点</translation>
    </message>
    <message>
        <source>Link with Result (Ctrl+DK)</source>
        <translation>与结果链接（Ctrl+双击）</translation>
    </message>
    <message>
        <source>Un-Link with Result (Ctrl+DK)</source>
        <translation>取消与结果链接（Ctrl+双击）</translation>
    </message>
    <message>
        <source>Make Gradient Board</source>
        <translation>生成渐变色板</translation>
    </message>
    <message>
        <source>Make Fixed Board</source>
        <translation>生成固定色板</translation>
    </message>
    <message>
        <source>Make Ref Board</source>
        <translation>生成参考色板</translation>
    </message>
    <message>
        <source>Show Detail</source>
        <translation>显示详情</translation>
    </message>
</context>
<context>
    <name>BoxDialog</name>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Color Box Information</source>
        <translation>色块信息</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>颜色：</translation>
    </message>
    <message>
        <source>Index:</source>
        <translation>序号：</translation>
    </message>
</context>
<context>
    <name>Channel</name>
    <message>
        <source>Harmony</source>
        <translation>色彩和谐</translation>
    </message>
    <message>
        <source>Synchronization</source>
        <translation>同步</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Norm RGB</source>
        <translation>常规 RGB</translation>
    </message>
    <message>
        <source>Vtcl RGB</source>
        <translation>纵向 RGB</translation>
    </message>
    <message>
        <source>Horz RGB</source>
        <translation>横向 RGB</translation>
    </message>
    <message>
        <source>Finl RGB</source>
        <translation>综合 RGB</translation>
    </message>
    <message>
        <source>Norm HSV</source>
        <translation>常规 HSV</translation>
    </message>
    <message>
        <source>Vtcl HSV</source>
        <translation>纵向 HSV</translation>
    </message>
    <message>
        <source>Horz HSV</source>
        <translation>横向 HSV</translation>
    </message>
    <message>
        <source>Finl HSV</source>
        <translation>综合 HSV</translation>
    </message>
    <message>
        <source>Full RGB</source>
        <translation>全部 RGB</translation>
    </message>
    <message>
        <source>Chnnel R</source>
        <translation>R 通道</translation>
    </message>
    <message>
        <source>Chnnel G</source>
        <translation>G 通道</translation>
    </message>
    <message>
        <source>Chnnel B</source>
        <translation>B 通道</translation>
    </message>
    <message>
        <source>Not R</source>
        <translation>非 R</translation>
    </message>
    <message>
        <source>Not G</source>
        <translation>非 G</translation>
    </message>
    <message>
        <source>Not B</source>
        <translation>非 B</translation>
    </message>
    <message>
        <source>Full HSV</source>
        <translation>全部 HSV</translation>
    </message>
    <message>
        <source>Chnnel H</source>
        <translation>H 通道</translation>
    </message>
    <message>
        <source>Chnnel S</source>
        <translation>S 通道</translation>
    </message>
    <message>
        <source>Chnnel V</source>
        <translation>V 通道</translation>
    </message>
    <message>
        <source>Not H</source>
        <translation>非 H</translation>
    </message>
    <message>
        <source>Not S</source>
        <translation>非 S</translation>
    </message>
    <message>
        <source>Not V</source>
        <translation>非 V</translation>
    </message>
</context>
<context>
    <name>Choice</name>
    <message>
        <source> wanna set of colors.</source>
        <translation> 想要获取一组颜色。</translation>
    </message>
    <message>
        <source>Choice</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>It seems well</source>
        <translation>看起来不错</translation>
    </message>
</context>
<context>
    <name>Contrast</name>
    <message>
        <source>Normal Vision</source>
        <translation>正常色觉</translation>
    </message>
    <message>
        <source>Protan (Red-Weak)</source>
        <translation>红色弱（红色盲）</translation>
    </message>
    <message>
        <source>Deutan (Green-Weak)</source>
        <translation>绿色弱（绿色盲）</translation>
    </message>
    <message>
        <source>Tritan (Blue-Weak)</source>
        <translation>蓝色弱（蓝色盲）</translation>
    </message>
    <message>
        <source>Achromatopsia (No Color)</source>
        <translation>全色盲（无色觉）</translation>
    </message>
    <message>
        <source>Simulated vision: %1, %2 %</source>
        <translation>模拟色觉：%1，%2 %</translation>
    </message>
    <message>
        <source>fail</source>
        <translation>未达标</translation>
    </message>
    <message>
        <source>normal %1 · large %2</source>
        <translation>常规 %1 · 大字 %2</translation>
    </message>
    <message>
        <source>seen: %1 · %2</source>
        <translation>模拟后：%1 · %2</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Safe: the five colors stay apart under every simulated deficiency.</source>
        <translation>安全：在每种模拟的色觉缺陷下，五种颜色都能区分开。</translation>
    </message>
    <message>
        <source>Unsafe: some colors look alike under a simulated deficiency.</source>
        <translation>不安全：在某种模拟的色觉缺陷下，有些颜色看起来相同。</translation>
    </message>
    <message>
        <source>%1: #%2 and #%3 (ΔE OK %4)</source>
        <translation>%1：#%2 与 #%3（ΔE OK %4）</translation>
    </message>
    <message>
        <source>Each cell: the row&apos;s color as text on the column&apos;s color as ground. The WCAG 2 contrast ratio (two decimals, cut), the best level it passes for normal and for large text (AA 4.5 and 3, AAA 7 and 4.5), and the APCA lightness contrast Lc. Pairs closer than ΔE OK 0.02 under a fully developed deficiency look alike.</source>
        <translation>每个单元格：以行的颜色为文字、列的颜色为背景。WCAG 2 对比度（两位小数，截断）、常规文字与大字所达到的最高等级（AA 为 4.5 和 3，AAA 为 7 和 4.5），以及 APCA 明度对比 Lc。在完全的色觉缺陷下 ΔE OK 小于 0.02 的两种颜色看起来相同。</translation>
    </message>
    <message>
        <source>&quot;seen&quot;: the same for the colors as %1 at %2 % shows them.</source>
        <translation>“模拟后”：按 %1（%2 %）所见颜色计算的相同数值。</translation>
    </message>
    <message>
        <source>text #%1</source>
        <translation>文字 #%1</translation>
    </message>
    <message>
        <source>Rows: text; columns: ground. WCAG 2 ratio, level for normal · large text, APCA Lc.</source>
        <translation>行：文字；列：背景。WCAG 2 对比度、常规 · 大字的等级、APCA Lc。</translation>
    </message>
</context>
<context>
    <name>Depot</name>
    <message>
        <source>Import Color Set</source>
        <translation>导入色组</translation>
    </message>
    <message>
        <source>Attach Color Set</source>
        <translation>附加色组</translation>
    </message>
    <message>
        <source>Export Color Set</source>
        <translation>导出色组</translation>
    </message>
    <message>
        <source>Show Detail</source>
        <translation>显示详情</translation>
    </message>
    <message>
        <source>Copy RGB</source>
        <translation>复制 RGB</translation>
    </message>
    <message>
        <source>Copy HSV</source>
        <translation>复制 HSV</translation>
    </message>
    <message>
        <source>Copy Hex Code</source>
        <translation>复制十六进制码</translation>
    </message>
    <message>
        <source>Replace Color (DK)</source>
        <translation>替换颜色（双击）</translation>
    </message>
    <message>
        <source>Rev-Replace Color (Alt+DK)</source>
        <translation>反向替换颜色（Alt+双击）</translation>
    </message>
    <message>
        <source>Insert Color Set  (Shift+DK)</source>
        <translation>插入色组（Shift+双击）</translation>
    </message>
    <message>
        <source>Append Color Set</source>
        <translation>追加色组</translation>
    </message>
    <message>
        <source>Delete Color Set</source>
        <translation>删除色组</translation>
    </message>
    <message>
        <source>Link with Result (Ctrl+DK)</source>
        <translation>与结果链接（Ctrl+双击）</translation>
    </message>
    <message>
        <source>Un-Link with Result (Ctrl+DK)</source>
        <translation>取消与结果链接（Ctrl+双击）</translation>
    </message>
</context>
<context>
    <name>Image</name>
    <message>
        <source>Open Image</source>
        <translation>打开图像</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>保存图像</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>复制图像</translation>
    </message>
    <message>
        <source>Freeze Image</source>
        <translation>定格图像</translation>
    </message>
    <message>
        <source>Finishing.</source>
        <translation>即将完成。</translation>
    </message>
    <message>
        <source>Loading RGB data.</source>
        <translation>正在加载 RGB 数据。</translation>
    </message>
    <message>
        <source>Saving RGB data.</source>
        <translation>正在保存 RGB 数据。</translation>
    </message>
    <message>
        <source>Loading HSV data.</source>
        <translation>正在加载 HSV 数据。</translation>
    </message>
    <message>
        <source>Saving HSV data.</source>
        <translation>正在保存 HSV 数据。</translation>
    </message>
    <message>
        <source>Loading RGB vertical edge data.</source>
        <translation>正在加载 RGB 纵向边缘数据。</translation>
    </message>
    <message>
        <source>Saving RGB vertical edge data.</source>
        <translation>正在保存 RGB 纵向边缘数据。</translation>
    </message>
    <message>
        <source>Loading RGB horizontal edge data.</source>
        <translation>正在加载 RGB 横向边缘数据。</translation>
    </message>
    <message>
        <source>Saving RGB horizontal edge data.</source>
        <translation>正在保存 RGB 横向边缘数据。</translation>
    </message>
    <message>
        <source>Loading RGB final edge data.</source>
        <translation>正在加载 RGB 综合边缘数据。</translation>
    </message>
    <message>
        <source>Saving RGB final edge data.</source>
        <translation>正在保存 RGB 综合边缘数据。</translation>
    </message>
    <message>
        <source>Loading HSV vertical edge data.</source>
        <translation>正在加载 HSV 纵向边缘数据。</translation>
    </message>
    <message>
        <source>Saving HSV vertical edge data.</source>
        <translation>正在保存 HSV 纵向边缘数据。</translation>
    </message>
    <message>
        <source>Loading HSV horizontal edge data.</source>
        <translation>正在加载 HSV 横向边缘数据。</translation>
    </message>
    <message>
        <source>Saving HSV horizontal edge data.</source>
        <translation>正在保存 HSV 横向边缘数据。</translation>
    </message>
    <message>
        <source>Loading HSV final edge data.</source>
        <translation>正在加载 HSV 综合边缘数据。</translation>
    </message>
    <message>
        <source>Saving HSV final edge data.</source>
        <translation>正在保存 HSV 综合边缘数据。</translation>
    </message>
    <message>
        <source>Applying filter to image data.</source>
        <translation>正在对图像数据应用滤镜。</translation>
    </message>
    <message>
        <source>Double click here to open an image.</source>
        <translation>双击此处打开图像。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Could not process image. There is a process of image not finished.</source>
        <translation>无法处理图像。有图像处理尚未完成。</translation>
    </message>
    <message>
        <source>Could not create temporary dir. Dir is not created.</source>
        <translation>无法创建临时文件夹。文件夹未创建。</translation>
    </message>
    <message>
        <source>Could not open image. This image is broken.</source>
        <translation>无法打开图像。此图像已损坏。</translation>
    </message>
    <message>
        <source>Could not process image. Translation is not completed.</source>
        <translation>无法处理图像。转换未完成。</translation>
    </message>
    <message>
        <source>Could not process image. The size of image is not suitable.</source>
        <translation>无法处理图像。图像尺寸不合适。</translation>
    </message>
    <message>
        <source>Could not process image. This image is invalid.</source>
        <translation>无法处理图像。此图像无效。</translation>
    </message>
    <message>
        <source>Could not save image. The file %1 could not be written.</source>
        <translation>无法保存图像。无法写入文件 %1。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>覆盖</translation>
    </message>
    <message>
        <source>All Acceptable Images</source>
        <translation>所有可接受的图像</translation>
    </message>
    <message>
        <source>PNG Image</source>
        <translation>PNG 图像</translation>
    </message>
    <message>
        <source>BMP Image</source>
        <translation>BMP 图像</translation>
    </message>
    <message>
        <source>JPG Image</source>
        <translation>JPG 图像</translation>
    </message>
    <message>
        <source>TIF Image</source>
        <translation>TIF 图像</translation>
    </message>
    <message>
        <source>WEBP Image</source>
        <translation>WEBP 图像</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>The crop box holds no pixel.</source>
        <translation>裁剪框内没有像素。</translation>
    </message>
    <message>
        <source>Not enough memory to prepare the image.</source>
        <translation>内存不足，无法准备图像。</translation>
    </message>
    <message>
        <source>Not enough memory for this image.</source>
        <translation>内存不足，无法处理此图像。</translation>
    </message>
    <message>
        <source>Could not open image. This image is too large.</source>
        <translation>无法打开图像。图像过大。</translation>
    </message>
    <message>
        <source>The image is empty.</source>
        <translation>图像为空。</translation>
    </message>
    <message>
        <source>The cover image must be %1 x %2 pixels, as the displayed image.</source>
        <translation>覆盖图像须为 %1 × %2 像素，与显示的图像相同。</translation>
    </message>
    <message>
        <source>GIF Image</source>
        <translation>GIF 图像</translation>
    </message>
    <message>
        <source>The image is empty (%1 x %2 pixels).</source>
        <translation>图像为空（%1 × %2 像素）。</translation>
    </message>
    <message>
        <source>The image is too large: %1 x %2 pixels. The limit is %3 megapixels (%4 pixels, such as 8000 x 5000).</source>
        <translation>图像过大：%1 × %2 像素。上限为 %3 百万像素（%4 像素，例如 8000 × 5000）。</translation>
    </message>
    <message>
        <source>The file is not an image of a known format.</source>
        <translation>该文件不是已知格式的图像。</translation>
    </message>
    <message>
        <source>The image size cannot be read from the file.</source>
        <translation>无法从文件中读取图像尺寸。</translation>
    </message>
    <message>
        <source>The image data end before the image does.</source>
        <translation>图像数据不完整，文件在图像结束前就已截止。</translation>
    </message>
    <message>
        <source>The image cannot be decoded: %1</source>
        <translation>无法解码图像：%1</translation>
    </message>
    <message>
        <source>The image data end before the image does: %1</source>
        <translation>图像数据不完整，文件在图像结束前就已截止：%1</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>无法读取文件：%1</translation>
    </message>
    <message>
        <source>The file is not a PNG, BMP, JPEG, TIFF, WebP or GIF image.</source>
        <translation>该文件不是 PNG、BMP、JPEG、TIFF、WebP 或 GIF 图像。</translation>
    </message>
    <message>
        <source>The JPEG file has more than %1 scans; encoders write about ten.</source>
        <translation>该 JPEG 文件的扫描超过 %1 次；编码器通常只写约十次。</translation>
    </message>
</context>
<context>
    <name>Info</name>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source> and </source>
        <translation> 和 </translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The selected assistant point will be removed from board.</source>
        <translation>选中的辅助点将从色板中移除。</translation>
    </message>
    <message>
        <source>Another Pallisto is using the store folder %1. The work of this window will not be saved there.</source>
        <translation>另一个 Pallisto 正在使用存储文件夹 %1。此窗口的工作将不会保存到该处。</translation>
    </message>
    <message>
        <source>%1 could not be read, and no copy of it could be kept. It will be replaced at exit.</source>
        <translation>无法读取 %1，也无法保留其副本。退出时将替换该文件。</translation>
    </message>
    <message>
        <source>%1 could not be read. It is kept unchanged as %2.</source>
        <translation>无法读取 %1。已将其原样保留为 %2。</translation>
    </message>
    <message>
        <source>Another Pallisto is using the store folder %1. The work was not saved there.</source>
        <translation>另一个 Pallisto 正在使用存储文件夹 %1。工作未保存到该处。</translation>
    </message>
    <message>
        <source>%1 could not be saved; the previous file is unchanged.</source>
        <translation>无法保存 %1；原有文件保持不变。</translation>
    </message>
    <message>
        <source>The backup of %1 could not be made in %2. The previous file is kept as %3.</source>
        <translation>无法在 %2 中创建 %1 的备份。原有文件已保留为 %3。</translation>
    </message>
    <message>
        <source>The backup of %1 could not be made in %2, so it was not replaced: this work is not saved.</source>
        <translation>无法在 %2 中创建 %1 的备份，因此未替换该文件：此次工作未保存。</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Uninitialized Color Box</source>
        <translation>未初始化的色块</translation>
    </message>
    <message>
        <source>Pallisto Color Set</source>
        <translation>Pallisto 色组</translation>
    </message>
    <message>
        <source>Uninitialized Color Set</source>
        <translation>未初始化的色组</translation>
    </message>
    <message>
        <source>Double Click The Blank Set to Initialize.</source>
        <translation>双击空白色组以初始化。</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>The selected color set will be removed from depot.</source>
        <translation>选中的色组将从色库中移除。</translation>
    </message>
    <message>
        <source>This color set includes: {}, {}, {}, {} and {}.</source>
        <translation>此色组包含：{}、{}、{}、{} 和 {}。</translation>
    </message>
    <message>
        <source>A gradient color board is attached.</source>
        <translation>附带一个渐变色板。</translation>
    </message>
    <message>
        <source> etc.</source>
        <translation>等</translation>
    </message>
    <message>
        <source>A fixed color board is attached, including: {}.</source>
        <translation>附带一个固定色板，包含：{}。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The selected color box will be removed from board.</source>
        <translation>选中的色块将从色板中移除。</translation>
    </message>
    <message>
        <source>The image could not be written to {}.</source>
        <translation>无法将图像写入 {}。</translation>
    </message>
    <message>
        <source>Pallisto Color Box</source>
        <translation>Pallisto 色块</translation>
    </message>
    <message>
        <source>Main Color</source>
        <translation>主色</translation>
    </message>
    <message>
        <source>Reference Color</source>
        <translation>参考色</translation>
    </message>
    <message>
        <source>Some color sets of %1 could not be read. The file is kept unchanged as %2.</source>
        <translation>%1 中的部分色组无法读取。已将该文件原样保留为 %2。</translation>
    </message>
    <message>
        <source>%1 is not a palette file that Pallisto reads. Color sets (.zts, .json) and palette files (.txt, .aco, .ase, .gpl, .xml) can be dropped or pasted, and depots (.ztc) on the depot.</source>
        <translation>%1 不是 Pallisto 能读取的调色板文件。可以拖放或粘贴色组（.zts、.json）和调色板文件（.txt、.aco、.ase、.gpl、.xml），色库（.ztc）则拖放或粘贴到色库中。</translation>
    </message>
    <message>
        <source>The replaced depot could not be kept: %1</source>
        <translation>无法保留被替换的色库：%1</translation>
    </message>
    <message>
        <source>The replaced depot is kept as %1.</source>
        <translation>被替换的色库已保留为 %1。</translation>
    </message>
    <message>
        <source>All %1 color sets will be removed from the depot. A backup of the depot is kept in the History/Depots folder of the store.</source>
        <translation>色库中的全部 %1 个色组将被移除。色库的备份会保留在存储文件夹的 History/Depots 文件夹中。</translation>
    </message>
</context>
<context>
    <name>InfoDialog</name>
    <message>
        <source>Color Set Information</source>
        <translation>色组信息</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Rule:</source>
        <translation>规则：</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>时间：</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Pallisto</source>
        <translation>Pallisto</translation>
    </message>
    <message>
        <source>Ready.</source>
        <translation>就绪。</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>窗口</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>ToolBar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Result.</source>
        <translation>结果。</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Rule.</source>
        <translation>规则。</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>规则</translation>
    </message>
    <message>
        <source>Operation.</source>
        <translation>操作。</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Script.</source>
        <translation>脚本。</translation>
    </message>
    <message>
        <source>Script</source>
        <translation>脚本</translation>
    </message>
    <message>
        <source>Mode.</source>
        <translation>模式。</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Channel.</source>
        <translation>通道。</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Transformation.</source>
        <translation>变换。</translation>
    </message>
    <message>
        <source>Transformation</source>
        <translation>变换</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Import.</source>
        <translation>导入。</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Export.</source>
        <translation>导出。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Open.</source>
        <translation>打开。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save.</source>
        <translation>保存。</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>打开图像</translation>
    </message>
    <message>
        <source>Open Image.</source>
        <translation>打开图像。</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>保存图像</translation>
    </message>
    <message>
        <source>Save Image.</source>
        <translation>保存图像。</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Quit.</source>
        <translation>退出。</translation>
    </message>
    <message>
        <source>Direct Quit</source>
        <translation>直接退出</translation>
    </message>
    <message>
        <source>Direct Quit.</source>
        <translation>直接退出。</translation>
    </message>
    <message>
        <source>Create Colors</source>
        <translation>创建颜色</translation>
    </message>
    <message>
        <source>Create Colors.</source>
        <translation>创建颜色。</translation>
    </message>
    <message>
        <source>Locate Colors</source>
        <translation>定位颜色</translation>
    </message>
    <message>
        <source>Locate Colors.</source>
        <translation>定位颜色。</translation>
    </message>
    <message>
        <source>Derive Colors</source>
        <translation>派生颜色</translation>
    </message>
    <message>
        <source>Derive Colors.</source>
        <translation>派生颜色。</translation>
    </message>
    <message>
        <source>Attach Colors</source>
        <translation>附加颜色</translation>
    </message>
    <message>
        <source>Attach Colors.</source>
        <translation>附加颜色。</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Settings.</source>
        <translation>设置。</translation>
    </message>
    <message>
        <source>Wheel</source>
        <translation>色轮</translation>
    </message>
    <message>
        <source>Wheel.</source>
        <translation>色轮。</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>图像</translation>
    </message>
    <message>
        <source>Image.</source>
        <translation>图像。</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>色板</translation>
    </message>
    <message>
        <source>Board.</source>
        <translation>色板。</translation>
    </message>
    <message>
        <source>Depot</source>
        <translation>色库</translation>
    </message>
    <message>
        <source>Depot.</source>
        <translation>色库。</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>All.</source>
        <translation>全部。</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>Homepage.</source>
        <translation>主页。</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Update.</source>
        <translation>更新。</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>About.</source>
        <translation>关于。</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>支持</translation>
    </message>
    <message>
        <source>Support.</source>
        <translation>支持。</translation>
    </message>
    <message>
        <source>Pick from Screen</source>
        <translation>从屏幕取色</translation>
    </message>
    <message>
        <source>Pick from Screen.</source>
        <translation>从屏幕取色。</translation>
    </message>
    <message>
        <source>Color Vision</source>
        <translation>色觉模拟</translation>
    </message>
    <message>
        <source>Contrast.</source>
        <translation>对比度。</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Normal Vision</source>
        <translation>正常色觉</translation>
    </message>
    <message>
        <source>Show the colors as they are.</source>
        <translation>按原样显示颜色。</translation>
    </message>
    <message>
        <source>Protan (Red-Weak)</source>
        <translation>红色弱（红色盲）</translation>
    </message>
    <message>
        <source>Show the colors as an eye with a weak or missing red cone sees them.</source>
        <translation>按红色视锥细胞较弱或缺失的眼睛所见显示颜色。</translation>
    </message>
    <message>
        <source>Deutan (Green-Weak)</source>
        <translation>绿色弱（绿色盲）</translation>
    </message>
    <message>
        <source>Show the colors as an eye with a weak or missing green cone sees them.</source>
        <translation>按绿色视锥细胞较弱或缺失的眼睛所见显示颜色。</translation>
    </message>
    <message>
        <source>Tritan (Blue-Weak)</source>
        <translation>蓝色弱（蓝色盲）</translation>
    </message>
    <message>
        <source>Show the colors as an eye with a weak or missing blue cone sees them.</source>
        <translation>按蓝色视锥细胞较弱或缺失的眼睛所见显示颜色。</translation>
    </message>
    <message>
        <source>Achromatopsia (No Color)</source>
        <translation>全色盲（无色觉）</translation>
    </message>
    <message>
        <source>Show the colors as an eye without color vision sees them.</source>
        <translation>按没有色觉的眼睛所见显示颜色。</translation>
    </message>
    <message>
        <source>Severity 25 %</source>
        <translation>程度 25 %</translation>
    </message>
    <message>
        <source>How strong the simulated deficiency is.</source>
        <translation>模拟的色觉缺陷的程度。</translation>
    </message>
    <message>
        <source>Severity 50 %</source>
        <translation>程度 50 %</translation>
    </message>
    <message>
        <source>Severity 75 %</source>
        <translation>程度 75 %</translation>
    </message>
    <message>
        <source>Severity 100 %</source>
        <translation>程度 100 %</translation>
    </message>
</context>
<context>
    <name>Mode</name>
    <message>
        <source>Color Space</source>
        <translation>色彩空间</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>网格</translation>
    </message>
    <message>
        <source>RGB Space</source>
        <translation>RGB 空间</translation>
    </message>
    <message>
        <source>Rev RGB Space</source>
        <translation>反向 RGB 空间</translation>
    </message>
    <message>
        <source>RYB Space</source>
        <translation>RYB 空间</translation>
    </message>
    <message>
        <source>Rev RYB Space</source>
        <translation>反向 RYB 空间</translation>
    </message>
    <message>
        <source>Show Major Info</source>
        <translation>显示主点信息圈</translation>
    </message>
    <message>
        <source>Show Minor Info</source>
        <translation>显示辅助点信息圈</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>HSV</source>
        <translation>HSV</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Selected: </source>
        <translation>已选：</translation>
    </message>
    <message>
        <source>Reverse Grid</source>
        <translation>反转网格</translation>
    </message>
    <message>
        <source>Column - </source>
        <translation>列数 - </translation>
    </message>
    <message>
        <source>Sum F - </source>
        <translation>总因子 - </translation>
    </message>
    <message>
        <source>Dim F - </source>
        <translation>暗度因子 - </translation>
    </message>
    <message>
        <source>Asst F - </source>
        <translation>辅助因子 - </translation>
    </message>
    <message>
        <source>OKHSV Space</source>
        <translation>OKHSV 空间</translation>
    </message>
    <message>
        <source>Rev OKHSV Space</source>
        <translation>反向 OKHSV 空间</translation>
    </message>
</context>
<context>
    <name>Operation</name>
    <message>
        <source>All Acceptable Files</source>
        <translation>所有可接受的文件</translation>
    </message>
    <message>
        <source>Pallisto Depot File</source>
        <translation>Pallisto 色库文件</translation>
    </message>
    <message>
        <source>Pallisto Set File</source>
        <translation>Pallisto 色组文件</translation>
    </message>
    <message>
        <source>Pallisto Json File</source>
        <translation>Pallisto Json 文件</translation>
    </message>
    <message>
        <source>Plain Text File</source>
        <translation>纯文本文件</translation>
    </message>
    <message>
        <source>Adobe Swatch File</source>
        <translation>Adobe 色样文件</translation>
    </message>
    <message>
        <source>Adobe Exchange File</source>
        <translation>Adobe 交换文件</translation>
    </message>
    <message>
        <source>GIMP Palette File</source>
        <translation>GIMP 调色板文件</translation>
    </message>
    <message>
        <source>Pencil Palette File</source>
        <translation>Pencil 调色板文件</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Import color file error. Color file is broken.</source>
        <translation>导入颜色文件出错。颜色文件已损坏。</translation>
    </message>
    <message>
        <source>Import color format error. Data is not in dict type.</source>
        <translation>导入颜色格式出错。数据不是字典类型。</translation>
    </message>
    <message>
        <source>Import color version error. Version does not match.</source>
        <translation>导入颜色版本出错。版本不匹配。</translation>
    </message>
    <message>
        <source>Import color version error. Version does not exist.</source>
        <translation>导入颜色版本出错。版本不存在。</translation>
    </message>
    <message>
        <source>Import color set error. Color set is broken.</source>
        <translation>导入色组出错。色组已损坏。</translation>
    </message>
    <message>
        <source>Import color set error. HSV tags do not exist.</source>
        <translation>导入色组出错。HSV 标签不存在。</translation>
    </message>
    <message>
        <source>Import color set error. Color tags do not exist.</source>
        <translation>导入色组出错。颜色标签不存在。</translation>
    </message>
    <message>
        <source>Import harmony rule error. Rule does not match.</source>
        <translation>导入和谐规则出错。规则不匹配。</translation>
    </message>
    <message>
        <source>Import harmony rule error. Rule does not exist.</source>
        <translation>导入和谐规则出错。规则不存在。</translation>
    </message>
    <message>
        <source>Export Color file error. Extension does not match.</source>
        <translation>导出颜色文件出错。扩展名不匹配。</translation>
    </message>
    <message>
        <source>Import color type error. Type does not match.</source>
        <translation>导入颜色类型出错。类型不匹配。</translation>
    </message>
    <message>
        <source>Import color type error. Type does not exist.</source>
        <translation>导入颜色类型出错。类型不存在。</translation>
    </message>
    <message>
        <source>Import color depot error.</source>
        <translation>导入色库出错。</translation>
    </message>
    <message>
        <source>Import some color sets into depot error. These color sets are discarded.</source>
        <translation>部分色组导入色库出错，这些色组已被丢弃。</translation>
    </message>
    <message>
        <source>Import color type error. This is a color set file, please use &apos;Import&apos;.</source>
        <translation>导入颜色类型出错。这是色组文件，请使用“导入”。</translation>
    </message>
    <message>
        <source>Import color type error. This is a color depot file, please use &apos;Open&apos;.</source>
        <translation>导入颜色类型出错。这是色库文件，请使用“打开”。</translation>
    </message>
    <message>
        <source>Detail:</source>
        <translation>详情：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Import color list from plain text file error.</source>
        <translation>从纯文本文件导入颜色列表出错。</translation>
    </message>
    <message>
        <source>Import color list from Adobe swatch file error.</source>
        <translation>从 Adobe 色样文件导入颜色列表出错。</translation>
    </message>
    <message>
        <source>Import color list from GIMP palette file error.</source>
        <translation>从 GIMP 调色板文件导入颜色列表出错。</translation>
    </message>
    <message>
        <source>Import color list from Pencil palette file error.</source>
        <translation>从 Pencil 调色板文件导入颜色列表出错。</translation>
    </message>
    <message>
        <source>Export color file error.</source>
        <translation>导出颜色文件出错。</translation>
    </message>
    <message>
        <source>This color set is imported from file at {}.</source>
        <translation>此色组导入自文件 {}。</translation>
    </message>
    <message>
        <source>Could not load settings. Settings file is broken. Old settings file has been backed up as &apos;settings_bak.json&apos;.</source>
        <translation>无法加载设置。设置文件已损坏。旧的设置文件已备份为“settings_bak.json”。</translation>
    </message>
    <message>
        <source>Could not load settings. Version does not match. Old settings file has been backed up as &apos;settings_bak.json&apos;.</source>
        <translation>无法加载设置。版本不匹配。旧的设置文件已备份为“settings_bak.json”。</translation>
    </message>
    <message>
        <source>Could not load settings. Version does not exist. Old settings file has been backed up as &apos;settings_bak.json&apos;.</source>
        <translation>无法加载设置。版本不存在。旧的设置文件已备份为“settings_bak.json”。</translation>
    </message>
    <message>
        <source>Refused to write over a link or a special file.</source>
        <translation>拒绝覆盖链接或特殊文件。</translation>
    </message>
    <message>
        <source>The color list is imported, but part of the file is not read as written.</source>
        <translation>颜色列表已导入，但文件中有部分内容未按原样读取。</translation>
    </message>
</context>
<context>
    <name>Pallisto</name>
    <message>
        <source>Ready.</source>
        <translation>就绪。</translation>
    </message>
    <message>
        <source>{} ({})</source>
        <translation>{}（{}）</translation>
    </message>
    <message>
        <source>Deep </source>
        <translation>深</translation>
    </message>
    <message>
        <source>Snow </source>
        <translation>雪</translation>
    </message>
    <message>
        <source>Heavy </source>
        <translation>浓</translation>
    </message>
    <message>
        <source>Dull </source>
        <translation>浊</translation>
    </message>
    <message>
        <source>Grey </source>
        <translation>灰</translation>
    </message>
    <message>
        <source>Pale </source>
        <translation>淡</translation>
    </message>
    <message>
        <source>Light </source>
        <translation>浅</translation>
    </message>
    <message>
        <source>Bright </source>
        <translation>明</translation>
    </message>
    <message>
        <source>Dark </source>
        <translation>暗</translation>
    </message>
    <message>
        <source>Vivid </source>
        <translation>艳</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>品红</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>橙</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>粉</translation>
    </message>
    <message>
        <source>Current Color: {}.</source>
        <translation>当前颜色：{}。</translation>
    </message>
    <message>
        <source>Image Size: {} x {}.</source>
        <translation>图像尺寸：{} × {}。</translation>
    </message>
    <message>
        <source>Image Size: {} x {}. Position: {} %, {} %.</source>
        <translation>图像尺寸：{} × {}。位置：{} %，{} %。</translation>
    </message>
    <message>
        <source>Image Size: {} x {}. Position: {} %, {} %. Current Color: {}.</source>
        <translation>图像尺寸：{} × {}。位置：{} %，{} %。当前颜色：{}。</translation>
    </message>
    <message>
        <source>Board Volume: Row {}, Col {}; Total {}, Index {}.</source>
        <translation>色板容量：{} 行，{} 列；共 {} 个，序号 {}。</translation>
    </message>
    <message>
        <source>Assistant Points Count for Current Control Points: {}.</source>
        <translation>当前控制点的辅助点数量：{}。</translation>
    </message>
    <message>
        <source>Hide Control Points (Press Space to Show).</source>
        <translation>已隐藏控制点（按空格键显示）。</translation>
    </message>
    <message>
        <source>Depot Volume: Row {}, Col {}; Total {}, Index {}.</source>
        <translation>色库容量：{} 行，{} 列；共 {} 个，序号 {}。</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Version: {}</source>
        <translation>版本：{}</translation>
    </message>
    <message>
        <source>Author: {}</source>
        <translation>作者：{}</translation>
    </message>
    <message>
        <source>Update: {}</source>
        <translation>更新日期：{}</translation>
    </message>
    <message>
        <source>Copyright (C) 2023 The Pallisto developers. All rights reserved.</source>
        <translation>版权所有 (C) 2023 Pallisto 开发者。保留所有权利。</translation>
    </message>
    <message>
        <source>Pallisto is free software: you may use, copy, study and share it under the terms of the licence it comes with. It is given as it is, without warranty of any kind.</source>
        <translation>Pallisto 是自由软件：您可以按照随附许可证的条款使用、复制、研究和分享它。本软件按原样提供，不附带任何形式的担保。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Visit Website</source>
        <translation>访问网站</translation>
    </message>
    <message>
        <source>Pallisto is built with the Qt libraries (version {} at build time, version {} running), used under the GNU Lesser General Public License version 3; see Qt&apos;s licensing overview at https://www.qt.io/licensing/ for details.</source>
        <translation>Pallisto 使用 Qt 库构建（构建时版本 {}，运行时版本 {}），依据 GNU 宽通用公共许可证第 3 版使用；详情请参阅 Qt 的许可概览 https://www.qt.io/licensing/。</translation>
    </message>
    <message>
        <source>The pictures, documents and translations of Pallisto are shared under the Creative Commons Attribution-ShareAlike 4.0 International licence.</source>
        <translation>Pallisto 的图片、文档和翻译依据知识共享 署名-相同方式共享 4.0 国际许可协议共享。</translation>
    </message>
    <message>
        <source>The default interface font is LXGW WenKai, made available under the SIL Open Font License 1.1.</source>
        <translation>默认界面字体为霞鹜文楷（LXGW WenKai），依据 SIL 开放字体许可证 1.1 提供。</translation>
    </message>
    <message>
        <source>Support Pallisto!</source>
        <translation>支持 Pallisto！</translation>
    </message>
    <message>
        <source>The translations other than Chinese and English are machine-made and may read awkwardly in places.</source>
        <translation>除中文和英文外，其他语言的翻译均由机器生成，部分地方可能读起来不够通顺。</translation>
    </message>
    <message>
        <source>Could not load the translation file &apos;{}&apos;; the texts are shown in English.</source>
        <translation>无法加载翻译文件“{}”，界面文字以英文显示。</translation>
    </message>
    <message>
        <source>Could not load the style sheet &apos;{}&apos;; the built-in look is used.</source>
        <translation>无法加载样式表“{}”，已使用内置外观。</translation>
    </message>
    <message>
        <source>The language &apos;{}&apos; is not installed; the texts are shown in English.</source>
        <translation>未安装语言“{}”，界面文字以英文显示。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Picking from the screen was cancelled.</source>
        <translation>已取消从屏幕取色。</translation>
    </message>
    <message>
        <source>Looking for the desktop portal&apos;s color picker.</source>
        <translation>正在查找桌面门户的取色器。</translation>
    </message>
    <message>
        <source>Picking from the screen needs an X11 display or the desktop portal&apos;s color picker: {}</source>
        <translation>从屏幕取色需要 X11 显示或桌面门户的取色器：{}</translation>
    </message>
    <message>
        <source>There is no session bus.</source>
        <translation>没有会话总线。</translation>
    </message>
    <message>
        <source>Pick a color: a click picks it, Esc or a right click cancels, the arrow keys move by one pixel.</source>
        <translation>取色：单击取色，Esc 或右击取消，方向键每次移动一个像素。</translation>
    </message>
    <message>
        <source>Pick a color on the screen.</source>
        <translation>请在屏幕上取色。</translation>
    </message>
    <message>
        <source>Picked {} from the screen.</source>
        <translation>已从屏幕取得 {}。</translation>
    </message>
</context>
<context>
    <name>PortalPick</name>
    <message>
        <source>No color came from the desktop portal within %1 s.</source>
        <translation>桌面门户在 %1 秒内没有给出颜色。</translation>
    </message>
    <message>
        <source>No desktop portal runs on the session bus.</source>
        <translation>会话总线上没有运行桌面门户。</translation>
    </message>
    <message>
        <source>The desktop portal did not answer within %1 s.</source>
        <translation>桌面门户在 %1 秒内没有应答。</translation>
    </message>
    <message>
        <source>The desktop portal has no color picker.</source>
        <translation>桌面门户没有取色器。</translation>
    </message>
    <message>
        <source>There is no session bus.</source>
        <translation>没有会话总线。</translation>
    </message>
    <message>
        <source>The desktop portal failed: %1</source>
        <translation>桌面门户出错：%1</translation>
    </message>
    <message>
        <source>The desktop portal could not pick a color.</source>
        <translation>桌面门户未能取色。</translation>
    </message>
    <message>
        <source>The desktop portal answered without a color.</source>
        <translation>桌面门户的应答中没有颜色。</translation>
    </message>
</context>
<context>
    <name>QAbstractSpinBox</name>
    <message>
        <source>&amp;Select All</source>
        <translation>全选(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Step up</source>
        <translation>增加(&amp;S)</translation>
    </message>
    <message>
        <source>Step &amp;down</source>
        <translation>减少(&amp;D)</translation>
    </message>
</context>
<context>
    <name>QColorDialog</name>
    <message>
        <source>Hu&amp;e:</source>
        <translation>色相(&amp;E)：</translation>
    </message>
    <message>
        <source>&amp;Sat:</source>
        <translation>饱和度(&amp;S)：</translation>
    </message>
    <message>
        <source>&amp;Val:</source>
        <translation>明度(&amp;V)：</translation>
    </message>
    <message>
        <source>&amp;Red:</source>
        <translation>红色(&amp;R)：</translation>
    </message>
    <message>
        <source>&amp;Green:</source>
        <translation>绿色(&amp;G)：</translation>
    </message>
    <message>
        <source>Bl&amp;ue:</source>
        <translation>蓝色(&amp;U)：</translation>
    </message>
    <message>
        <source>A&amp;lpha channel:</source>
        <translation>Alpha 通道(&amp;L)：</translation>
    </message>
    <message>
        <source>&amp;HTML:</source>
        <translation>&amp;HTML：</translation>
    </message>
    <message>
        <source>Cursor at %1, %2
Press ESC to cancel</source>
        <translation>光标位于 %1, %2
按 ESC 取消</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>选择颜色</translation>
    </message>
    <message>
        <source>&amp;Pick Screen Color</source>
        <translation>拾取屏幕颜色(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Basic colors</source>
        <translation>基本颜色(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Custom colors</source>
        <translation>自定义颜色(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Add to Custom Colors</source>
        <translation>添加到自定义颜色(&amp;A)</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>全部保存</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>全部是(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>全部否(&amp;O)</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>恢复默认值</translation>
    </message>
</context>
<context>
    <name>Rule</name>
    <message>
        <source>Analogous</source>
        <translation>类似</translation>
    </message>
    <message>
        <source>Monochromatic</source>
        <translation>单色</translation>
    </message>
    <message>
        <source>Triad</source>
        <translation>三角</translation>
    </message>
    <message>
        <source>Tetrad</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Pentad</source>
        <translation>五角</translation>
    </message>
    <message>
        <source>Complementary</source>
        <translation>互补</translation>
    </message>
    <message>
        <source>Shades</source>
        <translation>明暗</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>无限制</translation>
    </message>
    <message>
        <source>H Locked</source>
        <translation>锁定 H</translation>
    </message>
    <message>
        <source>S Locked</source>
        <translation>锁定 S</translation>
    </message>
    <message>
        <source>Equidistant</source>
        <translation>等距</translation>
    </message>
    <message>
        <source>Equal</source>
        <translation>相等</translation>
    </message>
    <message>
        <source>Gradual</source>
        <translation>渐进</translation>
    </message>
    <message>
        <source>Symmetrical</source>
        <translation>对称</translation>
    </message>
</context>
<context>
    <name>ScreenLoupe</name>
    <message>
        <source>The pointer and the keyboard could not be taken: another program holds them.</source>
        <translation>无法独占鼠标和键盘：另一个程序正占用它们。</translation>
    </message>
</context>
<context>
    <name>Script</name>
    <message>
        <source>Extract</source>
        <translation>提取</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>滤镜</translation>
    </message>
    <message>
        <source>Snap</source>
        <translation>截取</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Bright Colorful</source>
        <translation>明亮多彩</translation>
    </message>
    <message>
        <source>Light Colorful</source>
        <translation>浅淡多彩</translation>
    </message>
    <message>
        <source>Dark Colorful</source>
        <translation>深暗多彩</translation>
    </message>
    <message>
        <source>Bright</source>
        <translation>明亮</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅淡</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深暗</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Contour</source>
        <translation>轮廓</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>细节</translation>
    </message>
    <message>
        <source>Edge Enhance</source>
        <translation>边缘增强</translation>
    </message>
    <message>
        <source>Edge Enhance More</source>
        <translation>强边缘增强</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>浮雕</translation>
    </message>
    <message>
        <source>Find Edges</source>
        <translation>查找边缘</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>锐化</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>平滑</translation>
    </message>
    <message>
        <source>Smooth More</source>
        <translation>强平滑</translation>
    </message>
    <message>
        <source>Freeze Image</source>
        <translation>定格图像</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>保存图像</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Ratio - </source>
        <translation>比例 - </translation>
    </message>
</context>
<context>
    <name>ScrollCube</name>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>HSV</source>
        <translation>HSV</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>{} ({})</source>
        <translation>{}（{}）</translation>
    </message>
    <message>
        <source>en</source>
        <translation>英语</translation>
    </message>
    <message>
        <source>ar</source>
        <translation>阿拉伯语</translation>
    </message>
    <message>
        <source>be</source>
        <translation>白俄罗斯语</translation>
    </message>
    <message>
        <source>bg</source>
        <translation>保加利亚语</translation>
    </message>
    <message>
        <source>ca</source>
        <translation>加泰罗尼亚语</translation>
    </message>
    <message>
        <source>cs</source>
        <translation>捷克语</translation>
    </message>
    <message>
        <source>da</source>
        <translation>丹麦语</translation>
    </message>
    <message>
        <source>de</source>
        <translation>德语</translation>
    </message>
    <message>
        <source>el</source>
        <translation>希腊语</translation>
    </message>
    <message>
        <source>eo</source>
        <translation>世界语</translation>
    </message>
    <message>
        <source>es</source>
        <translation>西班牙语</translation>
    </message>
    <message>
        <source>et</source>
        <translation>爱沙尼亚语</translation>
    </message>
    <message>
        <source>fi</source>
        <translation>芬兰语</translation>
    </message>
    <message>
        <source>fr</source>
        <translation>法语</translation>
    </message>
    <message>
        <source>hr</source>
        <translation>克罗地亚语</translation>
    </message>
    <message>
        <source>hu</source>
        <translation>匈牙利语</translation>
    </message>
    <message>
        <source>is</source>
        <translation>冰岛语</translation>
    </message>
    <message>
        <source>it</source>
        <translation>意大利语</translation>
    </message>
    <message>
        <source>iw</source>
        <translation>希伯来语</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>日语</translation>
    </message>
    <message>
        <source>ko</source>
        <translation>韩语</translation>
    </message>
    <message>
        <source>lt</source>
        <translation>立陶宛语</translation>
    </message>
    <message>
        <source>lv</source>
        <translation>拉脱维亚语</translation>
    </message>
    <message>
        <source>mk</source>
        <translation>马其顿语</translation>
    </message>
    <message>
        <source>nl</source>
        <translation>荷兰语</translation>
    </message>
    <message>
        <source>no</source>
        <translation>挪威语</translation>
    </message>
    <message>
        <source>pl</source>
        <translation>波兰语</translation>
    </message>
    <message>
        <source>pt</source>
        <translation>葡萄牙语</translation>
    </message>
    <message>
        <source>ro</source>
        <translation>罗马尼亚语</translation>
    </message>
    <message>
        <source>ru</source>
        <translation>俄语</translation>
    </message>
    <message>
        <source>sh</source>
        <translation>塞尔维亚-克罗地亚语</translation>
    </message>
    <message>
        <source>sk</source>
        <translation>斯洛伐克语</translation>
    </message>
    <message>
        <source>sl</source>
        <translation>斯洛文尼亚语</translation>
    </message>
    <message>
        <source>sq</source>
        <translation>阿尔巴尼亚语</translation>
    </message>
    <message>
        <source>sr</source>
        <translation>塞尔维亚语</translation>
    </message>
    <message>
        <source>sv</source>
        <translation>瑞典语</translation>
    </message>
    <message>
        <source>th</source>
        <translation>泰语</translation>
    </message>
    <message>
        <source>tr</source>
        <translation>土耳其语</translation>
    </message>
    <message>
        <source>uk</source>
        <translation>乌克兰语</translation>
    </message>
    <message>
        <source>vn</source>
        <translation>越南语</translation>
    </message>
    <message>
        <source>zh</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>default</source>
        <translation>默认</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>界面</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>规则</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Light Grey</source>
        <translation>浅灰</translation>
    </message>
    <message>
        <source>Dark Grey</source>
        <translation>深灰</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Light Red</source>
        <translation>浅红</translation>
    </message>
    <message>
        <source>Light Yellow</source>
        <translation>浅黄</translation>
    </message>
    <message>
        <source>Light Green</source>
        <translation>浅绿</translation>
    </message>
    <message>
        <source>Light Cyan</source>
        <translation>浅青</translation>
    </message>
    <message>
        <source>Light Blue</source>
        <translation>浅蓝</translation>
    </message>
    <message>
        <source>Light Magenta</source>
        <translation>浅品红</translation>
    </message>
    <message>
        <source>Dark Red</source>
        <translation>深红</translation>
    </message>
    <message>
        <source>Dark Yellow</source>
        <translation>深黄</translation>
    </message>
    <message>
        <source>Dark Green</source>
        <translation>深绿</translation>
    </message>
    <message>
        <source>Dark Cyan</source>
        <translation>深青</translation>
    </message>
    <message>
        <source>Dark Blue</source>
        <translation>深蓝</translation>
    </message>
    <message>
        <source>Dark Magenta</source>
        <translation>深品红</translation>
    </message>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Wheel</source>
        <translation>色轮</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>图像</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>色板</translation>
    </message>
    <message>
        <source>Depot</source>
        <translation>色库</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Colorful</source>
        <translation>多彩</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>positive wid</source>
        <translation>激活线宽</translation>
    </message>
    <message>
        <source>negative wid</source>
        <translation>常规线宽</translation>
    </message>
    <message>
        <source>positive color</source>
        <translation>激活线色</translation>
    </message>
    <message>
        <source>negative color</source>
        <translation>常规线色</translation>
    </message>
    <message>
        <source>cubic ratio</source>
        <translation>结果方块中色块的比例</translation>
    </message>
    <message>
        <source>wheel ratio</source>
        <translation>色轮比例</translation>
    </message>
    <message>
        <source>volum ratio</source>
        <translation>明度条高度比例</translation>
    </message>
    <message>
        <source>s tag radius</source>
        <translation>饱和度标记半径</translation>
    </message>
    <message>
        <source>v tag radius</source>
        <translation>明度标记半径</translation>
    </message>
    <message>
        <source>wheel ed wid</source>
        <translation>色轮边宽</translation>
    </message>
    <message>
        <source>wheel ed color</source>
        <translation>色轮边色</translation>
    </message>
    <message>
        <source>circle dist</source>
        <translation>标记圆半径</translation>
    </message>
    <message>
        <source>coset ratio</source>
        <translation>色组比例</translation>
    </message>
    <message>
        <source>hm rule</source>
        <translation>和谐规则</translation>
    </message>
    <message>
        <source>Analogous</source>
        <translation>类似</translation>
    </message>
    <message>
        <source>Monochromatic</source>
        <translation>单色</translation>
    </message>
    <message>
        <source>Triad</source>
        <translation>三角</translation>
    </message>
    <message>
        <source>Tetrad</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Pentad</source>
        <translation>五角</translation>
    </message>
    <message>
        <source>Complementary</source>
        <translation>互补</translation>
    </message>
    <message>
        <source>Shades</source>
        <translation>明暗</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>color sys</source>
        <translation>色彩系统</translation>
    </message>
    <message>
        <source>RGB Space</source>
        <translation>RGB 空间</translation>
    </message>
    <message>
        <source>Rev RGB Space</source>
        <translation>反向 RGB 空间</translation>
    </message>
    <message>
        <source>RYB Space</source>
        <translation>RYB 空间</translation>
    </message>
    <message>
        <source>Rev RYB Space</source>
        <translation>反向 RYB 空间</translation>
    </message>
    <message>
        <source>overflow</source>
        <translation>溢出处理</translation>
    </message>
    <message>
        <source>Cutoff</source>
        <translation>截断</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>折返</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>循环</translation>
    </message>
    <message>
        <source>h range</source>
        <translation>色相范围</translation>
    </message>
    <message>
        <source>s range</source>
        <translation>饱和度范围</translation>
    </message>
    <message>
        <source>v range</source>
        <translation>明度范围</translation>
    </message>
    <message>
        <source>press move</source>
        <translation>按下即移动</translation>
    </message>
    <message>
        <source>show rgb</source>
        <translation>显示 RGB</translation>
    </message>
    <message>
        <source>show hsv</source>
        <translation>显示 HSV</translation>
    </message>
    <message>
        <source>show major info wheel</source>
        <translation>色轮上显示主点信息圈</translation>
    </message>
    <message>
        <source>show minor info wheel</source>
        <translation>色轮上显示辅助点信息圈</translation>
    </message>
    <message>
        <source>zoom step</source>
        <translation>缩放步长</translation>
    </message>
    <message>
        <source>move step</source>
        <translation>移动步长</translation>
    </message>
    <message>
        <source>rand num</source>
        <translation>随机数量</translation>
    </message>
    <message>
        <source>rev direct</source>
        <translation>反向操作</translation>
    </message>
    <message>
        <source>show major info image</source>
        <translation>图像上显示主点信息圈</translation>
    </message>
    <message>
        <source>show minor info image</source>
        <translation>图像上显示辅助点信息圈</translation>
    </message>
    <message>
        <source>show major info board</source>
        <translation>色板上显示主点信息圈</translation>
    </message>
    <message>
        <source>show minor info board</source>
        <translation>色板上显示辅助点信息圈</translation>
    </message>
    <message>
        <source>stab column</source>
        <translation>色库列数</translation>
    </message>
    <message>
        <source>lang</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>usr color</source>
        <translation>颜色文件夹</translation>
    </message>
    <message>
        <source>usr image</source>
        <translation>图像文件夹</translation>
    </message>
    <message>
        <source>store loc</source>
        <translation>便携存储</translation>
    </message>
    <message>
        <source>win on top</source>
        <translation>窗口置顶</translation>
    </message>
    <message>
        <source>restore to original layout</source>
        <translation>恢复初始布局</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>clean up all color sets (irrecoverable)</source>
        <translation>清空所有色组（不可恢复）</translation>
    </message>
    <message>
        <source>clean up</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>bakgd id</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>style id</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>font weight</source>
        <translation>字重</translation>
    </message>
    <message>
        <source>font size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>font family</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>max history files</source>
        <translation>最多历史文件数</translation>
    </message>
    <message>
        <source>max history steps</source>
        <translation>最多撤销步数</translation>
    </message>
    <message>
        <source>export ase type</source>
        <translation>ASE 导出类型</translation>
    </message>
    <message>
        <source>Spot</source>
        <translation>专色</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>全局色</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>印刷色</translation>
    </message>
    <message>
        <source>export swatch ctp</source>
        <translation>色样文件（ACO、ASE）的色彩空间</translation>
    </message>
    <message>
        <source>white illuminant</source>
        <translation>白点光源</translation>
    </message>
    <message>
        <source>A (Incandescent/tungsten)</source>
        <translation>A（白炽灯/钨丝灯）</translation>
    </message>
    <message>
        <source>B (Old direct sunlight at noon)</source>
        <translation>B（旧标准正午直射阳光）</translation>
    </message>
    <message>
        <source>C (Old daylight)</source>
        <translation>C（旧标准日光）</translation>
    </message>
    <message>
        <source>D50 (ICC profile PCS)</source>
        <translation>D50（ICC 配置文件 PCS）</translation>
    </message>
    <message>
        <source>D55 (Mid-morning daylight)</source>
        <translation>D55（上午日光）</translation>
    </message>
    <message>
        <source>D65 (Daylight, sRGB, Adobe-RGB)</source>
        <translation>D65（日光，sRGB，Adobe-RGB）</translation>
    </message>
    <message>
        <source>D75 (North sky daylight)</source>
        <translation>D75（北方天空日光）</translation>
    </message>
    <message>
        <source>E (Equal energy)</source>
        <translation>E（等能光源）</translation>
    </message>
    <message>
        <source>F1 (Daylight Fluorescent)</source>
        <translation>F1（日光荧光灯）</translation>
    </message>
    <message>
        <source>F2 (Cool fluorescent)</source>
        <translation>F2（冷光荧光灯）</translation>
    </message>
    <message>
        <source>F3 (White Fluorescent)</source>
        <translation>F3（白光荧光灯）</translation>
    </message>
    <message>
        <source>F4 (Warm White Fluorescent)</source>
        <translation>F4（暖白荧光灯）</translation>
    </message>
    <message>
        <source>F5 (Daylight Fluorescent)</source>
        <translation>F5（日光荧光灯）</translation>
    </message>
    <message>
        <source>F6 (Lite White Fluorescent)</source>
        <translation>F6（淡白荧光灯）</translation>
    </message>
    <message>
        <source>F7 (Daylight fluorescent, D65 simulator)</source>
        <translation>F7（日光荧光灯，D65 模拟）</translation>
    </message>
    <message>
        <source>F8 (Sylvania F40, D50 simulator)</source>
        <translation>F8（Sylvania F40，D50 模拟）</translation>
    </message>
    <message>
        <source>F9 (Cool White Fluorescent)</source>
        <translation>F9（冷白荧光灯）</translation>
    </message>
    <message>
        <source>F10 (Ultralume 50, Philips TL85)</source>
        <translation>F10（Ultralume 50，飞利浦 TL85）</translation>
    </message>
    <message>
        <source>F11 (Ultralume 40, Philips TL84)</source>
        <translation>F11（Ultralume 40，飞利浦 TL84）</translation>
    </message>
    <message>
        <source>F12 (Ultralume 30, Philips TL83)</source>
        <translation>F12（Ultralume 30，飞利浦 TL83）</translation>
    </message>
    <message>
        <source>white observer</source>
        <translation>标准观察者</translation>
    </message>
    <message>
        <source>2Ang (CIE 1931)</source>
        <translation>2°（CIE 1931）</translation>
    </message>
    <message>
        <source>10Ang (CIE 1964)</source>
        <translation>10°（CIE 1964）</translation>
    </message>
    <message>
        <source>export grid extns</source>
        <translation>导出网格附带文件的后缀</translation>
    </message>
    <message>
        <source>r prefix</source>
        <translation>数值前后缀</translation>
    </message>
    <message>
        <source>rgb prefix</source>
        <translation>RGB 前后缀</translation>
    </message>
    <message>
        <source>hec prefix</source>
        <translation>十六进制码前后缀</translation>
    </message>
    <message>
        <source>lst prefix</source>
        <translation>列表前后缀</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>剪贴板</translation>
    </message>
    <message>
        <source>Activation</source>
        <translation>激活</translation>
    </message>
    <message>
        <source>Transformation</source>
        <translation>变换</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>存储</translation>
    </message>
    <message>
        <source>These values were not accepted and keep their former setting: %1.</source>
        <translation>以下数值未被接受，保持原有设置：%1。</translation>
    </message>
    <message>
        <source>Not a key name: it is not applied.</source>
        <translation>不是有效的按键名称，不会生效。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>OKHSV Space</source>
        <translation>OKHSV 空间</translation>
    </message>
    <message>
        <source>Rev OKHSV Space</source>
        <translation>反向 OKHSV 空间</translation>
    </message>
    <message>
        <source>&quot;%1&quot; keeps this key: Apply leaves this field empty.</source>
        <translation>“%1”保留此按键：应用后此栏将被清空。</translation>
    </message>
    <message>
        <source>This key also stands in %1: Apply keeps it here and empties the field there.</source>
        <translation>此按键也出现在 %1 中：应用后保留在此处，并清空那里的栏。</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>No_Save_Close</source>
        <translation>关闭且不保存</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开色库</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存色库</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入色组</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出色组</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建颜色</translation>
    </message>
    <message>
        <source>Locate</source>
        <translation>定位颜色</translation>
    </message>
    <message>
        <source>Derive</source>
        <translation>派生颜色</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>附加颜色</translation>
    </message>
    <message>
        <source>Clipboard_Cur_RGB</source>
        <translation>复制当前颜色（RGB）</translation>
    </message>
    <message>
        <source>Clipboard_Cur_HSV</source>
        <translation>复制当前颜色（HSV）</translation>
    </message>
    <message>
        <source>Clipboard_Cur_Hec</source>
        <translation>复制当前颜色（十六进制）</translation>
    </message>
    <message>
        <source>Clipboard_All_RGB</source>
        <translation>复制全部五色（RGB）</translation>
    </message>
    <message>
        <source>Clipboard_All_HSV</source>
        <translation>复制全部五色（HSV）</translation>
    </message>
    <message>
        <source>Clipboard_All_Hec</source>
        <translation>复制全部五色（十六进制）</translation>
    </message>
    <message>
        <source>Clipboard_Set_RGB</source>
        <translation>复制色板或色库中的当前颜色（RGB）</translation>
    </message>
    <message>
        <source>Clipboard_Set_HSV</source>
        <translation>复制色板或色库中的当前颜色（HSV）</translation>
    </message>
    <message>
        <source>Clipboard_Set_Hec</source>
        <translation>复制色板或色库中的当前颜色（十六进制）</translation>
    </message>
    <message>
        <source>Activate_Color_2</source>
        <translation>激活左起第一个颜色</translation>
    </message>
    <message>
        <source>Activate_Color_1</source>
        <translation>激活左起第二个颜色</translation>
    </message>
    <message>
        <source>Activate_Color_0</source>
        <translation>激活主色（居中）</translation>
    </message>
    <message>
        <source>Activate_Color_3</source>
        <translation>激活左起第四个颜色</translation>
    </message>
    <message>
        <source>Activate_Color_4</source>
        <translation>激活左起第五个颜色</translation>
    </message>
    <message>
        <source>Move_Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move_Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Move_Left</source>
        <translation>左移</translation>
    </message>
    <message>
        <source>Move_Right</source>
        <translation>右移</translation>
    </message>
    <message>
        <source>Zoom_In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom_Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Reset_Home</source>
        <translation>复位视图</translation>
    </message>
    <message>
        <source>End</source>
        <translation>色库末页</translation>
    </message>
    <message>
        <source>PageUp</source>
        <translation>色库上一页</translation>
    </message>
    <message>
        <source>PageDown</source>
        <translation>色库下一页</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete_Ver</source>
        <translation>确认后删除</translation>
    </message>
    <message>
        <source>Show_Info</source>
        <translation>显示详情</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>交换色块</translation>
    </message>
    <message>
        <source>Show_Hide</source>
        <translation>显示或隐藏色板控制点</translation>
    </message>
    <message>
        <source>Gen_Clear</source>
        <translation>生成或清除固定色板</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Withdraw</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Win_On_Top</source>
        <translation>窗口置顶</translation>
    </message>
    <message>
        <source>Show_Hide_All</source>
        <translation>显示或隐藏全部停靠窗口</translation>
    </message>
    <message>
        <source>Support Pallisto!</source>
        <translation>支持 Pallisto！</translation>
    </message>
    <message>
        <source>Gen_Assit</source>
        <translation>生成或清除辅助颜色</translation>
    </message>
    <message>
        <source>Wheel_View</source>
        <translation>色轮视图</translation>
    </message>
    <message>
        <source>Image_View</source>
        <translation>图像视图</translation>
    </message>
    <message>
        <source>Board_View</source>
        <translation>色板视图</translation>
    </message>
    <message>
        <source>Depot_View</source>
        <translation>色库视图</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>to</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Pick_Screen</source>
        <translation>从屏幕取色</translation>
    </message>
    <message>
        <source>Color Vision</source>
        <translation>色觉模拟</translation>
    </message>
    <message>
        <source>vision sim</source>
        <translation>色觉模拟</translation>
    </message>
    <message>
        <source>Normal Vision</source>
        <translation>正常色觉</translation>
    </message>
    <message>
        <source>Protan (Red-Weak)</source>
        <translation>红色弱（红色盲）</translation>
    </message>
    <message>
        <source>Deutan (Green-Weak)</source>
        <translation>绿色弱（绿色盲）</translation>
    </message>
    <message>
        <source>Tritan (Blue-Weak)</source>
        <translation>蓝色弱（蓝色盲）</translation>
    </message>
    <message>
        <source>Achromatopsia (No Color)</source>
        <translation>全色盲（无色觉）</translation>
    </message>
    <message>
        <source>vision severity</source>
        <translation>模拟程度</translation>
    </message>
</context>
<context>
    <name>Square</name>
    <message>
        <source>Hard to tell apart for some eyes:</source>
        <translation>对某些眼睛难以区分：</translation>
    </message>
    <message>
        <source>#%1 under %2 (ΔE OK %3)</source>
        <translation>#%1，%2 下（ΔE OK %3）</translation>
    </message>
</context>
<context>
    <name>Transformation</name>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Enhance</source>
        <translation>增强</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>反相</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>覆盖</translation>
    </message>
    <message>
        <source>Reserve Result</source>
        <translation>保留结果</translation>
    </message>
    <message>
        <source>Use Result Color</source>
        <translation>使用结果颜色</translation>
    </message>
    <message>
        <source>Width - </source>
        <translation>宽度 - </translation>
    </message>
    <message>
        <source>Space - </source>
        <translation>间距 - </translation>
    </message>
    <message>
        <source>Factor - </source>
        <translation>因子 - </translation>
    </message>
    <message>
        <source>Link</source>
        <translation>链接</translation>
    </message>
    <message>
        <source>Linked: </source>
        <translation>已链接：</translation>
    </message>
</context>
<context>
    <name>Wheel</name>
    <message>
        <source>Add More Colors</source>
        <translation>添加更多颜色</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Generate Palette</source>
        <translation>生成色板</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
</context>
</TS>
