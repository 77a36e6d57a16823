#!/usr/bin/env python3
"""Types every shell and configuration block of the user's guide, the README and both manual
pages as printed, in order, each document in a fresh HOME with the installed tree on PATH, and
stops at the first one that does not work.

A few blocks cannot run here (a server, a desktop, the user's systemd, a file of the user's own,
the source tree): their lines are checked for syntax only, with the reason in MARKS."""

import argparse
import configparser
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

# Lines that cannot run in a fresh HOME without a terminal, and why.
MARKS = [
    (r"\bvdirsyncer\b", "a CalDAV server"),
    (r"\bsystemctl\b", "the user's systemd"),
    (r"^(sudo |scripts/|apt )", "the source tree and root"),
    (r"^(xterm|gnome-terminal|resize)\b", "a desktop"),
    (r"^quovarin [CN]\b", "a terminal"),
    (r"\btableur\.csv\b", "a file of the user's own"),
]
CRONTAB = re.compile(r"^([0-9*/,-]+\s+){5}(?P<command>.+)$")
# Blocks that are no commands: a synopsis, a message of the program.
NOT_TYPED = [r"\[--", r"O/N \?$"]
# Restoring the ~ copies needs a diary that has them: made for the block, which runs there.
RESTORE = re.compile(r"^mv quovarin\.(don|idx)~ ")


def markdown_blocks(text):
    """Fenced blocks with their language, and indented blocks (as "sh")."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            end = next(j for j in range(i + 1, len(lines)) if lines[j].startswith("```"))
            yield line[3:].strip() or "text", "\n".join(lines[i + 1:end])
            i = end + 1
        elif line.startswith("    ") and (i == 0 or lines[i - 1] == "") and line.strip():
            end = i
            while end < len(lines) and (lines[end].startswith("    ") or lines[end] == ""):
                end += 1
            block = [l.strip() for l in lines[i:end] if l.strip()]
            yield "sh", "\n".join(block)
            i = end
        else:
            i += 1


def roff_text(line):
    line = line.replace("\\\\", "\0")
    for escape, text in (("\\-", "-"), ("\\(aq", "'"), ("\\e", "\\"), ("\\~", " "), ("\\%", ""),
                         ("\\&", "")):
        line = line.replace(escape, text)
    return line.replace("\0", "\\")


def man_blocks(text):
    """The .EX/.EE and .nf/.fi blocks: examples and lines printed as they are."""
    block = None
    for line in text.split("\n"):
        if line in (".EX", ".nf"):
            block = []
        elif line in (".EE", ".fi") and block is not None:
            yield "sh", "\n".join(block)
            block = None
        elif block is not None and not line.startswith(".\\\""):
            block.append(roff_text(line))


def is_configuration(language, block):
    return language == "ini" or all(
        re.match(r"^\s*(#.*|\[.*\]|[\w.]+\s+=\s.*)?$", l) for l in block.split("\n"))


class Session:
    def __init__(self, build, work, name):
        self.home = Path(work) / name
        self.home.mkdir()
        self.prefix = self.home / ".local"
        subprocess.run(["cmake", "--install", build, "--prefix", str(self.prefix)], check=True,
                       stdout=subprocess.DEVNULL)
        self.env = {"HOME": str(self.home), "PATH": f"{self.prefix}/bin:/usr/bin:/bin",
                    "LANG": "C.UTF-8", "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "")}

    def installed(self, command):
        # The package's paths are the installed tree's here.
        command = command.replace("/usr/share/quovarines/", f"{self.prefix}/share/quovarines/")
        return command.replace("/usr/bin/quovarin", f"{self.prefix}/bin/quovarin")

    def run(self, script, cwd=None):
        return subprocess.run(["bash", "-e", "-o", "pipefail", "-c", script], text=True,
                              capture_output=True, env=self.env, cwd=cwd or self.home)

    def syntax(self, script, shell="bash"):
        return subprocess.run([shell, "-n"], input=script, text=True, capture_output=True,
                              env=self.env)

    def diary_with_copies(self):
        folder = Path(tempfile.mkdtemp(dir=self.home))
        for command in (["creer"], ["ajouter", "demain", "copie"]):
            subprocess.run(["quovarin-outil", "--dossier", str(folder)] + command, check=True,
                           env=self.env, capture_output=True)
        return folder


def mark_of(line):
    for pattern, reason in MARKS:
        if re.search(pattern, line):
            return reason
    return None


def commands(block):
    """The block's commands: continued lines (after \\, |, && or ||) joined to the next."""
    joined, current = [], ""
    for line in block.split("\n"):
        current += line + "\n"
        if not re.search(r"(\\|\||&&)\s*$", line):
            joined.append(current)
            current = ""
    if current:
        joined.append(current)
    return joined


