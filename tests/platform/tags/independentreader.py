#!/usr/bin/python3
"""Reads audio files as a reader that shares no code with Varlow's tag layer would.

For every path given, prints one line of JSON: whether the file could be read, every tag
item the reader found (frame, atom, comment field, attribute, picture, RIFF INFO field) as
[family, name, value], and the SHA-1 of the audio as the reader bounds it. The tags are read
with mutagen; the audio is cut out by this script's own walk of each container, so that the
tests never judge a write by the writer's own idea of where the audio lies.
"""

import base64
import enum
import hashlib
import io
import json
import struct
import sys

from mutagen.apev2 import APENoHeaderError, APEv2
from mutagen.asf import ASF
from mutagen.flac import FLAC, Padding, Picture, StreamInfo, VCFLACDict
from mutagen.id3 import ID3, ID3NoHeaderError
from mutagen.id3._id3v1 import ParseID3v1
from mutagen.mp4 import MP4, MP4Cover, MP4FreeForm, Atoms
from mutagen.ogg import OggPage
from mutagen._vorbis import VComment


def digest(data):
    return "sha1:%s/%d" % (hashlib.sha1(data).hexdigest(), len(data))


def canonical(value):
    """A value in a form that compares equal exactly when the values are equal."""
    if isinstance(value, (bytes, bytearray)):
        return bytes(value).hex() if len(value) <= 32 else digest(bytes(value))
    if isinstance(value, enum.Enum):
        return int(value.value)
    if isinstance(value, (bool, int, float, str)) or value is None:
        return value
    if isinstance(value, (list, tuple)):
        return [canonical(item) for item in value]
    if isinstance(value, dict):
        return {str(key): canonical(item) for key, item in value.items()}
    return str(value)


def text(value):
    return json.dumps(canonical(value), sort_keys=True, ensure_ascii=False)


# ---- ID3v2 and ID3v1, as mutagen reads them, frames kept in the tag's own version.


def id3_frame_items(tag, family):
    items = []
    for frame in tag.values():
        specs = list(frame._framespec) + list(getattr(frame, "_optionalspec", []))
        fields = {spec.name: getattr(frame, spec.name, None) for spec in specs}
        items.append([family, frame.FrameID, frame.HashKey + " " + text(fields)])
    for raw in tag.unknown_frames:
        items.append([family, "unknown", digest(raw)])
    return items


def id3v2_items(fileobj_or_path, family="id3"):
    try:
        tag = ID3(fileobj_or_path, translate=False, load_v1=False)
    except ID3NoHeaderError:
        return []
    items = id3_frame_items(tag, family)
    items.append(["~" + family, "version", "2.%d" % tag.version[1]])
    return items


def id3v1_items(data):
    if len(data) < 128 or data[-128:-125] != b"TAG":
        return []
    frames = ParseID3v1(data[-128:]) or {}
    return [["id3v1", frame.FrameID, frame.HashKey + " " + text(frame.text)] for frame in frames.values()]


def syncsafe(data):
    value = 0
    for byte in data:
        if byte & 0x80:
            raise ValueError("an ID3v2 size that is not syncsafe")
        value = (value << 7) | byte
    return value


def ape_items(path):
    try:
        tag = APEv2(path)
    except APENoHeaderError:
        return []
    return [["ape", key, "%d %s" % (value.kind, digest(bytes(value)) if value.kind == 1 else str(value))]
            for key, value in tag.items()]


def mp3(path, data):
    items = id3v2_items(path) + id3v1_items(data) + ape_items(path)
    start = 0
    if data.startswith(b"ID3"):
        start = 10 + syncsafe(data[6:10]) + (10 if data[5] & 0x10 else 0)
    end = len(data)
    if data[end - 128:end - 125] == b"TAG":
        end -= 128
    if data[end - 32:end - 24] == b"APETAGEX":
        size, _, flags = struct.unpack("<III", data[end - 20:end - 8])
        end -= size + (32 if flags & 0x80000000 else 0)
    if start > end:
        raise ValueError("the ID3v2 tag runs past the audio's end")
    return items, data[start:end]


