#!/usr/bin/env python3
"""Model-file ("tpo") dump and checker, written from the file formats alone.

Reads the chunk container (the 128-byte header with the magic bytes
41 5A 50 54 and the chunk count, 1,024-byte entries: 512-byte name, two
words, size, offset), checks that the table and every chunk lie in the file,
checks chunk 0 as an object stream with tools/obstream/obsdump.py, decodes
its records field by field and checks that every vertex buffer, index buffer
and image fits in the chunk it names. Exit status 1 with a message on the
first fault.

usage: tpodump.py FILE
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'obstream'))
import obsdump  # noqa: E402

Fault = obsdump.Fault

# How the reader shows a field: by its name, as the model records define them.
U32 = ('_flag', '_height', '_width', '_maxMipmapLevel', '_format', '_alphaMode', '_dataSize', '_wrapU', '_wrapV',
       '_minFilter', '_magFilter', '_mipFilter', '_anisoNumber', '_id', '_uvSetIndex', '_fillType', '_alphaRef',
       '_cullMode', '_maxInfluence', '_uvSet', '_blendOperation', '_blendFactorSrc', '_blendFactorDst',
       '_semantics', '_elementType', '_index', '_vertexNumber', '_stride', '_billboardType', '_indexNumber',
       '_polygonNumber', '_primitiveType', '_primitiveNumber', '_indexStart', '_startNumber', '_endNumber',
       '_sortGroup', '_blendTargetNumber', '_variantType', '_userID')
S32 = ('_depthBias', '_blendIndex', '_valueS32')
F32 = ('_lodBias', '_depthBiasSlope', '_sortDistanceOffset', '_valueF32')
FLOATS = {'_boundingSphere': 4, '_boundingBoxCenter': 3, '_boundingBoxSize': 3, '_scale': 3, '_rotation': 3,
          '_quaternion': 4, '_translation': 3, '_valueColor': 4, '_mtxLocal': 12, '_mtxWorld': 12,
          '_mtxWorldInv': 12, '_meshBindMatrix': 12}
STRINGS = ('_name', '_fullName', '_fileName', '_chunkFileName', '_compressCustomOption', '_uvSetName',
           '_attributeName', '_textureType', '_lighting', '_shaderName', '_valueString', '_filename')
STRING_LISTS = ('_blendTargetName', '_mipmapFileName')
REFERENCE_LISTS = ('_state', '_mesh', '_batch', '_vertexBuffer', '_indexBuffer', '_vertexDeclaration', '_texture',
                   '_image', '_tree', '_userParameter', '_textureRef', '_vertexElement', '_vertexBufferList',
                   '_shape', '_node')


def word(data, at):
    return struct.unpack_from('<I', data, at)[0]


def text(raw):
    n = struct.unpack_from('<h', raw, 0)[0]
    if n <= 0:
        return ''
    body = raw[2:2 + n]
    if len(body) != n or body[-1] != 0:
        raise Fault("string without its NUL")
    return body[:-1].decode('latin-1')


def reference(value):
    return None if value == 0 else value - 10001


def decode(cls, name, raw, variable):
    if variable and name in STRINGS:
        return repr(text(raw))
    if variable and name in STRING_LISTS:
        count, at, items = struct.unpack_from('<i', raw, 0)[0], 4, []
        for _ in range(count):
            n = struct.unpack_from('<h', raw, at)[0]
            items.append(text(raw[at:at + 2 + max(n, 0)]))
            at += 2 + max(n, 0)
        return repr(items)
    if variable and name in REFERENCE_LISTS:
        count = struct.unpack_from('<i', raw, 0)[0]
        ids = struct.unpack_from('<%dh' % count, raw, 4)
        return repr([reference(i) for i in ids])
    if not variable and len(raw) == 2:
        return 'object %s' % reference(struct.unpack('<h', raw)[0])
    if name in U32:
        return str(struct.unpack('<I', raw)[0])
    if name in S32:
        return str(struct.unpack('<i', raw)[0])
    if name in F32:
        return '%g' % struct.unpack('<f', raw)[0]
    if name in FLOATS and len(raw) == 4 * FLOATS[name]:
        return ' '.join('%g' % f for f in struct.unpack('<%df' % FLOATS[name], raw))
    if len(raw) == 1:
        return str(raw[0])
    return raw.hex()


def objects(stream):
    """The records of an object stream: (class name, {field: (raw, variable)})."""
    payload = stream[16:]
    r = obsdump.Reader(payload, '<')
    while r.s8() != 0:
        r.text(wide=True)
    r.text()
    while r.text() is not None:
        r.s32()
    classes = [None]
    while True:
        name = r.text()
        if name is None:
            break
        r.s8()
        parent = r.s16()
        fields = []
        while True:
            field = r.text()
            if field is None:
                break
            fields.append((field, r.s8(), r.s16()))
        classes.append((name, parent, fields))
    while r.text() is not None:
        r.s16()
    while r.text() is not None:
        pass
    out = []
    for _ in range(r.s16()):
        index, _size = r.s16(), r.s32()
        record, c = {}, index
        while c != 0:
            _name, parent, fields = classes[c]
            for field, _, stored in fields:
                n = stored if stored != 0 else r.s32()
                record.setdefault(field, (r.take(n), stored == 0))
            c = parent
        out.append((classes[index][0], record))
    return classes, out


def dump(data, out):
    if len(data) < 128:
        raise Fault("%d bytes: shorter than the 128-byte header" % len(data))
    if data[:4] != b'\x41\x5a\x50\x54':
        raise Fault("bad magic %s" % data[:4].hex())
    count = word(data, 4)
    if 128 + 1024 * count > len(data):
        raise Fault("table of %d chunks runs past the %d-byte file" % (count, len(data)))
    out.append("container chunks %d" % count)
    chunks = []
    for i in range(count):
        entry = data[128 + 1024 * i:128 + 1024 * (i + 1)]
        name = entry[:512].split(b'\0', 1)[0].decode('latin-1')
        w0, w1, size, offset = struct.unpack_from('<IIII', entry, 512)
        if offset + size > len(data):
            raise Fault("chunk %d %s (offset %d, size %d) runs past the file" % (i, name, offset, size))
        chunks.append((name, offset, size))
        out.append("chunk %d %s offset %d size %d words %d %d" % (i, name, offset, size, w0, w1))
    if not chunks:
        raise Fault("no chunk 0")
    stream = data[chunks[0][1]:chunks[0][1] + chunks[0][2]]
    obsdump.dump(stream, [])
    classes, records = objects(stream)
    for name, _, fields in classes[1:]:
        for field, flags, size in fields:
            out.append("class %s field %s flags %d size %d" % (name, field, flags, size))
    if not records or records[0][0] != 'topaz::Database':
        raise Fault("the root is no topaz::Database")

    def chunk_size(name):
        for n, _, size in chunks:
            if n == name:
                return size
        raise Fault("no chunk named %r" % name)

    for i, (cls, record) in enumerate(records):
        out.append("object %d %s" % (i, cls))
        for field in sorted(record):
            raw, variable = record[field]
            out.append("  %s = %s" % (field, decode(cls, field, raw, variable)))
        if cls in ('topaz::VertexBuffer', 'topaz::Image', 'topaz::IndexBuffer'):
            chunk = text(record['_chunkFileName'][0])
            need = struct.unpack('<I', record['_indexNumber' if cls == 'topaz::IndexBuffer' else '_dataSize'][0])[0]
            need *= 2 if cls == 'topaz::IndexBuffer' else 1
            have = chunk_size(chunk)
            if need > have:
                raise Fault("%s needs %d bytes, chunk %s holds %d" % (cls, need, chunk, have))
            out.append("  fits chunk %s: %d of %d bytes" % (chunk, need, have))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    data = open(argv[1], 'rb').read()
    out = []
    try:
        dump(data, out)
    except (Fault, struct.error, IndexError) as fault:
        print("\n".join(out))
        print("error: %s" % fault)
        return 1
    print("\n".join(out))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
