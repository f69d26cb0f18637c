#!/usr/bin/python3
"""FTP server of the transfer tests, on loopback.

One user with every right on the test folder, passive ports 30000 to 30009,
and the command log (one line per command, QUIT included) in a file.

    ftp_server.py PORT FOLDER CREDENTIALS_FILE LOG_FILE
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

port, folder, credentials, log_file = sys.argv[1:5]
with open(credentials, encoding="utf-8") as f:
    user, password = [line.strip() for line in f.read().splitlines()[:2]]

logging.basicConfig(filename=log_file, level=logging.DEBUG,
                    format="%(asctime)s %(message)s")
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, folder, perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = authorizer
handler.passive_ports = range(30000, 30010)
handler.permit_foreign_addresses = False
server = FTPServer(("127.0.0.1", int(port)), handler)
server.serve_forever()
