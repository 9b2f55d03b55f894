#!/usr/bin/python3
"""Rewrites packages cpack made so that they are the same bytes wherever they are built.

    repack.py PACKAGE...

A .deb (or a .ddeb, its debug symbols) gets the Installed-Size that dpkg-gencontrol
computes (cpack adds each folder's own size, which differs between file systems), every
folder in it mode 0755 (cpack makes the debug package's folders under the umask), and
its members mode 0644 (cpack gives them the umask's).
The debug package also gets what CMake 3.25's cpack leaves out or writes by the build
folder: its md5sums by the installed paths (not the staging folder's), its build ids in
order, its symbol files mode 0644, and its documents' folder as a link to the program's,
as Debian's own debug packages have it.
A .tar.gz gets every entry owned by root (cpack gives them the packer's user and group,
which a root who unpacks it would keep).
A .zip gets its entries in the order of their names, not in the file system's.
"""

import gzip
import hashlib
import io
import math
import re
import sys
import tarfile
import zipfile


def read_ar(data):
    """The members of an ar archive, as (60-byte header, contents) pairs."""
    if not data.startswith(b"!<arch>\n"):
        raise ValueError("not an ar archive")
    members, offset = [], 8
    while offset < len(data):
        header = data[offset:offset + 60]
        size = int(header[48:58])
        members.append((header, data[offset + 60:offset + 60 + size]))
        offset += 60 + size + size % 2
    return members


def write_ar(members):
    """An ar archive of (header, contents) pairs, each header's mode set to 0644 (as dpkg
    writes it; cpack takes the umask's) and its size to its contents'."""
    out = [b"!<arch>\n"]
    for header, contents in members:
        out.append(header[:40] + b"100644".ljust(8) + str(len(contents)).encode().ljust(10) + header[58:])
        out.append(contents + (b"\n" if len(contents) % 2 else b""))
    return b"".join(out)


def member_name(header):
    """An ar member's name, without its padding and the trailing slash of GNU ar."""
    return header[:16].decode().rstrip(" ").rstrip("/")


def read_tar(contents):
    """The entries of a gzipped tar archive, each with its contents (None for a non-file)."""
    entries = []
    with tarfile.open(fileobj=io.BytesIO(contents), mode="r:gz") as tar:
        for info in tar.getmembers():
            entries.append((info, tar.extractfile(info).read() if info.isreg() else None))
    return entries


def write_tar(entries):
    """A gzipped tar archive of the entries, with no name or time in its gzip header."""
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.GNU_FORMAT) as tar:
        for info, contents in entries:
            tar.addfile(info, io.BytesIO(contents) if contents is not None else None)
    return gzip.compress(raw.getvalue(), compresslevel=9, mtime=0)


def installed_size(entries):
    """dpkg's Installed-Size of a data tree: every regular file's size in KiB rounded up,
    and 1 for every other object (folder, link), the tree's own folder among them."""
    size, root_listed = 0, False
    for info, _ in entries:
        name = info.name.rstrip("/")
        if name in (".", ""):
            root_listed = True
        if info.isreg():
            size += math.ceil(info.size / 1024)
        elif not info.islnk():
            size += 1
    return size + (0 if root_listed else 1)


def control_field(text, field):
    """The value of FIELD in a control file's text, or None."""
    found = re.search(rb"(?m)^" + field + rb": *(.*)$", text)
    return found.group(1) if found else None


def with_doc_link(data, package, program):
    """The debug package's data with /usr/share/doc/PACKAGE a link to PROGRAM's folder."""
    template = next(info for info, _ in data if info.isdir())
    # Names without the trailing slash of a folder, as the tar reader gives them: a
    # package repacked again gets nothing twice.
    for name, kind in (("./usr/share", tarfile.DIRTYPE), ("./usr/share/doc", tarfile.DIRTYPE),
                       ("./usr/share/doc/" + package, tarfile.SYMTYPE)):
        if any(info.name.rstrip("/") == name for info, _ in data):
            continue
        info = tarfile.TarInfo(name)
        info.type, info.mtime = kind, template.mtime
        info.uid, info.gid, info.uname, info.gname = template.uid, template.gid, template.uname, template.gname
        info.mode = 0o755 if kind == tarfile.DIRTYPE else 0o777
        if kind == tarfile.SYMTYPE:
            info.linkname = program
        data.append((info, None))
    return sorted(data, key=lambda entry: entry[0].name.rstrip("/"))


def md5sums(data):
    """dpkg's md5sums of the data's regular files."""
    lines = [b"%s  %s\n" % (hashlib.md5(contents).hexdigest().encode(), info.name.lstrip("./").encode())
             for info, contents in data if info.isreg()]
    return b"".join(sorted(lines, key=lambda line: line[34:]))


def repack_deb(path):
    """Rewrites the .deb at PATH with dpkg's Installed-Size and its folders 0755."""
    with open(path, "rb") as file:
        members = read_ar(file.read())
    names = [member_name(header) for header, _ in members]
    if names != ["debian-binary", "control.tar.gz", "data.tar.gz"]:
        raise ValueError(f"{path}: unexpected members {names}")
    data = read_tar(members[2][1])
    control = read_tar(members[1][1])
    text = next((contents for info, contents in control if info.name.lstrip("./") == "control"), None)
    if text is None or control_field(text, b"Installed-Size") is None:
        raise ValueError(f"{path}: no Installed-Size in its control file")
    debug = control_field(text, b"Package-Type") == b"ddeb"
    for info, _ in data:
        if info.isdir():
            info.mode = 0o755
        elif debug and info.isreg():
            info.mode = 0o644
    if debug:
        program = control_field(text, b"Depends").split(b" ")[0].decode()
        data = with_doc_link(data, control_field(text, b"Package").decode(), program)
        ids = b" ".join(sorted(control_field(text, b"Build-Ids").split()))
        text = re.sub(rb"(?m)^Build-Ids: .*$", lambda _: b"Build-Ids: " + ids, text)
    text = re.sub(rb"(?m)^Installed-Size: *\d+$", lambda _: b"Installed-Size: %d" % installed_size(data), text)
    for index, (info, contents) in enumerate(control):
        name = info.name.lstrip("./")
        if name in ("control", "md5sums"):
            contents = text if name == "control" else md5sums(data)
            info.size = len(contents)
            control[index] = (info, contents)
    members[1] = (members[1][0], write_tar(control))
    members[2] = (members[2][0], write_tar(data))
    with open(path, "wb") as file:
        file.write(write_ar(members))


def repack_tar(path):
    """Rewrites the .tar.gz at PATH with every entry root's."""
    with open(path, "rb") as file:
        entries = read_tar(file.read())
    for info, _ in entries:
        info.uid, info.gid, info.uname, info.gname = 0, 0, "root", "root"
    with open(path, "wb") as file:
        file.write(write_tar(entries))


def repack_zip(path):
    """Rewrites the .zip at PATH with its entries in the order of their names."""
    with zipfile.ZipFile(path) as archive:
        entries = [(info, archive.read(info)) for info in archive.infolist()]
    entries.sort(key=lambda entry: entry[0].filename)
    with zipfile.ZipFile(path, "w") as archive:
        for info, contents in entries:
            archive.writestr(info, contents)


def main():
    for path in sys.argv[1:]:
        if path.endswith((".deb", ".ddeb")):
            repack_deb(path)
        elif path.endswith(".tar.gz"):
            repack_tar(path)
        elif path.endswith(".zip"):
            repack_zip(path)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, ValueError, tarfile.TarError, zipfile.BadZipFile) as error:
        print(f"ausweg: repacking: {error}", file=sys.stderr)
        sys.exit(1)
