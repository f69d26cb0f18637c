#!/usr/bin/python3
"""SMTP sink of the mail tests, on loopback.

Offers STARTTLS with the test certificate and AUTH PLAIN and LOGIN for the
one test user (offered, but refused before TLS), and delivers every message into the
Maildir given, with a first header line saying whether the session used TLS
("X-Sink-Session: tls" or "plain").

    smtp_sink.py PORT CERT KEY MAILDIR CREDENTIALS_FILE OWNER_UID OWNER_GID
"""
import asyncio
import os
import socket
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

port, cert, key, maildir, credentials = sys.argv[1:6]
uid, gid = int(sys.argv[6]), int(sys.argv[7])
with open(credentials, encoding="utf-8") as f:
    user, password = [line.strip() for line in f.read().splitlines()[:2]]


def authenticate(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword) and \
            auth_data.login.decode() == user and auth_data.password.decode() == password:
        return AuthResult(success=True)
    return AuthResult(success=False, handled=False)


class Deliver:
    counter = 0

    async def handle_DATA(self, server, session, envelope):
        used_tls = session.ssl is not None
        Deliver.counter += 1
        name = "%d.sink%d_%d.%s" % (time.time(), os.getpid(), Deliver.counter, socket.gethostname())
        data = ("X-Sink-Session: %s\r\n" % ("tls" if used_tls else "plain")).encode() + envelope.content
        tmp = os.path.join(maildir, "tmp", name)
        with open(tmp, "wb") as f:
            f.write(data)
        os.chown(tmp, uid, gid)
        os.rename(tmp, os.path.join(maildir, "new", name))
        return "250 Message accepted for delivery"


class Sink(SMTP):
    """AUTH is offered from the start but refused until the session is
    under TLS, so that a client that tries it in the clear hears why."""

    async def smtp_AUTH(self, arg):
        if self.session.ssl is None:
            await self.push("538 5.7.11 Encryption required for requested authentication mechanism")
            return
        return await super().smtp_AUTH(arg)


class SinkController(Controller):
    def factory(self):
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(cert, key)
        return Sink(self.handler, hostname="sink.tarvane.test", tls_context=context,
                    auth_require_tls=False, authenticator=authenticate)


controller = SinkController(Deliver(), hostname="127.0.0.1", port=int(port))
controller.start()
try:
    asyncio.get_event_loop().run_forever()
except KeyboardInterrupt:
    pass
finally:
    controller.stop()
