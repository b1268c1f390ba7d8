#!/usr/bin/env python3
"""Lists the DLLs a PE executable names: "import NAME" for each entry of its import directory
(loaded at start) and "delay NAME" for each delay-import descriptor (loaded at the first call).
GNU ld leaves the delay-import data directory empty, so the descriptors are found through the
symbols dlltool gives them (__DELAY_IMPORT_DESCRIPTOR_*) in the file's COFF symbol table.
Usage: pe_imports.py EXE   (exit 1 when the file is not a PE image or has no symbol table)"""
import struct
import sys


def main(path):
    data = open(path, "rb").read()
    if data[:2] != b"MZ":
        sys.exit(f"{path}: not a PE image")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"{path}: not a PE image")
    _, sections_count, _, symbols_at, symbols_count, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    sections = []
    for i in range(sections_count):
        at = optional + optional_size + 40 * i
        virtual_size, rva, raw_size, raw_at = struct.unpack_from("<IIII", data, at + 8)
        sections.append((rva, max(virtual_size, raw_size), raw_at))

    def offset(rva):
        for start, size, raw_at in sections:
            if start <= rva < start + size:
                return raw_at + rva - start
        raise ValueError(f"address {rva:#x} lies in no section")

    def text(rva):
        at = offset(rva)
        return data[at:data.index(b"\0", at)].decode("ascii")

    import_rva = struct.unpack_from("<I", data, directories + 8)[0]
    if import_rva:
        at = offset(import_rva)
        while True:
            name_rva = struct.unpack_from("<I", data, at + 12)[0]
            if not name_rva:
                break
            print("import", text(name_rva))
            at += 20

    if not symbols_at:
        sys.exit(f"{path}: no symbol table, the delay imports cannot be listed")
    strings = symbols_at + 18 * symbols_count
    i = 0
    while i < symbols_count:
        at = symbols_at + 18 * i
        raw_name = data[at:at + 8]
        value, section, _, _, aux = struct.unpack_from("<IhHBB", data, at + 8)
        if raw_name[:4] == b"\0\0\0\0":
            start = strings + struct.unpack_from("<I", raw_name, 4)[0]
            name = data[start:data.index(b"\0", start)].decode("ascii", "replace")
        else:
            name = raw_name.rstrip(b"\0").decode("ascii", "replace")
        if name.startswith("__DELAY_IMPORT_DESCRIPTOR_") and section > 0:
            descriptor = offset(sections[section - 1][0] + value)
            print("delay", text(struct.unpack_from("<I", data, descriptor + 4)[0]))
        i += 1 + aux


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
