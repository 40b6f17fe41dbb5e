#!/usr/bin/env python3
"""Lists the characters the game's texts use, for cutting the font down to them.

Scans the given folders for text files and writes every character beyond ASCII they hold, plus
all of printable ASCII and the common full-width punctuation, as one line of UTF-8. The output
file is only rewritten when the set changes, so the font is only cut again when a new character
appears in the game's texts.
"""
import os
import sys

TEXT_SUFFIXES = {".json", ".cpp", ".h", ".txt", ".md"}
ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F)) + "，。！？：；、“”‘’（）《》【】…—·～％＋－×÷０１２３４５６７８９"


def main() -> int:
    if len(sys.argv) < 3:
        print("usage: font-chars.py OUTPUT FOLDER...", file=sys.stderr)
        return 2
    out, folders = sys.argv[1], sys.argv[2:]
    chars = set(ALWAYS)
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if os.path.splitext(name)[1] not in TEXT_SUFFIXES:
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if ord(c) > 0x7F and c.isprintable())
    text = "".join(sorted(chars)) + "\n"
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
