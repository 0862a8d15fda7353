#!/usr/bin/env python3
"""The loopback HTTP peer of the client tests.

Prints its port on the first line of standard output, then serves until it is ended.
Every request's line and header fields are appended to the log file (one JSON object a
line) as soon as they arrive, before any body is read.

  /status/N             status N, body "page N"
  /redirect/N?to=URL    status N with Location URL
  /chain/N?code=C       N redirects (status C, default 301) down to /chain/0, which answers "end"
  /echo                 the request as received: request line, fields, empty line, body
  /large?n=N&chunked=1  N bytes of "x", with Content-Length unless chunked
  /slow?n=N             N bytes in pieces of 1000, 50 ms apart
  /upload               reads and counts the body
  /nospace              a status line without the space after the code
  /fields?n=N           N header fields of 60 bytes each
  /nolength?n=N         N bytes of "n" without Content-Length, ended by closing the connection
  /tight                "abc" with "Content-Length:3", no space after the colon
  /split                "a\u00fcbc" in UTF-8, sent in two pieces that part the "\u00fc"
  /body?text=T&type=CT  status 200 with the body T of type CT
  /late?ms=M            "late", after M milliseconds
  /stall                announces 100000 bytes, sends 10 and then nothing
"""
import json
import ssl
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def log_headers(self):
        with open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps({"line": self.requestline, "headers": list(self.headers.items())}) + "\n")

    def read_body(self, sink=None):
        body = bytearray()
        total = 0

        def take(data):
            nonlocal total
            total += len(data)
            if sink is None:
                body.extend(data)

        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip(), 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    break
                take(self.rfile.read(size))
                self.rfile.readline()
        else:
            remaining = int(self.headers.get("Content-Length", "0"))
            while remaining > 0:
                data = self.rfile.read(min(remaining, 1 << 16))
                if not data:
                    break
                remaining -= len(data)
                take(data)
        return bytes(body), total

    def reply(self, status, body=b"", fields=()):
        self.send_response(status)
        for name, value in fields:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        self.log_headers()
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        parts = url.path.strip("/").split("/")
        head = parts[0]
        if head == "status":
            self.read_body()
            code = int(parts[1])
            self.reply(code, b"page %d" % code)
        elif head == "redirect":
            self.read_body()
            self.reply(int(parts[1]), b"", [("Location", query["to"])])
        elif head == "chain":
            self.read_body()
            n = int(parts[1])
            if n == 0:
                self.reply(200, b"end")
            else:
                self.reply(int(query.get("code", "301")), b"",
                           [("Location", "/chain/%d?code=%s" % (n - 1, query.get("code", "301")))])
        elif head == "echo":
            body, _ = self.read_body()
            raw = (self.requestline + "\r\n").encode("latin-1")
            for name, value in self.headers.items():
                raw += ("%s: %s\r\n" % (name, value)).encode("latin-1")
            self.reply(200, raw + b"\r\n" + body, [("Content-Type", "application/octet-stream")])
        elif head == "large":
            self.read_body()
            n = int(query["n"])
            self.send_response(200)
            chunked = query.get("chunked") == "1"
            if chunked:
                self.send_header("Transfer-Encoding", "chunked")
            else:
                self.send_header("Content-Length", str(n))
            self.end_headers()
            piece = b"x" * (1 << 16)
            while n > 0:
                data = piece[:min(n, len(piece))]
                try:
                    if chunked:
                        self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
                    else:
                        self.wfile.write(data)
                except OSError:
                    return
                n -= len(data)
            if chunked:
                self.wfile.write(b"0\r\n\r\n")
        elif head == "slow":
            self.read_body()
            n = int(query["n"])
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            while n > 0:
                data = b"s" * min(n, 1000)
                try:
                    self.wfile.write(data)
                    self.wfile.flush()
                except OSError:
                    return
                n -= len(data)
                time.sleep(0.05)
        elif head == "upload":
            try:
                _, total = self.read_body(sink=True)
            except OSError:
                return
            self.reply(200, b"%d" % total)
        elif head == "fields":
            self.read_body()
            self.send_response(200)
            try:
                for i in range(int(query["n"])):
                    self.send_header("X-Field-%06d" % i, "v" * 44)
                self.send_header("Content-Length", "0")
                self.end_headers()
            except OSError:
                return
        elif head == "nolength":
            self.read_body()
            self.close_connection = True
            self.wfile.write(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + b"n" * int(query["n"]))
        elif head == "body":
            self.read_body()
            self.reply(200, query.get("text", "").encode("utf-8"), [("Content-Type", query.get("type", "text/plain"))])
        elif head == "late":
            self.read_body()
            time.sleep(int(query["ms"]) / 1000)
            self.reply(200, b"late")
        elif head == "tight":
            self.read_body()
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length:3\r\n\r\nabc")
        elif head == "split":
            self.read_body()
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\na\xc3")
            self.wfile.flush()
            time.sleep(0.3)
            self.wfile.write(b"\xbcbc")
        elif head == "stall":
            self.read_body()
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + b"s" * 10)
            self.wfile.flush()
            time.sleep(600)
        elif head == "nospace":
            self.read_body()
            self.wfile.write(b"HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok")
        else:
            self.read_body()
            self.reply(404, b"no such page")

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


def main():
    args = sys.argv[1:]
    log_path = args[args.index("--log") + 1]
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.log_path = log_path
    if "--tls" in args:
        at = args.index("--tls")
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args[at + 1], args[at + 2])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
