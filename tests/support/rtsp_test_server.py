#!/usr/bin/python3
"""A live RTSP camera on loopback for the camera tests.

Usage: rtsp_test_server.py PORT PATH [PATTERN]
Serves a 640 x 360, 25 fps GStreamer test pattern (SMPTE colour bars unless
PATTERN names another) as RTP/JPEG at rtsp://127.0.0.1:PORT/PATH, prints
"ready" once it listens and runs until it is terminated.
"""
import signal
import sys

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtspServer  # noqa: E402


def main():
    port, path = sys.argv[1], sys.argv[2]
    pattern = sys.argv[3] if len(sys.argv) > 3 else "smpte"
    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service(port)
    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch(
        "( videotestsrc is-live=true pattern=%s "
        "! video/x-raw,format=I420,width=640,height=360,framerate=25/1 "
        "! jpegenc quality=70 ! rtpjpegpay name=pay0 pt=26 )" % pattern)
    factory.set_shared(True)
    server.get_mount_points().add_factory("/" + path, factory)
    if server.attach(None) == 0:
        print("cannot listen on port " + port, file=sys.stderr)
        return 1
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("ready", flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
