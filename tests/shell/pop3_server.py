#!/usr/bin/env python3
"""A POP3 server on loopback for one mailbox, for a real fetchmail to fetch
from: serves the messages of a folder (one file each, sorted by name) and,
at QUIT, removes those the client deleted. Prints its port once listening.

    pop3_server.py FOLDER USER PASSWORD
"""
import os
import socketserver
import sys

folder, user, password = sys.argv[1:4]


class Session(socketserver.StreamRequestHandler):
    def send(self, line):
        self.wfile.write(line.encode() + b"\r\n")

    def send_lines(self, data):
        for line in data.replace(b"\r\n", b"\n").split(b"\n"):
            self.wfile.write((b"." + line if line.startswith(b".") else line) + b"\r\n")
        self.wfile.write(b".\r\n")

    def handle(self):
        names = sorted(os.listdir(folder))
        deleted = set()
        authorised = False
        self.send("+OK test POP3 ready")
        for raw in self.rfile:
            words = raw.decode(errors="replace").strip().split()
            if not words:
                continue
            verb, args = words[0].upper(), words[1:]
            def body(n):
                with open(os.path.join(folder, names[n - 1]), "rb") as f:
                    return f.read().rstrip(b"\n")
            def number():
                n = int(args[0])
                if not 1 <= n <= len(names) or n in deleted:
                    raise ValueError
                return n
            try:
                if verb == "CAPA":
                    self.send("+OK")
                    self.send_lines(b"USER\nUIDL\nTOP")
                elif verb == "USER":
                    self.send("+OK")
                elif verb == "PASS":
                    authorised = args == [password]
                    self.send("+OK" if authorised else "-ERR bad password")
                elif verb == "QUIT":
                    for n in deleted:
                        os.remove(os.path.join(folder, names[n - 1]))
                    self.send("+OK bye")
                    return
                elif not authorised:
                    self.send("-ERR not logged in")
                elif verb == "STAT":
                    live = [n for n in range(1, len(names) + 1) if n not in deleted]
                    self.send("+OK %d %d" % (len(live), sum(len(body(n)) for n in live)))
                elif verb in ("LIST", "UIDL"):
                    value = (lambda n: len(body(n))) if verb == "LIST" else (lambda n: names[n - 1])
                    if args:
                        n = number()
                        self.send("+OK %d %s" % (n, value(n)))
                    else:
                        self.send("+OK")
                        live = [n for n in range(1, len(names) + 1) if n not in deleted]
                        self.send_lines("\n".join("%d %s" % (n, value(n)) for n in live).encode())
                elif verb in ("RETR", "TOP"):
                    n = number()
                    self.send("+OK")
                    self.send_lines(body(n))
                elif verb == "DELE":
                    deleted.add(number())
                    self.send("+OK")
                elif verb in ("NOOP", "RSET"):
                    if verb == "RSET":
                        deleted.clear()
                    self.send("+OK")
                else:
                    self.send("-ERR unknown command")
            except (ValueError, IndexError):
                self.send("-ERR no such message")


with socketserver.TCPServer(("127.0.0.1", 0), Session) as server:
    print(server.server_address[1], flush=True)
    server.serve_forever()
