#!/usr/bin/env python3
"""Makes a language's resource script from its text file.

  language_resources.py SOURCE_DIR LANGUAGE_FILE OUTPUT.rc
  language_resources.py SOURCE_DIR --pseudo OUTPUT.rc    (every text 40 % longer)
  language_resources.py SOURCE_DIR --english OUTPUT.txt  (the English, as a language file)
  language_resources.py SOURCE_DIR --table OUTPUT.h LANGUAGE_FILE...
      (the settings window's table of its language files)

A language file holds one text per line, "NAME = TEXT". NAME is file.ID or
window.ID (a message of settings_file/messages.h or settings_window/words.h),
word.ENGLISH (a choice's word in explorer/settings.h), plural (the plural
rule, one of settings_window/language.cpp's) or serves (the Windows primary
language whose users get this file, as winnt.h names it: LANG_GERMAN; one
file a language). Lines that begin with "#" and empty lines are skipped.
Every message must be there, with the English's inserts (%1...) and as many
"&" (access keys); the first that is not stops the build.

The table, SETTINGS_WINDOW_LANGUAGES(X), holds X(PRIMARY_LANGUAGE, L"TAG")
for each file TAG.txt.

The string table: file messages from 256, window messages from 1024, words
from 1536 (each "ENGLISH<TAB>WORD"), the plural rule at 1792.
"""
import re
import sys

FIRST_ID = {"file": 256, "window": 1024, "word": 1536}
PLURAL_ID = 1792
PLURAL_RULES = ("one-other", "one-few-many", "one-few-many-polish", "other", "one-below-two")


def read_messages(path, prefix):
    text = open(path, encoding="utf-8").read()
    found = []
    entry = re.compile(r'X\(([a-z0-9_]+),((?:\s|\\\n|"(?:[^"\\]|\\.)*")+)\)')
    for match in entry.finditer(text):
        literals = re.findall(r'"((?:[^"\\]|\\.)*)"', match.group(2))
        sentence = "".join(literals).replace('\\"', '"').replace("\\\\", "\\")
        found.append((prefix + "." + match.group(1), sentence))
    return found


def english_texts(source):
    names = read_messages(source + "/settings_file/messages.h", "file")
    names += read_messages(source + "/settings_window/words.h", "window")
    settings = open(source + "/explorer/settings.h", encoding="utf-8").read()
    for word in re.findall(r'\{"[^"]*", "([^"]*)"\}', settings):
        names.append(("word." + word, word))
    return names


def inserts_and_keys(text):
    return sorted(set(re.findall(r"%[1-9]", text))), text.count("&")


def pseudo(text):
    plain, accented = "aeiouAEIOUcnyCNY", "áéíóúÁÉÍÓÚçñýÇÑÝ"
    forms = []
    for form in text.split("|"):
        shown = "".join(accented[plain.index(c)] if c in plain else c for c in form)
        forms.append("[" + shown + "~" * ((len(form) * 4 + 9) // 10) + "]")
    return "|".join(forms)


def read_language(path, english):
    known = dict(english)
    texts, plural, serves = {}, None, None
    for number, line in enumerate(open(path, encoding="utf-8").read().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        match = re.fullmatch(r"([a-z]+(?:\.[^ =]+)?) = (.*)", line)
        if not match:
            sys.exit(f"{path}:{number}: not NAME = TEXT")
        name, text = match.groups()
        if name == "plural":
            if text not in PLURAL_RULES:
                sys.exit(f"{path}:{number}: no plural rule {text}")
            plural = text
            continue
        if name == "serves":
            if not re.fullmatch(r"LANG_[A-Z_]+", text):
                sys.exit(f"{path}:{number}: serves {text}: not a LANG_ name")
            serves = text
            continue
        if name not in known:
            sys.exit(f"{path}:{number}: no message {name}")
        if inserts_and_keys(text) != inserts_and_keys(known[name]):
            sys.exit(f"{path}:{number}: {name}: inserts and access keys {inserts_and_keys(text)},"
                     f" the English has {inserts_and_keys(known[name])}")
        texts[name] = text
    if plural is None:
        sys.exit(f"{path}: no plural rule")
    if serves is None:
        sys.exit(f"{path}: no serves line")
    for name, _ in english:
        if name not in texts:
            sys.exit(f"{path}: no {name}")
    return texts, plural, serves


def write_table(paths, english, output):
    served = {}
    for path in paths:
        tag = path.rsplit("/", 1)[-1].removesuffix(".txt")
        primary = read_language(path, english)[2]
        if primary in served:
            sys.exit(f"{path}: {primary} is served by {served[primary]}.txt already")
        served[primary] = tag
    lines = ["// Made from settings_window/languages/*.txt by cmake/language_resources.py.",
             "#define SETTINGS_WINDOW_LANGUAGES(X) \\"]
    lines += [f'    X({primary}, L"{tag}") \\' for primary, tag in served.items()]
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n\n")


def rc_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '""') + '"'


def main():
    source, language, output = sys.argv[1:4]
    english = english_texts(source)
    if language == "--table":
        write_table(sys.argv[4:], english, output)
        return
    if language == "--english":
        with open(output, "w", encoding="utf-8", newline="\n") as out:
            out.write("# English, as the programs hold it.\nplural = one-other\nserves = LANG_ENGLISH\n")
            out.writelines(f"{name} = {text}\n" for name, text in english)
        return
    if language == "--pseudo":
        texts, plural = {name: pseudo(text) for name, text in english}, "one-other"
    else:
        texts, plural, _ = read_language(language, english)
    lines = [f"// Made from {language.rsplit('/', 1)[-1]} by cmake/language_resources.py.",
             "#pragma code_page(65001)", "STRINGTABLE", "BEGIN"]
    next_id = dict(FIRST_ID)
    for name, text in english:
        group = name.split(".", 1)[0]
        shown = texts[name]
        if group == "word":
            shown = text + "\t" + shown
        lines.append(f"    {next_id[group]}, {rc_string(shown)}")
        next_id[group] += 1
    lines += [f"    {PLURAL_ID}, {rc_string(plural)}", "END", ""]
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines))


main()
