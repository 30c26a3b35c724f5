// Passes the feature reports of the page's stand-in HID devices (hid-stand-in.cjs) to zarvo-kbsim's HID socket, so
// the page's code talks to the simulated keyboard's firmware. One WebSocket is one open device, as one connection
// to the simulator is; "list" asks on a connection of its own.
//
//   node bridge.mjs SOCKET_PATH      prints "bridge listening PORT" once it serves on 127.0.0.1:PORT
import net from 'node:net';
import { WebSocketServer } from 'ws';

// The simulator's HID socket: request = operation, number, payload length, payload; reply = success, number,
// payload length, payload. Replies that carry another number are stale copies and are dropped.
const Op = { Present: 1, Manufacturer: 2, Product: 3, Attributes: 4, SetFeature: 5, GetFeature: 6, List: 7 };
const kReplyTimeoutMs = 5000;

class SimulatorConnection {
  constructor(socketPath) {
    this.socketPath = socketPath;
    this.buffer = Buffer.alloc(0);
    this.waiting = null;
    this.number = 0;
    this.closed = false;
  }

  connect() {
    return new Promise((resolve, reject) => {
      this.socket = net.createConnection(this.socketPath, () => resolve());
      this.socket.on('error', (error) => {
        this.fail(error);
        reject(error);
      });
      this.socket.on('close', () => this.fail(new Error('the simulator closed the connection')));
      this.socket.on('data', (chunk) => {
        this.buffer = Buffer.concat([this.buffer, chunk]);
        this.deliver();
      });
    });
  }

  fail(error) {
    this.closed = true;
    if (this.waiting) {
      const { reject, timer } = this.waiting;
      this.waiting = null;
      clearTimeout(timer);
      reject(error);
    }
  }

  deliver() {
    while (this.buffer.length >= 3 && this.buffer.length >= 3 + this.buffer[2]) {
      const reply = { ok: this.buffer[0] !== 0, number: this.buffer[1], payload: [...this.buffer.subarray(3, 3 + this.buffer[2])] };
      this.buffer = this.buffer.subarray(3 + this.buffer[2]);
      if (this.waiting && reply.number === this.waiting.number) {
        const { resolve, timer } = this.waiting;
        this.waiting = null;
        clearTimeout(timer);
        resolve(reply);
      }
    }
  }

  exchange(operation, payload = []) {
    if (this.closed) return Promise.reject(new Error('the connection is closed'));
    this.number = (this.number + 1) & 0xff;
    const number = this.number;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting = null;
        this.close();
        reject(new Error('the simulator did not answer'));
      }, kReplyTimeoutMs);
      this.waiting = { number, resolve, reject, timer };
      this.socket.write(Buffer.from([operation, number, payload.length, ...payload]));
    });
  }

  close() {
    this.closed = true;
    if (this.socket) this.socket.destroy();
  }
}

function utf16(payload) {
  let text = '';
  for (let i = 0; i + 1 < payload.length; i += 2) text += String.fromCharCode(payload[i] | (payload[i + 1] << 8));
  return text;
}

async function describe(socketPath, keyboard) {
  const connection = new SimulatorConnection(socketPath);
  await connection.connect();
  try {
    const present = await connection.exchange(Op.Present, [keyboard]);
    if (!present.ok) return null;
    const product = await connection.exchange(Op.Product);
    const attributes = await connection.exchange(Op.Attributes);
    if (!product.ok || !attributes.ok || attributes.payload.length < 6) return null;
    const p = attributes.payload;
    return { keyboard, productName: utf16(product.payload), vendorId: p[0] | (p[1] << 8), productId: p[2] | (p[3] << 8) };
  } finally {
    connection.close();
  }
}

async function list(socketPath) {
  const connection = new SimulatorConnection(socketPath);
  await connection.connect();
  let numbers;
  try {
    const reply = await connection.exchange(Op.List);
    if (!reply.ok) throw new Error('the simulator refused the list');
    numbers = [...new Set(reply.payload)];
  } finally {
    connection.close();
  }
  const keyboards = [];
  for (const number of numbers) {
    const keyboard = await describe(socketPath, number);
    if (keyboard) keyboards.push(keyboard);
  }
  return keyboards;
}

function serve(socketPath, onListening) {
  const server = new WebSocketServer({ host: '127.0.0.1', port: 0 });
  server.on('listening', () => onListening(server.address().port));
  server.on('connection', (ws) => {
    let device = null;
    let queue = Promise.resolve();
    const answer = (reply) => ws.send(JSON.stringify(reply));
    const handle = async (request) => {
      try {
        if (request.op === 'list') return answer({ ok: true, keyboards: await list(socketPath) });
        if (request.op === 'open') {
          device = new SimulatorConnection(socketPath);
          await device.connect();
          const present = await device.exchange(Op.Present, [request.keyboard]);
          if (!present.ok) throw new Error('no such keyboard');
          device.socket.on('close', () => ws.readyState === ws.OPEN && ws.close(1011, 'keyboard gone'));
          return answer({ ok: true });
        }
        if (!device) throw new Error('no device is open on this connection');
        if (request.op === 'set' || request.op === 'get') {
          const reply = await device.exchange(request.op === 'set' ? Op.SetFeature : Op.GetFeature, request.data);
          return answer({ ok: reply.ok, data: reply.payload });
        }
        throw new Error(`unknown operation ${request.op}`);
      } catch (error) {
        // A connection the simulator dropped is a keyboard that went away: the page sees the device disconnect.
        if (device && device.closed) ws.close(1011, 'keyboard gone');
        else answer({ ok: false, error: String(error.message || error) });
      }
    };
    ws.on('message', (text) => {
      const request = JSON.parse(text.toString());
      queue = queue.then(() => handle(request));
    });
    ws.on('close', () => device && device.close());
  });
  return server;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const socketPath = process.argv[2];
  if (!socketPath) {
    process.stderr.write('usage: node bridge.mjs SOCKET_PATH\n');
    process.exit(2);
  }
  serve(socketPath, (port) => process.stdout.write(`bridge listening ${port}\n`));
}
