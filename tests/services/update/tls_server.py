#!/usr/bin/env python3
"""A small HTTPS server on 127.0.0.1 for the download tests.

    tls_server.py <certificate> <key> <folder> <port file>

Serves the files below <folder> over TLS with the given certificate, on a port
the system chooses, which it writes into <port file> once it listens. Ends on
SIGTERM.
"""
import functools
import http.server
import os
import ssl
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A client that refuses the certificate ends the handshake: expected here.
        pass


def main():
    certificate, key, folder, port_file = sys.argv[1:5]
    server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(port_file + ".tmp", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
