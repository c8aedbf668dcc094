# Prints every cell of the first worksheet of an .xlsx file, one a line:
# row, column, kind (s text, n number, d date), number format and value.
import sys
import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
# Only the stored cells: a sheet with a cell far out is not walked cell by cell.
for _, cell in sorted(sheet._cells.items()):
    value = cell.value
    if value is None:
        continue
    if cell.data_type == "d" or hasattr(value, "isoformat"):
        kind, text = "d", value.isoformat()
    elif isinstance(value, (int, float)):
        kind, text = "n", repr(float(value))
    else:
        kind, text = "s", str(value)
    print(f"{cell.row}\t{cell.column}\t{kind}\t{cell.number_format}\t{text}")
