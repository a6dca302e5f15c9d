// A minimal X11 client (the core protocol over the display's Unix socket) that
// asks a program's windows to close the way a window manager does: a
// WM_PROTOCOLS / WM_DELETE_WINDOW client message, which the toolkit turns into
// the same request as the title bar's close button.
//
//   await requestWindowClose(':217', pid)   // → number of windows asked

import net from 'node:net';

const pad4 = (n) => (4 - (n % 4)) % 4;

class Connection {
  constructor(socket) {
    this.socket = socket;
    this.buffer = Buffer.alloc(0);
    this.waiters = [];
    socket.on('data', (d) => {
      this.buffer = Buffer.concat([this.buffer, d]);
      this.pump();
    });
    socket.on('error', (e) => { for (const w of this.waiters.splice(0)) w.reject(e); });
    socket.on('close', () => { for (const w of this.waiters.splice(0)) w.reject(new Error('X server closed the connection')); });
  }

  // Resolves with the next `size(buffer)` bytes once they are all there.
  read(size) {
    return new Promise((resolve, reject) => {
      this.waiters.push({ size, resolve, reject });
      this.pump();
    });
  }

  pump() {
    while (this.waiters.length) {
      const w = this.waiters[0];
      const n = w.size(this.buffer);
      if (n === null || this.buffer.length < n) return;
      this.waiters.shift();
      const chunk = this.buffer.subarray(0, n);
      this.buffer = this.buffer.subarray(n);
      w.resolve(chunk);
    }
  }

  // One request that has a reply; events and errors in between are skipped
  // (an error for this request rejects).
  async request(bytes) {
    this.socket.write(bytes);
    for (;;) {
      const msg = await this.read((b) => (b.length < 32 ? null : b[0] === 1 ? 32 + b.readUInt32LE(4) * 4 : 32));
      if (msg[0] === 1) return msg;
      if (msg[0] === 0) throw new Error(`X error ${msg[1]} for request ${msg[10]}`);
    }
  }
}

async function connect(display) {
  const number = /^:(\d+)/.exec(display)?.[1];
  if (number === undefined) throw new Error(`not a local display: ${display}`);
  const socket = net.createConnection(`/tmp/.X11-unix/X${number}`);
  await new Promise((resolve, reject) => { socket.once('connect', resolve); socket.once('error', reject); });
  const conn = new Connection(socket);
  const setup = Buffer.alloc(12);
  setup[0] = 0x6c; // little-endian
  setup.writeUInt16LE(11, 2);
  socket.write(setup);
  const head = await conn.read((b) => (b.length < 8 ? null : 8 + b.readUInt16LE(6) * 4));
  if (head[0] !== 1) throw new Error('the X server refused the connection');
  const data = head.subarray(8);
  const vendorLength = data.readUInt16LE(16);
  const formats = data[21];
  const screens = 32 + vendorLength + pad4(vendorLength) + formats * 8;
  return { conn, root: data.readUInt32LE(screens) };
}

async function internAtom(conn, name) {
  const n = Buffer.byteLength(name);
  const req = Buffer.alloc(8 + n + pad4(n));
  req[0] = 16;
  req.writeUInt16LE(req.length / 4, 2);
  req.writeUInt16LE(n, 4);
  req.write(name, 8);
  return (await conn.request(req)).readUInt32LE(8);
}

async function children(conn, window) {
  const req = Buffer.alloc(8);
  req[0] = 15;
  req.writeUInt16LE(2, 2);
  req.writeUInt32LE(window, 4);
  const reply = await conn.request(req);
  const count = reply.readUInt16LE(16);
  return Array.from({ length: count }, (_, i) => reply.readUInt32LE(32 + i * 4));
}

// The 32-bit values of a property (empty when it is not set).
async function property32(conn, window, atom) {
  const req = Buffer.alloc(24);
  req[0] = 20;
  req.writeUInt16LE(6, 2);
  req.writeUInt32LE(window, 4);
  req.writeUInt32LE(atom, 8);
  req.writeUInt32LE(0, 12); // any type
  req.writeUInt32LE(0, 16);
  req.writeUInt32LE(64, 20);
  const reply = await conn.request(req);
  if (reply[1] !== 32) return [];
  const count = reply.readUInt32LE(16);
  return Array.from({ length: count }, (_, i) => reply.readUInt32LE(32 + i * 4));
}

async function isViewable(conn, window) {
  const req = Buffer.alloc(8);
  req[0] = 3; // GetWindowAttributes
  req.writeUInt16LE(2, 2);
  req.writeUInt32LE(window, 4);
  return (await conn.request(req))[26] === 2;
}

// Sends WM_DELETE_WINDOW to every viewable top-level window of process `pid`
// that takes it. Returns how many windows were asked.
export async function requestWindowClose(display, pid) {
  const { conn, root } = await connect(display);
  try {
    const protocols = await internAtom(conn, 'WM_PROTOCOLS');
    const deleteWindow = await internAtom(conn, 'WM_DELETE_WINDOW');
    const wmPid = await internAtom(conn, '_NET_WM_PID');
    let asked = 0;
    for (const window of await children(conn, root)) {
      if (!(await property32(conn, window, wmPid)).includes(pid)) continue;
      if (!(await property32(conn, window, protocols)).includes(deleteWindow)) continue;
      if (!(await isViewable(conn, window))) continue;
      const req = Buffer.alloc(44);
      req[0] = 25; // SendEvent, to the window's owner (empty event mask)
      req.writeUInt16LE(11, 2);
      req.writeUInt32LE(window, 4);
      req.writeUInt32LE(0, 8);
      const ev = req.subarray(12);
      ev[0] = 33; // ClientMessage
      ev[1] = 32;
      ev.writeUInt32LE(window, 4);
      ev.writeUInt32LE(protocols, 8);
      ev.writeUInt32LE(deleteWindow, 12);
      ev.writeUInt32LE(0, 16); // CurrentTime
      conn.socket.write(req);
      asked += 1;
    }
    // A round trip, so that the server has handled the events before we go.
    await internAtom(conn, 'WM_PROTOCOLS');
    return asked;
  } finally {
    conn.socket.destroy();
  }
}
