#!/usr/bin/env python3
"""Writes the chunk-file fixtures with struct alone, independent of the library."""
import struct

def chunk(ident, data):
    return ident.encode() + struct.pack('<q', len(data)) + data

def chunk_file(kind, content):
    return kind.encode().ljust(8, b'\0') + struct.pack('<q', len(content)) + content

def nested(extra):
    inner = chunk('CCCC', b'\x01\x02\x03\x04' + extra) + chunk('DDDD', b'dd')
    outer = chunk('BBBB', inner) + chunk('EEEE', b'eee')
    return chunk_file('NESTTEST', chunk('AAAA', outer) + chunk('FFFF', b'ffff'))

def nested_cut():
    inner = chunk('CCCC', b'\x01\x02\x03\x04') + chunk('DDDD', b'dd') + b'!'
    return chunk_file('NESTTEST', chunk('AAAA', chunk('BBBB', inner)) + chunk('FFFF', b'ffff'))

files = {
    'nested_cut.chf': nested_cut(),
    'nested.chf': nested(b''),
    'nested_grown.chf': nested(bytes(i % 251 for i in range(100))),
    'negative_length.chf': chunk_file('BAD', b'XXXX' + struct.pack('<q', -5) + b'abc'),
    'overrun_length.chf': chunk_file('BAD', chunk('OKOK', b'ab') + b'XXXX' + struct.pack('<q', 4) + b'abc'),
    'header_overrun.chf': b'BAD\0\0\0\0\0' + struct.pack('<q', 1000) + chunk('OKOK', b'ab'),
}
for name, data in files.items():
    with open(name, 'wb') as out:
        out.write(data)
