#!/usr/bin/env python3
"""The Ansible role's module shows zarvo-cli diff's lines, made from apply's JSON diff object; here both come from
zarvo-cli diff itself (--json and the text) for images that hold what the rendering must get right: escaped key
texts with control characters and Latin-1 letters, a key number the model has not, text and list settings, single
bytes and byte ranges. Every line "SUBJECT: OLD -> NEW" must be "SUBJECT: OLD" before and "SUBJECT: NEW" after.
Usage: ansible-module-diff.py ZARVO_CLI SOURCE_DIR"""

import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile


def sound_template():
    image = bytearray(2048)
    image[2042] = 2
    image[2045:2048] = b"\x55\xaa\xd6"
    return image


def main():
    cli, source = sys.argv[1], sys.argv[2]
    try:
        import ansible.module_utils.basic  # noqa: F401  (the module imports it)
    except ImportError:
        # Ansible runs modules with its own Python, which need not be the first python3 on the search path.
        playbook = shutil.which("ansible-playbook")
        if playbook is None:
            print("ansible-core is not installed: skipped")
            return 77
        with open(playbook, "rb") as file:
            interpreter = file.readline().decode().lstrip("#!").split()
        if not interpreter or os.path.realpath(interpreter[0]) == os.path.realpath(sys.executable):
            print("ansible-playbook's Python has no ansible package: skipped")
            return 77
        os.execv(interpreter[0], interpreter + [os.path.abspath(__file__)] + sys.argv[1:])
    # Nothing is written into the source tree.
    sys.dont_write_bytecode = True
    path = os.path.join(source, "examples/ansible/roles/zarvo_keyboards/library/zarvo_apply.py")
    spec = importlib.util.spec_from_file_location("zarvo_apply", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)

    old = sound_template()
    old[0:7] = b"K\x00[[\x00\x00\x00"  # key 121 "K", key 122 "[", key 123 empty: TQ480 lists 121 and 123, not 122
    new = sound_template()
    new[0:13] = b"a,b\\c\x01\xe9\x00]]x\x00\x00"  # key 121 a,b\c, control A, e acute; key 122 "]x"
    new[2023] = 0x07
    new[2045:2047] = b"\x54\xab"
    new[2042] = 10
    reader_old, reader_new = bytearray(old), bytearray(new)
    reader_old[1968:2032] = b"\xff" * 64
    reader_new[1968:2032] = b"\xff" * 64
    reader_new[1968:1970] = b"%B"
    reader_new[2024] = 0x0D
    port_new = bytearray(old)
    port_new[2044] = 0x08  # MV110: parity from NONE to ODD
    c1_new = bytearray(old)
    c1_new[0:3] = b"\x9b\x1b\x00"  # key 121: a C1 CSI and an ESC, which would drive the terminal Ansible shows
    cases = [("TQ480", old, new), ("MV110", old, new), ("TQ480", reader_old, reader_new), ("MV110", old, port_new),
             ("TQ480", old, c1_new)]

    failures = 0
    # A keyboard's serial number goes into the diff's headers: its control characters are shown, not sent.
    hostile = {"path": "/dev/hidraw0", "serial_number": "K\x1b]0;owned\x07\x9b"}
    if module.keyboard_name(hostile) != "/dev/hidraw0 (K\\x1B]0;owned\\x07\\x9B)":
        failures += 1
        print("a serial number's control characters reach the diff header: %r" % module.keyboard_name(hostile))
    with tempfile.TemporaryDirectory() as folder:
        for number, (model, before_image, after_image) in enumerate(cases):
            paths = []
            for side, image in (("old", before_image), ("new", after_image)):
                paths.append(os.path.join(folder, "%d-%s.tpl" % (number, side)))
                with open(paths[-1], "wb") as file:
                    file.write(image)
            text = subprocess.run([cli, "diff"] + paths + ["--model", model], capture_output=True)
            answer = subprocess.run([cli, "diff"] + paths + ["--model", model, "--json"], capture_output=True)
            if text.returncode != 1 or answer.returncode != 1:
                print("case %d: zarvo-cli diff ended with %d and %d: %s" % (number, text.returncode, answer.returncode,
                                                                        text.stderr.decode(errors="replace")))
                return 1
            expected_before, expected_after = "", ""
            for line in text.stdout.decode("utf-8").splitlines():
                subject, values = line.split(": ", 1)
                old_value, new_value = values.split(" -> ", 1)
                expected_before += "%s: %s\n" % (subject, old_value)
                expected_after += "%s: %s\n" % (subject, new_value)
            before, after = module.diff_sides(json.loads(answer.stdout), model)
            if (before, after) != (expected_before, expected_after):
                failures += 1
                print("case %d (%s) differs from zarvo-cli diff:\n%s\n--- module:\n%s%s\n--- zarvo-cli diff:\n%s%s"
                      % (number, model, text.stdout.decode("utf-8"), before, after, expected_before, expected_after))
            else:
                print("case %d (%s): %d lines as zarvo-cli diff shows them" % (number, model,
                                                                                len(before.splitlines())))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
