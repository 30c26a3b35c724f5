#!/usr/bin/python
# SPDX-License-Identifier: Apache-2.0
"""Brings the keyboards of a till to a template with zarvo-cli apply --json, as an Ansible module."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: zarvo_apply
short_description: Bring a till's programmable keyboards to a template
description:
  - Runs C(zarvo-cli apply TEMPLATE KEYBOARDS --json) on the till. Each keyboard is read; one that differs from the
    template is written and read back, one that holds it already is left alone.
  - In check mode it runs C(apply --check), which reads and compares only and writes nothing, not even a backup.
  - In diff mode it returns, per keyboard that differs, what it held and what the template holds, in the lines of
    C(zarvo-cli diff).
options:
  cli:
    description: Path of zarvo-cli on the till.
    type: str
    default: zarvo-cli
  template:
    description: The template file on the till.
    type: path
    required: true
  keyboards:
    description: Which keyboards, as zarvo-cli apply takes them (C(--all), C(--port ps2), C(--device PATH)).
    type: list
    elements: str
    default: ["--all"]
  backup_dir:
    description: Folder on the till for what each written keyboard held before; empty for no backup.
    type: str
    default: ""
  force:
    description: Apply a template that fails zarvo-cli's template checks anyway.
    type: bool
    default: false
  model:
    description: Keyboard model (name or code) whose key names and settings say what differs.
    type: str
    default: TQ480
"""

RETURN = r"""
keyboards:
  description: One entry per keyboard as zarvo-cli apply --json gives it (path, serial_number, status, message,
    backup, seconds, diff).
  type: list
  returned: when zarvo-cli answered
msg:
  description: For a failed run, "PATH: MESSAGE" of each failed keyboard, or why no keyboard was tried.
  type: str
  returned: always
"""

import json

from ansible.module_utils.basic import AnsibleModule

# Exit statuses of zarvo-cli apply that come with its JSON: every keyboard holds the template; a keyboard failed or
# none was tried; (--check) a run would write a keyboard.
ANSWERED = (0, 1, 4)

MODEL_NAMES = {"2013": "TQ480", "2014": "TQ210", "2015": "TQ230", "2016": "MV150", "2017": "MV110", "2018": "MV130"}


def terminal_safe(text):
    """Text from a template or a keyboard, its C0, DEL and C1 controls as \\xNN: they would drive a terminal."""
    return "".join("\\x%02X" % ord(c) if ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0 else c for c in text)


def shown_text(text):
    """A key text or name as zarvo-cli diff shows it: escaped as export writes it, control characters as \\xNN."""
    return terminal_safe(text.replace("\\", "\\\\").replace(",", "\\,"))


def setting_value(value):
    return json.dumps(value, ensure_ascii=False)


def diff_sides(diff, model):
    """The lines of zarvo-cli diff, split into what the keyboard held and what the template holds."""
    before, after = [], []

    def add(subject, old, new):
        before.append("%s: %s\n" % (subject, old))
        after.append("%s: %s\n" % (subject, new))

    for key in diff.get("keys") or []:
        name = shown_text(key["name"]) if key["name"] is not None else "no %s key" % model
        add("key %d (%s)" % (key["key"], name), shown_text(key["old"]), shown_text(key["new"]))
    for setting in diff.get("settings") or []:
        add("setting " + setting["path"], setting_value(setting["old"]), setting_value(setting["new"]))
    for run in diff.get("bytes") or []:
        last = run["offset"] + run["length"] - 1
        subject = "bytes %d" % run["offset"] if last == run["offset"] else "bytes %d-%d" % (run["offset"], last)
        add(subject, run["old"], run["new"])
    return "".join(before), "".join(after)


def keyboard_name(keyboard):
    serial = keyboard.get("serial_number")
    path = terminal_safe(keyboard["path"])
    return "%s (%s)" % (path, terminal_safe(serial)) if serial else path


def main():
    module = AnsibleModule(
        argument_spec=dict(
            cli=dict(type="str", default="zarvo-cli"),
            template=dict(type="path", required=True),
            keyboards=dict(type="list", elements="str", default=["--all"]),
            backup_dir=dict(type="str", default=""),
            force=dict(type="bool", default=False),
            model=dict(type="str", default="TQ480"),
        ),
        supports_check_mode=True,
    )
    params = module.params
    argv = [params["cli"], "apply", params["template"]] + params["keyboards"]
    argv += ["--json", "--model", params["model"]]
    if params["backup_dir"]:
        argv += ["--backup", params["backup_dir"]]
    if params["force"]:
        argv.append("--force")
    # apply --check writes nothing, so check mode runs it for real.
    if module.check_mode:
        argv.append("--check")

    rc, out, err = module.run_command(argv)
    if rc not in ANSWERED:
        module.fail_json(msg="zarvo-cli apply ended with status %d: %s" % (rc, err.strip()), rc=rc, stderr=err)
    try:
        run = json.loads(out)
    except ValueError:
        module.fail_json(msg="zarvo-cli apply gave no JSON (status %d): %s" % (rc, err.strip()), rc=rc, stdout=out,
                         stderr=err)

    keyboards = run.get("keyboards", [])
    # No "rc" here: Ansible takes any rc but 0 for a failure, and 4 (--check: a change is due) is none.
    result = dict(changed=bool(run.get("changed")), keyboards=keyboards, stderr=err)
    if module._diff:
        model = MODEL_NAMES.get(params["model"], params["model"].upper())
        result["diff"] = []
        for keyboard in keyboards:
            diff = keyboard.get("diff")
            if not diff or diff.get("same"):
                continue
            before, after = diff_sides(diff, model)
            result["diff"].append(dict(before_header="%s: held" % keyboard_name(keyboard),
                                       after_header="%s: template" % keyboard_name(keyboard),
                                       before=before, after=after))
    if run.get("failed"):
        failed = ["%s: %s" % (keyboard["path"], keyboard["message"]) for keyboard in keyboards
                  if keyboard.get("status") == "failed"]
        module.fail_json(msg="; ".join(failed) if failed else run.get("message", ""), **result)
    result["msg"] = "; ".join("%s: %s" % (keyboard_name(keyboard), keyboard["status"]) for keyboard in keyboards)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
