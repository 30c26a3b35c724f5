// A stand-in for navigator.hid, put into a page before its scripts run (puppeteer's evaluateOnNewDocument), whose
// devices are the simulator's keyboards behind the bridge (bridge.mjs). It keeps WebHID's contract as Chromium
// implements it, so the page's code is the code that meets a real keyboard:
//   - every call answers with a promise; failures are DOMExceptions named as Chromium names them;
//   - requestDevice needs a user gesture (SecurityError without one), wants its filters (TypeError without), and
//     resolves with an empty list when the chooser is closed without a pick;
//   - getDevices gives the attached devices the site was granted, the same HIDDevice object each time;
//   - open on an open device is an InvalidStateError, reports on a closed one too; a device that cannot be opened
//     is a NotAllowedError; a report that fails is a NotAllowedError;
//   - receiveFeatureReport resolves with a DataView whose first byte is the report ID (`reportForm: 8` gives the
//     payload alone, as some platforms do);
//   - a keyboard that goes away closes its device and fires "disconnect" on navigator.hid.
// The options:
//   bridgeUrl   ws://127.0.0.1:PORT of the bridge
//   granted     the simulator's keyboard numbers the site may already use
//   chooser     what the user picks in the chooser: "first", "none" (closed without a pick) or a keyboard number
//   refuseOpen  keyboard numbers whose open fails, as a device another program holds exclusively does
//   openError   the DOMException's name of such an open (NotAllowedError by default; InvalidStateError and
//               NetworkError are the others WebHID documents for open)
//   chooserError  the DOMException's name requestDevice fails with instead of showing the chooser (SecurityError,
//               NotFoundError, NotAllowedError)
//   reportForm  9 (report ID first, Chromium's form) or 8
//   unanswered  true: receiveFeatureReport never settles (a device or driver that hangs)
// What happened is kept in window.__hidStandIn (chooserShown, choices, reportMs: the time its reports took) for the
// tests and the bench to look at.
function installHidStandIn(options) {
  const state = { chooserShown: 0, choices: [], granted: new Set(options.granted || []), reportMs: 0 };
  window.__hidStandIn = state;
  const devices = new Map();  // keyboard number -> HIDDevice
  const hid = new EventTarget();

  function ask(request) {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(options.bridgeUrl);
      ws.onopen = () => ws.send(JSON.stringify(request));
      ws.onmessage = (event) => {
        resolve(JSON.parse(event.data));
        ws.close();
      };
      ws.onerror = () => reject(new Error('the bridge is not reachable'));
    });
  }

  class HIDDevice extends EventTarget {
    #keyboard;
    #socket = null;
    #pending = [];
    #opened = false;
    constructor(info) {
      super();
      this.#keyboard = info.keyboard;
      this.vendorId = info.vendorId;
      this.productId = info.productId;
      this.productName = info.productName;
      // The keyboard's top-level collection; Chromium leaves a keyboard's feature reports to the page.
      this.collections = [{ usagePage: 1, usage: 6, type: 1, children: [], inputReports: [], outputReports: [],
                            featureReports: [{ reportId: 0, items: [] }] }];
      this.oninputreport = null;
      this.attached = true;
    }
    get opened() { return this.#opened; }

    async open() {
      if (!this.attached) throw new DOMException('The device is disconnected.', 'NotFoundError');
      if (this.#opened) throw new DOMException('The device is already open.', 'InvalidStateError');
      if ((options.refuseOpen || []).includes(this.#keyboard)) {
        throw new DOMException('Failed to open the device.', options.openError || 'NotAllowedError');
      }
      const socket = new WebSocket(options.bridgeUrl);
      await new Promise((resolve, reject) => {
        socket.onopen = resolve;
        socket.onerror = () => reject(new DOMException('Failed to open the device.', 'NotAllowedError'));
      });
      socket.onmessage = (event) => {
        const waiter = this.#pending.shift();
        if (waiter) waiter.resolve(JSON.parse(event.data));
      };
      socket.onclose = () => this.#gone();
      this.#socket = socket;
      const reply = await this.#exchange({ op: 'open', keyboard: this.#keyboard });
      if (!reply || !reply.ok) {
        socket.close();
        this.#socket = null;
        throw new DOMException('Failed to open the device.', 'NotAllowedError');
      }
      this.#opened = true;
    }

    async close() {
      this.#opened = false;
      if (this.#socket) {
        const socket = this.#socket;
        this.#socket = null;
        socket.onclose = null;
        socket.close();
      }
      this.#failPending();
    }

    async forget() {
      await this.close();
      state.granted.delete(this.#keyboard);
    }

    async sendReport() {
      // Chromium keeps a keyboard collection's input and output reports from pages.
      throw new DOMException('Failed to write the report.', 'NotAllowedError');
    }

    async sendFeatureReport(reportId, data) {
      if (!this.#opened) throw new DOMException('The device must be opened first.', 'InvalidStateError');
      const bytes = data instanceof ArrayBuffer ? new Uint8Array(data)
                                                : new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
      const reply = await this.#exchange({ op: 'set', data: [reportId, ...bytes] });
      if (!reply || !reply.ok) throw new DOMException('Failed to write the feature report.', 'NotAllowedError');
    }

    async receiveFeatureReport(reportId) {
      if (!this.#opened) throw new DOMException('The device must be opened first.', 'InvalidStateError');
      if (options.unanswered) return new Promise(() => {});
      const request = new Array(9).fill(0);
      request[0] = reportId;
      const reply = await this.#exchange({ op: 'get', data: request });
      if (!reply || !reply.ok || reply.data.length !== 9) {
        throw new DOMException('Failed to receive the feature report.', 'NotAllowedError');
      }
      const bytes = new Uint8Array(options.reportForm === 8 ? reply.data.slice(1) : reply.data);
      return new DataView(bytes.buffer);
    }

    #exchange(request) {
      const begun = performance.now();
      return new Promise((resolve) => {
        if (!this.#socket || this.#socket.readyState !== WebSocket.OPEN) return resolve(null);
        this.#pending.push({ resolve: (reply) => {
          state.reportMs += performance.now() - begun;
          resolve(reply);
        } });
        this.#socket.send(JSON.stringify(request));
      });
    }

    #failPending() {
      const pending = this.#pending;
      this.#pending = [];
      for (const waiter of pending) waiter.resolve(null);
    }

    #gone() {
      this.#socket = null;
      this.#opened = false;
      this.#failPending();
      if (!this.attached) return;
      this.attached = false;
      devices.delete(this.#keyboard);
      const event = new Event('disconnect');
      event.device = this;
      hid.dispatchEvent(event);
    }
  }

  async function attached() {
    let reply;
    try {
      reply = await ask({ op: 'list' });
    } catch {
      return [];
    }
    const present = new Set();
    for (const info of reply.ok ? reply.keyboards : []) {
      present.add(info.keyboard);
      if (!devices.has(info.keyboard)) devices.set(info.keyboard, new HIDDevice(info));
    }
    for (const [keyboard, device] of devices) {
      if (!present.has(keyboard)) {
        device.attached = false;
        devices.delete(keyboard);
      }
    }
    return [...devices.entries()];
  }

  const matches = (device, filter) =>
    (filter.vendorId === undefined || filter.vendorId === device.vendorId) &&
    (filter.productId === undefined || filter.productId === device.productId);

  hid.getDevices = async () => (await attached()).filter(([k]) => state.granted.has(k)).map(([, d]) => d);

  hid.requestDevice = async (requestOptions) => {
    if (!requestOptions || !Array.isArray(requestOptions.filters)) {
      throw new TypeError("Failed to execute 'requestDevice' on 'HID': required member filters is undefined.");
    }
    if (!navigator.userActivation || !navigator.userActivation.isActive) {
      throw new DOMException('Must be handling a user gesture to show a permission request.', 'SecurityError');
    }
    if (options.chooserError) throw new DOMException('The chooser could not be shown.', options.chooserError);
    state.chooserShown += 1;
    const offered = (await attached()).filter(([, d]) => requestOptions.filters.length === 0 ||
                                                        requestOptions.filters.some((f) => matches(d, f)));
    let picked;
    if (options.chooser === 'first') picked = offered[0];
    else if (typeof options.chooser === 'number') picked = offered.find(([k]) => k === options.chooser);
    state.choices.push({ offered: offered.map(([k]) => k), picked: picked ? picked[0] : null });
    if (!picked) return [];
    state.granted.add(picked[0]);
    return [picked[1]];
  };

  Object.defineProperty(Navigator.prototype, 'hid', { get: () => hid, configurable: true });
}

// CommonJS, so the tests load it whatever the package's module type; the page gets the function's own text.
module.exports = { installHidStandIn };
