#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a workbook as a spreadsheet opened it (flat ODS) against the csv of
# the same table: every cell of the csv's type and value (dates as dates,
# plain numbers as numbers, percent columns as percentages of a hundredth,
# texts as texts), the heading row bold, and the columns named for sums
# adding up to the table's "Total:" row.
#   xlsx_in_spreadsheet.py FODS CSV SHOWN PERCENT_COLUMNS SUM_COLUMNS
# SHOWN is a text that one cell must show in the spreadsheet's language.
import csv
import re
import sys
import xml.etree.ElementTree as ET

NS = {
    'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',
    'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
    'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0',
    'style': 'urn:oasis:names:tc:opendocument:xmlns:style:1.0',
    'fo': 'urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0',
}


def q(prefix, name):
    return '{%s}%s' % (NS[prefix], name)


def cells(row):
    out = []
    for cell in row.findall('table:table-cell', NS):
        repeat = int(cell.get(q('table', 'number-columns-repeated'), '1'))
        text = '\n'.join(''.join(p.itertext()) for p in cell.findall('text:p', NS))
        out += [(cell.get(q('office', 'value-type')), cell.get(q('office', 'value')),
                 cell.get(q('office', 'date-value')), text, cell.get(q('table', 'style-name')))] * min(repeat, 64)
    return out


def main():
    fods, csv_path, shown, percent_names, sum_names = sys.argv[1:6]
    tree = ET.parse(fods)
    bold = {s.get(q('style', 'name')) for s in tree.iter(q('style', 'style'))
            for t in s.findall('style:text-properties', NS) if t.get(q('fo', 'font-weight')) == 'bold'}
    table = next(tree.iter(q('table', 'table')))
    sheet = [cells(r) for r in table.iter(q('table', 'table-row'))]
    with open(csv_path, newline='') as f:
        rows = list(csv.reader(f))
    headings = rows[0]
    percent = {headings.index(n) for n in percent_names.split('|') if n}
    faults = []
    for c, heading in enumerate(headings):
        kind, _, _, text, style = sheet[0][c]
        if kind != 'string' or text != heading or style not in bold:
            faults.append('heading %d: %s %r, bold %s' % (c, kind, text, style in bold))
    for r, row in enumerate(rows[1:], 1):
        for c, want in enumerate(row):
            kind, value, date, text, _ = sheet[r][c] if c < len(sheet[r]) else (None,) * 5
            where = 'row %d column %d (%r)' % (r, c, want)
            if want == '':
                if kind is not None:
                    faults.append('%s: %s, not empty' % (where, kind))
            elif re.fullmatch(r'\d{4}-\d\d-\d\d', want):
                if kind != 'date' or not date.startswith(want):
                    faults.append('%s: %s %s' % (where, kind, date))
            elif re.fullmatch(r'-?\d+(\.\d+)?', want):
                expected = float(want) / (100 if c in percent else 1)
                wanted_kind = 'percentage' if c in percent else ('float', 'currency')
                if kind not in wanted_kind or abs(float(value) - expected) > 1e-9 * max(1, abs(expected)):
                    faults.append('%s: %s %s' % (where, kind, value))
            elif kind != 'string' or text != want.lstrip("'"):
                faults.append('%s: %s %r' % (where, kind, text))
    total = next(r for r, row in enumerate(rows) if 'Total:' in row)
    for name in filter(None, sum_names.split('|')):
        c = headings.index(name)
        values = [float(sheet[r][c][1]) for r in range(1, total) if sheet[r][c][1] is not None]
        if sheet[total][c][1] is None:
            faults.append('the total of %s is no number' % name)
        elif abs(sum(values) - float(sheet[total][c][1])) > 0.005:
            faults.append('%s adds up to %.4f, the total says %s' % (name, sum(values), sheet[total][c][1]))
    if not any(shown == cell[3] for row in sheet for cell in row):
        faults.append('no cell shows %r' % shown)
    for fault in faults[:20]:
        print(fods + ': ' + fault)
    sys.exit(1 if faults else 0)


main()
