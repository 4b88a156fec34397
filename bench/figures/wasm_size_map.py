#!/usr/bin/env python3
"""Where the bytes of a WebAssembly file are: by section, by function and by library.

The page's wasm carries no function names; link a copy that keeps them (emscripten's
--profiling-funcs, same options otherwise) and give that one:

  em++ <the page's link line> --profiling-funcs -o /tmp/map/t.js
  python3 bench/figures/wasm_size_map.py /tmp/map/t.wasm [--top 40]

A function's size is its body in the code section. Names are demangled with c++filt and grouped
by the library they come from (the C++ standard library, the JSON library, the C library and
emscripten's runtime, our own namespaces), which is what a compile or link option moves.
"""
import argparse
import re
import subprocess
import sys
from collections import defaultdict

SECTION_NAMES = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory",
                 6: "global", 7: "export", 8: "start", 9: "element", 10: "code", 11: "data",
                 12: "datacount", 13: "tag"}


def read_uleb(data, pos):
    result = shift = 0
    while True:
        byte = data[pos]
        pos += 1
        result |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return result, pos


def read_name(data, pos):
    length, pos = read_uleb(data, pos)
    return data[pos:pos + length].decode("utf-8", "replace"), pos + length


def imported_function_count(data, pos):
    count, pos = read_uleb(data, pos)
    functions = 0
    for _ in range(count):
        _, pos = read_name(data, pos)
        _, pos = read_name(data, pos)
        kind = data[pos]
        pos += 1
        if kind == 0:  # function: type index
            _, pos = read_uleb(data, pos)
            functions += 1
        elif kind == 1:  # table: element type, limits
            pos += 1
            flags, pos = read_uleb(data, pos)
            _, pos = read_uleb(data, pos)
            if flags & 1:
                _, pos = read_uleb(data, pos)
        elif kind == 2:  # memory: limits
            flags, pos = read_uleb(data, pos)
            _, pos = read_uleb(data, pos)
            if flags & 1:
                _, pos = read_uleb(data, pos)
        elif kind == 3:  # global: value type, mutability
            pos += 2
        else:
            raise ValueError(f"import kind {kind} at byte {pos} not understood")
    return functions


def function_names(data, pos, end):
    names = {}
    while pos < end:
        kind = data[pos]
        size, pos = read_uleb(data, pos + 1)
        if kind == 1:
            count, at = read_uleb(data, pos)
            for _ in range(count):
                index, at = read_uleb(data, at)
                names[index], at = read_name(data, at)
        pos += size
    return names


def parse(data):
    if data[:4] != b"\0asm":
        raise ValueError("not a WebAssembly file")
    pos = 8
    sections = []
    bodies = []
    imports = 0
    names = {}
    while pos < len(data):
        kind = data[pos]
        size, body = read_uleb(data, pos + 1)
        end = body + size
        label = SECTION_NAMES.get(kind, str(kind))
        if kind == 0:
            custom, _ = read_name(data, body)
            label = f"custom {custom}"
            if custom == "name":
                names = function_names(data, read_name(data, body)[1], end)
        elif kind == 2:
            imports = imported_function_count(data, body)
        elif kind == 10:
            count, at = read_uleb(data, body)
            for _ in range(count):
                length, start = read_uleb(data, at)
                bodies.append(start + length - at)
                at = start + length
        sections.append((label, end - pos))
        pos = end
    functions = [(names.get(imports + i, f"function {imports + i}"), size) for i, size in enumerate(bodies)]
    return sections, functions


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True)
        return out.stdout.split("\n")[:len(names)]
    except (OSError, subprocess.CalledProcessError):
        return names


def library_of(name):
    plain = re.sub(r"^(non-virtual thunk to |virtual thunk to |vtable for |typeinfo for )", "", name)
    if re.match(r"^(std::|__cxxabiv1|__cxa_|__gxx_|_Unwind|operator new|operator delete)", plain):
        if re.search(r"(locale|ctype|num_put|num_get|basic_ios|basic_[io]?stream|streambuf|codecvt|moneypunct|"
                     r"time_put|time_get|messages|collate|ios_base)", plain):
            return "C++ streams and locales"
        return "C++ standard library"
    if "nlohmann" in plain:
        return "JSON library"
    match = re.match(r"^(?:\(anonymous namespace\)::)?([A-Za-z_][A-Za-z0-9_]*)::", plain)
    if match and not plain.startswith("("):
        return f"namespace {match.group(1)}"
    if re.match(r"^(__|em_|emscripten|dlmalloc|sbrk|stackAlloc|stackSave|stackRestore)", plain) or "(" not in plain:
        return "C library and runtime"
    return "our code outside a namespace"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("wasm")
    parser.add_argument("--top", type=int, default=40)
    args = parser.parse_args()
    with open(args.wasm, "rb") as file:
        data = file.read()
    try:
        sections, functions = parse(data)
    except (ValueError, IndexError) as error:
        sys.exit(f"{args.wasm}: {error}")
    print(f"{args.wasm}: {len(data)} bytes")
    print("\nby section")
    for label, size in sorted(sections, key=lambda s: -s[1]):
        print(f"  {size:9d}  {label}")
    demangled = demangle([name for name, _ in functions])
    libraries = defaultdict(lambda: [0, 0])
    for name, (_, size) in zip(demangled, functions):
        group = libraries[library_of(name)]
        group[0] += size
        group[1] += 1
    print("\nby library (code section)")
    for library, (size, count) in sorted(libraries.items(), key=lambda item: -item[1][0]):
        print(f"  {size:9d}  {count:5d} functions  {library}")
    print(f"\nlargest {args.top} functions")
    ranked = sorted(zip(demangled, functions), key=lambda item: -item[1][1])[:args.top]
    for name, (_, size) in ranked:
        print(f"  {size:9d}  {name[:150]}")


if __name__ == "__main__":
    main()
