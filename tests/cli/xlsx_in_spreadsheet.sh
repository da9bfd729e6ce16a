#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tallimar-cli's workbooks (--format xlsx) opened by a spreadsheet in German
# and in American English: the cells hold the csv's values with their
# types, shown in the reader's language, and the sums are the program's
# totals (xlsx_in_spreadsheet.py checks each). The HTML table that "Copy
# Table" puts on the clipboard is read by the spreadsheet's HTML import,
# the one its paste uses, and checked the same way.
#   xlsx_in_spreadsheet.sh TALLIMAR-CLI SAMPLES-FOLDER EXPORT-HTML-TOOL
set -eu
cli=$1
samples=$2
html_tool=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$cli" "$work/tallimar-cli"
cd "$work"
# Three tables: every record with its fund, the returns (dates and
# percentages) and a year table with totals.
tables=(
  "records|ledger $samples/DtaSampl.KVS"
  "returns|ledger $samples/DtaSampl.KVS --prices 20,20,20,20 --returns --as-of 2026-12-20"
  "savings|savings --annual 1200 --rate 7.5 --years 10"
)
for entry in "${tables[@]}"; do
  name=${entry%%|*}
  read -r -a args <<<"${entry#*|}"
  ./tallimar-cli "${args[@]}" --format csv >"$name.csv"
  ./tallimar-cli "${args[@]}" --format xlsx >"$name.xlsx"
done
"$html_tool" "$samples/DtaSampl.KVS" >pasted.html
status=0
# LOCALE|records' shown book value|savings' shown total|a pasted price
for entry in "de_DE.UTF-8|4.285,00|\$12.000,00|42,5" "en_US.UTF-8|4,285.00|\$12,000.00|42.5"; do
  IFS='|' read -r locale book total price <<<"$entry"
  mkdir -p "$locale"
  LANG=$locale LC_ALL=$locale soffice -env:UserInstallation="file://$work/profile" --headless \
    --convert-to fods --outdir "$locale" records.xlsx returns.xlsx savings.xlsx >/dev/null 2>&1
  python3 "$here/xlsx_in_spreadsheet.py" "$locale/records.fods" records.csv "$book" "" \
    "Commission or Fees|Cash Dividend|Book Value" || status=1
  python3 "$here/xlsx_in_spreadsheet.py" "$locale/returns.fods" returns.csv "Total:" \
    "Total Return %|Annual Return %" "Money Put In|Money Taken Out|Current Value|Gain or Loss \$" \
    || status=1
  python3 "$here/xlsx_in_spreadsheet.py" "$locale/savings.fods" savings.csv "$total" "" \
    "Annual Investment|Interest/Growth Compounded" || status=1
  mkdir -p "$locale/pasted"
  LANG=$locale LC_ALL=$locale soffice -env:UserInstallation="file://$work/profile" --headless \
    --infilter="HTML (StarCalc)" --convert-to fods --outdir "$locale/pasted" pasted.html \
    >/dev/null 2>&1
  python3 "$here/xlsx_in_spreadsheet.py" "$locale/pasted/pasted.fods" records.csv "$price" "" \
    "Commission or Fees|Cash Dividend|Book Value" || status=1
done
exit $status
