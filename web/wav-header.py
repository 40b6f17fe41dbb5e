#!/usr/bin/env python3
"""Writes the header of a WAV file (everything up to its sound data) as a file of its own.

    web/wav-header.py IN.wav OUT.wav

The browser gets the music compressed, as OGG Vorbis beside it; the game still learns the music's
length from the WAV header, whose data chunk keeps its full size.
"""
import struct
import sys


def main():
    data = open(sys.argv[1], "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{sys.argv[1]}: not a RIFF/WAVE file")
    at = 12
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if chunk == b"data":
            open(sys.argv[2], "wb").write(data[:at + 8])
            return 0
        at += 8 + size + (size & 1)
    sys.exit(f"{sys.argv[1]}: no data chunk")


if __name__ == "__main__":
    sys.exit(main())
