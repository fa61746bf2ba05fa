// The viewer of a plot's web page: it draws the mesh that the page carries as the program's
// picture draws it (the same perspective, the view box fitted into the unit cube, the same lamp
// at the eye) and turns it as the program's view does: a drag orbits the eye about the box's
// middle, the wheel or a pinch magnifies, a double click goes back to the start. It draws only
// when something has moved. Plain WebGL 1, no libraries: the page opens from the disk anywhere.
"use strict";

(function () {
  const plot = JSON.parse(document.getElementById("zrt-plot").textContent);
  const canvas = document.getElementById("zrt-view");

  // The view's own steps, as the program takes them.
  const kStepAngle = 0.052333333333333336;  // one key step, 3.14 / 60 radians
  const kPoleGuard = 1.5;
  const kScaleStep = 0.05;
  const kScaleFloor = 0.01;
  const kDragAnglePerWidth = Math.PI;  // a drag across the whole view turns half a turn
  const kWheelNotch = 120;             // what a wheel reports for one notch, in its own units

  const camera = { eye: plot.eye.slice(), scale: plot.scale };

  // ---- The camera's motion, as the program moves it ----

  function nearPole(eye) {
    const r = Math.hypot(eye[0], eye[1]);
    return kPoleGuard * Math.sin(kStepAngle) * Math.abs(eye[2]) > r;
  }

  // Changes the elevation by angle c at constant distance; on the z axis the eye stays.
  function changeElevation(eye, c) {
    const r = Math.hypot(eye[0], eye[1]);
    if (r === 0) return;
    const rNew = r * Math.cos(c) - eye[2] * Math.sin(c);
    eye[2] = eye[2] * Math.cos(c) + r * Math.sin(c);
    eye[0] = (eye[0] / r) * rNew;
    eye[1] = (eye[1] / r) * rNew;
  }

  // Turns the eye about the z axis, positive as the program's Right step turns it.
  function turn(eye, angle) {
    const x = eye[0], y = eye[1];
    eye[0] = x * Math.cos(angle) - y * Math.sin(angle);
    eye[1] = x * Math.sin(angle) + y * Math.cos(angle);
  }

  // Raises the eye by angle in parts of one step at most, each refused near the pole as the
  // program's Up and Down steps refuse it, so that no drag carries the eye over the top.
  function tilt(eye, angle) {
    const direction = angle < 0 ? -1 : 1;
    let left = Math.min(Math.abs(angle), Math.PI);
    while (left > 0) {
      const part = Math.min(left, kStepAngle);
      if (eye[2] * direction > 0 && nearPole(eye)) return;
      changeElevation(eye, direction * part);
      left -= part;
    }
  }

  function magnify(notches) {
    camera.scale += notches * kScaleStep;
    if (!(camera.scale >= kScaleFloor)) camera.scale = kScaleStep;
  }

  // ---- The matrices, column-major as OpenGL keeps them ----

  function multiply(a, b) {
    const out = new Array(16).fill(0);
    for (let column = 0; column < 4; ++column)
      for (let row = 0; row < 4; ++row)
        for (let i = 0; i < 4; ++i) out[column * 4 + row] += a[i * 4 + row] * b[column * 4 + i];
    return out;
  }

  // The perspective of the program's camera, then its magnification in x and y.
  function projection() {
    const f = 1 / Math.tan((plot.fovY * Math.PI) / 360);
    const aspect = plot.width / plot.height;
    const depth = plot.zNear - plot.zFar;
    const s = Math.fround(camera.scale);
    return [(f / aspect) * s, 0, 0, 0, 0, f * s, 0, 0, 0, 0, (plot.zFar + plot.zNear) / depth, -1,
            0, 0, (2 * plot.zFar * plot.zNear) / depth, 0];
  }

  // The rotation that maps p to (s.p, up.p, d.p), d toward the eye and up the z axis seen from
  // it; the last one that could be made stays when the eye gives none (on the z axis).
  let lastRotation = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
  function rotation(eye) {
    const [ex, ey, ez] = eye;
    const length = Math.hypot(ex, ey, ez);
    const d = [ex / length, ey / length, ez / length];
    let up;
    if (ez > 0.01) up = [-ex, -ey, (ex * ex + ey * ey) / ez];
    else if (ez >= -0.01) up = [0, 0, 1];
    else up = [ex, ey, -(ex * ex + ey * ey) / ez];
    const u = Math.hypot(up[0], up[1], up[2]);
    up = [up[0] / u, up[1] / u, up[2] / u];
    const s = [up[1] * d[2] - up[2] * d[1], up[2] * d[0] - up[0] * d[2],
               up[0] * d[1] - up[1] * d[0]];
    // The rows s, up and d are orthonormal, so the inverse is their transpose.
    const m = [s[0], up[0], d[0], 0, s[1], up[1], d[1], 0, s[2], up[2], d[2], 0, 0, 0, 0, 1];
    if (m.every(Number.isFinite) && Math.hypot(s[0], s[1], s[2]) > 0.5) lastRotation = m;
    return lastRotation;
  }

  function modelView() {
    const e = camera.eye.map(Math.fround);
    const move = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -e[0], -e[1], -e[2], 1];
    return multiply(rotation(camera.eye), move);
  }

  // ---- The mesh, out of the one base64 block ----

  const bytes = Uint8Array.from(atob(plot.mesh), (c) => c.charCodeAt(0));
  const n = plot.corners;
  const positions = new Float32Array(bytes.buffer, 0, 3 * n);
  const normals = new Float32Array(bytes.buffer, 12 * n, 3 * n);
  const indices = new Uint32Array(bytes.buffer, 24 * n, 3 * plot.triangles);
  // A wire frame's lines follow the triangles, which it does not draw.
  const lineCount = plot.lines || 0;
  const lines = new Uint32Array(bytes.buffer, 24 * n + 12 * plot.triangles, 2 * lineCount);
  const colours = new Uint8Array(bytes.buffer, 24 * n + 12 * plot.triangles + 8 * lineCount,
                                 3 * n);

  // The graphs one after another in the triangles and the lines, each with its opacity; a page
  // with nothing see-through holds them as one opaque graph.
  const graphs = (plot.graphs || [{ triangles: plot.triangles, lines: lineCount, opacity: 1 }])
    .map((graph) => ({ triangles: graph.triangles, lines: graph.lines || 0,
                       opacity: graph.opacity }));
  let firstTriangle = 0, firstLine = 0, seeThroughTriangles = 0;
  for (const graph of graphs) {
    graph.firstTriangle = firstTriangle;
    graph.firstLine = firstLine;
    firstTriangle += graph.triangles;
    firstLine += graph.lines;
    graph.seeThrough = graph.opacity < 1;
    // Where its triangles lie among the see-through ones, sorted for the eye.
    graph.firstSorted = seeThroughTriangles;
    if (graph.seeThrough && lineCount === 0) seeThroughTriangles += graph.triangles;
  }

  const gl = canvas.getContext("webgl", { antialias: false, alpha: true,
                                          preserveDrawingBuffer: true });
  if (!gl || !gl.getExtension("OES_element_index_uint")) {
    canvas.replaceWith(document.createTextNode("This browser cannot show WebGL."));
    return;
  }

  // The lamp at the eye of the program's lit pictures: ambient and diffuse parts that light
  // both faces alike, and a highlight that brightens a colour toward its brightest and a
  // little toward white, worked out at each corner as the program does.
  const vertexShader = `
    attribute vec3 position;
    attribute vec3 normal;
    attribute vec3 colour;
    uniform mat4 projection;
    uniform mat4 modelView;
    uniform vec3 eye;
    uniform bool lit;
    uniform float ambient, diffuse, highlight, whiteHighlight, power;
    varying vec3 shade;
    void main() {
      gl_Position = projection * modelView * vec4(position, 1.0);
      shade = colour;
      if (!lit) return;
      float normalLength = length(normal);
      vec3 toEye = eye - position;
      float distance = length(toEye);
      float cosine = -1.0;  // a corner without a normal
      if (normalLength > 0.0)
        cosine = distance > 0.0 ? min(abs(dot(normal, toEye)) / (normalLength * distance), 1.0)
                                : 1.0;
      float brightness = cosine < 0.0 ? ambient + diffuse / 2.0 : ambient + diffuse * cosine;
      float shine = cosine < 0.0 ? 0.0 : pow(cosine, power);
      vec3 light = min(colour * brightness, 1.0);
      float value = max(light.r, max(light.g, light.b));
      float brighter = value > 0.0 ? (value + (1.0 - value) * highlight * shine) / value : 1.0;
      float top = min(value * brighter, 1.0);
      vec3 bright = min(light * brighter, 1.0);
      shade = bright + (top - bright) * whiteHighlight * shine;
    }`;
  const fragmentShader = `
    precision mediump float;
    uniform float opacity;
    varying vec3 shade;
    void main() { gl_FragColor = vec4(shade, opacity); }`;

  function compile(type, source) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    return shader;
  }
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl.VERTEX_SHADER, vertexShader));
  gl.attachShader(program, compile(gl.FRAGMENT_SHADER, fragmentShader));
  gl.linkProgram(program);
  gl.useProgram(program);
  const where = (name) => gl.getUniformLocation(program, name);
  for (const name of ["ambient", "diffuse", "highlight", "whiteHighlight", "power"])
    gl.uniform1f(where(name), plot.light[name]);

  function buffer(target, data) {
    const b = gl.createBuffer();
    gl.bindBuffer(target, b);
    gl.bufferData(target, data, gl.STATIC_DRAW);
    return b;
  }
  function attribute(name, data, size, type, normalised) {
    const b = buffer(gl.ARRAY_BUFFER, data);
    const location = gl.getAttribLocation(program, name);
    return () => {
      gl.bindBuffer(gl.ARRAY_BUFFER, b);
      gl.enableVertexAttribArray(location);
      gl.vertexAttribPointer(location, size, type, normalised, 0, 0);
    };
  }
  const surface = [attribute("position", positions, 3, gl.FLOAT, false),
                   attribute("normal", normals, 3, gl.FLOAT, false),
                   attribute("colour", colours, 3, gl.UNSIGNED_BYTE, true)];
  const triangles = buffer(gl.ELEMENT_ARRAY_BUFFER, lineCount > 0 ? lines : indices);

  // ---- See-through graphs: each one's triangles from the farthest from the eye to the nearest,
  // as the picture sorts them, so that each blends over those behind it; sorted again only when
  // the eye has moved ----

  const sorted = new Uint32Array(3 * seeThroughTriangles);
  const sortedBuffer = seeThroughTriangles > 0 ? gl.createBuffer() : null;
  if (sortedBuffer) {
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, sortedBuffer);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, sorted.byteLength, gl.DYNAMIC_DRAW);
  }
  // Each triangle's distance, squared, as a 32-bit float, whose bits sort as the numbers do
  // since none is negative; a graph's triangles are sorted by them in two radix passes of 16
  // bits, which keep the order of equal ones.
  const distance = new Float32Array(seeThroughTriangles);
  const distanceBits = new Uint32Array(distance.buffer);
  const order = new Uint32Array(seeThroughTriangles);
  const passOrder = new Uint32Array(seeThroughTriangles);
  const tally = new Uint32Array(65537);
  const sortedFor = [NaN, NaN, NaN];

  function radixPass(from, to, count, shift) {
    tally.fill(0);
    // Farthest first: the larger distance takes the lower place.
    for (let i = 0; i < count; ++i) ++tally[65536 - ((distanceBits[from[i]] >>> shift) & 65535)];
    for (let b = 1; b <= 65536; ++b) tally[b] += tally[b - 1];
    for (let i = 0; i < count; ++i) {
      const t = from[i];
      to[tally[65535 - ((distanceBits[t] >>> shift) & 65535)]++] = t;
    }
  }

  // Each see-through triangle's middle, worked out once.
  const middles = new Float64Array(3 * seeThroughTriangles);
  for (const graph of graphs) {
    if (!graph.seeThrough || lineCount > 0) continue;
    for (let t = 0; t < graph.triangles; ++t) {
      const first = 3 * (graph.firstTriangle + t);
      for (let axis = 0; axis < 3; ++axis)
        middles[3 * (graph.firstSorted + t) + axis] = (positions[3 * indices[first] + axis] +
          positions[3 * indices[first + 1] + axis] + positions[3 * indices[first + 2] + axis]) / 3;
    }
  }

  // The distance from the eye to each triangle's middle, in the fitted cube, as the picture
  // measures it.
  function sortGraph(graph) {
    const [ex, ey, ez] = camera.eye;
    let count = 0;
    for (let t = 0, m = 3 * graph.firstSorted; t < graph.triangles; ++t, m += 3) {
      const dx = middles[m] - ex, dy = middles[m + 1] - ey, dz = middles[m + 2] - ez;
      const squared = dx * dx + dy * dy + dz * dz;
      distance[t] = squared;
      // A triangle that is nowhere is left out, as the picture leaves it.
      if (Number.isFinite(squared)) order[count++] = t;
    }
    radixPass(order, passOrder, count, 0);
    radixPass(passOrder, order, count, 16);
    const out = 3 * graph.firstSorted;
    for (let i = 0; i < count; ++i) {
      const first = 3 * (graph.firstTriangle + order[i]);
      sorted[out + 3 * i] = indices[first];
      sorted[out + 3 * i + 1] = indices[first + 1];
      sorted[out + 3 * i + 2] = indices[first + 2];
    }
    graph.sortedCount = count;
  }

  function sortSeeThrough() {
    if (camera.eye.every((v, axis) => v === sortedFor[axis])) return;
    for (const graph of graphs) if (graph.seeThrough) sortGraph(graph);
    for (let axis = 0; axis < 3; ++axis) sortedFor[axis] = camera.eye[axis];
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, sortedBuffer);
    gl.bufferSubData(gl.ELEMENT_ARRAY_BUFFER, 0, sorted);
  }

  // The opaque graphs or the see-through ones, each at its opacity; a wire frame's lines as they
  // are, its see-through ones blended unsorted as the picture's.
  function drawGraphs(seeThrough) {
    surface.forEach((bind) => bind());
    // See-through graphs without a triangle have no sorted buffer to draw from.
    if (seeThrough && sortedBuffer) sortSeeThrough();
    for (const graph of graphs) {
      if (graph.seeThrough !== seeThrough) continue;
      gl.uniform1f(where("opacity"), graph.opacity);
      if (lineCount > 0) {
        gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, triangles);
        gl.drawElements(gl.LINES, 2 * graph.lines, gl.UNSIGNED_INT, 8 * graph.firstLine);
      } else if (seeThrough) {
        if (!graph.sortedCount) continue;
        gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, sortedBuffer);
        gl.drawElements(gl.TRIANGLES, 3 * graph.sortedCount, gl.UNSIGNED_INT,
                        12 * graph.firstSorted);
      } else {
        gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, triangles);
        gl.drawElements(gl.TRIANGLES, 3 * graph.triangles, gl.UNSIGNED_INT,
                        12 * graph.firstTriangle);
      }
    }
    gl.uniform1f(where("opacity"), 1);
  }

  // The twelve edges of the view box, the unit cube, in the ink that reads on the background.
  const edges = [];
  for (let axis = 0; axis < 3; ++axis) {
    for (const a of [-0.5, 0.5]) {
      for (const b of [-0.5, 0.5]) {
        const from = [0, 0, 0];
        from[(axis + 1) % 3] = a;
        from[(axis + 2) % 3] = b;
        const to = from.slice();
        from[axis] = -0.5;
        to[axis] = 0.5;
        edges.push(...from, ...to);
      }
    }
  }
  const ink = new Uint8Array(edges.length).fill(plot.ink * 255);
  const box = [attribute("position", new Float32Array(edges), 3, gl.FLOAT, false),
               attribute("colour", ink, 3, gl.UNSIGNED_BYTE, true)];
  const normalLocation = gl.getAttribLocation(program, "normal");

  // ---- The axes, as the picture puts them: tick marks on three edges that face the eye, their
  // numbers beyond them and each axis's name beyond its numbers ----

  const kTickLength = 0.04;  // in the fitted cube
  const kNumberGap = 3;      // pixels from a tick's end to its number
  const kNameGap = 6;        // and from the numbers to the name
  const kNames = ["x", "y", "z"];

  // For the eye: the x and y edges of the face under it (over it from below) on its side, and
  // the upright edge at the side corner that stands left in the picture; each with the way
  // away from the box, square to the edge.
  function axisEdges(eye) {
    const sx = eye[0] >= 0 ? 1 : -1;
    const sy = eye[1] >= 0 ? 1 : -1;
    const sz = eye[2] >= 0 ? -1 : 1;
    const firstCornerLeft = -eye[1] * sx + eye[0] * -sy < -eye[1] * -sx + eye[0] * sy;
    const cx = firstCornerLeft ? sx : -sx;
    const cy = firstCornerLeft ? -sy : sy;
    const sides = [[0, sy, sz], [sx, 0, sz], [cx, cy, 0]];
    return sides.map((side, axis) => ({
      axis,
      from: side.map((s, i) => (i === axis ? 0 : s * 0.5)),
      outward: side.map((s) => s / Math.SQRT2),
    }));
  }

  // Where p of the fitted cube falls in the view, in pixels from its top-left corner; null
  // behind the eye or beyond the depth range.
  function toPicture(matrix, p) {
    const c = [0, 1, 2, 3].map((row) =>
      matrix[row] * p[0] + matrix[4 + row] * p[1] + matrix[8 + row] * p[2] + matrix[12 + row]);
    if (!(c[3] > 0) || Math.abs(c[2]) > c[3]) return null;
    return { x: ((c[0] / c[3] + 1) * plot.width) / 2,
             y: plot.height - ((c[1] / c[3] + 1) * plot.height) / 2 };
  }

  const offset = (p, d, length) => p.map((v, i) => v + d[i] * length);

  // The tick marks as lines of the cube, and the labels that go with them, for this eye.
  function axisMarks(matrix) {
    const ticks = [];
    const labels = [];
    const place = (edge, q, text, name) => {
      const at = toPicture(matrix, q);
      const further = toPicture(matrix, offset(q, edge.outward, kTickLength));
      if (!at || !further) return;
      const dx = further.x - at.x, dy = further.y - at.y;
      const length = Math.hypot(dx, dy);
      labels.push({ x: at.x, y: at.y, dx: length > 1e-9 ? dx / length : 0,
                    dy: length > 1e-9 ? dy / length : 1, axis: edge.axis, name, text });
    };
    const edges = axisEdges(camera.eye);
    for (const edge of edges) {
      for (const [value, text] of plot.axes[edge.axis]) {
        const from = edge.from.slice();
        from[edge.axis] = value;
        const to = offset(from, edge.outward, kTickLength);
        ticks.push(...from, ...to);
        // A hyphen reads as a dash beside the digits.
        place(edge, to, text.replace(/-/g, "\u2212"), false);
      }
    }
    for (const edge of edges)
      place(edge, offset(edge.from, edge.outward, kTickLength), kNames[edge.axis], true);
    return { ticks, labels };
  }

  // The labels over the view: the names first, so that no number takes one away, then each
  // number that runs into no label already there and stays inside the view.
  function paintLabels(context, labels) {
    const font = Math.max(9, Math.round((14 * plot.height) / 480));
    context.font = font + "px sans-serif";
    context.textAlign = "center";
    context.textBaseline = "middle";
    const grey = plot.ink * 255;
    context.fillStyle = `rgb(${grey}, ${grey}, ${grey})`;
    const height = font * 1.2;
    const digit = context.measureText("0").width;
    const reach = (label) => Math.abs(label.dx) * context.measureText(label.text).width / 2 +
                             Math.abs(label.dy) * height / 2;
    const numbersReach = [0, 0, 0];
    for (const label of labels)
      if (!label.name) numbersReach[label.axis] = Math.max(numbersReach[label.axis], 2 * reach(label));
    const placed = [];
    const meets = (a, b, x, y) => a.left - x < b.right && b.left < a.right + x &&
                                  a.top - y < b.bottom && b.top < a.bottom + y;
    for (const names of [true, false]) {
      for (const label of labels) {
        if (label.name !== names) continue;
        const standoff = kNumberGap + reach(label) +
                         (label.name ? numbersReach[label.axis] + kNameGap : 0);
        const x = label.x + label.dx * standoff, y = label.y + label.dy * standoff;
        const width = context.measureText(label.text).width;
        const cell = { left: x - width / 2, right: x + width / 2, top: y - height / 2,
                       bottom: y + height / 2, axis: label.axis };
        const tooClose = placed.some((other) => other.axis === label.axis
          ? meets(other, cell, height / 2, 1) : meets(other, cell, digit * 1.5, digit));
        if (tooClose) continue;
        const inside = cell.left >= 0 && cell.top >= 0 && cell.right <= plot.width &&
                       cell.bottom <= plot.height;
        if (!label.name && !inside) continue;
        placed.push(cell);
        context.fillText(label.text, x, y);
      }
    }
  }

  let overlay = null;
  const tickBuffer = gl.createBuffer();
  if (plot.axes) {
    overlay = document.createElement("canvas");
    overlay.style.position = "absolute";
    overlay.style.left = "0";
    overlay.style.top = "0";
    overlay.style.pointerEvents = "none";
    canvas.after(overlay);
  }

  // ---- Drawing ----

  // The backing store takes the screen's pixels, so that the lines stay sharp.
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = plot.width + "px";
  canvas.style.height = plot.height + "px";
  canvas.width = Math.round(plot.width * ratio);
  canvas.height = Math.round(plot.height * ratio);
  if (overlay) {
    overlay.style.width = canvas.style.width;
    overlay.style.height = canvas.style.height;
    overlay.width = canvas.width;
    overlay.height = canvas.height;
  }

  function draw() {
    gl.viewport(0, 0, canvas.width, canvas.height);
    const [r, g, b, a] = plot.background;
    gl.clearColor(r / 255, g / 255, b / 255, a);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.enable(gl.DEPTH_TEST);
    gl.uniformMatrix4fv(where("projection"), false, new Float32Array(projection()));
    gl.uniformMatrix4fv(where("modelView"), false, new Float32Array(modelView()));
    gl.uniform3fv(where("eye"), new Float32Array(camera.eye));

    gl.uniform1i(where("lit"), plot.lighting ? 1 : 0);
    drawGraphs(false);

    // The box's lines are not lit: without a normal array the corners take the ink as it is.
    gl.uniform1i(where("lit"), 0);
    gl.disableVertexAttribArray(normalLocation);
    box.forEach((bind) => bind());
    gl.drawArrays(gl.LINES, 0, edges.length / 3);
    if (overlay) drawAxes(multiply(projection(), modelView()));

    // After the box, as the picture: a see-through graph hides nothing, and its alpha adds to
    // the picture's as coverage does, so that a page on a transparent background keeps it.
    if (!graphs.some((graph) => graph.seeThrough)) return;
    gl.uniform1i(where("lit"), plot.lighting ? 1 : 0);
    gl.enable(gl.BLEND);
    gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.depthMask(false);
    drawGraphs(true);
    gl.depthMask(true);
    gl.disable(gl.BLEND);
  }

  // The tick marks in the box's ink, then the labels.
  function drawAxes(matrix) {
    const marks = axisMarks(matrix);
    const colourLocation = gl.getAttribLocation(program, "colour");
    gl.disableVertexAttribArray(colourLocation);
    gl.vertexAttrib3f(colourLocation, plot.ink, plot.ink, plot.ink);
    gl.bindBuffer(gl.ARRAY_BUFFER, tickBuffer);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(marks.ticks), gl.DYNAMIC_DRAW);
    const location = gl.getAttribLocation(program, "position");
    gl.vertexAttribPointer(location, 3, gl.FLOAT, false, 0, 0);
    gl.drawArrays(gl.LINES, 0, marks.ticks.length / 3);
    const context = overlay.getContext("2d");
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, overlay.width, overlay.height);
    context.scale(ratio, ratio);
    paintLabels(context, marks.labels);
  }

  // Many events between two frames make one drawing.
  let drawPending = false;
  function redraw() {
    if (drawPending) return;
    drawPending = true;
    requestAnimationFrame(() => {
      drawPending = false;
      draw();
    });
  }

  // ---- Pointers: a mouse, a pen or fingers alike ----

  const pointers = new Map();  // the pointers down, by id: where each was last
  let pinch = 0;               // the distance between two fingers, while two are down

  function spread() {
    const [p, q] = [...pointers.values()];
    return Math.hypot(p.x - q.x, p.y - q.y);
  }

  canvas.addEventListener("pointerdown", (event) => {
    if (event.pointerType === "mouse" && event.button !== 0) return;
    // The drag goes on outside the view; a pointer the browser does not know takes none.
    try {
      canvas.setPointerCapture(event.pointerId);
    } catch (error) {}
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (pointers.size === 2) pinch = spread();
  });

  canvas.addEventListener("pointermove", (event) => {
    const last = pointers.get(event.pointerId);
    if (!last) return;
    if (pointers.size === 1) {
      const perPixel = kDragAnglePerWidth / plot.width;
      turn(camera.eye, (event.clientX - last.x) * perPixel);
      // Screen y grows downward, and a drag upward raises the eye.
      tilt(camera.eye, (last.y - event.clientY) * perPixel);
    }
    last.x = event.clientX;
    last.y = event.clientY;
    if (pointers.size === 2) {
      // Fingers apart by one notch's worth of pixels magnify as one notch of the wheel does.
      const now = spread();
      magnify((now - pinch) / 40);
      pinch = now;
    }
    redraw();
  });

  function release(event) {
    pointers.delete(event.pointerId);
  }
  canvas.addEventListener("pointerup", release);
  canvas.addEventListener("pointercancel", release);

  // Fine wheels and touch pads send parts of a notch; they add up to whole steps.
  let wheelRemainder = 0;
  canvas.addEventListener("wheel", (event) => {
    event.preventDefault();
    // A page's wheel goes down as it moves away; the program's goes up to magnify.
    const perNotch = event.deltaMode === 0 ? kWheelNotch : 3;
    wheelRemainder -= event.deltaY / perNotch;
    const notches = Math.trunc(wheelRemainder);
    wheelRemainder -= notches;
    if (notches === 0) return;
    magnify(notches);
    redraw();
  }, { passive: false });

  canvas.addEventListener("dblclick", () => {
    camera.eye = plot.eye.slice();
    camera.scale = plot.scale;
    redraw();
  });

  draw();

  // "#drag=DX,DY": the page drags itself by so many pixels from the middle of the view once it
  // has drawn, as a hand would, through the same events; how a test in a browser without a
  // hand shows that the surface turns.
  const drag = /^#drag=(-?\d+),(-?\d+)$/.exec(location.hash);
  if (drag) {
    const x = canvas.getBoundingClientRect().left + plot.width / 2;
    const y = canvas.getBoundingClientRect().top + plot.height / 2;
    const send = (type, dx, dy) => canvas.dispatchEvent(new PointerEvent(type, {
      pointerId: 1, pointerType: "mouse", button: 0, buttons: type === "pointerup" ? 0 : 1,
      clientX: x + dx, clientY: y + dy, bubbles: true }));
    send("pointerdown", 0, 0);
    send("pointermove", Number(drag[1]), Number(drag[2]));
    send("pointerup", Number(drag[1]), Number(drag[2]));
    // At once rather than at the next frame, which a screenshot might not wait for.
    draw();
  }
})();