# ---- Vorbis comments, in Ogg and in FLAC.


def comment_value(key, value):
    """A field as it stands; a picture's by what it holds, so a test can find its data."""
    try:
        if key.upper() == "METADATA_BLOCK_PICTURE":
            return key + "=" + picture_text(Picture(base64.b64decode(value)))
        if key.upper() == "COVERART":
            return key + "=" + digest(base64.b64decode(value))
    except Exception:  # A damaged picture is kept as the text it is.
        pass
    return key + "=" + value


def comment_items(comment):
    items = [["vc", "vendor", comment.vendor]]
    for key, value in comment:
        items.append(["vc", key.upper(), comment_value(key, value)])
    return items


# Where each codec's comment starts in its comment packet, and whether a framing bit ends it.
OGG_COMMENTS = [(b"\x01vorbis", b"\x03vorbis", 7, True), (b"OpusHead", b"OpusTags", 8, False),
                (b"Speex   ", b"", 0, False), (b"\x7fFLAC", b"", 4, False)]


def ogg(path, data):
    """The comment as mutagen parses it, taken from the packets of the first stream.

    The packets are joined from mutagen's pages here rather than by mutagen's codec
    classes, which also insist on a sound stream header that a tag writer never touches."""
    pages = []
    with open(path, "rb") as fileobj:
        while True:
            try:
                page = OggPage(fileobj)
            except EOFError:
                break
            if pages and page.serial != pages[0].serial:
                continue
            pages.append(page)
    packets = OggPage.to_packets(pages, strict=False)
    if len(packets) < 2:
        raise ValueError("fewer than two packets")
    for header, signature, skip, framing in OGG_COMMENTS:
        if packets[0].startswith(header):
            if not packets[1].startswith(signature):
                raise ValueError("no comment packet")
            comment = VComment(packets[1][skip:], framing=framing)
            break
    else:
        raise ValueError("no Ogg Vorbis, Opus, Speex or FLAC stream")
    # The comment's packet is the tag; every other packet is kept as it was.
    return comment_items(comment), b"".join(packets[:1] + packets[2:])


def flac_blocks(data):
    """Every metadata block as (type, body), and where the frames start."""
    if not data.startswith(b"fLaC"):
        raise ValueError("no FLAC stream")
    at, blocks, last = 4, [], False
    while not last:
        if at + 4 > len(data):
            raise ValueError("the metadata blocks run past the file's end")
        header = data[at]
        size = struct.unpack(">I", b"\0" + data[at + 1:at + 4])[0]
        blocks.append((header & 0x7F, data[at + 4:at + 4 + size]))
        last = bool(header & 0x80)
        at += 4 + size
    return blocks, at


def picture_text(picture):
    return text({"type": picture.type, "mime": picture.mime, "desc": picture.desc, "width": picture.width,
                 "height": picture.height, "depth": picture.depth, "colors": picture.colors,
                 "data": digest(picture.data)})


def flac(path, data):
    audio = FLAC(path)
    items = []
    for block in audio.metadata_blocks:
        if isinstance(block, VCFLACDict):
            items += comment_items(block)
        elif isinstance(block, Picture):
            items.append(["flac", "PICTURE", picture_text(block)])
        elif not isinstance(block, Padding):
            items.append(["flac", "block %d" % block.code, digest(block.write())])
    _, frames = flac_blocks(data)
    return items, data[frames:]


# ---- MP4 atoms.


def mp4_value(value):
    if isinstance(value, MP4Cover):
        return text({"format": int(value.imageformat), "data": digest(bytes(value))})
    if isinstance(value, MP4FreeForm):
        return text({"format": int(value.dataformat), "version": value.version, "data": bytes(value).hex()})
    return text(value)


