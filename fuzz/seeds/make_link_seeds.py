#!/usr/bin/env python3
"""Writes the link target's seed scripts (see tests/support/line_script.h):
conversations of an instrument that answers the fixed series well, and a few
that answer it badly, for the fuzzer to vary."""
import os
import sys

NOW, ANSWER, D20, D60, D150, D1000, D6000, DROP = range(8)
SERIES = [("v00,11", None), ("v03,08", "1"), ("m02,01", None), ("v10,05", "12.5"), ("h01,02", None)]


def chunk(when, data):
    out = b""
    while True:
        out += bytes([(when << 5) | min(len(data), 31)]) + data[:31]
        data = data[31:]
        if not data:
            return out


def command(item, value, reply, when=ANSWER):
    sent = (item + (value or "")).encode()
    return chunk(when, b"d01") + chunk(when, sent) + chunk(when, reply)


def conversation(replies, when=ANSWER):
    return b"".join(command(i, v, r, when) for (i, v), r in zip(SERIES, replies))


GOOD = [b"\r12.5\r\n", b"\rOK\r\n", b"\rFT-101\r\n", b"\rOK\r\n", b"\rFlow rate\r\n"]
WORDS = [b"\rINACTIVE ITEM\r\n", b"\rREAD ONLY ITEM\r\n", b"\r inactive item \r\n", b"\rBAD VALUE\r\n",
         b"\rCOMMAND NOT FOUND\r\n"]
seeds = {
    "good": conversation(GOOD),
    "words": conversation(WORDS),
    "invalid": conversation([b"\rINVALID COMMAND\r\n", b"\rINACTIVE ITEM\r\n", b"\rREAD ONLY ITEM\r\n",
                             b"\rok\r\n", b"\r\r\n"]),
    "lf_first": conversation([b"\r\n12.5\r\n", b"\r\nOK\r\n", b"\n\r7\r", b"\rOK\r", b"\r\n\r\n"]),
    "split": b"".join(chunk(ANSWER, b"d01") + chunk(ANSWER, (i + (v or "")).encode()) + chunk(ANSWER, b"\r1")
                      + chunk(D60, b"2.") + chunk(D150, b"5\r\n") for i, v in SERIES),
    "noise": b"".join(chunk(NOW, b"\x00 \xff") + command(i, v, b"\r 3 \r\n") for i, v in SERIES),
    "slow": conversation(GOOD, D1000),
    "silent_then_good": chunk(D6000, b"") + conversation(GOOD),
    "dropped": command("v00,11", None, b"\r1") + chunk(DROP, b"") + conversation(GOOD[1:]),
    "wrong_echo": chunk(ANSWER, b"d02") + chunk(ANSWER, b"v00,11") + chunk(ANSWER, b"\r1\r")
                  + conversation(GOOD),
}
folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "link")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name + ".bin"), "wb") as f:
        f.write(data)
