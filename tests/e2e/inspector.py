"""Scripts run in a page of the real program through WebKit's remote inspector, which the
program's web views offer with no setting of their own once WEBKIT_INSPECTOR_HTTP_SERVER is in
the launch environment: the server lists the pages at "/" and speaks the inspector protocol
over a WebSocket per page. Only the standard library is used (a small WebSocket client)."""
import base64
import json
import os
import re
import socket
import struct
import time
import urllib.request

TARGET = re.compile(r'<div class="targetname">(.*?)</div><div class="targeturl">(.*?)</div>'
                    r".*?/socket/(\d+)/(\d+)/WebPage")


class InspectorError(Exception):
    pass


def enable(env):
    """Adds an inspector server on a free loopback port to the launch environment `env`."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    env["WEBKIT_INSPECTOR_HTTP_SERVER"] = f"127.0.0.1:{port}"
    return port


def targets(port):
    """(name, url, socket path) of each page the program started with that port offers."""
    try:
        page = urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=5).read()
    except OSError:
        return []
    return [(name, url, f"/socket/{conn}/{target}/WebPage")
            for name, url, conn, target in TARGET.findall(page.decode("utf-8", "replace"))]


class WebSocket:
    """Text frames over one client connection (RFC 6455), enough for the inspector."""

    def __init__(self, port, path, timeout):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
                           "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                           f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n"
                           ).encode())
        self.buf = self.partial = b""
        while b"\r\n\r\n" not in self.buf:
            self.buf += self._chunk()
        head, self.buf = self.buf.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise InspectorError(head.decode(errors="replace"))

    def _chunk(self):
        data = self.sock.recv(65536)
        if not data:
            raise InspectorError("the inspector closed the connection")
        return data

    def send(self, text):
        data = text.encode()
        n = len(data)
        if n < 126:
            head = struct.pack(">BB", 0x81, 0x80 | n)
        elif n < 65536:
            head = struct.pack(">BBH", 0x81, 0x80 | 126, n)
        else:
            head = struct.pack(">BBQ", 0x81, 0x80 | 127, n)
        mask = os.urandom(4)
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _frame(self):
        """(fin, opcode, payload) of the first whole frame in the buffer, taken out; or None."""
        buf = self.buf
        if len(buf) < 2:
            return None
        n, at = buf[1] & 0x7F, 2
        if n == 126:
            n, at = (struct.unpack(">H", buf[2:4])[0], 4) if len(buf) >= 4 else (None, 0)
        elif n == 127:
            n, at = (struct.unpack(">Q", buf[2:10])[0], 10) if len(buf) >= 10 else (None, 0)
        masked = buf[1] & 0x80
        if n is None or len(buf) < at + (4 if masked else 0) + n:
            return None
        mask = buf[at:at + 4] if masked else None
        at += 4 if masked else 0
        data = buf[at:at + n]
        if mask:
            data = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
        self.buf = buf[at + n:]
        return buf[0] & 0x80, buf[0] & 0x0F, data

    def receive(self, timeout):
        """The next text message; socket.timeout when none is whole in time (nothing lost)."""
        self.sock.settimeout(timeout)
        while True:
            frame = self._frame()
            if frame is None:
                self.buf += self._chunk()
                continue
            fin, op, data = frame
            if op == 8:
                raise InspectorError("the inspector closed the page's socket")
            if op in (9, 10):  # ping, pong
                continue
            self.partial += data
            if fin:
                message, self.partial = self.partial, b""
                return message.decode()

    def close(self):
        self.sock.close()


class Page:
    """One page of the program, scripted in its own world (where its bridge object lives)."""

    def __init__(self, port, url_prefix, timeout=20):
        end = time.monotonic() + timeout
        path = None
        while path is None:
            path = next((p for _, url, p in targets(port) if url.startswith(url_prefix)), None)
            if path is None:
                if time.monotonic() > end:
                    raise InspectorError(f"no page at {url_prefix} among {targets(port)}")
                time.sleep(0.2)
        self.ws = WebSocket(port, path, timeout)
        self.next_id = 1
        self.target = None
        while self.target is None:
            message = json.loads(self.ws.receive(timeout))
            if message.get("method") == "Target.targetCreated":
                self.target = message["params"]["targetInfo"]["targetId"]

    def command(self, method, params, timeout=20):
        """Sends one protocol command to the page; its result, or InspectorError."""
        cid = self.next_id
        self.next_id += 1
        inner = json.dumps({"id": cid, "method": method, "params": params})
        self.ws.send(json.dumps({"id": cid, "method": "Target.sendMessageToTarget",
                                 "params": {"targetId": self.target, "message": inner}}))
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                raise InspectorError(f"no answer to {method}")
            try:
                message = json.loads(self.ws.receive(left))
            except socket.timeout:
                continue
            if message.get("method") != "Target.dispatchMessageFromTarget":
                continue
            answer = json.loads(message["params"]["message"])
            if answer.get("id") != cid:
                continue
            if "error" in answer:
                raise InspectorError(str(answer["error"]))
            return answer["result"]

    def evaluate(self, expression, timeout=20):
        """The value of a JavaScript expression in the page, a promise awaited; a value
        that JSON cannot carry comes back as None. A thrown error raises InspectorError."""
        result = self.command("Runtime.evaluate",
                              {"expression": expression, "returnByValue": False}, timeout)
        obj = result["result"]
        if not result.get("wasThrown") and obj.get("className") == "Promise":
            result = self.command("Runtime.awaitPromise",
                                  {"promiseObjectId": obj["objectId"], "returnByValue": True},
                                  timeout)
            obj = result["result"]
        elif not result.get("wasThrown") and "objectId" in obj:
            result = self.command("Runtime.callFunctionOn",
                                  {"objectId": obj["objectId"], "returnByValue": True,
                                   "functionDeclaration": "function () { return this; }"},
                                  timeout)
            obj = result["result"]
        if result.get("wasThrown"):
            raise InspectorError(obj.get("description") or str(obj))
        return obj.get("value")

    def close(self):
        self.ws.close()