def mp4(path, data):
    audio = MP4(path)
    items = []
    for key, values in (audio.tags or {}).items():
        for value in values if isinstance(values, list) else [values]:
            items.append(["mp4", key, mp4_value(value)])
    for key, failed in getattr(audio.tags, "_failed_atoms", {}).items():
        for raw in failed:
            items.append(["mp4", key, "unparsed " + digest(raw)])
    with open(path, "rb") as fileobj:
        atoms = Atoms(fileobj)
    payload = b""
    for atom in atoms.atoms:
        if atom.name == b"mdat":
            payload += data[atom.offset + (atom._dataoffset - atom.offset):atom.offset + atom.length]
    return items, payload


# ---- ASF attributes.


def asf_picture(blob):
    """A WM/Picture value: its type, data length, MIME type and description, then the data."""
    try:
        kind, length = struct.unpack("<BI", blob[:5])
        at, texts = 5, []
        for _ in range(2):
            end = at
            while blob[end:end + 2] != b"\0\0":
                if end + 2 > len(blob):
                    raise ValueError("a text without its end")
                end += 2
            texts.append(blob[at:end].decode("utf-16-le"))
            at = end + 2
        if at + length != len(blob):
            raise ValueError
        return {"type": kind, "mime": texts[0], "desc": texts[1], "data": digest(blob[at:])}
    except (ValueError, struct.error, UnicodeDecodeError):
        return "unparsed " + digest(blob)


def asf(path, data):
    audio = ASF(path)
    items = []
    for name, value in audio.tags:
        fields = {"type": type(value).__name__, "value": value.value, "language": value.language,
                  "stream": value.stream}
        if name == "WM/Picture":
            fields["value"] = asf_picture(value.value)
        items.append(["asf", name, text(fields)])
    header_size = struct.unpack("<Q", data[16:24])[0]
    return items, data[header_size:]


# ---- WAV: the ID3v2 chunk by mutagen, the rest by a walk of the RIFF chunks.


def riff_chunks(data):
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("no RIFF WAVE file")
    at, chunks = 12, []
    while at + 8 <= len(data):
        name, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if at + 8 + size > len(data):
            raise ValueError("the chunk %r runs past the file's end" % name)
        chunks.append((name, data[at + 8:at + 8 + size]))
        at += 8 + size + (size & 1)
    return chunks


def info_items(body):
    items, at = [], 4
    while at + 8 <= len(body):
        name, size = body[at:at + 4], struct.unpack("<I", body[at + 4:at + 8])[0]
        items.append(["info", name.decode("latin-1"), body[at + 8:at + 8 + size].rstrip(b"\0").decode("latin-1")])
        at += 8 + size + (size & 1)
    return items


def wav(path, data):
    items, payload, tags = [], None, 0
    for name, body in riff_chunks(data):
        if name.lower() == b"id3 ":
            items += id3v2_items(io.BytesIO(body), "id3" if tags == 0 else "id3 chunk %d" % tags)
            tags += 1
        elif name == b"LIST" and body[:4] == b"INFO":
            items += info_items(body)
        elif name == b"data":
            payload = body
        else:
            items.append(["riff", name.decode("latin-1"), digest(body)])
    if payload is None:
        raise ValueError("no data chunk")
    return items, payload


READERS = {"mp3": mp3, "ogg": ogg, "oga": ogg, "flac": flac, "m4a": mp4, "wma": asf, "wav": wav}


def read(path):
    try:
        with open(path, "rb") as fileobj:
            data = fileobj.read()
        items, payload = READERS[path.rsplit(".", 1)[-1].lower()](path, data)
        items.sort()
        return {"path": path, "read": True, "items": items, "audio": digest(payload)}
    except Exception as error:  # Whatever the reader stumbles over, the file is unread.
        return {"path": path, "read": False, "error": "%s: %s" % (type(error).__name__, error)}


def main():
    for path in sys.argv[1:]:
        print(json.dumps(read(path), ensure_ascii=True))


if __name__ == "__main__":
    main()
