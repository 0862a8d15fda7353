#!/usr/bin/env python3
"""A CD database server on loopback for the lookup tests, speaking CDDB over HTTP.

  cddb_peer.py SCRIPT LOG

Prints its port on the first line of standard output, then serves until it is ended.
SCRIPT is a JSON list of answers, used one per request in order (the last one repeats):
  {"status": 200, "reason": "OK", "body": "...", "mode": "plain"}
mode "plain" sends the body with Content-Length, "chunked" in chunks, "silent" reads the
request and never answers, "endless" sends a CDDB reply that never ends. Every request
is appended to LOG as received: its request line, its fields in their order, an empty
line and its body, followed by a line holding the record separator U+001E.
"""
import json
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("latin-1")
        record = self.requestline + "\r\n"
        record += "".join("%s: %s\r\n" % (name, value) for name, value in self.headers.items())
        record += "\r\n" + body + "\n\x1e\n"
        with self.server.lock_log() as log:
            log.write(record)
        answer = self.server.next_answer()
        mode = answer.get("mode", "plain")
        if mode == "silent":
            time.sleep(60)
            return
        self.send_response(answer.get("status", 200), answer.get("reason"))
        self.send_header("Content-Type", "text/plain; charset=UTF-8")
        if mode == "endless":
            self.send_header("Connection", "close")
            self.end_headers()
            try:
                self.wfile.write(b"210 rock 0701e002 CD database entry follows\r\n")
                line = b"EXTD=" + b"x" * 1000 + b"\r\n"
                while True:
                    self.wfile.write(line)
            except OSError:
                pass
            self.close_connection = True
            return
        data = answer.get("body", "").encode("utf-8")
        if mode == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for start in range(0, len(data), 7):
                piece = data[start:start + 7]
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        self.close_connection = True


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, script, log_path):
        super().__init__(("127.0.0.1", 0), Handler)
        with open(script, encoding="utf-8") as f:
            self.answers = json.load(f)
        self.log_path = log_path
        self.count = 0

    def next_answer(self):
        index = min(self.count, len(self.answers) - 1)
        self.count += 1
        return self.answers[index]

    def lock_log(self):
        return open(self.log_path, "a", encoding="latin-1", newline="")


def main():
    server = Server(sys.argv[1], sys.argv[2])
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
