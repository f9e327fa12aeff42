"""The part of the X Present extension the scenarios use, which python-xlib does not bind: the
completion of every present on a window, asked for on the scenario's own connection. Through
XWayland a completion carries the moment the compositor presented the frame that holds it.
"""

import struct

from Xlib.ext import ge
from Xlib.protocol import rq

EXTENSION = "Present"
_COMPLETE_NOTIFY = 1
_COMPLETE_NOTIFY_MASK = 2
_KIND_PIXMAP = 0
_MODE_SKIP = 2


class _GeQueryVersion(rq.ReplyRequest):
    # python-xlib's own sends the version in 32-bit fields, which the server refuses; without
    # this request the server sends the connection no generic event (Present's are such).
    _request = rq.Struct(
        rq.Card8("opcode"), rq.Opcode(0), rq.RequestLength(),
        rq.Card16("major_version"), rq.Card16("minor_version"))
    _reply = rq.Struct(
        rq.ReplyCode(), rq.Pad(1), rq.Card16("sequence_number"), rq.ReplyLength(),
        rq.Card16("major_version"), rq.Card16("minor_version"), rq.Pad(20))


class _QueryVersion(rq.ReplyRequest):
    _request = rq.Struct(
        rq.Card8("opcode"), rq.Opcode(0), rq.RequestLength(),
        rq.Card32("major_version"), rq.Card32("minor_version"))
    _reply = rq.Struct(
        rq.ReplyCode(), rq.Pad(1), rq.Card16("sequence_number"), rq.ReplyLength(),
        rq.Card32("major_version"), rq.Card32("minor_version"), rq.Pad(16))


class _SelectInput(rq.Request):
    _request = rq.Struct(
        rq.Card8("opcode"), rq.Opcode(3), rq.RequestLength(),
        rq.Card32("eid"), rq.Window("window"), rq.Card32("event_mask"))


def watch_completions(display, window):
    """Asks for the completion events of the presents on the window (anyone's presents).
    Returns the extension's opcode, which marks its events; None without the extension."""
    present = display.query_extension(EXTENSION)
    if not present.present:
        return None
    base = display.display
    _GeQueryVersion(display=base, opcode=base.get_extension_major(ge.extname),
                    major_version=1, minor_version=0)
    _QueryVersion(display=base, opcode=present.major_opcode, major_version=1, minor_version=0)
    _SelectInput(display=base, opcode=present.major_opcode, eid=base.allocate_resource_id(),
                 window=window, event_mask=_COMPLETE_NOTIFY_MASK)
    display.sync()
    return present.major_opcode


def completion(event, opcode):
    """(serial, ust in microseconds) of a present shown on the screen, from an event of the
    connection; None for any other event and for a present the server skipped."""
    if (event.type & 0x7F != ge.GenericEventCode or event.extension != opcode
            or event.evtype != _COMPLETE_NOTIFY):
        return None
    kind, mode, _, _, serial, ust, _ = struct.unpack_from("=BBIIIQQ", bytes(event.data))
    if kind != _KIND_PIXMAP or mode == _MODE_SKIP:
        return None
    return serial, ust