def check_configuration(session, block, where):
    if "[general]" in block:
        # vdirsyncer's: read as the INI it is; its server cannot be reached from here.
        configparser.ConfigParser().read_string(block)
        return None
    folder = session.diary_with_copies()
    config = Path(tempfile.mkdtemp(dir=session.home))
    (config / "quovarines").mkdir()
    (config / "quovarines" / "quovarines.conf").write_text(block + "\n")
    run = subprocess.run(["quovarin-outil", "liste"], cwd=folder, text=True, capture_output=True,
                         env=dict(session.env, XDG_CONFIG_HOME=str(config)))
    if run.returncode != 0 or "note" in run.stderr:
        return f"{where}: quovarin-outil ne lit pas ce réglage :\n{block}\n{run.stderr}"
    return None


def check_shell(session, block, where):
    script, syntax_only = "", []
    for command in commands(block):
        text = session.installed(command)
        cron = CRONTAB.match(text.strip())
        reason = mark_of(text.strip()) or ("crontab" if cron else None)
        if text.lstrip().startswith("fpath=("):
            checked = session.syntax(text, shell="zsh")
            reason = "zsh's configuration"
        elif reason:
            checked = session.syntax(cron.group("command") if cron else text)
            # cron finds no command by a path the install did not make.
            for program in re.findall(r"(?<![\w~$])/[\w/.-]*bin/quovarin[\w-]*", text):
                if not Path(program).exists():
                    return f"{where}: {program} n'est pas installé :\n{text}"
        if reason:
            if checked.returncode != 0:
                return f"{where}: syntaxe ({reason}) :\n{text}{checked.stderr}"
            syntax_only.append(reason)
            text = "true\n"
        script += text
    if block.startswith("#!"):
        return None  # a script to save, checked line by line above
    cwd = session.diary_with_copies() if RESTORE.search(block) else None
    run = session.run(script, cwd=cwd)
    if run.returncode != 0:
        return f"{where}: échec (code {run.returncode}) :\n{script}{run.stdout}{run.stderr}"
    return None


def check_document(session, path):
    text = path.read_text()
    blocks = man_blocks(text) if path.suffix == ".1" else markdown_blocks(text)
    ran = 0
    for number, (language, block) in enumerate(blocks, 1):
        where = f"{path.name}, bloc {number}"
        if any(re.search(p, block, re.M) for p in NOT_TYPED) or language not in ("sh", "ini",
                                                                                  "text"):
            continue
        if is_configuration(language, block):
            failure = check_configuration(session, block, where)
        else:
            failure = check_shell(session, block, where)
        if failure:
            return failure, ran
        ran += 1
    return None, ran


def vdir_names(paths):
    names = set()
    for path in paths:
        names |= set(re.findall(r"~/\.calendars/([\w-]+)", path.read_text()))
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    source = Path(args.source)
    documents = [source / "doc/guide.md", source / "README.md", source / "man/quovarin.1",
                 source / "man/quovarin-outil.1"]
    names = vdir_names(documents + sorted((source / "packaging/examples").iterdir()))
    if len(names) != 1:
        print(f"ÉCHEC : plusieurs noms de vdir : {sorted(names)}", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as work:
        for document in documents:
            failure, ran = check_document(Session(args.build, work, document.stem), document)
            if failure:
                print("ÉCHEC : " + failure, file=sys.stderr)
                return 1
            print(f"{document.name} : {ran} blocs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
