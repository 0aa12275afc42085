#!/usr/bin/env python3
"""Turns docs/user-guide.md into docs/user-guide.html, the page the Help menu's
"Documentation" opens. Handles the little Markdown the guide uses: headings,
paragraphs, lists, tables, code blocks, pictures on a line of their own (installed
beside the page) and inline code and bold."""

import html
import pathlib
import re

root = pathlib.Path(__file__).resolve().parent.parent
source = (root / "docs" / "user-guide.md").read_text(encoding="utf-8").splitlines()


def inline(text):
    text = html.escape(text, quote=False)
    text = re.sub(r"`([^`]+)`", r"<code>\1</code>", text)
    return re.sub(r"\*\*([^*]+)\*\*", r"<strong>\1</strong>", text)


out, i = [], 0
while i < len(source):
    line = source[i]
    if line.startswith("```"):
        i += 1
        block = []
        while i < len(source) and not source[i].startswith("```"):
            block.append(html.escape(source[i], quote=False))
            i += 1
        out.append("<pre><code>" + "\n".join(block) + "</code></pre>")
    elif re.fullmatch(r"!\[[^\]]*\]\([^)]+\)", line.strip()):
        alt, src = re.fullmatch(r"!\[([^\]]*)\]\(([^)]+)\)", line.strip()).groups()
        out.append(f'<p><img src="{html.escape(src)}" alt="{html.escape(alt)}" style="max-width:100%"></p>')
    elif line.startswith("#"):
        level = len(line) - len(line.lstrip("#"))
        out.append(f"<h{level}>{inline(line[level:].strip())}</h{level}>")
    elif line.startswith("|"):
        rows = []
        while i < len(source) and source[i].startswith("|"):
            cells = [c.strip() for c in source[i].strip("|").split("|")]
            if not all(re.fullmatch(r"-+", c) for c in cells):
                rows.append(cells)
            i += 1
        i -= 1
        head, body = rows[0], rows[1:]
        out.append("<table><tr>" + "".join(f"<th>{inline(c)}</th>" for c in head) + "</tr>")
        out += ["<tr>" + "".join(f"<td>{inline(c)}</td>" for c in row) + "</tr>" for row in body]
        out.append("</table>")
    elif re.match(r"^(- |\d+\. )", line):
        tag = "ul" if line.startswith("- ") else "ol"
        items = []
        while i < len(source) and (re.match(r"^(- |\d+\. )", source[i]) or source[i].startswith("  ")):
            if source[i].startswith("  "):
                items[-1] += " " + source[i].strip()
            else:
                items.append(re.sub(r"^(- |\d+\. )", "", source[i]))
            i += 1
        i -= 1
        out.append(f"<{tag}>" + "".join(f"<li>{inline(item)}</li>" for item in items) + f"</{tag}>")
    elif line.strip():
        paragraph = [line.strip()]
        while i + 1 < len(source) and source[i + 1].strip() and not re.match(r"^(#|\||- |\d+\. |```|!\[)", source[i + 1]):
            i += 1
            paragraph.append(source[i].strip())
        out.append("<p>" + inline(" ".join(paragraph)) + "</p>")
    i += 1

style = ("body{font-family:sans-serif;max-width:52em;margin:2em auto;padding:0 1em;background:#1c1c1e;color:#e3e3e3}"
         "h1,h2{color:#1ccfcf}code,pre{background:#2a2a2c;border-radius:4px}pre{padding:.8em;overflow:auto}"
         "code{padding:0 .2em}table{border-collapse:collapse}td,th{border:1px solid #333335;padding:.3em .5em;vertical-align:top}")
page = ("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Audio Corvane user guide</title>"
        f"<style>{style}</style></head><body>\n" + "\n".join(out) + "\n</body></html>\n")
(root / "docs" / "user-guide.html").write_text(page, encoding="utf-8")
print("wrote docs/user-guide.html")
